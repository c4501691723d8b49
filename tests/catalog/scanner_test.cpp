#include "catalog/scanner.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/sysmacros.h>
#include <sys/un.h>

#include <filesystem>
#include <set>

#include "platform/io_error.h"
#include "tests/support/catalog_lines.h"
#include "tests/support/tree_fixture.h"

namespace {

using fixture::ioErrorOf;
using fixture::makeSocket;
using fixture::utc;
using testsupport::Listed;
using Lines = std::vector<std::string>;

// Scanner tests run in UTC with the C locale, whose short date is "%m/%d/%y".
const std::time_t kNoon = utc(2001, 2, 3, 12, 0, 0);
constexpr const char *kNoonText = "02/03/01 12:00:00";

class ScannerTest : public ::testing::Test {
 protected:
  ScannerTest() { fixture::makeDir(drive()); }

  std::string drive() const { return m_tmp / "drive"; }
  std::string at(const std::string &relative) const { return drive() + "/" + relative; }
  // The catalog name; its file is this followed by ".cd".
  std::string catalogName() const { return m_tmp / "catalog"; }
  std::string catalogFile() const { return catalogName() + ".cd"; }

  void scanDrive(const std::string &description = "Popis", const std::string &owner = "Jana") {
    fixture::mapDrive('Q', drive());
    catalog::CreateCatalog('q', catalogName(), description, owner);  // the letter in either case
  }
  Lines scan() {
    scanDrive();
    return testsupport::catalogLines(catalogFile());
  }
  std::map<std::string, std::vector<Listed>> scanListings() { return testsupport::listingsOf(scan()); }

  void file(const std::string &relative, const std::string &content = "", std::time_t mtime = kNoon,
            mode_t mode = 0644) {
    testsupport::writeFile(at(relative), content, mode);
    fixture::setMtime(at(relative), mtime);
  }

  fixture::TempDir m_tmp;
  fixture::ScopedEnv m_zone{"TZ", "UTC0"};
  fixture::ScopedEnv m_locale{"LC_ALL", "C"};
};

TEST_F(ScannerTest, EmptyRootGivesThreeLines) { EXPECT_EQ(scan(), (Lines{"Popis", "Jana", ""})); }

TEST_F(ScannerTest, LetterWithoutADirectoryGivesAnEmptyListing) {
  platform::setDrives(platform::DriveTable());
  catalog::CreateCatalog('K', catalogName(), "a", "b");
  EXPECT_EQ(testsupport::catalogLines(catalogFile()), (Lines{"a", "b", ""}));
  fixture::mapDrive('K', m_tmp / "missing");
  catalog::CreateCatalog('K', catalogName(), "c", "d");
  EXPECT_EQ(testsupport::catalogLines(catalogFile()), (Lines{"c", "d", ""}));
}

TEST_F(ScannerTest, EachDirectorysEntryComesBeforeItsListing) {
  fixture::makeDir(at("A"));
  fixture::makeDir(at("A/B"));
  file("A/B/c.txt", "abc", utc(1999, 12, 24, 13, 45, 3));
  fixture::setMtime(at("A/B"), utc(1999, 12, 24, 0, 0, 1));
  fixture::setMtime(at("A"), kNoon);
  EXPECT_EQ(scan(), (Lines{"Popis", "Jana",                             //
                           "A", "0", kNoonText, "d----",                //
                           "B", "0", "12/24/99", "d----",               //
                           "c.txt", "3", "12/24/99 13:45:02", " -a--",  //
                           "", "", ""}));                               // B, A, the root
}

TEST_F(ScannerTest, EmptyAndUnreadableDirectoriesGiveEmptyListings) {
  fixture::makeDir(at("empty"));
  fixture::makeDir(at("open"));
  file("open/inside.txt");
  file("after.txt");
  fixture::makeDir(at("locked"));
  file("locked/secret.txt");
  ::chmod(at("locked").c_str(), 0);
  // Listed but not searchable: the names are there, their lstat is not.
  fixture::makeDir(at("list-only"));
  file("list-only/item.txt", "12345");
  fixture::makeDir(at("list-only/inner"));
  ::chmod(at("list-only").c_str(), 0444);
  // Root reads every directory; nobody, or the test's own user, does not.
  const fixture::ChildOutcome outcome = fixture::runInChild({.asNobody = true}, [&] {
    scanDrive();
    return std::string("scanned");
  });
  if (!outcome.skipped.empty()) GTEST_SKIP() << outcome.skipped;
  ASSERT_EQ(outcome.report, "scanned");
  const auto listings = testsupport::listingsOf(testsupport::catalogLines(catalogFile()));
  std::vector<std::string> names;
  for (const Listed &e : listings.at("")) names.push_back(e.name + "|" + e.attr);
  EXPECT_EQ(names, (Lines{"after.txt| -a--", "empty|d----", "list-only|dr---", "locked|dr---", "open|d----"}));
  EXPECT_TRUE(listings.at("empty\\").empty());
  // Names alone would need a made-up size and date: such a listing is empty, as an unreadable one.
  EXPECT_TRUE(listings.at("list-only\\").empty());
  EXPECT_TRUE(listings.at("locked\\").empty());
  ASSERT_EQ(listings.at("open\\").size(), 1u);
  EXPECT_EQ(listings.at("open\\")[0].name, "inside.txt");
}

TEST_F(ScannerTest, SizeLinesKeepTheLow32BitsAsSigned) {
  const struct {
    const char *name;
    std::uint64_t size;
    const char *line;
  } cases[] = {
      {"zero", 0, "0"},
      {"small", 5, "5"},
      {"just-below-2g", (2ull << 30) - 1, "2147483647"},
      {"2g", 2ull << 30, "-2147483648"},
      {"3g", 3ull << 30, "-1073741824"},
      {"4g", 4ull << 30, "0"},
      {"4g-and-5", (4ull << 30) + 5, "5"},
      {"5g", 5ull << 30, "1073741824"},
  };
  for (const auto &c : cases) fixture::makeSparse(at(c.name), c.size);
  const std::vector<Listed> root = scanListings().at("");
  std::map<std::string, std::string> sizes;
  for (const Listed &e : root) sizes[e.name] = e.size;
  for (const auto &c : cases) EXPECT_EQ(sizes[c.name], c.line) << c.name;
}

TEST_F(ScannerTest, DateLinesDropOddSecondsAndShowMidnightAsADate) {
  const struct {
    const char *name;
    std::time_t time;
    const char *line;
  } cases[] = {
      {"odd", utc(2001, 2, 3, 10, 0, 1), "02/03/01 10:00:00"},
      {"even", utc(2001, 2, 3, 13, 45, 2), "02/03/01 13:45:02"},
      {"midnight", utc(2001, 2, 3, 0, 0, 0), "02/03/01"},
      {"just-after-midnight", utc(2001, 2, 3, 0, 0, 1), "02/03/01"},
      {"before-1980", utc(1970, 1, 1, 0, 0, 7), "01/01/80"},
      {"after-2107", utc(2200, 6, 1, 12, 0, 0), "12/31/07 23:59:58"},
  };
  for (const auto &c : cases) file(c.name, "", c.time);
  const std::vector<Listed> root = scanListings().at("");
  std::map<std::string, std::string> dates;
  for (const Listed &e : root) dates[e.name] = e.date;
  for (const auto &c : cases) EXPECT_EQ(dates[c.name], c.line) << c.name;
}

TEST_F(ScannerTest, AttributeLettersOfEveryKindOfEntry) {
  file("plain", "12345");
  file("read-only", "", kNoon, 0444);
  file(".hidden");
  fixture::check(::mkfifo(at(".fifo").c_str(), 0644) == 0, "mkfifo");  // never opened: the scan cannot block
  makeSocket(at("sock"));
  fixture::makeDir(at("dir"));
  fixture::makeDir(at(".rodir"), 0555);
  fixture::check(::symlink("plain", at("link").c_str()) == 0, "symlink");
  const bool haveDevice = ::mknod(at("null").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;

  std::map<std::string, std::string> attrs;
  const std::vector<Listed> root = scanListings().at("");
  std::map<std::string, std::string> sizes;
  for (const Listed &e : root) {
    attrs[e.name] = e.attr;
    sizes[e.name] = e.size;
  }
  EXPECT_EQ(attrs["plain"], " -a--");
  EXPECT_EQ(attrs["read-only"], " ra--");
  EXPECT_EQ(attrs[".hidden"], " -ah-");
  EXPECT_EQ(attrs[".fifo"], " -ahs");  // a hidden system file with the archive bit
  EXPECT_EQ(attrs["sock"], " -a-s");
  EXPECT_EQ(attrs["dir"], "d----");
  EXPECT_EQ(attrs[".rodir"], "dr-h-");  // a read-only hidden directory
  EXPECT_EQ(attrs["link"], " -a--");
  EXPECT_EQ(sizes["link"], "5") << "a link is sized by its text, not by what it names";
  if (haveDevice) {
    EXPECT_EQ(attrs["null"], " -a-s");
  }
  EXPECT_EQ(attrs.size(), haveDevice ? 9u : 8u);
}

TEST_F(ScannerTest, ReadOnlyFileSystemReadsAsACd) {
  const fixture::ChildOutcome outcome = fixture::runInChild({.privateMounts = true}, [&] {
    fixture::mountOrSkip("tmpfs", drive(), "tmpfs", 0);
    fixture::makeDir(at("d"));
    file("d/g.txt");
    file("f.txt", "", kNoon, 0666);
    fixture::mountOrSkip("tmpfs", drive(), "tmpfs", MS_REMOUNT | MS_RDONLY);
    scanDrive();
    return std::string("scanned");
  });
  if (!outcome.skipped.empty()) GTEST_SKIP() << outcome.skipped;
  ASSERT_EQ(outcome.report, "scanned");
  const auto listings = testsupport::listingsOf(testsupport::catalogLines(catalogFile()));
  ASSERT_EQ(listings.at("").size(), 2u);
  EXPECT_EQ(listings.at("")[0].attr, "dr---");
  EXPECT_EQ(listings.at("")[1].attr, " r---");
  ASSERT_EQ(listings.at("d\\").size(), 1u);
  EXPECT_EQ(listings.at("d\\")[0].attr, " r---");
}

TEST_F(ScannerTest, HeaderLinesAndTheCatalogFileName) {
  scanDrive("", "");
  EXPECT_EQ(testsupport::catalogLines(catalogFile()), (Lines{"", "", ""}));
  // ".cd" is appended even to a name that already ends with it.
  catalog::CreateCatalog('Q', m_tmp / "disc.cd", "x", "y");
  EXPECT_EQ(::access((m_tmp / "disc.cd.cd").c_str(), F_OK), 0);
  EXPECT_NE(::access((m_tmp / "disc.cd").c_str(), F_OK), 0);
}

TEST_F(ScannerTest, ScanReplacesAnExistingCatalog) {
  testsupport::writeFile(catalogFile(), std::string(100000, 'x') + "\r\n");
  EXPECT_EQ(scan(), (Lines{"Popis", "Jana", ""}));
}

TEST_F(ScannerTest, NamesThatWouldBreakTheCatalogGetQuestionMarks) {
  // Written as they are, CR, LF and 0x1A would break the line structure and a backslash the
  // catalog paths: every entry after them would load out of step or not be found.
  file("cr\rx");
  file("lf\ny");
  file("eof\x1az");
  file("back\\slash");
  fixture::makeDir(at("a\\b"));
  file("a\\b/in\r\nner");
  const auto listings = scanListings();
  std::vector<std::string> names;
  for (const Listed &e : listings.at("")) names.push_back(e.name);
  EXPECT_EQ(names, (Lines{"a?b", "back?slash", "cr?x", "eof?z", "lf?y"}));
  ASSERT_EQ(listings.count("a?b\\"), 1u);
  ASSERT_EQ(listings.at("a?b\\").size(), 1u);
  EXPECT_EQ(listings.at("a?b\\")[0].name, "in??ner");
}

TEST_F(ScannerTest, StaysOnItsFileSystemAndOutOfLoops) {
  fixture::makeDir(at("loop"));
  fixture::makeDir(at("other"));
  fixture::makeDir(at("twin"));
  fixture::makeDir(at("real"));
  file("real/r.txt");
  const fixture::ChildOutcome outcome = fixture::runInChild({.privateMounts = true}, [&] {
    fixture::mountOrSkip(drive().c_str(), at("loop"), nullptr, MS_BIND);  // the drive inside itself
    fixture::mountOrSkip("tmpfs", at("other"), "tmpfs", 0);               // another file system
    testsupport::writeFile(at("other/x"), "");
    fixture::mountOrSkip(at("real").c_str(), at("twin"), nullptr, MS_BIND);  // the same one, mounted again
    scanDrive();
    return std::string("scanned");
  });
  if (!outcome.skipped.empty()) GTEST_SKIP() << outcome.skipped;
  ASSERT_EQ(outcome.report, "scanned");
  const auto listings = testsupport::listingsOf(testsupport::catalogLines(catalogFile()));
  std::vector<std::string> paths;
  for (const auto &[path, entries] : listings) paths.push_back(path + ":" + std::to_string(entries.size()));
  // Each mount is written as an entry with an empty listing; only "real" is entered.
  EXPECT_EQ(paths, (Lines{":4", "loop\\:0", "other\\:0", "real\\:1", "twin\\:0"}));
}

// "name:attr " of each root entry of the catalog, in name order.
std::string rootAttributes(const std::string &catalogFile) {
  const auto listings = testsupport::listingsOf(testsupport::catalogLines(catalogFile));
  std::string attrs;
  for (const Listed &e : listings.at("")) attrs += e.name + ":" + e.attr + " ";
  return attrs;
}

// The entry of a mount point reads as its own file system: a read-only mount inside a writable
// drive is dr---, a writable one inside a read-only drive d----, whatever the root's flag.
TEST_F(ScannerTest, MountPointsTakeTheirOwnReadOnlyLetter) {
  for (const char *name : {"ro", "rw", "ro-bind", "plain"}) fixture::makeDir(at(name));
  const fixture::ChildOutcome writableRoot = fixture::runInChild({.privateMounts = true}, [&] {
    fixture::mountOrSkip("tmpfs", at("ro"), "tmpfs", MS_RDONLY);
    fixture::mountOrSkip("tmpfs", at("rw"), "tmpfs", 0);
    fixture::mountOrSkip(at("plain").c_str(), at("ro-bind"), nullptr, MS_BIND);
    fixture::mountOrSkip(nullptr, at("ro-bind"), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY);
    scanDrive();
    return rootAttributes(catalogFile());
  });
  if (!writableRoot.skipped.empty()) GTEST_SKIP() << writableRoot.skipped;
  EXPECT_EQ(writableRoot.report, "plain:d---- ro:dr--- ro-bind:dr--- rw:d---- ");

  const fixture::ChildOutcome readOnlyRoot = fixture::runInChild({.privateMounts = true}, [&] {
    fixture::mountOrSkip("tmpfs", drive(), "tmpfs", 0);
    fixture::makeDir(at("rw"));
    fixture::makeDir(at("dir"));
    fixture::mountOrSkip("tmpfs", at("rw"), "tmpfs", 0);
    fixture::mountOrSkip("tmpfs", drive(), "tmpfs", MS_REMOUNT | MS_RDONLY);
    scanDrive();
    return rootAttributes(catalogFile());
  });
  if (!readOnlyRoot.skipped.empty()) GTEST_SKIP() << readOnlyRoot.skipped;
  EXPECT_EQ(readOnlyRoot.report, "dir:dr--- rw:d---- ");
}

// With too few descriptors the scan ends with the input/output error, never with a shorter
// catalog; with enough, the same tree is complete.
TEST_F(ScannerTest, RunningOutOfDescriptorsIsAnErrorNotAShorterCatalog) {
#ifdef __SANITIZE_ADDRESS__
  // UBSan checks a virtual call by probing memory through a pipe of its own; with every
  // descriptor taken that probe fails, and it reports every object as having no valid vptr.
  GTEST_SKIP() << "the sanitizers' vptr probe needs the descriptors this test takes away; the normal build runs it";
#endif
  std::string path = drive();
  for (int level = 0; level < 12; ++level) {
    path += "/d" + std::to_string(level);
    fixture::makeDir(path);
    testsupport::writeFile(path + "/f", "");
  }
  fixture::mapDrive('Q', drive());
  for (const int spare : {1, 2, 3, 5, 8}) {
    const fixture::ChildOutcome outcome = fixture::runInChild({}, [&] {
      rlimit lowered{};
      ::getrlimit(RLIMIT_NOFILE, &lowered);
      lowered.rlim_cur = static_cast<rlim_t>(fixture::openDescriptorCount() + spare);
      fixture::check(::setrlimit(RLIMIT_NOFILE, &lowered) == 0, "setrlimit");
      catalog::CreateCatalog('Q', catalogName(), "", "");
      return std::string("scanned");
    });
    EXPECT_EQ(outcome.report, "IoError 4 Too many open files") << spare << " spare descriptors";
  }
  const auto listings = testsupport::listingsOf(scan());
  EXPECT_EQ(listings.size(), 13u);
}

// Makes `depth` nested directories d0000, d0001, ..., each beside a directory x0000, x0001, ...
// that holds a file f, and a file at the bottom. The path is far longer than PATH_MAX, so the
// tree is built relative to each parent. With two subdirectories on every level, whichever of
// them the walk takes second needs its parent again after the first one's whole subtree.
std::string levelName(char prefix, int level) {
  char name[16];
  std::snprintf(name, sizeof name, "%c%04d", prefix, level);
  return name;
}

void createFileAt(int dirFd, const char *name) {
  const int file = ::openat(dirFd, name, O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  fixture::check(file >= 0, std::string("create ") + name);
  ::close(file);
}

void makeDeepTree(const std::string &root, int depth) {
  int fd = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  for (int level = 0; level < depth && fd >= 0; ++level) {
    const std::string side = levelName('x', level);
    fixture::check(::mkdirat(fd, side.c_str(), 0755) == 0, "mkdirat");
    const int sideFd = ::openat(fd, side.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    fixture::check(sideFd >= 0, "open " + side);
    createFileAt(sideFd, "f");
    ::close(sideFd);
    const std::string down = levelName('d', level);
    fixture::check(::mkdirat(fd, down.c_str(), 0755) == 0, "mkdirat");
    const int child = ::openat(fd, down.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ::close(fd);
    fd = child;
  }
  fixture::check(fd >= 0, "open deep directory");
  createFileAt(fd, "deepest.txt");
  ::close(fd);
}

// Each entry of a catalog as "parent/name", the parent being the name of the directory whose
// listing holds it ("" for the root); reads the structure without building whole paths.
std::multiset<std::string> parentAndName(const Lines &lines) {
  std::multiset<std::string> result;
  std::vector<std::string> open{""};
  for (std::size_t i = 2; i < lines.size() && !open.empty();) {
    if (lines[i].empty()) {
      open.pop_back();
      ++i;
      continue;
    }
    result.insert(open.back() + "/" + lines[i]);
    if (i + 3 < lines.size() && lines[i + 3][0] == 'd') open.push_back(lines[i]);
    i += 4;
  }
  return result;
}

// Lowers the soft limit of open files for one scope.
class ScopedFileLimit {
 public:
  explicit ScopedFileLimit(rlim_t soft) {
    ::getrlimit(RLIMIT_NOFILE, &m_old);
    rlimit lowered = m_old;
    lowered.rlim_cur = soft;
    ::setrlimit(RLIMIT_NOFILE, &lowered);
  }
  ~ScopedFileLimit() { ::setrlimit(RLIMIT_NOFILE, &m_old); }

 private:
  rlimit m_old{};
};

TEST_F(ScannerTest, DeepTreeScansCompletelyWithFewOpenFiles) {
  // A walk that holds one directory per level, or builds whole paths, would drop the subtree
  // below some depth without a word (an unreadable directory is an empty listing).
  constexpr int kDepth = 3000;
  makeDeepTree(drive(), kDepth);
  Lines lines;
  {
    ScopedFileLimit limit(static_cast<rlim_t>(fixture::openDescriptorCount() + 24));
    lines = scan();
  }
  std::multiset<std::string> expected;
  for (int level = 0; level < kDepth; ++level) {
    const std::string parent = level == 0 ? "" : levelName('d', level - 1);
    expected.insert(parent + "/" + levelName('d', level));
    expected.insert(parent + "/" + levelName('x', level));
    expected.insert(levelName('x', level) + "/f");
  }
  expected.insert(levelName('d', kDepth - 1) + "/deepest.txt");
  EXPECT_TRUE(parentAndName(lines) == expected) << "entries lost or misplaced";
  // Entries plus one closing line per listing (the root and every directory), after the header.
  EXPECT_EQ(lines.size(), 2u + 4u * expected.size() + (2u * kDepth + 1));
}

TEST_F(ScannerTest, CatalogInAMissingDirectoryIsAnInvalidFilename) {
  fixture::mapDrive('Q', drive());
  EXPECT_EQ(ioErrorOf([&] { catalog::CreateCatalog('Q', m_tmp / "missing/catalog", "a", "b"); }), "3 Invalid filename");
}

TEST_F(ScannerTest, UnwritableCatalogIsAccessDenied) {
  fixture::mapDrive('Q', drive());
  // Permission bits do not stop root, so each way runs in a child: one on a read-only file
  // system, one as nobody over an existing catalog of root's that nobody may write.
  const std::string readOnlyDir = m_tmp / "ro";
  fixture::makeDir(readOnlyDir);
  const fixture::ChildOutcome readOnly = fixture::runInChild({.privateMounts = true}, [&] {
    fixture::mountOrSkip("tmpfs", readOnlyDir, "tmpfs", MS_RDONLY);
    catalog::CreateCatalog('Q', readOnlyDir + "/catalog", "a", "b");
    return std::string("no error");
  });
  testsupport::writeFile(catalogFile(), "old\r\n", 0444);
  const fixture::ChildOutcome nobody = fixture::runInChild({.asNobody = true}, [&] {
    catalog::CreateCatalog('Q', catalogName(), "a", "b");
    return std::string("no error");
  });
  if (!readOnly.skipped.empty() && !nobody.skipped.empty()) GTEST_SKIP() << readOnly.skipped << "; " << nobody.skipped;
  if (readOnly.skipped.empty()) {
    EXPECT_EQ(readOnly.report, "IoError 5 File access denied");
  }
  if (nobody.skipped.empty()) {
    EXPECT_EQ(nobody.report, "IoError 5 File access denied");
    EXPECT_EQ(testsupport::readFile(catalogFile()), "old\r\n") << "nothing is written";
  }
}

// A tree whose catalog is far larger than the writer's buffer, so that the disk fills while
// directories are still open.
void makeWideTree(const std::string &root) {
  std::string path = root;
  for (int level = 0; level < 20; ++level) {
    path += "/level" + std::to_string(level);
    fixture::makeDir(path);
    for (int i = 0; i < 60; ++i) testsupport::writeFile(path + "/" + std::to_string(i) + std::string(200, 'n'), "");
  }
}

TEST_F(ScannerTest, CatalogLinkedToADeviceIsRefusedBeforeTheScan) {
  makeWideTree(drive());
  fixture::check(::symlink("/dev/full", catalogFile().c_str()) == 0, "symlink");
  fixture::mapDrive('Q', drive());
  const int openBefore = fixture::openDescriptorCount();
  EXPECT_EQ(ioErrorOf([&] { catalog::CreateCatalog('Q', catalogName(), "a", "b"); }), "5 File access denied");
  EXPECT_EQ(fixture::openDescriptorCount(), openBefore) << "the file and the directories are closed";
  struct stat st;
  EXPECT_EQ(::lstat(catalogFile().c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the catalog file stays";
}

TEST_F(ScannerTest, DiskFullLeavesNoIncompleteCatalog) {
  makeWideTree(drive());
  const std::string small = m_tmp / "small";
  fixture::makeDir(small);
  const fixture::ChildOutcome outcome = fixture::runInChild({.privateMounts = true}, [&] {
    if (::mount("tmpfs", small.c_str(), "tmpfs", 0, "size=64k") != 0)
      throw fixture::SkipChild(std::string("cannot mount a small tmpfs: ") + std::strerror(errno));
    fixture::mapDrive('Q', drive());
    const std::string error = ioErrorOf([&] { catalog::CreateCatalog('Q', small + "/catalog", "a", "b"); });
    return error + " | " + std::to_string(std::distance(std::filesystem::directory_iterator(small), {})) +
           " files left";
  });
  if (!outcome.skipped.empty()) GTEST_SKIP() << outcome.skipped;
  EXPECT_EQ(outcome.report, "101 Disk full | 0 files left") << "neither the catalog nor its temporary file";
}

}  // namespace

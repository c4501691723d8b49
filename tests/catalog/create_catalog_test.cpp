// Writing a catalog file safely: which typed names may name one, header lines that stay one line
// each, a rescan that either replaces the old catalog whole or leaves it exactly as it was, and
// any folder read as a drive's root.
#include "catalog/catalog_files.h"
#include "catalog/catalog_name.h"
#include "catalog/loader.h"
#include "catalog/records.h"
#include "catalog/scanner.h"
#include "catalog/shelf.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/io_error.h"
#include "tests/support/catalog_lines.h"
#include "tests/support/tree_fixture.h"

namespace {

using fixture::ioErrorOf;
using Names = std::vector<std::string>;

// The longest name leaves room for the longest name of its family (NAME.cd.sha256.bak.new, say).
const std::size_t kLongest = NAME_MAX - catalog::CatalogFiles("").longestEnding();
const std::string kTooLong = "3 Název katalogu je příliš dlouhý (nejvýš " + std::to_string(kLongest) + " bajtů)";

// The names in a directory, sorted; a temporary file left behind shows here.
Names namesIn(const std::string &dir) {
  Names names;
  for (const auto &entry : std::filesystem::directory_iterator(dir)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

std::string repeated(const std::string &text, int times) {
  std::string all;
  for (int i = 0; i < times; ++i) all += text;
  return all;
}

// A private mount namespace for a forked child, also for an ordinary user (through a user
// namespace of its own, where it is root over its own mounts only).
void enterPrivateMountsOrSkip() {
  const uid_t uid = ::geteuid();
  const gid_t gid = ::getegid();
  const int flags = uid == 0 ? CLONE_NEWNS : CLONE_NEWUSER | CLONE_NEWNS;
  if (::unshare(flags) != 0)
    throw fixture::SkipChild(std::string("no private mount namespace: ") + std::strerror(errno));
  if (uid != 0) {
    std::ofstream("/proc/self/setgroups") << "deny";
    std::ofstream("/proc/self/uid_map") << "0 " << uid << " 1";
    std::ofstream("/proc/self/gid_map") << "0 " << gid << " 1";
  }
  if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
    throw fixture::SkipChild(std::string("mounts cannot be made private: ") + std::strerror(errno));
}

// Stops a walk after a given number of entries, as the dialog's cancel button does.
class CancelAfter : public platform::WalkObserver {
 public:
  explicit CancelAfter(int entries) : m_left(entries) {}
  bool cancelRequested() override { return m_left-- <= 0; }

 private:
  int m_left;
};

class CreateCatalogTest : public ::testing::Test {
 protected:
  CreateCatalogTest() {
    fixture::makeDir(drive());
    fixture::makeDir(m_tmp / "work");
    testsupport::writeFile(drive() + "/readme.txt", "abc");
    makeWideTree(m_tmp / "wide");
    platform::DriveTable table;
    table.map('Q', drive(), platform::kDriveFixed);
    table.map('W', m_tmp / "wide", platform::kDriveFixed);
    platform::setDrives(table);
  }

  std::string drive() const { return m_tmp / "drive"; }
  std::string work() const { return m_tmp / "work"; }
  std::string catalogName() const { return work() + "/disc"; }
  std::string catalogFile() const { return catalogName() + ".cd"; }

  // A tree whose catalog is far larger than the writer's buffer and than a small tmpfs.
  static void makeWideTree(std::string path) {
    fixture::makeDir(path);
    for (int level = 0; level < 10; ++level) {
      path += "/level" + std::to_string(level);
      fixture::makeDir(path);
      for (int i = 0; i < 60; ++i) testsupport::writeFile(path + "/" + std::to_string(i) + std::string(200, 'n'), "");
    }
  }

  fixture::TempDir m_tmp;
  fixture::ScopedEnv m_zone{"TZ", "UTC0"};
  fixture::ScopedEnv m_locale{"LC_ALL", "C"};
};

TEST(TypedCatalogName, RefusedOrUsedAsTyped) {
  struct Case {
    const char *what;
    std::string name;
    bool valid;
  };
  const Case cases[] = {
      {"plain", "Zaloha", true},
      {"Czech, in UTF-8", "Dovolená 2023 – Šumava", true},
      {"with a blank", "moje cd", true},
      {"leading dot", ".skryty", true},
      {"ending with .cd", "x.cd", true},
      {"a blank alone", " ", true},
      {"Windows-1250 bytes", "\xe8\x9a\xed", true},
      {"empty", "", false},
      {"a slash inside", "a/b", false},
      {"parent directory", "../x", false},
      {"absolute", "/tmp/victim", false},
      {"the directory itself", ".", false},
      {"its parent", "..", false},
      {"three dots are a name", "...", true},
      {"TAB", "a\tb", false},
      {"LF", "a\nb", false},
      {"CR", "a\rb", false},
      {"Ctrl-Z", "a\x1a", false},
      {"DEL", "a\x7f", false},
      {"NUL inside", std::string("victim\0x", 8), false},
      {"as long as a name can be", std::string(kLongest, 'n'), true},
      {"one byte longer", std::string(kLongest + 1, 'n'), false},
      {"Czech letters up to the limit", repeated("č", kLongest / 2), true},
      {"Czech letters over the limit", repeated("č", kLongest / 2 + 1), false},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(catalog::isValidCatalogName(c.name), c.valid) << c.what;
    const std::string refusal = c.name.size() > kLongest ? kTooLong : "3 Invalid filename";
    EXPECT_EQ(ioErrorOf([&] { catalog::checkCatalogName(c.name); }), c.valid ? "no error" : refusal) << c.what;
  }
  EXPECT_EQ(catalog::maxCatalogName(), kLongest);
  EXPECT_LE(kLongest, NAME_MAX - std::string(".cd.bak.new").size());
}

TEST_F(CreateCatalogTest, NulInTheNameTouchesNoOtherFile) {
  const std::string victim = work() + "/victim";
  testsupport::writeFile(victim, "not a catalog");
  EXPECT_EQ(ioErrorOf([&] { catalog::CreateCatalog('Q', victim + std::string("\0x", 2), "a", "b"); }),
            "3 Invalid filename");
  EXPECT_EQ(testsupport::readFile(victim), "not a catalog");
  EXPECT_EQ(namesIn(work()), Names{"victim"});
}

TEST_F(CreateCatalogTest, NameTooLongIsRefusedBeforeTheScan) {
  CancelAfter failIfWalked(0);  // a walk that began would end as cancelled, not with an error
  EXPECT_EQ(
      ioErrorOf([&] { catalog::CreateCatalog('W', work() + "/" + std::string(kLongest + 1, 'n'), "a", "b", &failIfWalked); }),
      kTooLong);
  EXPECT_EQ(namesIn(work()), Names{});
  EXPECT_TRUE(catalog::CreateCatalog('Q', work() + "/" + std::string(kLongest, 'n'), "a", "b"));
  // Its scan again keeps the first as the backup, under the family's longest name on the way.
  EXPECT_TRUE(catalog::CreateCatalog('Q', work() + "/" + std::string(kLongest, 'n'), "a", "b"));
  const std::string longest(kLongest, 'n');
  EXPECT_EQ(namesIn(work()), (Names{longest + ".cd", longest + ".cd.bak", longest + ".cd.card", longest + ".cd.card.bak"}));
}

TEST_F(CreateCatalogTest, HeaderTextsLoadBackAsOneLineEach) {
  struct Case {
    const char *what;
    std::string text;
    std::string line;
  };
  const Case cases[] = {
      {"CR", "Fotky\rléto", "Fotky?léto"},         {"LF", "Fotky\nléto", "Fotky?léto"},
      {"CR LF", "Fotky\r\nléto", "Fotky??léto"},   {"Ctrl-Z", "Jana\x1a", "Jana?"},
      {"all at the ends", "\r\nx\x1a\n", "??x??"}, {"other control bytes stay", "a\tb\x7f", "a\tb\x7f"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    catalog::CreateCatalog('Q', catalogName(), c.text, "owner " + c.text);
    const auto [description, owner] = catalog::ReadCatalogHeader(catalogFile());
    EXPECT_EQ(description, c.line);
    EXPECT_EQ(owner, "owner " + c.line);
    // The listing after the header is in step: the one file, and nothing else.
    catalog::LoadCatalog(catalogFile());
    ASSERT_EQ(catalog::RecordCount, 2);
    EXPECT_EQ(catalog::Records[1].Name, "readme.txt");
    EXPECT_EQ(catalog::Records[1].Size.str(), "3");
  }
}

TEST_F(CreateCatalogTest, RescanReplacesTheCatalogWhole) {
  catalog::CreateCatalog('Q', catalogName(), "old", "b");
  fixture::check(::chmod(catalogFile().c_str(), 0640) == 0, "chmod");
  testsupport::writeFile(drive() + "/new.txt", "");
  EXPECT_TRUE(catalog::CreateCatalog('Q', catalogName(), "new", "b"));
  EXPECT_EQ(catalog::ReadCatalogHeader(catalogFile()).first, "new");
  EXPECT_TRUE(testsupport::readFile(catalogFile()).find("new.txt\r\n") != std::string::npos);
  struct stat st;
  ASSERT_EQ(::stat(catalogFile().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u) << "the replacement keeps the catalog's permissions";
  EXPECT_EQ(namesIn(work()), (Names{"disc.cd", "disc.cd.bak", "disc.cd.card", "disc.cd.card.bak"}))
      << "no temporary file is left";
  EXPECT_EQ(catalog::ReadCatalogHeader(catalogFile() + ".bak").first, "old") << "the earlier scan is the backup";
}

TEST_F(CreateCatalogTest, CancelledRescanKeepsTheEarlierCatalog) {
  catalog::CreateCatalog('Q', catalogName(), "old", "b");
  const std::string before = testsupport::readFile(catalogFile());
  for (const int entries : {0, 1, 300}) {
    SCOPED_TRACE(std::to_string(entries) + " entries before the cancel");
    CancelAfter cancel(entries);
    EXPECT_FALSE(catalog::CreateCatalog('W', catalogName(), "new", "b", &cancel));
    EXPECT_EQ(testsupport::readFile(catalogFile()), before);
    EXPECT_EQ(namesIn(work()), (Names{"disc.cd", "disc.cd.card"}));
  }
  // A cancelled first scan leaves no catalog at all.
  CancelAfter cancel(5);
  EXPECT_FALSE(catalog::CreateCatalog('W', work() + "/first", "a", "b", &cancel));
  EXPECT_EQ(namesIn(work()), (Names{"disc.cd", "disc.cd.card"}));
}

TEST_F(CreateCatalogTest, RescanOnAFullFileSystemKeepsTheEarlierCatalog) {
  const std::string small = m_tmp / "small";
  fixture::makeDir(small);
  // The disk is full from the start (a filler takes all the room the old catalog left), or
  // fills while the new catalog is written.
  for (const bool fullFromTheStart : {true, false}) {
    SCOPED_TRACE(fullFromTheStart ? "full from the start" : "fills during the scan");
    const fixture::ChildOutcome outcome = fixture::runInChild({}, [&] {
      enterPrivateMountsOrSkip();
      if (::mount("tmpfs", small.c_str(), "tmpfs", 0, "size=64k") != 0)
        throw fixture::SkipChild(std::string("cannot mount a small tmpfs: ") + std::strerror(errno));
      catalog::CreateCatalog('Q', small + "/disc", "old", "b");
      const std::string before = testsupport::readFile(small + "/disc.cd");
      if (fullFromTheStart) {
        std::ofstream filler(small + "/filler", std::ios::binary);
        const std::string block(4096, 'f');
        while (filler.write(block.data(), block.size())) {
        }
      }
      const std::string error = ioErrorOf([&] { catalog::CreateCatalog('W', small + "/disc", "new", "b"); });
      std::filesystem::remove(small + "/filler");
      const bool kept = testsupport::readFile(small + "/disc.cd") == before;
      std::string names;
      for (const std::string &name : namesIn(small)) names += " " + name;
      return error + " | earlier catalog " + (kept ? "kept" : "changed") + " |" + names;
    });
    if (!outcome.skipped.empty()) GTEST_SKIP() << outcome.skipped;
    EXPECT_EQ(outcome.report, "101 Disk full | earlier catalog kept | disc.cd disc.cd.card");
  }
}

TEST_F(CreateCatalogTest, TwoScansUnderOneNameNeverShareAFile) {
  // Two programs in one folder: the second waits for the first, and the catalog that is put in
  // place last is whole, the one before it its backup.
  catalog::setWhenCatalogBusy([](const std::string &, long) { return true; });
  std::string errors[2];
  std::thread first([&] { errors[0] = ioErrorOf([&] { catalog::CreateCatalog('W', catalogName(), "první", "b"); }); });
  std::thread second([&] { errors[1] = ioErrorOf([&] { catalog::CreateCatalog('W', catalogName(), "druhý", "b"); }); });
  first.join();
  second.join();
  EXPECT_EQ(errors[0], "no error");
  EXPECT_EQ(errors[1], "no error");
  const std::vector<std::string> lines = testsupport::catalogLines(catalogFile());
  ASSERT_FALSE(lines.empty());
  EXPECT_TRUE(lines[0] == "první" || lines[0] == "druhý") << lines[0];
  // Ten nested directories of sixty files each: 610 entries, and eleven listings with the root.
  EXPECT_EQ(lines.size(), 2 + 4 * 610u + 11);
  EXPECT_EQ(namesIn(work()), (Names{"disc.cd", "disc.cd.bak", "disc.cd.card", "disc.cd.card.bak"}));
  EXPECT_NE(testsupport::catalogLines(catalogFile() + ".bak")[0], lines[0]);
  catalog::setWhenCatalogBusy([](const std::string &, long) { return false; });
}

TEST_F(CreateCatalogTest, SymbolicLinkStaysAndItsFileIsReplaced) {
  fixture::makeDir(m_tmp / "elsewhere");
  const std::string real = m_tmp / "elsewhere/real.cd";
  testsupport::writeFile(real, "old\r\nx\r\n\r\n");
  fixture::check(::symlink("../elsewhere/real.cd", catalogFile().c_str()) == 0, "symlink");
  EXPECT_TRUE(catalog::CreateCatalog('Q', catalogName(), "new", "b"));
  struct stat st;
  ASSERT_EQ(::lstat(catalogFile().c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(catalog::ReadCatalogHeader(real).first, "new");
  EXPECT_EQ(namesIn(work()), (Names{"disc.cd", "disc.cd.bak", "disc.cd.card"}));
  EXPECT_EQ(catalog::ReadCatalogHeader(catalogFile() + ".bak").first, "old");
  EXPECT_EQ(namesIn(m_tmp / "elsewhere"), Names{"real.cd"});
}

TEST_F(CreateCatalogTest, NoPlainFileUnderTheNameIsRefusedBeforeTheScan) {
  struct Case {
    const char *what;
    std::function<void(const std::string &path)> make;
  };
  const Case cases[] = {
      {"fifo", [](const std::string &p) { fixture::check(::mkfifo(p.c_str(), 0644) == 0, "mkfifo"); }},
      {"directory", [](const std::string &p) { fixture::makeDir(p); }},
      {"link to a device", [](const std::string &p) { fixture::check(::symlink("/dev/null", p.c_str()) == 0, "ln"); }},
      {"link to a fifo",
       [this](const std::string &p) {
         fixture::check(::mkfifo((m_tmp / "fifo").c_str(), 0644) == 0, "mkfifo");
         fixture::check(::symlink((m_tmp / "fifo").c_str(), p.c_str()) == 0, "ln");
       }},
      {"socket", [](const std::string &p) { fixture::makeSocket(p); }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    c.make(catalogFile());
    struct stat before;
    ASSERT_EQ(::lstat(catalogFile().c_str(), &before), 0);
    // A fifo opened for writing would wait for a reader: the child has a deadline.
    const fixture::ChildOutcome outcome = fixture::runInChild({}, [&] {
      ::alarm(10);
      catalog::CreateCatalog('Q', catalogName(), "a", "b");
      return std::string("scanned");
    });
    EXPECT_EQ(outcome.report, "IoError 5 File access denied");
    struct stat after;
    ASSERT_EQ(::lstat(catalogFile().c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(namesIn(work()), Names{"disc.cd"});
    std::filesystem::remove_all(catalogFile());
    std::filesystem::remove(m_tmp / "fifo");
  }
}

TEST_F(CreateCatalogTest, ReadOnlyCatalogIsNotReplaced) {
  testsupport::writeFile(catalogFile(), "kept\r\n", 0444);
  // Permission bits do not stop root: the scan runs as nobody then, in a folder open to all.
  fixture::check(::chmod(work().c_str(), 0777) == 0, "chmod");
  const fixture::ChildOutcome outcome = fixture::runInChild({.asNobody = true}, [&] {
    catalog::CreateCatalog('Q', catalogName(), "a", "b");
    return std::string("scanned");
  });
  if (!outcome.skipped.empty()) GTEST_SKIP() << outcome.skipped;
  EXPECT_EQ(outcome.report, "IoError 5 File access denied");
  EXPECT_EQ(testsupport::readFile(catalogFile()), "kept\r\n");
  EXPECT_EQ(namesIn(work()), Names{"disc.cd"});
}

}  // namespace

namespace {

// A folder read as a drive's root gives the catalog that the drive letter of that folder gives,
// byte for byte, and fails as that scan fails.
TEST_F(CreateCatalogTest, FolderReadAsRootGivesTheCatalogOfItsDrive) {
  fixture::makeDir(drive() + "/Fotky");
  fixture::makeDir(drive() + "/Fotky/Léto");
  testsupport::writeFile(drive() + "/Fotky/Léto/pláž.jpg", "jpeg");
  struct Case {
    const char *what;
    std::string folder;
  };
  const Case cases[] = {
      {"a drive's root", drive()},
      {"a folder inside it", drive() + "/Fotky"},
      {"deep and wide", m_tmp / "wide/level2"},
      {"a folder that does not exist: an empty listing", m_tmp / "vanished"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    platform::DriveTable table;
    table.map('F', c.folder, platform::kDriveFixed);
    platform::setDrives(table);
    ASSERT_TRUE(catalog::CreateCatalog('F', work() + "/by letter", "Popis", "Majitel"));
    ASSERT_TRUE(catalog::CreateFolderCatalog(c.folder, work() + "/by folder", "Popis", "Majitel"));
    EXPECT_EQ(testsupport::readFile(work() + "/by folder.cd"), testsupport::readFile(work() + "/by letter.cd"));
  }
  EXPECT_EQ(testsupport::catalogLines(work() + "/by folder.cd"), (testsupport::Lines{"Popis", "Majitel", ""}));

  // The name's rules and the replacement are the same too.
  EXPECT_EQ(ioErrorOf([&] { catalog::CreateFolderCatalog(drive(), work() + std::string("/x\0y", 4), "a", "b"); }),
            "3 Invalid filename");
  fixture::makeDir(catalogFile());
  EXPECT_EQ(ioErrorOf([&] { catalog::CreateFolderCatalog(drive(), catalogName(), "a", "b"); }), "5 File access denied");
  std::filesystem::remove(catalogFile());
  CancelAfter cancel(1);
  EXPECT_FALSE(catalog::CreateFolderCatalog(m_tmp / "wide", catalogName(), "a", "b", &cancel));
  // Each case's scan kept the one before as the backup.
  EXPECT_EQ(namesIn(work()), (Names{"by folder.cd", "by folder.cd.bak", "by folder.cd.card", "by folder.cd.card.bak",
                                    "by letter.cd", "by letter.cd.bak", "by letter.cd.card", "by letter.cd.card.bak"}));
}

}  // namespace

// Checksums beside a catalog: a scan that hashes a tree, the side file that sha256sum checks,
// the hashing threads against sha256sum's digests, unreadable files, a cancel, damaged side files.
#include "catalog/checksum_scan.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "catalog/catalog_files.h"
#include "catalog/checksum_file.h"
#include "catalog/scanner.h"
#include "platform/file_ops.h"
#include "catalog/content_hasher.h"
#include "tests/support/catalog_lines.h"
#include "tests/support/tree_fixture.h"

namespace catalog {
namespace {

// What a command prints, and its exit status after a "|".
std::string run(const std::string &command) {
  std::unique_ptr<FILE, int (*)(FILE *)> pipe(::popen((command + " 2>&1; echo \"|$?\"").c_str(), "r"), ::pclose);
  std::string out;
  char block[4096];
  while (const std::size_t got = std::fread(block, 1, sizeof block, pipe.get())) out.append(block, got);
  return out;
}

std::vector<std::string> splitLines(const std::string &text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(text.substr(start, end - start));
  return lines;
}

std::string quoted(const std::string &path) { return "'" + path + "'"; }

// sha256sum's digest of one file, the oracle for ours.
std::string sha256sumOf(const std::string &path) { return run("sha256sum < " + quoted(path)).substr(0, 64); }

// Names that a side file must carry through sha256sum: an LF, a CR, a backslash, blanks, Czech
// letters in UTF-8 and Windows-1250 bytes.
const std::vector<std::string> kHardNames = {
    "plain.txt", "new\nline", "back\\slash", "car\rriage", "two  blanks ", "Žluťoučký kůň.txt", "\x9A" "ek\xE1" "rna.doc",
};

class ChecksumScanTest : public ::testing::Test {
 protected:
  ChecksumScanTest() {
    fixture::makeDir(root());
    fixture::makeDir(root() + "/Složka");
    fixture::makeDir(root() + "/Složka/hloubka");
  }
  std::string root() const { return m_tmp / "disc"; }
  std::string name() const { return m_tmp / "katalog"; }
  void file(const std::string &relative, const std::string &content) {
    testsupport::writeFile(root() + "/" + relative, content);
  }

  fixture::TempDir m_tmp;
};

// The side file of a scan is accepted by the real sha256sum -c --strict in the disc's root, with
// every hard name in a folder and at the root.
TEST_F(ChecksumScanTest, SideFilePassesSha256sumInTheRoot) {
  for (std::size_t i = 0; i < kHardNames.size(); ++i) {
    file(kHardNames[i], std::string(i * 1000 + 1, static_cast<char>('a' + i)));
    file("Složka/hloubka/" + kHardNames[i], "deep " + kHardNames[i]);
  }
  ASSERT_EQ(::symlink("plain.txt", (root() + "/link").c_str()), 0);
  ASSERT_EQ(createCatalogWithChecksums(root(), name(), "Popis", "Jana", nullptr, nullptr, 3),
            ChecksumScanEnd::kComplete);
  const std::string side = checksumFileFor(name());
  EXPECT_EQ(side, name() + ".cd.sha256");
  const std::string result = run("cd " + quoted(root()) + " && sha256sum -c --strict " + quoted(side));
  EXPECT_TRUE(result.ends_with("|0\n")) << result;
  // Each hash line is the very line sha256sum writes for the file, escapes included.
  std::vector<std::string> ours, theirs;
  for (const std::string &line : splitLines(testsupport::readFile(side)))
    if (!line.starts_with("#")) ours.push_back(line);
  for (const std::string &line : splitLines(run("cd " + quoted(root()) +
                                                " && find . -type f -printf '%P\\0' | xargs -0 sha256sum")))
    if (!line.starts_with("|")) theirs.push_back(line);
  std::sort(ours.begin(), ours.end());
  std::sort(theirs.begin(), theirs.end());
  EXPECT_EQ(ours, theirs);
  const std::vector<FileChecksum> sums = readChecksumFile(side);
  ASSERT_EQ(sums.size(), 2 * kHardNames.size()) << "the link has no checksum";
  for (const FileChecksum &sum : sums) {
    EXPECT_TRUE(sum.readable) << sum.path;
    EXPECT_EQ(hexOf(sum.digest), sha256sumOf(root() + "/" + sum.path)) << sum.path;
  }
  // A damaged byte is what sha256sum reports too.
  file(kHardNames[0], "changed");
  EXPECT_TRUE(run("cd " + quoted(root()) + " && sha256sum -c --strict " + quoted(side)).ends_with("|1\n"));
}

// Every size around the reading buffers' edges, with one thread and with several, gives
// sha256sum's digest; many small files share buffers without mixing.
TEST_F(ChecksumScanTest, DigestsAgreeWithSha256sum) {
  const std::vector<std::size_t> sizes = {0, 1, 55, 64, 65535, 65536, 1 << 20, (1 << 20) + 1, 3 * (1 << 20) + 5};
  std::vector<platform::PlacedFile> files;
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    std::string content(sizes[i], '\0');
    for (std::size_t b = 0; b < content.size(); ++b) content[b] = static_cast<char>((b * 131 + i) % 251);
    file("f" + std::to_string(i), content);
    files.push_back({root() + "/f" + std::to_string(i), 0});
  }
  for (int i = 0; i < 300; ++i) {
    file("small" + std::to_string(i), "small file " + std::to_string(i));
    files.push_back({root() + "/small" + std::to_string(i), 0});
  }
  std::vector<std::string> expected;
  for (const platform::PlacedFile &f : files) expected.push_back(sha256sumOf(f.path));
  for (unsigned threads : {1u, 4u}) {
    const std::vector<HashOutcome> outcomes = hashFiles(files, threads);
    ASSERT_EQ(outcomes.size(), files.size());
    for (std::size_t i = 0; i < files.size(); ++i) {
      ASSERT_TRUE(outcomes[i].done && outcomes[i].readable) << files[i].path;
      EXPECT_EQ(hexOf(outcomes[i].digest), expected[i]) << files[i].path << " " << threads;
    }
  }
}

struct FaultGuard {
  ~FaultGuard() { platform::clearReadFaults(); }
};

// A read failure is recorded with its offset and code, the next file is read all the same, and
// the side file keeps the record through a write and a read.
TEST_F(ChecksumScanTest, UnreadableFileIsRecordedNotSkipped) {
  file("a", std::string(3 << 20, 'a'));
  file("bad", std::string(3 << 20, 'b'));
  file("z", "z");
  FaultGuard guard;
  platform::injectReadFault(root() + "/bad", (2 << 20) + 7, EIO);
  ASSERT_EQ(createCatalogWithChecksums(root(), name(), "", "", nullptr, nullptr, 2), ChecksumScanEnd::kComplete);
  std::map<std::string, FileChecksum> byPath;
  for (FileChecksum &sum : readChecksumFile(checksumFileFor(name()))) byPath[sum.path] = sum;
  ASSERT_EQ(byPath.size(), 3u);
  EXPECT_FALSE(byPath["bad"].readable);
  EXPECT_EQ(byPath["bad"].errorOffset, (2u << 20) + 7);
  EXPECT_EQ(byPath["bad"].errorMessage, "I/O error 5");
  EXPECT_EQ(byPath["bad"].size, 3u << 20);
  EXPECT_TRUE(byPath["a"].readable);
  EXPECT_EQ(hexOf(byPath["z"].digest), sha256sumOf(root() + "/z"));
}

// A file that the user may not read (mode 000, for an ordinary user) is unreadable, "File
// access denied", at offset 0.
TEST_F(ChecksumScanTest, LockedFileIsUnreadableForAnOrdinaryUser) {
  testsupport::writeFile(root() + "/locked", "secret", 0);
  file("open", "open");
  const fixture::ChildOutcome outcome = fixture::runInChild({false, true}, [&] {
    bool cancelled = false;
    DiscFileCollector files;
    files.files().push_back({"locked", {root() + "/locked", 0}});
    files.files().push_back({"open", {root() + "/open", 0}});
    std::string report;
    for (const FileChecksum &sum : hashDiscFiles(files.files(), 2, nullptr, cancelled))
      report += sum.path + (sum.readable ? " ok" : " " + sum.errorMessage + " at " +
                                                       std::to_string(sum.errorOffset)) + ";";
    return report;
  });
  if (!outcome.skipped.empty()) GTEST_SKIP() << outcome.skipped;
  EXPECT_EQ(outcome.report, "locked File access denied at 0;open ok;");
}

// Stops once some bytes are read.
class CancelAfter : public HashObserver {
 public:
  explicit CancelAfter(std::uint64_t bytes) : m_bytes(bytes) {}
  void bytesRead(std::uint64_t total) override { m_total = total; }
  bool cancelRequested() override { return m_total >= m_bytes; }

 private:
  std::uint64_t m_bytes;
  std::uint64_t m_total = 0;
};

// A cancel while hashing keeps the catalog and what is hashed by then, each checksum right.
TEST_F(ChecksumScanTest, CancelKeepsCatalogAndWhatIsHashed) {
  for (int i = 0; i < 20; ++i) file("f" + std::to_string(i), std::string(1 << 20, static_cast<char>('a' + i)));
  CancelAfter cancel(5 << 20);
  ASSERT_EQ(createCatalogWithChecksums(root(), name(), "", "", nullptr, &cancel, 2),
            ChecksumScanEnd::kHashingCancelled);
  // The header, the two folders with their empty listings, the files and the root's end.
  EXPECT_EQ(testsupport::catalogLines(name() + ".cd").size(), 2u + 2 * 4 + 2 + 20 * 4 + 1);
  const std::vector<FileChecksum> sums = readChecksumFile(checksumFileFor(name()));
  EXPECT_GE(sums.size(), 4u);
  EXPECT_LT(sums.size(), 20u);
  for (const FileChecksum &sum : sums) EXPECT_EQ(hexOf(sum.digest), sha256sumOf(root() + "/" + sum.path));
}

// Notes, when the hashing starts, what the catalog's family holds on the disk then.
class SeesTheFamily : public HashObserver {
 public:
  explicit SeesTheFamily(std::string name) : m_name(std::move(name)) {}
  void starting(std::uint64_t) override {
    catalogThen = testsupport::readFile(m_name + ".cd");
    sumsThen = platform::nameIsTaken(checksumFileFor(m_name));
  }
  std::string catalogThen;
  bool sumsThen = true;

 private:
  std::string m_name;
};

// The new version's catalog waits for its checksums: while the files are hashed, a scan over a
// catalog and an update of it leave the old version whole on the disk, and then both files of
// the new one are there.
TEST_F(ChecksumScanTest, CatalogWaitsForItsChecksums) {
  file("a", "a");
  ASSERT_TRUE(CreateFolderCatalog(root(), name(), "staré", ""));
  const std::string before = testsupport::readFile(name() + ".cd");
  file("b", "b");
  SeesTheFamily scanning(name());
  ASSERT_EQ(createCatalogWithChecksums(root(), name(), "nové", "", nullptr, &scanning, 1), ChecksumScanEnd::kComplete);
  EXPECT_EQ(scanning.catalogThen, before);
  EXPECT_FALSE(scanning.sumsThen);
  EXPECT_EQ(readChecksumFile(checksumFileFor(name())).size(), 2u);

  const std::string scanned = testsupport::readFile(name() + ".cd");
  file("c", "c");
  SeesTheFamily updating(name());
  bool cancelled = false;
  ASSERT_TRUE(updateCatalogWithChecksums(name(), "nové", "", root(), {}, nullptr, &updating,
                                         [] { return false; }, cancelled));
  EXPECT_EQ(updating.catalogThen, scanned);
  EXPECT_EQ(readChecksumFile(checksumFileFor(name())).size(), 3u);
  EXPECT_EQ(readChecksumFile(CatalogFiles(name()).backupOf(kChecksumEnding)).size(), 2u);
}

// A scan without checksums over a catalog that had them takes the old ones away, and the
// family's rename and removal carry the side file.
TEST_F(ChecksumScanTest, SideFileGoesWithItsCatalog) {
  file("a", "a");
  ASSERT_EQ(createCatalogWithChecksums(root(), name(), "", "", nullptr, nullptr, 1), ChecksumScanEnd::kComplete);
  const CatalogFiles renamed(m_tmp / "jiny");
  {
    platform::FileLock from = CatalogFiles(name()).lock(), to = renamed.lock();
    ASSERT_TRUE(CatalogFiles(name()).renameTo(renamed.name(), to));
  }
  EXPECT_FALSE(platform::nameIsTaken(checksumFileFor(name())));
  EXPECT_EQ(readChecksumFile(checksumFileFor(renamed.name())).size(), 1u);
  ASSERT_TRUE(CreateFolderCatalog(root(), renamed.name(), "", ""));
  EXPECT_FALSE(platform::nameIsTaken(checksumFileFor(renamed.name())));
  ASSERT_EQ(createCatalogWithChecksums(root(), renamed.name(), "", "", nullptr, nullptr, 1), ChecksumScanEnd::kComplete);
  {
    platform::FileLock lock = renamed.lock();
    ASSERT_TRUE(renamed.remove());
  }
  EXPECT_FALSE(platform::nameIsTaken(checksumFileFor(renamed.name())));
}

// The digest of "abc", to build valid lines with.
constexpr const char *kAbc = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";

// Every damaged side file is refused with its line named; a well-formed one reads.
TEST(ChecksumFile, DamagedSideFilesNameTheLine) {
  const std::string head = "# diskarta sha256 1\n";
  const std::string stamp = "#= 3 100 200\n";
  struct Case {
    std::string text;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"", "řádek 1: soubor je prázdný"},
      {"# něco jiného\n", "řádek 1: není to soubor kontrolních součtů Diskarty"},
      {head + stamp + std::string(kAbc).substr(1) + "  a\n", "řádek 3: kontrolní součet nemá 64 šestnáctkových číslic"},
      {head + stamp + kAbc + "0  a\n", "řádek 3: kontrolní součet nemá 64 šestnáctkových číslic"},
      {head + stamp + "\\" + kAbc + "  a\\tb\n", "řádek 3: chybná úniková sekvence v názvu"},
      {head + stamp + "\\" + kAbc + "  a\\\n", "řádek 3: chybná úniková sekvence v názvu"},
      {head + stamp + kAbc + "  a\n" + stamp + kAbc + "  a\n", "řádek 5: soubor „a“ je uveden podruhé"},
      {head + stamp + kAbc + "  a\n" + "#! 1 2 3 0  a\n", "řádek 4: soubor „a“ je uveden podruhé"},
      {head + stamp + kAbc + "  b\n" + stamp + kAbc + "  a\n" + stamp + kAbc + "  b\n" + stamp + kAbc + "  a\n",
       "řádek 7: soubor „b“ je uveden podruhé"},
      {head + stamp + kAbc + "  a", "řádek 3: soubor je useknutý"},
      {head + stamp, "řádek 2: soubor je useknutý"},
      {head + kAbc + "  a\n", "řádek 2: řádek bez velikosti a data souboru"},
      {head + "#= 3 x 200\n" + kAbc + "  a\n", "řádek 2: chybný řádek s velikostí a datem"},
      {head + "#= 3 100\n" + kAbc + "  a\n", "řádek 2: chybný řádek s velikostí a datem"},
      {head + "#! 1 2 3 0 a\n", "řádek 2: chybný řádek nečitelného souboru"},
      {head + "#! 1 2 3  a\n", "řádek 2: chybný řádek nečitelného souboru"},
  };
  for (const Case &c : cases) {
    std::string message = "no error";
    try {
      parseChecksumFile(c.text);
    } catch (const ChecksumFileError &e) {
      message = e.what();
    }
    EXPECT_EQ(message, c.message) << c.text;
  }
  const std::vector<FileChecksum> good = parseChecksumFile(head + "# a comment\n" + stamp + kAbc + "  a b\n");
  ASSERT_EQ(good.size(), 1u);
  EXPECT_EQ(good[0].path, "a b");
  EXPECT_EQ(good[0].size, 3u);
  EXPECT_EQ(good[0].mtime, 100);
  EXPECT_EQ(good[0].hashed, 200);
}

// Every name, readable or not, reads back as written.
TEST(ChecksumFile, RoundTripsHardNames) {
  std::vector<FileChecksum> files;
  for (const std::string &name : kHardNames) {
    FileChecksum sum;
    sum.path = "Složka/" + name;
    sum.size = 5'000'000'000ULL;
    sum.mtime = 1230768000;
    sum.hashed = 1767551400;
    sum.digest[0] = static_cast<std::uint8_t>(name.size());
    files.push_back(sum);
    sum.path += ".bad";
    sum.readable = false;
    sum.errorMessage = "I/O error 5";
    sum.errorOffset = 4096;
    files.push_back(sum);
  }
  const std::vector<FileChecksum> back = parseChecksumFile(checksumFileText(files));
  ASSERT_EQ(back.size(), files.size());
  for (std::size_t i = 0; i < files.size(); ++i) {
    EXPECT_EQ(back[i].path, files[i].path);
    EXPECT_EQ(back[i].size, files[i].size);
    EXPECT_EQ(back[i].readable, files[i].readable);
    EXPECT_EQ(back[i].errorOffset, files[i].errorOffset);
    EXPECT_EQ(back[i].errorMessage, files[i].errorMessage);
    if (files[i].readable) {
      EXPECT_EQ(back[i].digest, files[i].digest);
    }
  }
}

}  // namespace
}  // namespace catalog

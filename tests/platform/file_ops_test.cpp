// Removing files and replacing a file whole: what a replacement writes, where, and what a
// failure leaves behind.
#include "platform/file_ops.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/io_error.h"
#include "platform/text_file.h"
#include "tests/support/catalog_lines.h"
#include "tests/support/tree_fixture.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// The names in a directory, so that a test sees any temporary file that was left behind.
std::vector<std::string> namesIn(const std::string &dir) {
  std::vector<std::string> names;
  for (const auto &entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

void writeLines(const std::string &path, const std::vector<std::string> &lines) {
  replaceTextFile(path, [&lines](TextWriter &out) {
    for (const std::string &line : lines) out.writeLine(line);
  });
}

TEST(FileOps, RemoveFileRemovesFilesOnly) {
  fixture::TempDir tmp;
  testsupport::writeFile(tmp / "x.cd", "x");
  fixture::makeDir(tmp / "d.cd");
  EXPECT_TRUE(removeFile(tmp / "x.cd"));
  EXPECT_FALSE(removeFile(tmp / "x.cd"));
  EXPECT_FALSE(removeFile(tmp / "d.cd"));
  EXPECT_EQ(namesIn(tmp.path()), std::vector<std::string>{"d.cd"});
}

// A plain file's size, through a link too; 0 for what has none to tell (a directory, nothing).
TEST(FileOps, FileSizeOrZero) {
  fixture::TempDir tmp;
  testsupport::writeFile(tmp / "x.cd", std::string(70000, 'x'));
  testsupport::writeFile(tmp / "empty.cd", "");
  fixture::makeDir(tmp / "d.cd");
  ASSERT_EQ(::symlink("x.cd", (tmp / "link.cd").c_str()), 0);
  EXPECT_EQ(fileSizeOrZero(tmp / "x.cd"), 70000u);
  EXPECT_EQ(fileSizeOrZero(tmp / "link.cd"), 70000u);
  EXPECT_EQ(fileSizeOrZero(tmp / "empty.cd"), 0u);
  EXPECT_EQ(fileSizeOrZero(tmp / "d.cd"), 0u);
  EXPECT_EQ(fileSizeOrZero(tmp / "missing.cd"), 0u);
}

TEST(FileOps, ReplacementWritesTheWholeFileAndKeepsItsMode) {
  fixture::TempDir tmp;
  const std::string target = tmp / "Diskarta.INI";
  testsupport::writeFile(target, std::string(100000, 'o'), 0640);
  writeLines(target, {"1", "", "ž"});
  EXPECT_EQ(testsupport::readFile(target), "1\r\n\r\n\xc5\xbe\r\n");
  struct stat st;
  ASSERT_EQ(::stat(target.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(namesIn(tmp.path()), std::vector<std::string>{"Diskarta.INI"});

  // A new file, and one whose name is as long as a name can be.
  const std::string longName = std::string(255, 'n');
  writeLines(tmp / longName, {"a"});
  EXPECT_EQ(testsupport::readFile(tmp / longName), "a\r\n");
}

TEST(FileOps, ReplacementOfALinkReplacesTheFileItPointsTo) {
  fixture::TempDir tmp;
  fixture::makeDir(tmp / "real");
  testsupport::writeFile(tmp / "real/x.cd", "old");
  ASSERT_EQ(::symlink("real/x.cd", (tmp / "link.cd").c_str()), 0);
  ASSERT_EQ(::symlink("link.cd", (tmp / "link2.cd").c_str()), 0);
  writeLines(tmp / "link2.cd", {"new"});
  EXPECT_EQ(fs::read_symlink(tmp / "link2.cd"), "link.cd");
  EXPECT_EQ(fs::read_symlink(tmp / "link.cd"), "real/x.cd");
  EXPECT_EQ(testsupport::readFile(tmp / "real/x.cd"), "new\r\n");
  EXPECT_EQ(namesIn(tmp / "real"), std::vector<std::string>{"x.cd"});
  EXPECT_EQ(namesIn(tmp.path()), (std::vector<std::string>{"link.cd", "link2.cd", "real"}));

  // A dangling link gets the file it names.
  ASSERT_EQ(::symlink("real/new.cd", (tmp / "dangling.cd").c_str()), 0);
  writeLines(tmp / "dangling.cd", {"n"});
  EXPECT_EQ(testsupport::readFile(tmp / "real/new.cd"), "n\r\n");
  EXPECT_TRUE(fs::is_symlink(tmp / "dangling.cd"));

  ASSERT_EQ(::symlink("loop.cd", (tmp / "loop.cd").c_str()), 0);
  EXPECT_EQ(fixture::ioErrorOf([&] { writeLines(tmp / "loop.cd", {"x"}); }), "40 I/O error 40");
}

// Targets that are no plain file are refused before anything is written, and stay as they were.
TEST(FileOps, ReplacementRefusesWhatIsNoPlainFile) {
  fixture::TempDir tmp;
  fixture::makeDir(tmp / "dir.cd");
  ASSERT_EQ(::mkfifo((tmp / "fifo.cd").c_str(), 0644), 0);
  ASSERT_EQ(::symlink("/dev/null", (tmp / "null.cd").c_str()), 0);
  ASSERT_EQ(::symlink("dir.cd", (tmp / "dirlink.cd").c_str()), 0);
  for (const char *name : {"dir.cd", "fifo.cd", "null.cd", "dirlink.cd"}) {
    SCOPED_TRACE(name);
    bool produced = false;
    EXPECT_EQ(fixture::ioErrorOf([&] { replaceTextFile(tmp / name, [&](TextWriter &) { produced = true; }); }),
              "5 File access denied");
    EXPECT_FALSE(produced);
  }
  EXPECT_TRUE(fs::is_directory(tmp / "dir.cd"));
  EXPECT_TRUE(fs::is_fifo(tmp / "fifo.cd"));
  EXPECT_EQ(namesIn(tmp.path()), (std::vector<std::string>{"dir.cd", "dirlink.cd", "fifo.cd", "null.cd"}));
  EXPECT_EQ(fixture::ioErrorOf([&] { writeLines(tmp / "missing/x.cd", {"x"}); }), "3 Invalid filename");
}

// A failure while the new content is produced, or an abort, leaves the old file exactly as it
// was and no temporary file behind; a stranger's file of a likely temporary name is untouched.
TEST(FileOps, FailedOrAbortedReplacementLeavesTheOldFile) {
  fixture::TempDir tmp;
  const std::string target = tmp / "x.cd";
  testsupport::writeFile(target, "old\r\n");
  fixture::makeDir(tmp / "x.cd.tmp");
  EXPECT_EQ(fixture::ioErrorOf([&] {
              replaceTextFile(target, [](TextWriter &out) {
                out.writeLine(std::string(1 << 20, 'x'));
                throw IoError(kDiskFull);
              });
            }),
            "101 Disk full");
  {
    FileReplacement file(target);
    TextWriter out(file);
    out.writeLine("never");
    out.close();
    file.abort();
    EXPECT_EQ(file.fd(), -1);
  }
  { FileReplacement dropped(target); }
  EXPECT_EQ(testsupport::readFile(target), "old\r\n");
  EXPECT_EQ(namesIn(tmp.path()), (std::vector<std::string>{"x.cd", "x.cd.tmp"}));
}

// A full disk while the new content is written: a small file system in a private mount.
TEST(FileOps, FullDiskLeavesTheOldFile) {
  fixture::TempDir tmp;
  const fixture::ChildOutcome outcome = fixture::runInChild({.privateMounts = true}, [&]() -> std::string {
    if (::mount("tmpfs", tmp.path().c_str(), "tmpfs", 0, "size=64k") != 0)
      throw fixture::SkipChild(std::string("cannot mount a small tmpfs: ") + std::strerror(errno));
    testsupport::writeFile(tmp / "x.cd", "old\r\n");
    std::string report = fixture::ioErrorOf([&] { writeLines(tmp / "x.cd", {std::string(1 << 20, 'x')}); });
    report += " | " + testsupport::readFile(tmp / "x.cd");
    for (const std::string &name : namesIn(tmp.path())) report += " " + name;
    return report;
  });
  if (!outcome.skipped.empty()) GTEST_SKIP() << outcome.skipped;
  EXPECT_EQ(outcome.report, "101 Disk full | old\r\n x.cd");
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

// A replacement made to respect the target's protection refuses what writing in place would be
// refused: by the mode bits for whoever runs it (root too: no write bit at all is the user's
// read-only mark), and another user's file by its permissions.
TEST(FileOps, ProtectedReplacementRefusesWhatTheUserMayNotWrite) {
  const struct {
    const char *name;
    mode_t mode;
    bool asNobody;  // the file stays root's (or the running user's); the replacement runs as nobody
    FileReplacement::Protection protection;
    const char *expected;
  } cases[] = {
      {"read-only", 0444, false, FileReplacement::kRefuseUnwritable, "5 File access denied"},
      {"read-only, nobody", 0444, true, FileReplacement::kRefuseUnwritable, "5 File access denied"},
      {"writable by its owner", 0644, false, FileReplacement::kRefuseUnwritable, "replaced"},
      {"write-only", 0200, false, FileReplacement::kRefuseUnwritable, "replaced"},
      {"another user's", 0644, true, FileReplacement::kRefuseUnwritable, "5 File access denied"},
      {"writable by everyone, nobody", 0666, true, FileReplacement::kRefuseUnwritable, "replaced"},
      {"read-only, unprotected", 0444, false, FileReplacement::kReplaceAny, "replaced"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    fixture::TempDir tmp;
    ASSERT_EQ(::chmod(tmp.path().c_str(), 0777), 0);  // nobody may create the temporary file
    const std::string file = tmp / "x.cd";
    testsupport::writeFile(file, "old\r\n", c.mode);
    const fixture::ChildOutcome outcome = fixture::runInChild({.asNobody = c.asNobody}, [&] {
      const std::string error = fixture::ioErrorOf([&] {
        replaceTextFile(
            file, [](TextWriter &out) { out.writeLine("new"); }, c.protection);
      });
      return error == "no error" ? std::string("replaced") : error;
    });
    if (!outcome.skipped.empty() || (c.asNobody && ::geteuid() != 0)) {
      std::printf("skipped \"%s\": %s\n", c.name, outcome.skipped.empty() ? "not root" : outcome.skipped.c_str());
      continue;
    }
    EXPECT_EQ(outcome.report, c.expected);
    ASSERT_EQ(::chmod(file.c_str(), 0644), 0);  // a write-only file is read back by its owner too
    EXPECT_EQ(testsupport::readFile(file), outcome.report == "replaced" ? "new\r\n" : "old\r\n");
    EXPECT_EQ(namesIn(tmp.path()), std::vector<std::string>{"x.cd"});
  }
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

// A kernel or file system without RENAME_NOREPLACE: renameNoReplace falls back to a link and an
// unlink, which must leave one name, never both, and never replace what stands under the new one.
int withoutNoReplace(int, const char *, int, const char *, unsigned) {
  errno = EINVAL;
  return -1;
}

TEST(RenameNoReplace, TheLinkFallbackLeavesOneNameAndReplacesNothing) {
  fixture::TempDir dir;
  setRenameAt2(withoutNoReplace);
  testsupport::writeFile(dir / "a", "a");
  testsupport::writeFile(dir / "taken", "taken");
  renameNoReplace(dir / "a", dir / "b");
  EXPECT_FALSE(nameIsTaken(dir / "a")) << "the fallback left both names";
  EXPECT_EQ(testsupport::readFile(dir / "b"), "a");
  EXPECT_THROW(renameNoReplace(dir / "b", dir / "taken"), IoError);
  EXPECT_EQ(testsupport::readFile(dir / "b"), "a");
  EXPECT_EQ(testsupport::readFile(dir / "taken"), "taken");
  setRenameAt2(nullptr);
  renameNoReplace(dir / "b", dir / "c");
  EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"c", "taken"}));
}

}  // namespace
}  // namespace platform

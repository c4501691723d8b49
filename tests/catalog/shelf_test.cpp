// The catalog files of a directory, and their two header lines.
#include "catalog/shelf.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/io_error.h"
#include "tests/support/catalog_lines.h"
#include "tests/support/tree_fixture.h"

namespace catalog {
namespace {

namespace fs = std::filesystem;

class ShelfTest : public testing::Test {
 protected:
  std::string path(const std::string &name) const { return m_dir / name; }
  std::string write(const std::string &name, const std::string &bytes = "d\r\no\r\n") const {
    testsupport::writeFile(path(name), bytes);
    return path(name);
  }
  std::vector<std::string> found(const std::string &dir) const {
    std::vector<std::string> names;
    forEachCatalogFile(dir, [&](const std::string &name) { names.push_back(name); });
    return names;
  }
  std::string dir() const { return m_dir.path(); }

 private:
  fixture::TempDir m_dir;
};

// The shelf lists files by their exact lower-case ending. Letter case counts on this file system,
// so X.CD is a different file from X.cd and is not listed: the shelf opens and deletes a catalog
// by appending ".cd" to its caption, which would not reach it.
TEST_F(ShelfTest, FindsEveryFileEndingInDotCdButNoDirectory) {
  for (const char *name :
       {"a.cd", "b.cd", ".hidden.cd", ".cd", "a.cd.cd", "sp ace.cd", "X.CD", "y.Cd", "a.cdx", "cd", "notes.txt", "xcd"})
    write(name);
  const std::string readOnly = write("ro.cd");
  chmod(readOnly.c_str(), 0444);
  fs::create_directory(path("dir.cd"));
  fs::create_symlink("a.cd", path("link.cd"));
  fs::create_symlink("missing-target", path("dangling.cd"));  // a link is an entry of its own
  fs::create_directory_symlink(".", path("dirlink.cd"));      // not followed: a link, not a directory
  ASSERT_EQ(mkfifo(path("pipe.cd").c_str(), 0644), 0);        // a system entry, still not a directory

  std::vector<std::string> names = found(dir());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{".cd", ".hidden.cd", "a.cd", "a.cd.cd", "b.cd", "dangling.cd",
                                             "dirlink.cd", "link.cd", "pipe.cd", "ro.cd", "sp ace.cd"}));
}

// The name a row shows is the file's name less one ending, and it leads back to that file alone:
// deleting the catalog "a.cd" removes a.cd.cd, not a.cd.
TEST_F(ShelfTest, ACatalogNameLeadsBackToItsFileAlone) {
  for (const char *name : {"a.cd", "a.cd.cd", ".cd", "sp ace.cd"}) write(name);
  for (const std::string &fileName : found(dir())) {
    SCOPED_TRACE(fileName);
    EXPECT_EQ(catalogFileName(catalogNameOf(fileName)), fileName);
  }
  EXPECT_EQ(catalogNameOf("a.cd.cd"), "a.cd");
  EXPECT_EQ(catalogNameOf(".cd"), "");
  EXPECT_TRUE(DeleteCatalog(path("a.cd")));
  EXPECT_FALSE(DeleteCatalog(path("a.cd")));  // already gone
  std::vector<std::string> names = found(dir());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{".cd", "a.cd", "sp ace.cd"}));
}

TEST_F(ShelfTest, ADirectoryThatCannotBeReadFindsNothing) {
  EXPECT_TRUE(found(path("missing")).empty());
  EXPECT_TRUE(found(write("file.cd")).empty());
  EXPECT_TRUE(found(dir()).size() == 1);
}

TEST_F(ShelfTest, HeaderIsTheFirstTwoLinesByTheCatalogRules) {
  const struct {
    std::string bytes, description, owner;
  } cases[] = {
      {"", "", ""},  // past the end: empty, no error
      {"desc", "desc", ""},
      {"desc\r\n", "desc", ""},
      {"desc\r\nowner\r\nf\r\n1\r\n", "desc", "owner"},
      {"\r\nowner\r\n", "", "owner"},
      {"d\ro\r", "d", "o"},
      {"d\no\n\r\n", "d\no\n", ""},  // a lone LF is part of the line
      {"d\x1A"
       "\r\no\r\n",
       "d", ""},                                                         // nothing behind 0x1A
      {"Popis \xe8\r\nMajitel \xf8\r\n", "Popis \xe8", "Majitel \xf8"},  // bytes as stored
      // Lines longer than the first block the reader takes, and line ends on its edges; each case
      // is read by the same reader as the one before, which must leave nothing behind.
      {std::string(4095, 'a') + "\r\nowner\r\n", std::string(4095, 'a'), "owner"},  // CR and LF in two blocks
      {std::string(4094, 'b') + "\r\nowner\r\n", std::string(4094, 'b'), "owner"},
      {std::string(4096, 'c') + "\r\n" + std::string(9000, 'o') + "\r\nf\r\n", std::string(4096, 'c'),
       std::string(9000, 'o')},
      {"d\r\n" + std::string(4093, 'o') + "\r\n\nnext", "d", std::string(4093, 'o')},  // a lone LF after the CR LF
      {"short\r\n", "short", ""},
      {std::string(20000, 'e'), std::string(20000, 'e'), ""},
      {std::string(3 << 20, 'g') + "\r\nowner\r\n", std::string(3 << 20, 'g'), "owner"},
  };
  // A line is kept only as far as a view can show it; the rest is passed over.
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes.substr(0, 100)));
    const auto header = ReadCatalogHeader(write("h.cd", c.bytes));
    EXPECT_EQ(header.first, c.description.substr(0, kHeaderLineKept));
    EXPECT_EQ(header.second, c.owner.substr(0, kHeaderLineKept));
  }
}

std::string headerError(const std::string &file) {
  try {
    ReadCatalogHeader(file);
  } catch (const platform::IoError &e) {
    return e.what();
  }
  return "(no error)";
}

TEST_F(ShelfTest, AFileThatCannotBeReadIsAnError) {
  EXPECT_EQ(headerError(path("gone.cd")), "File not found");  // deleted between listing and reading
  fs::create_directory(path("dir.cd"));
  EXPECT_EQ(headerError(path("dir.cd")), "I/O error 21");
}

// Root reads every file whatever its permission bits, so the denial is met by a child process
// that has given up root for the nobody user.
TEST_F(ShelfTest, AFileWithoutReadPermissionIsAccessDenied) {
  const std::string file = write("secret.cd");
  chmod(file.c_str(), 0);
  chmod(dir().c_str(), 0755);
  if (geteuid() != 0) {
    EXPECT_EQ(headerError(file), "File access denied");
    return;
  }
  const pid_t child = fork();
  if (child == 0) {
    if (setgid(65534) != 0 || setuid(65534) != 0) _exit(2);
    _exit(headerError(file) == "File access denied" ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 2) GTEST_SKIP() << "running as root and cannot switch to the nobody user to meet a denial";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the nobody user read the file, or got another error";
}

}  // namespace
}  // namespace catalog

namespace {

// A catalog goes with its previous version; a backup of another catalog, or a lone one, stays.
TEST(DeleteCatalog, TakesThePreviousVersionAlong) {
  fixture::TempDir tmp;
  for (const char *file : {"a.cd", "a.cd.bak", "b.cd.bak", "ab.cd.bak"}) testsupport::writeFile(tmp / file, "x");
  EXPECT_TRUE(catalog::DeleteCatalog(tmp / "a"));
  EXPECT_FALSE(catalog::DeleteCatalog(tmp / "b"));  // no catalog: nothing removed, its backup neither
  std::vector<std::string> left;
  for (const auto &entry : std::filesystem::directory_iterator(tmp.path())) left.push_back(entry.path().filename());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"ab.cd.bak", "b.cd.bak"}));
}

}  // namespace

// A catalog's family of files moves as one: removed, renamed and restored together, and only the
// catalog itself is listed on the shelf.
#include "catalog/catalog_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalog/shelf.h"
#include "tests/support/catalog_lines.h"
#include "tests/support/tree_fixture.h"

namespace {

// A side file of the tests' own, so that the rules are tried before the program has one.
constexpr std::string_view kTestSides[] = {".side"};

class CatalogFilesTest : public ::testing::Test {
 protected:
  catalog::CatalogFiles family(const std::string &name) const { return catalog::CatalogFiles(m_dir / name, kTestSides); }
  void write(const std::string &file, const std::string &bytes) const { testsupport::writeFile(m_dir / file, bytes); }
  // Every file of the folder as name=bytes, in name order.
  std::string files() const {
    std::string all;
    for (const auto &[name, bytes] : fixture::filesIn(m_dir.path())) all += name + "=" + bytes + ";";
    return all;
  }
  fixture::TempDir m_dir;
};

TEST_F(CatalogFilesTest, NamesEveryMemberByItsEnding) {
  const catalog::CatalogFiles f("dir/K", kTestSides);
  EXPECT_EQ(f.catalog(), "dir/K.cd");
  EXPECT_EQ(f.backup(), "dir/K.cd.bak");
  EXPECT_EQ(f.member(".side"), "dir/K.cd.side");
  EXPECT_EQ(f.backupOf(".side"), "dir/K.cd.side.bak");
  EXPECT_EQ(f.pendingOf(""), "dir/K.cd.bak.new");
  EXPECT_EQ(f.memberEndings().size(), 2u);
  EXPECT_EQ(f.longestEnding(), std::string(".cd.side.bak.new").size());
  for (const std::string &file : {f.backup(), f.member(".side"), f.backupOf(".side"), f.pendingOf(".side"),
                                  f.lockFile()})
    EXPECT_FALSE(catalog::isCatalogFileName(file)) << file;
  EXPECT_TRUE(catalog::isCatalogFileName(f.catalog()));
}

TEST_F(CatalogFilesTest, TheShelfListsOnlyTheCatalog) {
  for (const char *file : {"K.cd", "K.cd.bak", "K.cd.side", "K.cd.side.bak", "K.cd.bak.new", "K.cd.lock"})
    write(file, "x");
  std::vector<std::string> listed;
  catalog::forEachCatalogFile(m_dir.path(), [&](const std::string &name) { listed.push_back(name); });
  EXPECT_EQ(listed, std::vector<std::string>{"K.cd"});
}

TEST_F(CatalogFilesTest, RemoveTakesTheWholeFamilyAndNothingElse) {
  for (const char *file : {"a.cd", "a.cd.bak", "a.cd.side", "a.cd.side.bak", "ab.cd.side", "b.cd.side"})
    write(file, "x");
  EXPECT_TRUE(family("a").remove());
  EXPECT_FALSE(family("b").remove());  // no catalog: its side file stays
  EXPECT_EQ(files(), "ab.cd.side=x;b.cd.side=x;");
}

TEST_F(CatalogFilesTest, RenameMovesTheWholeFamily) {
  for (const char *file : {"a.cd", "a.cd.bak", "a.cd.side", "a.cd.side.bak"}) write(file, file);
  write("c.cd", "c");
  EXPECT_FALSE(family("a").renameTo(m_dir / "c"));
  EXPECT_TRUE(family("a").renameTo(m_dir / "b"));
  EXPECT_EQ(files(), "b.cd=a.cd;b.cd.bak=a.cd.bak;b.cd.side=a.cd.side;b.cd.side.bak=a.cd.side.bak;c.cd=c;");
}

TEST_F(CatalogFilesTest, RestoreSwapsEachMemberWithItsBackup) {
  const struct {
    std::vector<const char *> files;
    const char *after;
  } cases[] = {
      {{"K.cd", "K.cd.bak", "K.cd.side", "K.cd.side.bak"},
       "K.cd=K.cd.bak;K.cd.bak=K.cd;K.cd.side=K.cd.side.bak;K.cd.side.bak=K.cd.side;"},
      // A side file that only one of the versions has goes with its version.
      {{"K.cd", "K.cd.bak", "K.cd.side"}, "K.cd=K.cd.bak;K.cd.bak=K.cd;K.cd.side.bak=K.cd.side;"},
      {{"K.cd", "K.cd.bak", "K.cd.side.bak"}, "K.cd=K.cd.bak;K.cd.bak=K.cd;K.cd.side=K.cd.side.bak;"},
  };
  for (const auto &c : cases) {
    for (const auto &[name, bytes] : fixture::filesIn(m_dir.path())) std::remove((m_dir / name).c_str());
    for (const char *file : c.files) write(file, file);
    family("K").restoreBackup();
    EXPECT_EQ(files(), c.after);
  }
}

}  // namespace

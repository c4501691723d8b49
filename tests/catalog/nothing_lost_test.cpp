// Nothing the user keeps is lost: a catalog is only ever emptied by the user's own new scan of
// the same name, and a scan that fills the disk leaves the other catalogs whole.
#include <gtest/gtest.h>

#include "catalog/loader.h"
#include "catalog/records.h"
#include "catalog/scanner.h"
#include "catalog/shelf.h"
#include "tests/support/catalog_lines.h"
#include "tests/support/tree_fixture.h"

namespace {

using fixture::Files;
using fixture::filesIn;
using fixture::fillUp;
using fixture::ioErrorOf;
using fixture::mountSmallDisk;

class NothingLostTest : public ::testing::Test {
 protected:
  NothingLostTest() {
    fixture::makeDir(drive());
    testsupport::writeFile(drive() + "/a.txt", "abc");
    fixture::makeDir(drive() + "/DIR");
    testsupport::writeFile(drive() + "/DIR/b.txt", "");
    fixture::mapDrive('N', drive());
  }
  std::string drive() const { return m_tmp / "drive"; }
  std::string folder() const { return m_tmp / "catalogs"; }

  // A catalog folder with a scanned catalog and the damaged, odd and read-only files that a
  // folder gathers over the years.
  void fillFolder() {
    fixture::makeDir(folder());
    catalog::CreateCatalog('N', folder() + "/scanned", "Popis", "Majitel");
    testsupport::writeFile(folder() + "/cut.cd", "d\r\no\r\nx\r\n1\r\n01.01.2000\r\nd--");
    testsupport::writeFile(folder() + "/ctrl-z.cd",
                           "d\r\no\r\n\x1a"
                           "after\r\n");
    testsupport::writeFile(folder() + "/empty.cd", "");
    testsupport::writeFile(folder() + "/lf-only.cd", "d\no\nx\n1\n2\n -a--\n\n");
    testsupport::writeFile(folder() + "/read-only.cd", "d\r\no\r\n\r\n", 0444);
  }

  fixture::TempDir m_tmp;
};

TEST_F(NothingLostTest, ReadingCatalogsNeverChangesThem) {
  fillFolder();
  const Files before = filesIn(folder());
  catalog::forEachCatalogFile(folder(), [&](const std::string &name) {
    const std::string path = folder() + "/" + name;
    catalog::ReadCatalogHeader(path);
    catalog::LoadCatalog(path);
    catalog::LoadCatalog(path);
  });
  EXPECT_EQ(ioErrorOf([&] { catalog::LoadCatalog(folder() + "/missing.cd"); }), "2 File not found");
  EXPECT_TRUE(filesIn(folder()) == before) << "a reader wrote into the catalog folder";
}

TEST_F(NothingLostTest, OnlyAScanOfTheSameNameReplacesACatalog) {
  fillFolder();
  Files before = filesIn(folder());
  // Another name, the same name with ".cd" typed again (a file of its own), and a scan whose
  // catalog cannot even be created: none touches the catalogs that are there.
  catalog::CreateCatalog('N', folder() + "/other", "x", "y");
  catalog::CreateCatalog('N', folder() + "/scanned.cd", "x", "y");
  EXPECT_EQ(ioErrorOf([&] { catalog::CreateCatalog('N', folder() + "/no/such/dir", "x", "y"); }), "3 Invalid filename");
  Files after = filesIn(folder());
  EXPECT_EQ(after.erase("other.cd") + after.erase("scanned.cd.cd") + after.erase("other.cd.card") +
                after.erase("scanned.cd.cd.card"),
            4u);
  EXPECT_TRUE(after == before) << "a scan of another name changed a catalog";

  // The user's own new scan of the same name is what replaces it.
  testsupport::writeFile(drive() + "/new.txt", "");
  catalog::CreateCatalog('N', folder() + "/cut", "Nový", "Já");
  EXPECT_TRUE(filesIn(folder())["cut.cd"].starts_with("Nový\r\nJá\r\n"));
}

TEST_F(NothingLostTest, AScanThatFillsTheDiskLeavesTheOtherCatalogsWhole) {
  for (int i = 0; i < 200; ++i)
    testsupport::writeFile(drive() + "/DIR/" + std::to_string(i) + std::string(100, 'n'), "");
  fixture::makeDir(folder());
  const fixture::ChildOutcome outcome = fixture::runInChild({.privateMounts = true}, [&] {
    mountSmallDisk(folder());
    catalog::CreateCatalog('N', folder() + "/kept", "Popis", "Majitel");
    const Files before = filesIn(folder());
    fillUp(folder());
    const std::string error = ioErrorOf([&] { catalog::CreateCatalog('N', folder() + "/new", "a", "b"); });
    Files after = filesIn(folder());
    after.erase("filler");
    after.erase("new.cd");  // the incomplete catalog of the failed scan stays, as any scan's would
    return error + (after == before ? ", kept whole" : ", kept.cd changed");
  });
  if (!outcome.skipped.empty()) GTEST_SKIP() << outcome.skipped;
  EXPECT_EQ(outcome.report, "101 Disk full, kept whole");
}

}  // namespace

// diskarta-cli diff and update: the exit statuses of the diff convention, the report's formats,
// and an update that refuses to empty a catalog unless forced.
#include <gtest/gtest.h>

#include <string>

#include "platform/file_ops.h"
#include "tests/support/catalog_lines.h"
#include "tests/support/cli_run.h"
#include "tests/support/tree_fixture.h"

namespace {

using testsupport::concat;
using testsupport::fileEntry;
using testsupport::readFile;
using testsupport::runCli;

// GoogleTest builds a new fixture object for each test, so SetUp writes the catalogs and folders
// afresh. An update that rewrites stary.cd in one test therefore can't change what another reads.
class UpdateDiffCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The first two lines are the catalog's header, and the empty line at the end closes the list
    // of files in its root.
    testsupport::writeCatalog(m_tmp / "stary.cd", concat({{"s", "m"}, fileEntry("a.txt", "3"), {""}}));
    // Against stary.cd this gives one change and one addition: a.txt goes from 3 to 4 bytes and
    // "b,c.txt" is new. The comma in that name makes the CSV report quote the path.
    testsupport::writeCatalog(m_tmp / "novy.cd",
                              concat({{"s", "m"}, fileEntry("a.txt", "4"), fileEntry("b,c.txt"), {""}}));
    // a.txt of 3 GiB: its size line is negative.
    testsupport::writeCatalog(m_tmp / "velky.cd", concat({{"s", "m"}, fileEntry("a.txt", "-1073741824"), {""}}));
    // Ten files, each an hour later: a shift of the clock, no edit.
    testsupport::Lines before = {"s", "m"}, after = before;
    // Both lists start as the bare header and grow by one entry per turn, for files a to j. Size
    // and name agree in each pair, so the date is the sole difference.
    for (char name = 'a'; name < 'a' + 10; ++name) {
      before = concat({before, fileEntry(std::string(1, name), "3", "1.1.2000 10:00:00")});
      after = concat({after, fileEntry(std::string(1, name), "3", "1.1.2000 11:00:00")});
    }
    // The closing empty line is added after the loop; inside it, the line would land between the
    // entries.
    testsupport::writeCatalog(m_tmp / "pred_posunem.cd", concat({before, {""}}));
    testsupport::writeCatalog(m_tmp / "po_posunu.cd", concat({after, {""}}));
    // The folder disc will hold x.txt of two bytes, and empty stays without files for the update
    // that must be refused.
    fixture::makeDir(m_tmp / "disc");
    fixture::makeDir(m_tmp / "empty");
    testsupport::writeFile(m_tmp / "disc/x.txt", "xx");
  }
  std::string dir() const { return m_tmp.path(); }
  fixture::TempDir m_tmp;
};

// Expected report for the shifted pair: ten rows of kind hour_shift instead of changed, with the
// old and new size both 3 and the old path left empty.
std::string hourShiftCsv() {
  std::string csv = "kind,path,old_path,old_size,new_size,old_date,old_date_text,new_date,new_date_text,old_attributes,new_attributes\r\n";
  for (char name = 'a'; name < 'a' + 10; ++name)
    csv += std::string("hour_shift,") + name + ",,3,3,2000-01-01T10:00:00,1.1.2000 10:00:00,2000-01-01T11:00:00,1.1.2000 11:00:00, -a--, -a--\r\n";
  return csv;
}

// Status 0 means no difference, 1 means differences were reported, and 2 means the command failed.
// A pure hour shift still counts as a difference. A side that doesn't exist leaves empty fields in
// CSV, while JSON drops those keys. The size line -1073741824 is reported as 4294967296 -
// 1073741824 = 3221225472.
TEST_F(UpdateDiffCommandTest, DiffStatusesAndFormats) {
  const struct {
    std::vector<std::string> arguments;
    int status;
    std::string out;
  } cases[] = {
      {{"stary.cd", "stary.cd", "--format=json"}, 0, ""},
      {{"stary.cd", "novy.cd", "--format=csv"},
       1,
       "kind,path,old_path,old_size,new_size,old_date,old_date_text,new_date,new_date_text,old_attributes,new_attributes\r\n"
       "changed,a.txt,,3,4,2000-01-01T00:00:00,1.1.2000,2000-01-01T00:00:00,1.1.2000, -a--, -a--\r\n"
       "added,\"b,c.txt\",,,7,,,2000-01-01T00:00:00,1.1.2000,, -a--\r\n"},
      {{"stary.cd", "novy.cd", "--format=json"},
       1,
       "{\"v\":1,\"kind\":\"changed\",\"path\":\"a.txt\",\"old_size\":3,\"new_size\":4,\"old_date\":\"2000-01-01T00:00:00\",\"old_date_text\":\"1.1.2000\","
       "\"new_date\":\"2000-01-01T00:00:00\",\"new_date_text\":\"1.1.2000\",\"old_attributes\":\" -a--\",\"new_attributes\":\" -a--\"}\n"
       "{\"v\":1,\"kind\":\"added\",\"path\":\"b,c.txt\",\"new_size\":7,\"new_date\":\"2000-01-01T00:00:00\",\"new_date_text\":\"1.1.2000\","
       "\"new_attributes\":\" -a--\"}\n"},
      {{"novy.cd", "velky.cd", "--format=csv"},
       1,
       "kind,path,old_path,old_size,new_size,old_date,old_date_text,new_date,new_date_text,old_attributes,new_attributes\r\n"
       "changed,a.txt,,4,3221225472,2000-01-01T00:00:00,1.1.2000,2000-01-01T00:00:00,1.1.2000, -a--, -a--\r\n"
       "removed,\"b,c.txt\",,7,,2000-01-01T00:00:00,1.1.2000,,, -a--,\r\n"},
      {{"pred_posunem.cd", "po_posunu.cd", "--format=csv"}, 1, hourShiftCsv()},
      {{"stary.cd", "chybi.cd"}, 2, ""},
      {{"stary.cd"}, 2, ""},
      {{"stary.cd", "novy.cd", "--format=xml"}, 2, ""},
  };
  for (const auto &c : cases) {
    std::vector<std::string> arguments = {"-C", dir(), "diff"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    const testsupport::CliResult result = runCli(arguments);
    EXPECT_EQ(result.status, c.status) << c.arguments.back();
    EXPECT_EQ(result.out, c.out) << c.arguments.back();
    // Something must be on stderr exactly when the status is 2, so a reported difference leaves it
    // empty.
    EXPECT_EQ(result.err.empty(), c.status != 2) << c.arguments.back() << result.err;
  }
}

TEST_F(UpdateDiffCommandTest, UpdateReportsAndKeepsThePreviousVersion) {
  const std::string old = readFile(m_tmp / "stary.cd");
  // The catalog lists a.txt and the folder holds just x.txt, so the report must show one removal
  // and one addition.
  const testsupport::CliResult result = runCli({"-C", dir(), "update", "stary", m_tmp / "disc", "--format=csv"});
  EXPECT_EQ(result.status, 1) << result.err;
  // The match stops after the new size, because the date that follows is that of the freshly
  // written file.
  EXPECT_NE(result.out.find("added,x.txt,,,2,"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("removed,a.txt,,3,,2000-01-01T00:00:00,1.1.2000,,, -a--,"), std::string::npos) << result.out;
  EXPECT_EQ(readFile(m_tmp / "stary.cd.bak"), old);
  EXPECT_TRUE(readFile(m_tmp / "stary.cd").starts_with("s\r\nm\r\nx.txt\r\n2\r\n"));  // the header stays
  // Read again unchanged: one line, for the mail of a scheduled job.
  const testsupport::CliResult same = runCli({"-C", dir(), "update", "stary", m_tmp / "disc"});
  // This run compares the folder with the catalog the first update has just written, so it must
  // come second and find nothing to report.
  EXPECT_EQ(same.status, 0) << same.err;
  EXPECT_EQ(same.out, "Beze změn.\n");
}

TEST_F(UpdateDiffCommandTest, EmptyScanReplacesOnlyWhenForced) {
  const std::string old = readFile(m_tmp / "stary.cd");
  const testsupport::CliResult refused = runCli({"-C", dir(), "update", "stary", m_tmp / "empty"});
  EXPECT_EQ(refused.status, 2);
  EXPECT_NE(refused.err.find("--force"), std::string::npos) << refused.err;
  // A refusal leaves the catalog's bytes alone and makes no backup. The backup checked after the
  // forced run must therefore come from that run.
  EXPECT_EQ(readFile(m_tmp / "stary.cd"), old);
  EXPECT_FALSE(platform::nameIsTaken(m_tmp / "stary.cd.bak"));

  const testsupport::CliResult forced = runCli({"-C", dir(), "update", "--force", "stary", m_tmp / "empty"});
  // Forcing lifts the refusal but not the diff convention: losing a.txt is a difference, hence 1
  // and not 0.
  EXPECT_EQ(forced.status, 1) << forced.err;
  EXPECT_EQ(readFile(m_tmp / "stary.cd.bak"), old);
}

TEST_F(UpdateDiffCommandTest, UpdateNeedsAnExistingCatalogAndAFolder) {
  // The folder exists here, so the missing catalog alone causes the failure, and update must not
  // create it. The last check turns this round: stary exists and the folder nic doesn't.
  EXPECT_EQ(runCli({"-C", dir(), "update", "chybi", m_tmp / "disc"}).status, 2);
  EXPECT_FALSE(platform::nameIsTaken(m_tmp / "chybi.cd"));
  EXPECT_EQ(runCli({"-C", dir(), "update", "stary", m_tmp / "nic"}).status, 2);
}

}  // namespace

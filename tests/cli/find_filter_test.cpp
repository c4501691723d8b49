// find narrowed by its filter options and by several patterns, over a small shelf: each option,
// combinations, a date that does not parse, and the values it refuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/catalog_lines.h"
#include "tests/support/cli_run.h"
#include "tests/support/tree_fixture.h"

namespace {

using testsupport::concat;
using testsupport::dirEntry;
using testsupport::fileEntry;

// In each catalog a folder's entries follow its own entry and end at an empty line, after which
// the parent's listing goes on: song.mp3 comes after the first {""} and so lies beside FOTO, not
// in it. The size -2147483648 is 2 GiB wrapped into a signed 32-bit number. vadný.jpg has neither
// a size nor a date that parses.
void writeShelf(const std::string &dir) {
  testsupport::writeCatalog(dir + "/alfa.cd", concat({{"Alfa", "Majitel"},
                                                      fileEntry("README.TXT", "10", "24.12.1999 13:45:02"),
                                                      dirEntry("FOTO", "2.2.2002 10:00:00"),
                                                      fileEntry("pláž.jpg", "2483110", "17.8.2024 14:32:10"),
                                                      fileEntry("velký.avi", "-2147483648", "3.1.2021 9:00:00"),
                                                      fileEntry("vadný.jpg", "abc", "nikdy"),
                                                      {""},
                                                      fileEntry("song.mp3", "5000000", "2021-03-05 12:00:00"),
                                                      fileEntry("setup.exe", "1024", "1.2.2003"),
                                                      {""}}));
  // The three entries share one day at its start, morning and end, which the date bounds below
  // depend on.
  testsupport::writeCatalog(dir + "/beta.cd", concat({{"Beta", "Majitel"},
                                                      dirEntry("DOKUMENTY", "1.6.2010 8:00:00"),
                                                      fileEntry("smlouva.pdf", "1536", "1.6.2010"),
                                                      fileEntry("smlouva.bak", "1536", "1.6.2010 23:59:58"),
                                                      {""},
                                                      {""}}));
}

// Each test gets its own object, and with it a fresh directory holding both catalogs.
class FindFilter : public ::testing::Test {
 protected:
  void SetUp() override { writeShelf(m_dir.path()); }
  // Takes its arguments by value, as it puts the shelf's directory and the subcommand in front of
  // them.
  testsupport::CliResult find(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), {"-C", m_dir.path(), "find"});
    return testsupport::runCli(arguments);
  }
  // The output is compared byte for byte, so it must not vary with the caller's locale; the names
  // are expected in UTF-8 even under C.
  fixture::ScopedEnv m_locale{"LC_ALL", "C"};
  fixture::TempDir m_dir;
};

TEST_F(FindFilter, EachOptionNarrowsTheHits) {
  struct Case {
    std::vector<std::string> arguments;
    std::string out;
  };
  // Bounds include their own value: 1.5k is 1536, the exact size of both smlouva files, and
  // --newer 2010-06-01 takes an entry of that day without a time. A size bound drops whatever has
  // no readable size, so --max-size=1k lists neither folders nor vadný.jpg. Repeated --type values
  // add up, while several patterns must all match: "s" and "smlouva" fit smlouva.bak too, but
  // "*.pdf" does not.
  const Case cases[] = {
      {{"*.*", "--not", "*.jpg", "--not", "smlouva*"},
       "alfa:README.TXT\nalfa:FOTO\nalfa:FOTO/velký.avi\nalfa:song.mp3\nalfa:setup.exe\nbeta:DOKUMENTY\n"},
      {{"*.*", "--min-size", "1M"}, "alfa:FOTO/pláž.jpg\nalfa:FOTO/velký.avi\nalfa:song.mp3\n"},
      {{"*.*", "--max-size=1k"}, "alfa:README.TXT\nalfa:setup.exe\n"},
      {{"*.*", "--min-size", "1.5k", "--max-size", "1536"}, "beta:DOKUMENTY/smlouva.pdf\nbeta:DOKUMENTY/smlouva.bak\n"},
      {{"*.*", "--min-size", "2G"}, "alfa:FOTO/velký.avi\n"},
      {{"*.*", "--newer", "2021-01-01"}, "alfa:FOTO/pláž.jpg\nalfa:FOTO/velký.avi\nalfa:song.mp3\n"},
      {{"*.*", "--older", "2010-06-02", "--newer", "2010-06-01"},
       "beta:DOKUMENTY\nbeta:DOKUMENTY/smlouva.pdf\nbeta:DOKUMENTY/smlouva.bak\n"},
      {{"*.*", "--type", "pictures"}, "alfa:FOTO/pláž.jpg\nalfa:FOTO/vadný.jpg\n"},
      {{"*.*", "--type", "obrázky"}, "alfa:FOTO/pláž.jpg\nalfa:FOTO/vadný.jpg\n"},  // as info names it
      {{"*.*", "--type", "video", "--type", "programs"}, "alfa:FOTO/velký.avi\nalfa:setup.exe\n"},
      {{"*.*", "--dirs"}, "alfa:FOTO\nbeta:DOKUMENTY\n"},
      {{"smlouva", "--files", "--not", "*.bak"}, "beta:DOKUMENTY/smlouva.pdf\n"},
      {{"*.*", "--files", "--dirs", "--max-size", "10"}, "alfa:README.TXT\n"},
      {{"s", "*.pdf", "smlouva"}, "beta:DOKUMENTY/smlouva.pdf\n"},
      {{"*.*", "--type", "pictures", "--min-size", "1M", "--newer", "2024-08-17"}, "alfa:FOTO/pláž.jpg\n"},
  };
  for (const Case &c : cases) {
    std::string line;
    for (const std::string &argument : c.arguments) line += argument + " ";
    SCOPED_TRACE(line);
    const testsupport::CliResult result = find(c.arguments);
    EXPECT_EQ(result.out, c.out);
    // Fields that do not parse are passed over without a message.
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.status, 0);
  }
}

TEST_F(FindFilter, NothingLeftIsNoHitAndBadValuesAreRefused) {
  // A type admits files only, so together with --dirs it leaves nothing, which is status 1 and not
  // an error.
  const testsupport::CliResult none = find({"*.*", "--type", "sound", "--dirs"});
  EXPECT_EQ(none.out, "");
  EXPECT_EQ(none.status, 1);
  // Dates are taken as year-month-day only, though catalogs store 17.8.2024, and the day must
  // exist. A type's name needs its accents, and a closing --not lacks its value.
  for (const std::vector<std::string> &arguments :
       std::vector<std::vector<std::string>>{{"*.*", "--min-size", "5 TB"},
                                             {"*.*", "--max-size", "-1"},
                                             {"*.*", "--newer", "17.8.2024"},
                                             {"*.*", "--older", "2024-02-30"},
                                             {"*.*", "--type", "obrazky"},
                                             {"*.*", "--not"}}) {
    SCOPED_TRACE(arguments.back());
    const testsupport::CliResult result = find(arguments);
    EXPECT_EQ(result.status, 2);
    // A refusal comes before any hit is printed.
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err, "");
  }
}

}  // namespace

// diskarta-cli dupes over a small shelf: the groups in each format, the table of catalogs, the
// exit statuses.
#include <fcntl.h>
#include <sys/stat.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "tests/support/catalog_lines.h"
#include "tests/support/cli_run.h"
#include "tests/support/tree_fixture.h"

namespace {

using testsupport::concat;
using testsupport::dirEntry;
using testsupport::fileEntry;
using testsupport::runCli;

// Builds a shelf of two catalogs in a temporary folder that each test gets anew; the tests run the
// command on it with -C and compare status, standard output and standard error. Both catalogs hold
// the same two files, but the AVI differs in letter case, encoding, folder and date, so one shelf
// shows which differences the grouping overlooks. Status 0 means groups were found, 1 none, 2 an
// error. A test that adds catalogs must narrow the run with --catalog or reckon with the groups of
// Alfa and Beta.
class DupesCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The first pair is the description and the owner, and the lone empty field closes the root
    // folder. Sizes are stored as signed 32-bit text: -2147483648 reads as 2147483648 unsigned,
    // the number the outputs must show.
    testsupport::writeCatalog(m_tmp / "Alfa.cd", concat({{"a", "a"},
                                                         fileEntry("Kůň.avi", "-2147483648", "1.1.2000"),
                                                         fileEntry("malý.txt", "10", "1.1.2000"),
                                                         {""}}));
    // The bytes F9 F2 are ůň in Windows-1250, so this name equals Alfa's once decoded and compared
    // without case. The first empty field closes Filmy and puts malý.txt in the root; without it
    // the file would belong to Filmy and the empty path expected below would not match.
    testsupport::writeCatalog(m_tmp / "Beta.cd", concat({{"b", "b"},
                                                         dirEntry("Filmy"),
                                                         fileEntry("K\xF9\xF2.AVI", "-2147483648", "2.2.2002"),
                                                         {""},
                                                         fileEntry("malý.txt", "10", "1.1.2000"),
                                                         {""}}));
  }

  std::string dir() const { return m_tmp.path(); }
  fixture::TempDir m_tmp;
};

TEST_F(DupesCommandTest, PrintsTheGroupsInEachFormat) {
  // Without --min-size the 10-byte malý.txt stays out, so the default run gives one group. With
  // the date in the key the AVIs part (1.1.2000 against 2.2.2002), and CSV prints its header alone
  // with status 1. Alfa by itself has no pair. The table of catalogs adds 2147483648 + 10 =
  // 2147483658 bytes, all found elsewhere, which leaves 0 in the only-here columns.
  const struct {
    std::vector<std::string> options;
    int status;
    std::string out;
  } cases[] = {
      {{}, 0, "Kůň.avi, 2147483648 B, kopií: 2\n  Alfa:Kůň.avi\n  Beta:Filmy/Kůň.AVI\n"},
      {{"--format=json"},
       0,
       "{\"v\":1,\"group\":1,\"catalog\":\"Alfa\",\"path\":\"\",\"name\":\"Kůň.avi\",\"size\":2147483648,\"date\":\"2000-01-01T00:00:00\","
       "\"date_text\":\"1.1.2000\",\"attributes\":\" -a--\"}\n"
       "{\"v\":1,\"group\":1,\"catalog\":\"Beta\",\"path\":\"Filmy\",\"name\":\"Kůň.AVI\",\"name_bytes\":\"S/nyLkFWSQ==\",\"size\":2147483648,\"date\":"
       "\"2002-02-02T00:00:00\",\"date_text\":\"2.2.2002\",\"attributes\":\" -a--\"}\n"},
      {{"--format", "csv", "--key", "name+size+date"}, 1, "group,catalog,path,name,size,date,date_text,attributes\r\n"},
      {{"--format=tsv", "--min-size", "0", "--pattern", "*.txt"},
       0,
       "1\tAlfa\t\tmalý.txt\t10\t1.1.2000\t -a--\n1\tBeta\t\tmalý.txt\t10\t1.1.2000\t -a--\n"},
      {{"--catalog", "Alfa"}, 1, ""},
      {{"--per-catalog", "--format=csv", "--min-size=0"},
       0,
       "catalog,files,bytes,files_elsewhere,bytes_elsewhere,files_only_here,bytes_only_here\r\n"
       "Alfa,2,2147483658,2,2147483658,0,0\r\nBeta,2,2147483658,2,2147483658,0,0\r\n"},
  };
  for (const auto &c : cases) {
    std::vector<std::string> arguments = {"-C", dir(), "dupes"};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    const testsupport::CliResult result = runCli(arguments);
    SCOPED_TRACE(testing::PrintToString(c.options));
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.out, c.out);
    // Finding nothing is no error: standard error stays empty with status 1 as well.
    EXPECT_EQ(result.err, "");
  }
}

// Copies folders deep, under names in both encodings, several in one folder: each path shows
// its own folders, every name read in its own encoding.
TEST_F(DupesCommandTest, ShowsEachCopysFoldersDeepInEitherEncoding) {
  // The end records decide the paths: the one after b.mp3 closes Žluťoučký kůň, so c.mp3 belongs
  // to Hudba/Čechy, and the two after c.mp3 close Čechy and Hudba, so Filmy lies in the root. The
  // C8 escape stands in a literal of its own because the e and c that follow are hex digits and
  // would be read into it.
  testsupport::writeCatalog(m_tmp / "Gama.cd", concat({{"g", "g"},
                                                       dirEntry("Hudba"),
                                                       dirEntry("\xC8" "echy"),
                                                       dirEntry("Žluťoučký kůň"),
                                                       fileEntry("a.mp3", "5"),
                                                       fileEntry("b.mp3", "6"),
                                                       {""},
                                                       fileEntry("c.mp3", "7"),
                                                       {""},
                                                       {""},
                                                       dirEntry("Filmy"),
                                                       fileEntry("d.avi", "8"),
                                                       {""},
                                                       {""}}));
  // The same names and sizes lie flat in the root, so each file of Gama has one partner here,
  // whose path column is empty.
  testsupport::writeCatalog(m_tmp / "Delta.cd", concat({{"d", "d"},
                                                        fileEntry("a.mp3", "5"),
                                                        fileEntry("b.mp3", "6"),
                                                        fileEntry("c.mp3", "7"),
                                                        fileEntry("d.avi", "8"),
                                                        {""}}));
  // The two --catalog options keep Alfa and Beta out; with the minimum size at 0 their AVI and
  // malý.txt would add groups and shift the numbering.
  const testsupport::CliResult result =
      runCli({"-C", dir(), "dupes", "--format=tsv", "--min-size=0", "--catalog", "Gama", "--catalog", "Delta"});
  EXPECT_EQ(result.status, 0);
  // Groups come largest first, 8, 7, 6, 5 bytes, the reverse of the order in which the catalogs
  // store them.
  EXPECT_EQ(result.out,
            "1\tGama\tFilmy\td.avi\t8\t1.1.2000\t -a--\n1\tDelta\t\td.avi\t8\t1.1.2000\t -a--\n"
            "2\tGama\tHudba/Čechy\tc.mp3\t7\t1.1.2000\t -a--\n2\tDelta\t\tc.mp3\t7\t1.1.2000\t -a--\n"
            "3\tGama\tHudba/Čechy/Žluťoučký kůň\tb.mp3\t6\t1.1.2000\t -a--\n3\tDelta\t\tb.mp3\t6\t1.1.2000\t -a--\n"
            "4\tGama\tHudba/Čechy/Žluťoučký kůň\ta.mp3\t5\t1.1.2000\t -a--\n4\tDelta\t\ta.mp3\t5\t1.1.2000\t -a--\n");
  EXPECT_EQ(result.err, "");
  // JSON gives the folders' stored bytes beside their text when they are not UTF-8.
  const testsupport::CliResult json =
      runCli({"-C", dir(), "dupes", "--format=json", "--min-size=0", "--pattern=c.mp3", "--catalog", "Gama", "--catalog", "Delta"});
  // The bytes are those of the whole joined path, though only the C8 in it is not UTF-8. The name
  // c.mp3 is plain ASCII, so no name_bytes key follows it.
  EXPECT_NE(json.out.find("\"path\":\"Hudba/Čechy\",\"path_bytes\":\"SHVkYmEvyGVjaHk=\",\"name\":\"c.mp3\""), std::string::npos)
      << json.out;
}

// An unreadable catalog (a fifo, which is never read as text) is named on stderr and makes the
// status 2; the others are grouped.
TEST_F(DupesCommandTest, AnUnreadableCatalogIsNamedAndTheOthersGrouped) {
  // Nothing writes to the fifo, so a plain blocking open for reading would hang the test here
  // instead of failing it.
  fixture::check(::mkfifo((m_tmp / "Gama.cd").c_str(), 0644) == 0, "mkfifo");
  const testsupport::CliResult result = runCli({"-C", dir(), "dupes", "--format=json"});
  // The error outweighs the result: the status is 2 although the AVI's group is still printed, one
  // JSON row for Alfa and one for Beta.
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(std::count(result.out.begin(), result.out.end(), '\n'), 2);
  EXPECT_EQ(result.err, "diskarta-cli: katalog „Gama“ nelze přečíst\n");
}

TEST_F(DupesCommandTest, WrongOptionsAreErrors) {
  // In turn an unknown key, a number with a letter after it, an unknown format, an unknown option
  // and an operand the command does not take. Each must stop the run before anything reaches
  // standard output.
  for (const std::vector<std::string> &options : std::vector<std::vector<std::string>>{
           {"--key", "colour"}, {"--min-size", "12q"}, {"--format=xml"}, {"--bogus"}, {"extra"}}) {
    std::vector<std::string> arguments = {"-C", dir(), "dupes"};
    arguments.insert(arguments.end(), options.begin(), options.end());
    const testsupport::CliResult result = runCli(arguments);
    EXPECT_EQ(result.status, 2) << options.front();
    EXPECT_EQ(result.out, "");
    // Searching backwards from position 0 can match only at the start, so this checks the prefix
    // and leaves the wording open.
    EXPECT_EQ(result.err.rfind("diskarta-cli: ", 0), 0u) << result.err;
  }
}

}  // namespace

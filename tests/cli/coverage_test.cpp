// diskarta-cli coverage and dupes --key=content over a small shelf with checksums: what only one
// disc holds, the totals, the catalogs that cannot be compared, the exit statuses; and info's
// full sizes.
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
using testsupport::runCli;

// Sets up a shelf of three small catalogs and compares what coverage, dupes and info print about
// it. This helper writes the two checksum lines of one file, with a digest of 64 equal digits, so
// two files have the same content exactly when they are given the same digit. SetUp gives such
// checksums to Alfa and Beta but not to Gama, which is how the cases reach the "not compared"
// messages. The commands go through run(), which puts the shelf folder in front.
std::string hashLine(char digit, const std::string &size, const std::string &path) {
  return "#= " + size + " 0 0\n" + std::string(64, digit) + "  " + path + "\n";
}

class CoverageCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Alfa: a film of 5 GiB (its size line the low 32 bits), a photo copied to Beta under another
    // name, a text of the same name and size as Beta's but other bytes.
    testsupport::writeCatalog(m_tmp / "Alfa.cd", concat({{"a", "a"},
                                                         fileEntry("Kůň.avi", "1073741824"),
                                                         dirEntry("Fotky"),
                                                         fileEntry("IMG_1.JPG", "2000"),
                                                         {""},
                                                         fileEntry("čti.txt", "10"),
                                                         {""}}));
    // The film's full size stands only here: 5368709120 less 4294967296 is the 1073741824 of the
    // catalog's line, so the two agree.
    testsupport::writeFile(m_tmp / "Alfa.cd.sha256", "# diskarta sha256 1\n" + hashLine('a', "5368709120", "Kůň.avi") +
                                                          hashLine('b', "2000", "Fotky/IMG_1.JPG") +
                                                          hashLine('c', "10", "čti.txt"));
    testsupport::writeCatalog(m_tmp / "Beta.cd", concat({{"b", "b"},
                                                         fileEntry("fotka.jpg", "2000"),
                                                         fileEntry("čti.txt", "10"),
                                                         {""}}));
    // Digit b repeats that of Alfa's photo, and d differs from the c of Alfa's text. The photo is
    // thus the one content both discs hold.
    testsupport::writeFile(m_tmp / "Beta.cd.sha256", "# diskarta sha256 1\n" + hashLine('b', "2000", "fotka.jpg") +
                                                          hashLine('d', "10", "čti.txt"));
    // Gama gets no checksum file, so its text cannot be matched with the others although name and
    // size agree.
    testsupport::writeCatalog(m_tmp / "Gama.cd", concat({{"g", "g"}, fileEntry("čti.txt", "10"), {""}}));
  }

  // The arguments are taken by value, so adding the folder leaves the caller's list as it was.
  testsupport::CliResult run(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), {"-C", m_tmp.path()});
    return runCli(arguments);
  }

  fixture::TempDir m_tmp;
};

// Expected on the error output when Gama is among the catalogs to compare with; it does not change
// the exit status.
const std::string kGamaNotCompared = "diskarta-cli: katalog „Gama“ nebyl porovnán: nemá kontrolní součty\n";

TEST_F(CoverageCommandTest, ListsWhatOnlyOneCatalogHolds) {
  // Alfa against the whole shelf loses only the photo, which leaves 5368709120 + 10 = 5368709130
  // bytes. Against Gama alone there is nothing to compare with, so the photo's 2000 come back:
  // 5368711130. For Beta the limit of 100 drops the text and Alfa has the photo, so nothing
  // remains.
  const struct {
    std::vector<std::string> arguments;
    // 0 when something was listed, 1 when nothing was, 2 when the catalog asked about has no
    // checksums itself.
    int status;
    std::string out, err;
  } cases[] = {
      {{"coverage", "Alfa"},
       0,
       "     5368709120  Kůň.avi\n             10  čti.txt\nJen na „Alfa“: souborů 2, 5368709130 B\n",
       kGamaNotCompared},
      {{"coverage", "Alfa", "--against", "Beta", "--min-size=1k", "--format=json"},
       0,
       "{\"v\":1,\"catalog\":\"Alfa\",\"path\":\"\",\"name\":\"Kůň.avi\",\"size\":5368709120,\"date\":"
       "\"2000-01-01T00:00:00\",\"date_text\":\"1.1.2000\",\"attributes\":\" -a--\"}\n"
       "{\"v\":1,\"total_files\":1,\"total_bytes\":5368709120}\n",
       ""},
      {{"coverage", "Alfa", "--against", "Gama"},
       0,
       "     5368709120  Kůň.avi\n           2000  Fotky/IMG_1.JPG\n             10  čti.txt\n"
       "Jen na „Alfa“: souborů 3, 5368711130 B\n",
       kGamaNotCompared},
      {{"coverage", "Beta", "--against", "Alfa", "--min-size", "100"}, 1, "Jen na „Beta“: souborů 0, 0 B\n", ""},
      {{"coverage", "Gama"}, 2, "", "diskarta-cli: katalog „Gama“ nelze porovnat: nemá kontrolní součty\n"},
      {{"dupes", "--key=content", "--min-size=0"},
       0,
       "IMG_1.JPG, 2000 B, kopií: 2\n  Alfa:Fotky/IMG_1.JPG\n  Beta:fotka.jpg\n",
       kGamaNotCompared},
      {{"dupes", "--key=content", "--per-catalog", "--format=csv", "--min-size=0"},
       0,
       "catalog,files,bytes,files_elsewhere,bytes_elsewhere,files_only_here,bytes_only_here\r\n"
       "Beta,2,2010,1,2000,1,10\r\nAlfa,3,5368711130,1,2000,2,5368709130\r\n",
       kGamaNotCompared},
  };
  for (const auto &c : cases) {
    // Names the command line in a failure, as the cases share the same checks.
    SCOPED_TRACE(testing::PrintToString(c.arguments));
    const testsupport::CliResult result = run(c.arguments);
    EXPECT_EQ(result.status, c.status);
    // Both outputs are compared whole, so column widths, row order and the CSV's CR LF line ends
    // are part of what is checked.
    EXPECT_EQ(result.out, c.out);
    EXPECT_EQ(result.err, c.err);
  }
}

// info sums the full sizes of the checksums, and leaves out the note on 4 GiB where every file
// has one.
TEST_F(CoverageCommandTest, InfoTakesTheFullSizes) {
  const testsupport::CliResult alfa = run({"info", "Alfa"});
  // The sum is 5368709120 + 2000 + 10. "Nejstarší:" must follow on the very next line, which shows
  // that the note on 4 GiB is not printed between them.
  EXPECT_NE(alfa.out.find("Velikost:    5368711130 B\nNejstarší:"), std::string::npos) << alfa.out;
  EXPECT_NE(alfa.out.find("  5368709120 B  1.1.2000"), std::string::npos) << alfa.out;
  const testsupport::CliResult gama = run({"info", "Gama"});
  // Without checksums the sum rests on the catalog's own size lines, which cannot hold 4 GiB or
  // more, so the note has to appear.
  EXPECT_NE(gama.out.find("Velikost:    10 B\n             (soubory od 4 GiB"), std::string::npos) << gama.out;
}

}  // namespace

// The subcommands on a small shelf: Czech names in UTF-8 and in Windows-1250, a damaged catalog,
// one that may not be read and one past the record table's capacity. Each case checks what is
// printed on both streams and the exit status.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "catalog/records.h"
#include "cli/command.h"
#include "tests/support/catalog_lines.h"
#include "tests/support/cli_run.h"
#include "tests/support/tree_fixture.h"

namespace {

using testsupport::concat;
using testsupport::crlf;
using testsupport::dirEntry;
using testsupport::fileEntry;
using testsupport::Lines;

// Catalog files of the fixture shelf, listed in its order: Č sorts after C and before D.
void writeShelf(const std::string &dir) {
  testsupport::writeFile(dir + "/Česká.cd", crlf(concat({{"Popis ČR", "Jiří"},
                                                         dirEntry("Fotky"),
                                                         fileEntry("léto.jpg", "2048", "1.7.2020 10:00:00"),
                                                         {""},
                                                         fileEntry("Žluťoučký kůň.txt", "-1", "2.7.2020"),
                                                         {""}})));
  // Windows-1250: "Česko 1250", "Záloha", "Jiří", "Žluťoučký kůň.txt", "přihláška.doc".
  testsupport::writeFile(dir +
                             "/\xC8"
                             "esko 1250.cd",
                         crlf(concat({{"Z\xE1loha", "Ji\xF8\xED"},
                                      fileEntry("\x8Elu\x9Dou\xE8k\xFD k\xF9\xF2.txt", "5", "3.3.2003"),
                                      dirEntry("Dokumenty"),
                                      fileEntry("p\xF8ihl\xE1\x9Aka.doc", "7", "4.4.2004"),
                                      {""},
                                      {""}})));
  // Cut off after a name line: the dialog never examines the last record it reads; find does.
  testsupport::writeFile(dir + "/poškozený.cd",
                         crlf(concat({{"Popis", "Majitel"}, dirEntry("A"), fileEntry("a.txt"), {"b.txt"}})));
  Lines big = {"", ""};
  for (int i = 0; i < catalog::kRecordCapacity + 5; ++i) {
    const Lines entry = fileEntry(i == catalog::kRecordCapacity + 4 ? "konec.txt" : "f" + std::to_string(i) + ".dat");
    big.insert(big.end(), entry.begin(), entry.end());
  }
  big.push_back("");
  testsupport::writeFile(dir + "/velký.cd", crlf(big));
  testsupport::writeFile(dir + "/zamčený.cd", crlf(concat({{"Tajné", ""}, fileEntry("kůň.txt"), {""}})), 0000);
}

class Subcommands : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    s_dir = new fixture::TempDir;
    writeShelf(s_dir->path());
  }
  static void TearDownTestSuite() { delete s_dir; }

  // Runs the command line in a child that cannot read the locked catalog (root reads anything),
  // with the fixture shelf as its folder.
  static testsupport::CliResult run(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), {"-C", s_dir->path()});
    const fixture::ChildOutcome outcome = fixture::runInChild({.asNobody = true}, [&] {
      const testsupport::CliResult result = testsupport::runCli(arguments);
      return std::to_string(result.status) + '\x1F' + result.out + '\x1F' + result.err;
    });
    if (!outcome.skipped.empty()) return {-1, "", outcome.skipped};
    const std::size_t first = outcome.report.find('\x1F');
    const std::size_t second = outcome.report.find('\x1F', first + 1);
    if (second == std::string::npos) return {-1, "", outcome.report};
    return {std::stoi(outcome.report.substr(0, first)), outcome.report.substr(first + 1, second - first - 1),
            outcome.report.substr(second + 1)};
  }

  static fixture::TempDir *s_dir;
};

fixture::TempDir *Subcommands::s_dir = nullptr;

constexpr const char *kLocked = "diskarta-cli: katalog „zamčený“: přístup odepřen\n";

struct Case {
  std::vector<std::string> arguments;
  int status;
  std::string out;  // exactly, or, after a leading "~", a part of it
  std::string err;  // likewise
};

void expectText(const std::string &actual, const std::string &expected, const char *stream) {
  if (!expected.empty() && expected[0] == '~')
    EXPECT_NE(actual.find(expected.substr(1)), std::string::npos) << stream << ": " << actual;
  else
    EXPECT_EQ(actual, expected) << stream;
}

TEST_F(Subcommands, OutputStatusAndErrors) {
  const std::string nul(1, '\0');
  // Out to a file, not a terminal: names are the catalogs' bytes.
  const std::string cesko1250 = "\xC8" "esko 1250", kun1250 = "\x8Elu\x9Dou\xE8k\xFD k\xF9\xF2.txt";
  const Case cases[] = {
      // list: shelf order, texts decoded, the locked catalog reported
      {{"list"},
       cli::kFailure,
       "Česká\tPopis ČR\tJiří\nČesko 1250\tZáloha\tJiří\npoškozený\tPopis\tMajitel\nvelký\t\t\n",
       kLocked},
      {{"list", "--format=json"},
       cli::kFailure,
       "~{\"v\":1,\"name\":\"Česko 1250\",\"description\":\"Záloha\",\"owner\":\"Jiří\",\"location\":\"\"}\n",
       kLocked},
      {{"list", "--format=xml"}, cli::kFailure, "", "~neznámý formát „xml“"},
      // find: both encodings, shelf order, the other catalogs still searched
      {{"find", "kůň"}, cli::kFailure, "Česká:Žluťoučký kůň.txt\n" + cesko1250 + ":" + kun1250 + "\n", kLocked},
      // letters fold in full Unicode, in both encodings; the window's rule folds a to z only
      {{"find", "ŽLUŤ"}, cli::kFailure, "Česká:Žluťoučký kůň.txt\n" + cesko1250 + ":" + kun1250 + "\n", kLocked},
      {{"find", "--ascii-case", "ŽLUŤ"}, cli::kFailure, "", kLocked},
      {{"find", "-s", "žluť"}, cli::kFailure, "", kLocked},
      {{"find", "-s", "Žluť"}, cli::kFailure, "Česká:Žluťoučký kůň.txt\n" + cesko1250 + ":" + kun1250 + "\n", kLocked},
      {{"find", "-i", "--catalog", "Česká", "KŮŇ.TXT"}, cli::kFound, "Česká:Žluťoučký kůň.txt\n", ""},
      {{"find", "--catalog", "Česká", "*"},
       cli::kNothing,
       "",
       "diskarta-cli: vzor „*“ nenajde nic; všechno najde „*.*“\n"},
      {{"find", "-r", "--catalog", "Česká", "("}, cli::kFailure, "", "~neplatný regulární výraz „(“"},
      // globs and expressions over the whole name, or the whole path
      {{"find", "-g", "*.JPG"}, cli::kFailure, "Česká:Fotky/léto.jpg\n", kLocked},
      {{"find", "-g", "jpg"}, cli::kFailure, "", kLocked},
      {{"find", "-r", "^ž.*ň\\.txt$"}, cli::kFailure, "Česká:Žluťoučký kůň.txt\n" + cesko1250 + ":" + kun1250 + "\n", kLocked},
      // an expression of plain text: catalogs without it are passed over, a name in another case
      // or encoding is still found
      {{"find", "-r", "OUČKÝ KŮ"}, cli::kFailure, "Česká:Žluťoučký kůň.txt\n" + cesko1250 + ":" + kun1250 + "\n", kLocked},
      {{"find", "-r", "--catalog", "Česko 1250", "PŘIHL"}, cli::kFound, cesko1250 + ":Dokumenty/p\xF8ihl\xE1\x9Aka.doc\n", ""},
      {{"find", "-p", "česká:fotky/"}, cli::kFailure, "Česká:Fotky/léto.jpg\n", kLocked},
      {{"find", "-pg", "česko 1250:dokumenty/*"},
       cli::kFailure,
       cesko1250 + ":Dokumenty/p\xF8ihl\xE1\x9Aka.doc\n",
       kLocked},
      {{"find", "-p", "-r", "^Česká:[^/]*$", "--files"}, cli::kFailure, "Česká:Žluťoučký kůň.txt\n", kLocked},
      {{"find", "-l", "1", "kůň"}, cli::kFound, "Česká:Žluťoučký kůň.txt\n", ""},
      {{"find", "--limit=0", "kůň"}, cli::kFound, "", ""},  // as locate -l 0
      {{"find", "--color=always", "--catalog", "Česká", "jpg"}, cli::kFound, "\x1b[35mČeská\x1b[0m:\x1b[34mFotky/\x1b[0mléto.\x1b[01;31mjpg\x1b[0m\n", ""},
      {{"find", "--color=auto", "--catalog", "Česká", "jpg"}, cli::kFound, "Česká:Fotky/léto.jpg\n", ""},
      {{"find", "--color=sometimes", "jpg"}, cli::kFailure, "", "~neznámá hodnota --color „sometimes“"},
      {{"find", "-l", "0", "-c", "kůň"}, cli::kFound, "", ""},
      {{"find", "--catalog", "Česko 1250", "--catalog", "Česká", "kůň"},
       cli::kFound,
       "Česká:Žluťoučký kůň.txt\n" + cesko1250 + ":" + kun1250 + "\n",
       ""},
      {{"find", "--catalog", "Česká", "nic"}, cli::kNothing, "", ""},
      {{"find", "--catalog", "chybí", "kůň"}, cli::kFailure, "", "diskarta-cli: katalog „chybí“: neexistuje\n"},
      {{"find", "--catalog=Česko 1250", "*přihl*ášk"}, cli::kFound, cesko1250 + ":Dokumenty/p\xF8ihl\xE1\x9Aka.doc\n", ""},
      {{"find", "--format=json", "--catalog=Česko 1250", "*přihl*ášk"},
       cli::kFound,
       "{\"v\":1,\"catalog\":\"Česko 1250\",\"catalog_bytes\":\"yGVza28gMTI1MA==\",\"location\":\"\",\"path\":\"Dokumenty\",\"name\":"
       "\"přihláška.doc\",\"name_bytes\":\"cPhpaGzhmmthLmRvYw==\",\"size\":7,\"date\":\"2004-04-04T00:00:00\",\"date_text\":\"4.4.2004\",\"attributes\":\" -a--\"}\n",
       ""},
      {{"find", "--catalog", "Česká", "["}, cli::kFound, "Česká:Fotky\n", ""},
      {{"find", "--catalog", "Česká", "kůň", "TXT"}, cli::kFound, "Česká:Žluťoučký kůň.txt\n", ""},
      {{"find", "--catalog", "Česká", "kůň", "jpg"}, cli::kNothing, "", ""},
      {{"find", "-c", "--catalog", "Česká", "*.*"}, cli::kFound, "3\n", ""},
      {{"find", "-c0", "--catalog", "Česká", "*.*"}, cli::kFound, "3\n", ""},
      // a count over several catalogs stops at the limit as the hits it counts would
      {{"find", "-c", "-l", "4", "--catalog", "Česká", "--catalog", "Česko 1250", "*.*"}, cli::kFound, "4\n", ""},
      {{"find", "-c", "--catalog", "Česká", "--catalog", "Česko 1250", "kůň"}, cli::kFound, "2\n", ""},
      {{"find", "-0", "--catalog", "Česká", "*.*"},
       cli::kFound,
       "Česká:Fotky" + nul + "Česká:Fotky/léto.jpg" + nul + "Česká:Žluťoučký kůň.txt" + nul,
       ""},
      {{"find", "--catalog", "Česká", "--format=tsv", "jpg"},
       cli::kFound,
       "Česká\tFotky\tléto.jpg\t2048\t1.7.2020 10:00:00\t -a--\n",
       ""},
      {{"find", "--catalog", "Česká", "--format=csv", "kůň"},
       cli::kFound,
       "catalog,path,name,size,date,date_text,attributes\r\nČeská,,Žluťoučký kůň.txt,4294967295,2020-07-02T00:00:00,2.7.2020, -a--\r\n",
       ""},
      {{"find", "--catalog", "Česká", "--format=json", "jpg"},
       cli::kFound,
       "{\"v\":1,\"catalog\":\"Česká\",\"location\":\"\",\"path\":\"Fotky\",\"name\":\"léto.jpg\",\"size\":2048,\"date\":\"2020-07-01T10:00:00\",\"date_text\":\"1.7.2020 "
       "10:00:00\",\"attributes\":\" -a--\"}\n",
       ""},
      // the damaged catalog: its last record is examined too, as every command reads the whole file
      {{"find", "--catalog", "poškozený", "txt"}, cli::kFound, "poškozený:A/a.txt\npoškozený:A/b.txt\n", ""},
      // past the record table: searched to its end
      {{"find", "--catalog", "velký", "konec"}, cli::kFound, "velký:konec.txt\n", ""},
      {{"find", "-c", "--catalog", "velký", "*.*"},
       cli::kFound,
       std::to_string(catalog::kRecordCapacity + 5) + "\n",
       ""},
      {{"find"}, cli::kFailure, "", "~chybí vzor"},
      {{"find", "--frob", "x"}, cli::kFailure, "", "~neznámý přepínač --frob"},
      {{"find", "-l", "x1", "x"}, cli::kFailure, "", "~neplatný počet „x1“"},
      {{"find", "--format=xml", "x"}, cli::kFailure, "", "~neznámý formát „xml“"},
      {{"find", "--help"}, cli::kFound, "~Použití: diskarta-cli find", ""},
      // info: whole catalogs, the locked one and a missing one
      {{"info", "Česká"}, cli::kFound, "~Souborů:     2\nSložek:      1\nArchivy:     0 s 0 položkami\nVelikost:    4294969343 B\n", ""},
      {{"info", "Česká"}, cli::kFound, "~  4294967295 B  2.7.2020             Žluťoučký kůň.txt\n", ""},
      {{"info", "Česká"}, cli::kFound, "~Nejstarší:   2.2.2002 10:00:00\nNejnovější:  2.7.2020\n", ""},
      {{"info", "Česko 1250"}, cli::kFound, "~Dokumenty/přihláška.doc", ""},
      {{"info",
        "\xC8"
        "esko 1250"},
       cli::kFound,
       "~Katalog:     Česko 1250\nPopis:       Záloha\n",
       ""},
      {{"info", "--format=json", "velký"}, cli::kFound, "~\"files\":80005,\"directories\":0,", ""},
      {{"info", "--format=json", "poškozený"}, cli::kFound, "~\"complete\":false", ""},
      {{"info", "zamčený"}, cli::kFailure, "", kLocked},
      {{"info", "chybí"}, cli::kFailure, "", "diskarta-cli: katalog „chybí“: neexistuje\n"},
      {{"info"}, cli::kFailure, "", "~info potřebuje právě jeden NÁZEV"},
      {{"scan", "x"}, cli::kFailure, "", "~scan potřebuje NÁZEV a disk nebo složku"},
  };
  for (const Case &c : cases) {
    std::string shown;
    for (const std::string &argument : c.arguments) shown += argument + ' ';
    SCOPED_TRACE(shown);
    const testsupport::CliResult result = run(c.arguments);
    EXPECT_EQ(result.status, c.status) << result.err;
    expectText(result.out, c.out, "out");
    expectText(result.err, c.err, "err");
  }
}

}  // namespace

// diskarta-cli export and import: the output to standard output or a file, the messages and
// exit statuses of wrong command lines and of files that are no ncdu export.
#include <gtest/gtest.h>

#include "platform/file_ops.h"

#include <string>

#include "tests/support/catalog_lines.h"
#include "tests/support/cli_run.h"
#include "tests/support/export_fixture.h"
#include "tests/support/tree_fixture.h"

namespace {

using testsupport::CliResult;
using testsupport::runCli;

// Puts one small catalog, Disk, on a temporary shelf; the tests export it or import over and
// beside it, then read the files back to see what a run wrote or left alone. Relative file names
// on the command line are taken from the folder of -C, which is why the tests look for outputs and
// place inputs in m_tmp. Each test has its own folder, so a replaced Disk.cd does not reach the
// next one.
class ExportImportCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The size -1 is the largest unsigned 32-bit number, 4294967295, and the comma in the name
    // forces quotes in CSV. The two empty fields close Fotky and then the root.
    testsupport::writeCatalog(
        m_tmp / "Disk.cd",
        testsupport::concat(
            {{"popis", "já"}, testsupport::dirEntry("Fotky"), testsupport::fileEntry("a, b.jpg", "-1"), {""}, {""}}));
  }
  std::string dir() const { return m_tmp.path(); }
  fixture::TempDir m_tmp;
};

TEST_F(ExportImportCommandTest, ExportsToStandardOutputOrAFile) {
  const CliResult csv = runCli({"-C", dir(), "export", "Disk", "--format=csv"});
  EXPECT_EQ(csv.status, 0) << csv.err;
  // A folder gets a row of its own with an empty size, and the path column names the parent only,
  // so Fotky in the root has none.
  EXPECT_EQ(
      csv.out,
      "path,name,size,date,date_text,attributes\r\n,Fotky,,2002-02-02T10:00:00,2.2.2002 10:00:00,d----\r\n"
      "Fotky,\"a, b.jpg\",4294967295,2000-01-01T00:00:00,1.1.2000, -a--\r\n");
  const CliResult toFile = runCli({"-C", dir(), "export", "Disk", "--format", "efu", "-o", "disk.efu"});
  EXPECT_EQ(toFile.status, 0) << toFile.err;
  EXPECT_EQ(toFile.out, "");
  // EFU output starts with the UTF-8 byte order mark, three bytes.
  EXPECT_EQ(testsupport::readFile(m_tmp / "disk.efu").substr(0, 3), "\xEF\xBB\xBF");

  // Each line is wrong in one way, so the message can be tied to its cause. The output Disk.cd is
  // refused because it would overwrite a catalog of the shelf, here the very one being exported.
  const struct {
    std::vector<std::string> arguments;
    const char *message;
  } wrong[] = {
      {{"export", "Disk"}, "chybí --format"},
      {{"export", "Disk", "--format=xml"}, "neznámý formát „xml“ (ncdu, efu, qdirstat, csv)"},
      {{"export", "--format=csv"}, "právě jedno JMÉNO"},
      {{"export", "Nic", "--format=csv"}, "katalog „Nic“: neexistuje"},
      {{"export", "Disk", "--format=csv", "-o", "Disk.cd"}, "výstup „Disk.cd“ je soubor katalogu poličky"},
      {{"import", "in.json"}, "chybí --name"},
      {{"import", "--name", "a/b", "in.json"}, "neplatné jméno katalogu"},
      {{"import", "--name", "X", "missing.json"}, "soubor „missing.json“: neexistuje"},
  };
  for (const auto &c : wrong) {
    std::vector<std::string> arguments{"-C", dir()};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    const CliResult result = runCli(arguments);
    EXPECT_EQ(result.status, 2) << c.message;
    EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
  }
  // The description is still the first line, so the refused export did not write CSV over its own
  // source.
  EXPECT_EQ(testsupport::catalogLines(m_tmp / "Disk.cd").at(0), "popis");
}

// A compressed format is the same gzip on standard output as in a file (as gzip -c gives it), and,
// as gzip refuses, none at a terminal.
TEST_F(ExportImportCommandTest, QdirstatIsGzipOnStandardOutputAsInAFile) {
  const CliResult piped = runCli({"-C", dir(), "export", "Disk", "--format=qdirstat"});
  EXPECT_EQ(piped.status, 0) << piped.err;
  // 1F 8B are the bytes every gzip stream starts with; the test stops here if they are missing, as
  // there would be nothing to unpack.
  ASSERT_EQ(piped.out.rfind("\x1F\x8B", 0), 0u);
  testsupport::writeFile(m_tmp / "piped.cache.gz", piped.out);
  EXPECT_EQ(runCli({"-C", dir(), "export", "Disk", "--format=qdirstat", "-o", "file.cache.gz"}).status, 0);
  // The unpacked contents are compared, since two gzip streams of the same data need not be equal
  // byte for byte.
  EXPECT_EQ(testsupport::unpackedContent(m_tmp / "piped.cache.gz"),
            testsupport::unpackedContent(m_tmp / "file.cache.gz"));

  // The second argument makes the run behave as if standard output were a terminal. Refusal takes
  // both a compressed format and output to that terminal: CSV is still shown, and qdirstat with -o
  // still goes to its file.
  const CliResult shown = runCli({"-C", dir(), "export", "Disk", "--format=qdirstat"}, true);
  EXPECT_EQ(shown.status, 2);
  EXPECT_EQ(shown.out, "");
  EXPECT_NE(shown.err.find("komprimovaná data se do terminálu nevypisují"), std::string::npos) << shown.err;
  EXPECT_EQ(runCli({"-C", dir(), "export", "Disk", "--format=csv"}, true).status, 0);
  EXPECT_EQ(runCli({"-C", dir(), "export", "Disk", "--format=qdirstat", "-o", "t.cache.gz"}, true).status, 0);
}

TEST_F(ExportImportCommandTest, ImportsAnExportAndRefusesWhatIsNone) {
  // An ncdu export is an array of major version, minor version, metadata and the root folder,
  // whose first object describes the folder itself.
  testsupport::writeFile(m_tmp / "in.json", "[1,2,{},[{\"name\":\"/data\"},{\"name\":\"x\",\"asize\":2}]]");
  const CliResult ok = runCli({"-C", dir(), "import", "--name", "Nový", "--owner", "já", "in.json"});
  EXPECT_EQ(ok.status, 0) << ok.err;
  const testsupport::Lines lines = testsupport::catalogLines(m_tmp / "Nový.cd");
  // The root's name goes into the description and is no entry of its own, so the catalog holds the
  // file x alone. The assertion also guards the indexing below.
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[0], "ncdu: /data");
  EXPECT_EQ(lines[1], "já");

  // Major version 2 is refused. Nový exists by now and --force is not given, yet the message is
  // about the input, and the last check finds the earlier import unchanged.
  testsupport::writeFile(m_tmp / "bad.json", "[2,0,{},[]]");
  const CliResult bad = runCli({"-C", dir(), "import", "--name", "Nový", "--description=d", "bad.json"});
  EXPECT_EQ(bad.status, 2);
  EXPECT_NE(bad.err.find("bad.json: není export ncdu: bajt 1: hlavní verze formátu je 2"), std::string::npos)
      << bad.err;
  EXPECT_EQ(testsupport::catalogLines(m_tmp / "Nový.cd"), lines);
}

// A catalog of the name given is replaced only with --force, and kept as the backup then.
TEST_F(ExportImportCommandTest, ImportOntoAnExistingCatalogIsRefusedUnlessForced) {
  testsupport::writeFile(m_tmp / "in.json", "[1,2,{},[{\"name\":\"/data\"},{\"name\":\"x\",\"asize\":2}]]");
  // The whole file is kept as bytes, to prove first that the refusal changed nothing and later
  // that the backup is an exact copy.
  const std::string old = testsupport::readFile(m_tmp / "Disk.cd");
  const CliResult refused = runCli({"-C", dir(), "import", "--name", "Disk", "in.json"});
  EXPECT_EQ(refused.status, 2);
  EXPECT_NE(refused.err.find("katalog „Disk“ už existuje (nahradit: --force"), std::string::npos) << refused.err;
  EXPECT_EQ(testsupport::readFile(m_tmp / "Disk.cd"), old);
  // A refused import must not leave a backup behind either.
  EXPECT_FALSE(platform::nameIsTaken(m_tmp / "Disk.cd.bak"));

  const CliResult forced = runCli({"-C", dir(), "import", "--name", "Disk", "--force", "in.json"});
  EXPECT_EQ(forced.status, 0) << forced.err;
  EXPECT_EQ(testsupport::catalogLines(m_tmp / "Disk.cd").at(0), "ncdu: /data");
  EXPECT_EQ(testsupport::readFile(m_tmp / "Disk.cd.bak"), old);
}

}  // namespace

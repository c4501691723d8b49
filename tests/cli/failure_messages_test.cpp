// Each message names the file that failed, in Czech with the reason: the catalog, the output,
// the input of an import or the folder of -C, never one for another.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/file_ops.h"
#include "tests/support/catalog_lines.h"
#include "tests/support/cli_run.h"
#include "tests/support/tree_fixture.h"

namespace {

// Fills one folder with a good catalog and with files that fail in different ways: read-only,
// dangling, fifo, cut short. Each command line then meets one of them, and the whole of standard
// error is compared, so a second message or another file's name fails the test too.
TEST(FailureMessages, EachNamesTheFileThatFailed) {
  fixture::TempDir dir;
  const testsupport::Lines catalog = testsupport::concat({{"popis", "já"}, testsupport::fileEntry("a.txt"), {""}});
  testsupport::writeCatalog(dir / "K.cd", catalog);
  // The folder is writable, so renaming a new file over P.cd would succeed despite its mode 0444.
  // The import has to respect the file's own mode, and the content is checked after the loop.
  testsupport::writeFile(dir / "P.cd", testsupport::crlf(catalog), 0444);
  testsupport::writeFile(dir / "ro.csv", "x", 0444);
  // The link exists but its target does not; the message must name the catalog asked for, not
  // nikde.cd.
  ASSERT_EQ(::symlink("nikde.cd", (dir / "Visí.cd").c_str()), 0);
  testsupport::writeFile(dir / "in.json", "[1,2,{},[{\"name\":\"/data\"},{\"name\":\"x\",\"asize\":2}]]");
  // A fifo with no process at its other end blocks a plain open, so the command must find out the
  // file's type first or the test hangs.
  ASSERT_EQ(::mkfifo((dir / "Roura.cd").c_str(), 0644), 0);
  ASSERT_EQ(::mkfifo((dir / "Roura.csv").c_str(), 0644), 0);
  // A complete ten-byte gzip header with no data after it. The length is given because the zero
  // bytes would otherwise end the string early.
  testsupport::writeFile(dir / "cut.gz", std::string("\x1F\x8B\x08\x00\x00\x00\x00\x00\x00\x03", 10));

  // Where two files are on the line, the message picks the one at fault: Nic is blamed although
  // x.csv does not exist either, and for sub/x.csv the missing folder is named. Catalogs given to
  // diff are file names, so their messages keep the .cd.
  const struct {
    std::vector<std::string> arguments;
    std::string message;
  } cases[] = {
      {{"export", "K", "--format=csv", "-o", "sub/x.csv"},
       "diskarta-cli: výstup „sub/x.csv“: složka „sub“ neexistuje\n"},
      {{"export", "K", "--format=csv", "-o", "ro.csv"}, "diskarta-cli: výstup „ro.csv“: přístup odepřen\n"},
      {{"export", "Nic", "--format=csv", "-o", "x.csv"}, "diskarta-cli: katalog „Nic“: neexistuje\n"},
      {{"export", "Visí", "--format=ncdu"}, "diskarta-cli: katalog „Visí“: neexistuje\n"},
      {{"import", "--name", "P", "in.json"}, "diskarta-cli: katalog „P“: přístup odepřen\n"},
      {{"import", "--name", "N", "chybí.json"}, "diskarta-cli: soubor „chybí.json“: neexistuje\n"},
      {{"import", "--name", "N", "cut.gz"}, "diskarta-cli: soubor „cut.gz“: poškozená data\n"},
      {{"info", "Roura"}, "diskarta-cli: katalog „Roura“: není obyčejný soubor (roura, zařízení)\n"},
      {{"export", "Roura", "--format=csv"}, "diskarta-cli: katalog „Roura“: není obyčejný soubor (roura, zařízení)\n"},
      {{"export", "K", "--format=csv", "-o", "Roura.csv"}, "diskarta-cli: výstup „Roura.csv“: není obyčejný soubor (roura, zařízení)\n"},
      {{"diff", "K.cd", "Chybí.cd"}, "diskarta-cli: katalog „Chybí.cd“: neexistuje\n"},
      {{"diff", "Visí.cd", "K.cd"}, "diskarta-cli: katalog „Visí.cd“: neexistuje\n"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.arguments.front() + " " + c.arguments.back());
    std::vector<std::string> arguments = {"-C", dir.path()};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    const testsupport::CliResult result = testsupport::runCli(arguments);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err, c.message);
  }
  // The refused export and import left both read-only files as they were.
  EXPECT_EQ(testsupport::readFile(dir / "ro.csv"), "x");
  EXPECT_EQ(testsupport::catalogLines(dir / "P.cd"), catalog);
  const testsupport::CliResult noFolder = testsupport::runCli({"-C", dir / "nikde", "list"});
  EXPECT_EQ(noFolder.err, "diskarta-cli: složka „" + dir / "nikde" + "“: neexistuje\n");
  // Leaves the temporary folder before it is removed at the end of the test.
  platform::changeDirectory("/");
}

}  // namespace

namespace {

// A previous version the user made read-only is kept: update refuses, naming the backup.
TEST(FailureMessages, UpdateKeepsAProtectedBackup) {
  fixture::TempDir dir;
  // The catalog lists a.txt while the disc holds b.txt, so an update that went through would
  // change K.cd.
  const std::string old = testsupport::crlf(testsupport::concat({{"", ""}, testsupport::fileEntry("a.txt"), {""}}));
  testsupport::writeFile(dir / "K.cd", old);
  testsupport::writeFile(dir / "K.cd.bak", old, 0444);
  fixture::makeDir(dir / "disk");
  testsupport::writeFile(dir / "disk/b.txt", "b");
  const testsupport::CliResult result = testsupport::runCli({"-C", dir.path(), "update", "K", dir / "disk"});
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(result.err, "diskarta-cli: soubor „K.cd.bak“: přístup odepřen\n");
  // The catalog is unchanged too: the update gives up before replacing it, since the version it
  // replaces could not be kept.
  EXPECT_EQ(testsupport::readFile(dir / "K.cd"), old);
  EXPECT_EQ(testsupport::readFile(dir / "K.cd.bak"), old);
  platform::changeDirectory("/");
}

}  // namespace

// scan writes the bytes the new-catalog dialog writes for the same tree, whether it is named by
// directory or by letter, and keeps the old catalog on every refusal.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>

#include "catalog/scanner.h"
#include "cli/command.h"
#include "platform/file_ops.h"
#include "tests/support/catalog_lines.h"
#include "tests/support/cli_run.h"
#include "tests/support/tree_fixture.h"

namespace {

// Reads in binary mode, so the CRLF line ends take part in the comparisons. A file that cannot be
// opened gives a marker text instead of a failure here, and the comparison that follows then shows
// it.
std::string contentOf(const std::string &path) {
  std::FILE *file = std::fopen(path.c_str(), "rb");
  return file ? testsupport::contentOf(file) : "(missing)";
}

// Czech names in UTF-8 and in Windows-1250, a file past 2 GiB, an empty directory.
void makeTree(const std::string &root) {
  // Entries cover both name encodings, a nested file and an empty directory, so that the scans
  // compared below have to agree on each.
  fixture::makeDir(root + "/Fotky");
  testsupport::writeFile(root + "/Fotky/léto.jpg", std::string(2048, 'x'));
  fixture::setMtime(root + "/Fotky/léto.jpg", fixture::utc(2020, 7, 1, 10, 0, 1));
  // The literal is split after C8 because a hexadecimal escape takes every hex digit that follows,
  // and the e of esk is one.
  testsupport::writeFile(root + "/\xC8" "esk\xE1.txt", "ahoj");
  // 3 << 30 is 3221225472 bytes, more than a signed 32-bit size can hold. Being sparse, the file
  // needs hardly any disk space.
  fixture::makeSparse(root + "/velký.iso", 3ull << 30);
  fixture::makeDir(root + "/prázdná");
}

TEST(Scan, WritesTheDialogsBytes) {
  fixture::TempDir tree, shelf;
  makeTree(tree.path());
  platform::changeDirectory(shelf.path());
  fixture::mapDrive('D', tree.path());
  ASSERT_TRUE(catalog::CreateCatalog('D', "dialog", "Popis ČR", "Jiří"));

  const testsupport::CliResult byDirectory = testsupport::runCli(
      {"-C", shelf.path(), "scan", "--description", "Popis ČR", "--owner=Jiří", "adresář", tree.path()});
  EXPECT_EQ(byDirectory.status, cli::kFound);
  // No progress line off a terminal; the sparse "iso" is named as no archive that can be read.
  EXPECT_EQ(byDirectory.err, "diskarta-cli: archiv „velký.iso“ nelze přečíst; v katalogu je jako soubor\n");
  const testsupport::CliResult byLetter = testsupport::runCli(
      {"-C", shelf.path(), "scan", "--description", "Popis ČR", "--owner", "Jiří", "písmeno", "d:"});
  EXPECT_EQ(byLetter.status, cli::kFound);
  const std::string dialog = contentOf(shelf / "dialog.cd");
  EXPECT_NE(dialog.find("léto.jpg\r\n2048\r\n"), std::string::npos);
  EXPECT_EQ(contentOf(shelf / "adresář.cd"), dialog);
  EXPECT_EQ(contentOf(shelf / "písmeno.cd"), dialog);
  platform::changeDirectory("/");
  platform::setDrives({});
}

TEST(Scan, RefusalsKeepTheOldCatalog) {
  fixture::TempDir tree, shelf;
  makeTree(tree.path());
  const std::string old = testsupport::crlf({"starý", "", ""});
  testsupport::writeFile(shelf / "zamčený.cd", old, 0444);
  platform::setDrives({});
  struct Case {
    std::vector<std::string> arguments;
    const char *err;
  } cases[] = {
      {{"scan", "zamčený", tree.path()}, "diskarta-cli: katalog „zamčený“: přístup odepřen\n"},
      {{"scan", "a/b", tree.path()}, "diskarta-cli: katalog „a/b“: neplatné jméno\n"},
      {{"scan", "", tree.path()}, "diskarta-cli: katalog „“: neplatné jméno\n"},
      {{"scan", "nový", tree / "nic"}, nullptr},
      {{"scan", "nový", "Q:"}, "diskarta-cli: jednotka Q: není připojena\n"},
      {{"scan", "--frob", "nový", tree.path()}, nullptr},
  };
  for (const Case &c : cases) {
    std::vector<std::string> arguments = {"-C", shelf.path()};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    const testsupport::CliResult result = testsupport::runCli(arguments);
    SCOPED_TRACE(c.arguments[1]);
    EXPECT_EQ(result.status, cli::kFailure);
    if (c.err) {
      EXPECT_EQ(result.err, c.err);
    }
    EXPECT_EQ(contentOf(shelf / "zamčený.cd"), old);
    // Nothing new beside the old catalog: no temporary file, no half catalog.
    EXPECT_EQ(fixture::filesIn(shelf.path()).size(), 1u);
  }
  platform::changeDirectory("/");
}

}  // namespace

namespace {

// A folder that cannot be read is said on the error stream, by its path and the reason; the
// catalog keeps it with an empty listing and the scan succeeds (run as nobody: root reads it).
TEST(Scan, SaysWhichFolderItCouldNotRead) {
  fixture::TempDir tree, shelf;
  fixture::makeDir(tree / "otevřená");
  testsupport::writeFile(tree / "otevřená/a.txt", "a");
  fixture::makeDir(tree / "zamčená", 0000);
  const fixture::ChildOutcome outcome = fixture::runInChild({.asNobody = true}, [&] {
    const testsupport::CliResult result = testsupport::runCli({"-C", shelf.path(), "scan", "K", tree.path()});
    return std::to_string(result.status) + "|" + result.err;
  });
  if (!outcome.skipped.empty()) GTEST_SKIP() << outcome.skipped;
  EXPECT_EQ(outcome.report, "0|diskarta-cli: složku „" + tree / "zamčená" +
                                "“ nelze přečíst (přístup odepřen); katalog ji má prázdnou\n");
  const testsupport::Lines lines = testsupport::catalogLines(shelf / "K.cd");
  EXPECT_NE(std::find(lines.begin(), lines.end(), "zamčená"), lines.end());
}

}  // namespace

// find reaches into the catalogs' archives: a member is a hit under its archive's place with "!",
// also in a catalog whose own records could hold no hit, and --no-archives leaves members out;
// info counts the archives and their members.
#include <gtest/gtest.h>

#include <string>

#include "catalog/scanner.h"
#include "cli/command.h"
#include "tests/support/archive_fixture.h"
#include "tests/support/cli_run.h"

namespace {

TEST(FindArchives, MembersAreHitsUnderTheirArchive) {
  fixture::TempDir dir;
  fixture::makeArchiveTree(dir.path());
  fixture::makeDir(dir.path() + "/disc");
  fixture::makeDir(dir.path() + "/disc/SW");
  testsupport::writeFile(dir.path() + "/tree/Fotky 2009/jenvarchivu.txt", "x");
  fixture::runIn(dir.path() + "/tree", "zip -r -q ../disc/SW/fotky.zip 'Fotky 2009'");
  fixture::makeDir(dir.path() + "/shelf");
  ASSERT_TRUE(catalog::CreateFolderCatalog(dir.path() + "/disc", dir.path() + "/shelf/K", "d", "o"));
  const std::string shelf = dir.path() + "/shelf";

  // These names are in no record of K.cd, only in its archive's list.
  const testsupport::CliResult found = testsupport::runCli({"-C", shelf, "find", "jenvarchivu*"});
  EXPECT_EQ(found.status, cli::kFound);
  EXPECT_EQ(found.out, "K:SW/fotky.zip!/Fotky 2009/jenvarchivu.txt\n");
  EXPECT_EQ(testsupport::runCli({"-C", shelf, "find", "pláž*"}).out, "K:SW/fotky.zip!/Fotky 2009/léto/pláž.jpg\n");
  EXPECT_EQ(testsupport::runCli({"-C", shelf, "find", "--no-archives", "pláž*"}).status, cli::kNothing);
  EXPECT_EQ(testsupport::runCli({"-C", shelf, "find", "-c", "pláž*"}).out, "1\n");  // counted as found
  // A folder of an archive is found as a folder, and a path pattern sees the archive as a step.
  EXPECT_EQ(testsupport::runCli({"-C", shelf, "find", "--dirs", "léto"}).out, "K:SW/fotky.zip!/Fotky 2009/léto\n");
  EXPECT_EQ(testsupport::runCli({"-C", shelf, "find", "-p", "K:SW/fotky.zip!/*/čtení.txt"}).out,
            "K:SW/fotky.zip!/Fotky 2009/čtení.txt\n");
  // Two folders and three files, zip's own entries for the folders included.
  EXPECT_NE(testsupport::runCli({"-C", shelf, "info", "K"}).out.find("\nArchivy:     1 s 5 položkami\n"), std::string::npos);
}

}  // namespace

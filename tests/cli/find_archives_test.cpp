// find reaches into the catalogs' archives: a member is a hit under its archive's place with "!",
// also in a catalog whose own records could hold no hit, and --no-archives leaves members out;
// info counts the archives and their members.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "catalog/scanner.h"
#include "cli/command.h"
#include "tests/support/archive_fixture.h"
#include "tests/support/cli_run.h"

namespace {

// dir/shelf/K.cd of dir/disc, which holds SW/fotky.zip of the archive tree (and what `more`
// adds to the tree or the disc first).
void scanDiscWithZip(const std::string &dir, const std::function<void()> &more) {
  fixture::makeArchiveTree(dir);
  fixture::makeDir(dir + "/disc");
  fixture::makeDir(dir + "/disc/SW");
  more();
  fixture::runIn(dir + "/tree", "zip -r -q ../disc/SW/fotky.zip 'Fotky 2009'");
  fixture::makeDir(dir + "/shelf");
  ASSERT_TRUE(catalog::CreateFolderCatalog(dir + "/disc", dir + "/shelf/K", "d", "o"));
}

TEST(FindArchives, MembersAreHitsUnderTheirArchive) {
  fixture::TempDir dir;
  scanDiscWithZip(dir.path(), [&] { testsupport::writeFile(dir.path() + "/tree/Fotky 2009/jenvarchivu.txt", "x"); });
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

// A member's JSON hit names its archive; an entry of the catalog itself has no such key, though
// its folder's name ends in "!" as an archive's step does.
TEST(FindArchives, JsonNamesTheArchiveOfAMember) {
  fixture::TempDir dir;
  scanDiscWithZip(dir.path(), [&] {
    fixture::makeDir(dir.path() + "/disc/SW/fotky.zip!");
    testsupport::writeFile(dir.path() + "/disc/SW/fotky.zip!/pláž.txt", "x");
  });
  const testsupport::CliResult found =
      testsupport::runCli({"-C", dir.path() + "/shelf", "find", "--format=json", "pláž*"});
  ASSERT_EQ(found.status, cli::kFound);
  const std::size_t member = found.out.find("\"path\":\"SW/fotky.zip!/Fotky 2009/léto\",\"archive\":\"SW/fotky.zip\",");
  const std::size_t own = found.out.find("\"path\":\"SW/fotky.zip!\",\"name\":\"pláž.txt\"");
  EXPECT_NE(member, std::string::npos) << found.out;
  EXPECT_NE(own, std::string::npos) << found.out;
  // The catalog's own entry comes first, and its line has no archive.
  EXPECT_LT(own, member);
  EXPECT_EQ(found.out.substr(0, member).find("\"archive\""), std::string::npos) << found.out;
}

// The scan names an archive it cannot read as the catalog shows its name: a line break in it is
// the "?" the catalog stores, not a break in the message.
TEST(FindArchives, ScanNamesAnUnreadableArchiveAsStored) {
  fixture::TempDir dir;
  fixture::makeDir(dir.path() + "/disc");
  testsupport::writeFile(dir.path() + "/disc/zlom\nřádku.zip", "PK no archive");
  const testsupport::CliResult scanned = testsupport::runCli({"-C", dir.path(), "scan", "K", dir.path() + "/disc"});
  EXPECT_NE(scanned.err.find("archiv „zlom?řádku.zip“ nelze přečíst"), std::string::npos) << scanned.err;
}

}  // namespace

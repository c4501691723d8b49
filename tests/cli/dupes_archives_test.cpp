// dupes --archives compares the members of the catalogs' archives as files, named as find names
// them; without it members take no part.
#include <gtest/gtest.h>

#include <string>

#include "catalog/scanner.h"
#include "cli/command.h"
#include "tests/support/archive_fixture.h"
#include "tests/support/cli_run.h"

namespace {

// dir/shelf/A.cd holds SW/pack.zip (docs/readme.txt) and SW/druhý.zip (poznámky.txt, and
// jen.txt found nowhere else); dir/shelf/B.cd holds the plain files readme.txt and poznámky.txt
// of the same sizes, and jen.txt of another.
void scanTwoDiscs(const std::string &dir) {
  for (const char *folder : {"/tree", "/tree/docs", "/tree2", "/a", "/a/SW", "/b", "/b/x", "/shelf"})
    fixture::makeDir(dir + folder);
  testsupport::writeFile(dir + "/tree/docs/readme.txt", std::string(3000, 'r'));
  testsupport::writeFile(dir + "/tree2/poznámky.txt", std::string(4000, 'p'));
  testsupport::writeFile(dir + "/tree2/jen.txt", std::string(500, 'j'));
  fixture::runIn(dir + "/tree", "zip -r -q ../a/SW/pack.zip docs");
  fixture::runIn(dir + "/tree2", "zip -r -q ../a/SW/druhý.zip .");
  testsupport::writeFile(dir + "/b/x/readme.txt", std::string(3000, 'R'));
  testsupport::writeFile(dir + "/b/x/poznámky.txt", std::string(4000, 'P'));
  testsupport::writeFile(dir + "/b/jen.txt", std::string(501, 'j'));
  ASSERT_TRUE(catalog::CreateFolderCatalog(dir + "/a", dir + "/shelf/A", "d", "o"));
  ASSERT_TRUE(catalog::CreateFolderCatalog(dir + "/b", dir + "/shelf/B", "d", "o"));
}

TEST(DupesArchives, MembersAreComparedAsFilesOnlyWhenAsked) {
  fixture::TempDir dir;
  scanTwoDiscs(dir.path());
  const std::string shelf = dir.path() + "/shelf";

  const testsupport::CliResult with = testsupport::runCli({"-C", shelf, "dupes", "--min-size=1", "--archives"});
  EXPECT_EQ(with.status, cli::kFound) << with.err;
  EXPECT_EQ(with.out,
            "poznámky.txt, 4000 B, kopií: 2\n"
            "  A:SW/druhý.zip!/poznámky.txt\n"
            "  B:x/poznámky.txt\n"
            "\n"
            "readme.txt, 3000 B, kopií: 2\n"
            "  A:SW/pack.zip!/docs/readme.txt\n"
            "  B:x/readme.txt\n");
  const testsupport::CliResult without = testsupport::runCli({"-C", shelf, "dupes", "--min-size=1"});
  EXPECT_EQ(without.status, cli::kNothing);
  EXPECT_EQ(without.out, "");
  // The minimum size and the pattern leave members out as they leave files.
  EXPECT_EQ(testsupport::runCli({"-C", shelf, "dupes", "--min-size=3500", "--archives"}).out,
            "poznámky.txt, 4000 B, kopií: 2\n  A:SW/druhý.zip!/poznámky.txt\n  B:x/poznámky.txt\n");
  EXPECT_EQ(testsupport::runCli({"-C", shelf, "dupes", "--min-size=1", "--archives", "--pattern=read*"}).out,
            "readme.txt, 3000 B, kopií: 2\n  A:SW/pack.zip!/docs/readme.txt\n  B:x/readme.txt\n");
}

// A member's JSON row names its archive as find's hit does; a file of the catalog has no such key.
TEST(DupesArchives, JsonNamesTheArchiveOfAMember) {
  fixture::TempDir dir;
  scanTwoDiscs(dir.path());
  const testsupport::CliResult json = testsupport::runCli(
      {"-C", dir.path() + "/shelf", "dupes", "--min-size=1", "--archives", "--pattern=read*", "--format=json"});
  const std::size_t member = json.out.find("\"path\":\"SW/pack.zip!/docs\",\"archive\":\"SW/pack.zip\",");
  EXPECT_NE(member, std::string::npos) << json.out;
  EXPECT_EQ(json.out.find("\"archive\"", member + 40), std::string::npos) << json.out;
  const testsupport::CliResult deep = testsupport::runCli(
      {"-C", dir.path() + "/shelf", "dupes", "--min-size=1", "--archives", "--pattern=pozn*", "--format=json"});
  EXPECT_NE(deep.out.find("\"path\":\"SW/druhý.zip!\",\"archive\":\"SW/druhý.zip\","), std::string::npos) << deep.out;
}

// The table of catalogs counts members among the files of the scope (the archives themselves
// left out by the pattern).
TEST(DupesArchives, PerCatalogCountsMembers) {
  fixture::TempDir dir;
  scanTwoDiscs(dir.path());
  const testsupport::CliResult table =
      testsupport::runCli({"-C", dir.path() + "/shelf", "dupes", "--min-size=1", "--archives", "--pattern=*.txt",
                           "--per-catalog", "--format=csv"});
  EXPECT_NE(table.out.find("\r\nA,3,7500,2,7000,1,500\r\n"), std::string::npos) << table.out;
}

}  // namespace

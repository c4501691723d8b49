// Every subcommand takes a catalog name as `list` prints it: a catalog whose file name is in
// Windows-1250 is reached by its decoded name, and one that reads or writes it writes no twin.
#include <dirent.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "tests/support/catalog_lines.h"
#include "tests/support/cli_run.h"
#include "tests/support/tree_fixture.h"

namespace {

std::set<std::string> filesIn(const std::string &dir) {
  std::set<std::string> names;
  DIR *listing = ::opendir(dir.c_str());
  for (const dirent *entry; listing != nullptr && (entry = ::readdir(listing)) != nullptr;)
    if (entry->d_name[0] != '.') names.insert(entry->d_name);
  if (listing != nullptr) ::closedir(listing);
  return names;
}

TEST(CatalogNames, EverySubcommandTakesTheNameListPrints) {
  fixture::TempDir dir;
  const std::string file = "\xDA\xE8ty.cd";  // "Účty" in Windows-1250
  testsupport::writeCatalog(dir / file,
                            testsupport::concat({{"Faktury", "Jana"}, testsupport::fileEntry("kůň.txt"), {""}}));
  testsupport::writeCatalog(dir / "Záloha.cd",
                            testsupport::concat({{"", ""}, testsupport::fileEntry("kůň.txt"), {""}}));
  fixture::makeDir(dir / "disk");
  testsupport::writeFile(dir / "disk/kůň.txt", "1234567");
  testsupport::writeFile(dir / "in.json", "[1,2,{},[{\"name\":\"/data\"},{\"name\":\"kůň.txt\",\"asize\":7}]]");

  const testsupport::CliResult list = testsupport::runCli({"-C", dir.path(), "list"});
  const std::string name = list.out.substr(0, list.out.find('\t'));
  ASSERT_EQ(name, "Účty");

  const std::vector<std::vector<std::string>> commandLines = {
      {"info", name},
      {"find", "--catalog", name, "kůň"},
      {"dupes", "--catalog", name, "--catalog", "Záloha", "--min-size=0"},
      {"export", name, "--format=csv"},
      {"update", name, dir / "disk"},
      {"scan", name, dir / "disk"},
      {"import", "--name", name, "--force", "in.json"},
  };
  for (const std::vector<std::string> &arguments : commandLines) {
    std::vector<std::string> inShelf = {"-C", dir.path()};
    inShelf.insert(inShelf.end(), arguments.begin(), arguments.end());
    const testsupport::CliResult result = testsupport::runCli(inShelf);
    EXPECT_EQ(result.err, "") << arguments.front();
    EXPECT_NE(result.status, 2) << arguments.front();
  }
  // The writers replaced the catalog under its own name; no UTF-8 twin stands beside it.
  const std::set<std::string> after = filesIn(dir.path());
  EXPECT_EQ(after.count("Účty.cd"), 0u);
  EXPECT_EQ(after.count(file), 1u);
  EXPECT_EQ(testsupport::catalogLines(dir / file).at(0), "ncdu: /data");
  EXPECT_EQ(testsupport::runCli({"-C", dir.path(), "list"}).out.substr(0, list.out.find('\t')), "Účty");
}

}  // namespace

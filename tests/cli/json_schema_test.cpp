// The JSON Lines of every subcommand, and the other forms of their rows, against golden files: a key renamed, removed, added or of
// another type fails here, and so does an object without its version "v":1 first. Regenerate a
// golden file only with a new version of its keys (DISKARTA_WRITE_GOLDEN=1 writes them).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/catalog_lines.h"
#include "tests/support/cli_run.h"
#include "tests/support/tree_fixture.h"

namespace {

using testsupport::concat;
using testsupport::dirEntry;
using testsupport::fileEntry;

std::string golden(const std::string &name) {
  std::ifstream in(std::string(DISKARTA_CLI_GOLDEN_DIR) + "/" + name, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(JsonSchema, EverySubcommandAsItsGoldenFile) {
  fixture::TempDir dir;
  // A UTF-8 and a Windows-1250 catalog with a copy between them, and a later version of one.
  testsupport::writeCatalog(dir / "Alfa.cd", concat({{"popis", "Jiří"},
                                                     dirEntry("Filmy"),
                                                     fileEntry("Kůň.avi", "2000000", "1.1.2000 10:00:00"),
                                                     {""},
                                                     fileEntry("a.txt", "3", "2.2.2002"),
                                                     {""}}));
  testsupport::writeFile(dir / "Alfa.cd.card", "diskarta-card=1\nlocation=Skříň 2\n");
  testsupport::writeCatalog(dir / "Beta.cd", concat({{"b", ""},
                                                     fileEntry("K\xF9\xF2.avi", "2000000", "1.1.2000 10:00:00"),
                                                     dirEntry("Pr\xE1zdn\xE1"),
                                                     {""},
                                                     {""}}));
  testsupport::writeCatalog(dir / "novy.cd", concat({{"popis", "Jiří"},
                                                     dirEntry("Filmy"),
                                                     {""},
                                                     dirEntry("Nová"),
                                                     {""},
                                                     fileEntry("a.txt", "4", "2.2.2002"),
                                                     {""}}));
  const struct {
    std::vector<std::string> arguments;
    const char *file;
  } cases[] = {
      {{"find", "--format=json", "--catalog=Alfa", "--catalog=Beta", "*.*"}, "find.jsonl"},
      {{"list", "--format=json"}, "list.jsonl"},
      {{"info", "--format=json", "Beta"}, "info.jsonl"},
      {{"dupes", "--format=json", "--min-size=1"}, "dupes.jsonl"},
      {{"dupes", "--format=json", "--per-catalog", "--min-size=1"}, "dupes_per_catalog.jsonl"},
      {{"diff", "--format=json", "Alfa.cd", "novy.cd"}, "diff.jsonl"},
      // The other forms of the same rows, byte for byte.
      {{"find", "--catalog=Alfa", "--catalog=Beta", "*.*"}, "find.txt"},
      {{"find", "--format=tsv", "--catalog=Alfa", "--catalog=Beta", "*.*"}, "find.tsv"},
      {{"find", "--format=csv", "--catalog=Alfa", "--catalog=Beta", "*.*"}, "find.csv"},
      {{"dupes", "--min-size=1"}, "dupes.txt"},
      {{"dupes", "--format=tsv", "--min-size=1"}, "dupes.tsv"},
      {{"dupes", "--format=csv", "--min-size=1"}, "dupes.csv"},
      {{"diff", "Alfa.cd", "novy.cd"}, "diff.txt"},
      {{"diff", "--format=csv", "Alfa.cd", "novy.cd"}, "diff.csv"},
      {{"export", "--format=csv", "Alfa"}, "export.csv"},
      {{"card", "--format=json", "Alfa"}, "card.jsonl"},
  };
  const bool write = std::getenv("DISKARTA_WRITE_GOLDEN") != nullptr;
  for (const auto &c : cases) {
    std::vector<std::string> arguments = {"-C", dir.path()};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    const testsupport::CliResult result = testsupport::runCli(arguments);
    SCOPED_TRACE(c.file);
    EXPECT_EQ(result.err, "");
    if (write) std::ofstream(std::string(DISKARTA_CLI_GOLDEN_DIR) + "/" + c.file, std::ios::binary) << result.out;
    EXPECT_EQ(result.out, golden(c.file));
    if (!std::string_view(c.file).ends_with(".jsonl")) continue;
    std::istringstream lines(result.out);
    for (std::string line; std::getline(lines, line);) EXPECT_TRUE(line.starts_with("{\"v\":1,")) << line;
  }
}

}  // namespace

// A size typed after --min-size or --max-size means the same to every subcommand: what find takes
// dupes takes, what one refuses the other refuses with the same message.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/catalog_lines.h"
#include "tests/support/cli_run.h"
#include "tests/support/tree_fixture.h"

namespace {

using testsupport::concat;
using testsupport::fileEntry;

TEST(SizeOption, EverySubcommandReadsASizeAlike) {
  fixture::TempDir dir;
  // Two copies of 3 GiB (negative size lines) and two small ones.
  for (const char *name : {"A.cd", "B.cd"})
    testsupport::writeCatalog(
        dir / name, concat({{"", ""}, fileEntry("velký.iso", "-1073741824"), fileEntry("malý.txt", "10"), {""}}));
  const auto run = [&](std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), {"-C", dir.path()});
    return testsupport::runCli(arguments);
  };
  const struct {
    const char *size;
    std::size_t hits;  // files at least this large in one catalog; -1: the size is refused
  } cases[] = {
      {"0", 2},
      {"10", 2},
      {"11", 1},
      {"3G", 1},
      {"3GiB", 1},
      {"2,5 G", 1},
      {"4G", 0},
      {"5000G", 0},
      {"12q", std::size_t(-1)},
      {"5 TB", std::size_t(-1)},
      {"-1", std::size_t(-1)},
      {"", std::size_t(-1)},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.size);
    const testsupport::CliResult find = run({"find", "-c", "--catalog=A", "--min-size", c.size, "*.*"});
    const testsupport::CliResult dupes = run({"dupes", "--format=tsv", "--min-size", c.size});
    if (c.hits == std::size_t(-1)) {
      EXPECT_EQ(find.status, 2);
      EXPECT_EQ(dupes.status, 2);
      const std::string message = std::string("diskarta-cli: neplatná velikost „") + c.size + "“";
      EXPECT_EQ(find.err.rfind(message, 0), 0u) << find.err;
      EXPECT_EQ(dupes.err.rfind(message, 0), 0u) << dupes.err;
      continue;
    }
    EXPECT_EQ(find.out, std::to_string(c.hits) + "\n") << find.err;
    EXPECT_EQ(dupes.err, "");
    // Each file of A has its copy in B: one group of two rows a file.
    EXPECT_EQ(std::count(dupes.out.begin(), dupes.out.end(), '\n'), long(2 * c.hits)) << dupes.out;
  }
}

}  // namespace

// find --sort over a small shelf: each key as ls and sort users expect it (Czech letters in the
// locale's order, the largest and the newest first, those without a value last), equal hits in
// shelf order, and --limit taking the first of the sorted order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/catalog_lines.h"
#include "tests/support/cli_run.h"
#include "tests/support/tree_fixture.h"

namespace {

using testsupport::concat;
using testsupport::dirEntry;
using testsupport::fileEntry;

class FindSort : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::writeCatalog(m_dir.path() + "/alfa.cd", concat({{"", ""},
                                                                 fileEntry("hrad.txt", "30", "1.1.2001"),
                                                                 fileEntry("chata.txt", "10", "1.1.2003"),
                                                                 dirEntry("Zebra", "1.1.2002"),
                                                                 fileEntry("cesta.txt", "20", "nikdy"),
                                                                 {""},
                                                                 {""}}));
    // Windows-1250 "čaj.txt", in the same place of the order as its UTF-8 form would be.
    testsupport::writeCatalog(m_dir.path() + "/beta.cd", concat({{"", ""},
                                                                 fileEntry("\xE8" "aj.txt", "20", "1.1.2000"),
                                                                 fileEntry("Hrad.txt", "30", "1.1.2001"),
                                                                 {""}}));
  }
  std::string sorted(const std::string &key, std::vector<std::string> more = {}) {
    std::vector<std::string> arguments = {"-C", m_dir.path(), "find", "--color=never", "--sort=" + key};
    arguments.insert(arguments.end(), more.begin(), more.end());
    arguments.push_back("*.*");
    const testsupport::CliResult result = testsupport::runCli(arguments, true);
    EXPECT_EQ(result.err, "");
    return result.out;
  }
  fixture::ScopedEnv m_locale{"LC_ALL", "C"};
  fixture::TempDir m_dir;
};

TEST_F(FindSort, EachKeyInTheOrderUsersExpect) {
  const struct {
    const char *key;
    const char *out;
  } cases[] = {
      // c, č, h, ch (a letter of its own after h), z; case only on ties, lower first.
      {"name", "alfa:Zebra/cesta.txt\nbeta:čaj.txt\nalfa:hrad.txt\nbeta:Hrad.txt\nalfa:chata.txt\nalfa:Zebra\n"},
      {"path", "alfa:hrad.txt\nalfa:chata.txt\nalfa:Zebra\nalfa:Zebra/cesta.txt\nbeta:čaj.txt\nbeta:Hrad.txt\n"},
      // Equal sizes stay in shelf order; the directory has no size and comes last.
      {"size", "alfa:hrad.txt\nbeta:Hrad.txt\nalfa:Zebra/cesta.txt\nbeta:čaj.txt\nalfa:chata.txt\nalfa:Zebra\n"},
      // An unreadable date comes last.
      {"date", "alfa:chata.txt\nalfa:Zebra\nalfa:hrad.txt\nbeta:Hrad.txt\nbeta:čaj.txt\nalfa:Zebra/cesta.txt\n"},
  };
  for (const auto &c : cases) EXPECT_EQ(sorted(c.key), c.out) << c.key;
}

TEST_F(FindSort, TheLimitTakesTheFirstOfTheSortedOrder) {
  EXPECT_EQ(sorted("size", {"-l", "2"}), "alfa:hrad.txt\nbeta:Hrad.txt\n");
  EXPECT_EQ(sorted("date", {"--format=tsv", "-l", "1"}), "alfa\t\tchata.txt\t10\t1.1.2003\t -a--\n");
  EXPECT_EQ(sorted("name", {"-c"}), "6\n");
}

TEST_F(FindSort, AnotherKeyIsRefused) {
  const testsupport::CliResult result = testsupport::runCli({"-C", m_dir.path(), "find", "--sort=color", "*.*"});
  EXPECT_EQ(result.status, 2);
  EXPECT_NE(result.err.find("neznámá hodnota --sort „color“ (path, name, size, date)"), std::string::npos) << result.err;
}

}  // namespace

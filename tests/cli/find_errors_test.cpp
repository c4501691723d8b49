// find's messages name the catalog that failed, once, however many hits the others deliver.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <string>

#include "platform/file_ops.h"
#include "tests/support/catalog_lines.h"
#include "tests/support/cli_run.h"
#include "tests/support/tree_fixture.h"

namespace {

TEST(FindErrors, AFailedCatalogIsToldOnceAndNoOtherIsBlamed) {
  fixture::TempDir dir;
  ASSERT_EQ(::symlink("nowhere.cd", (dir / "A.cd").c_str()), 0);
  // Enough hits in B that they reach the printing in many batches while B is still being read.
  testsupport::Lines lines = {"popis", "já"};
  for (int i = 0; i < 200000; ++i) {
    const testsupport::Lines entry = testsupport::fileEntry("kůň" + std::to_string(i) + ".txt");
    lines.insert(lines.end(), entry.begin(), entry.end());
  }
  lines.push_back("");
  testsupport::writeCatalog(dir / "B.cd", lines);
  const testsupport::CliResult result = testsupport::runCli({"-C", dir.path(), "find", "-c", "kůň"});
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(result.out, "200000\n");
  EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err.substr(0, 300);
  EXPECT_EQ(result.err.find("„B“"), std::string::npos) << result.err.substr(0, 300);
  EXPECT_NE(result.err.find("katalog „A“"), std::string::npos) << result.err.substr(0, 300);
  platform::changeDirectory("/");  // out of the directory that is removed
}

}  // namespace

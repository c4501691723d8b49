// The range and the paths of a search walk, over a small catalog loaded from a file.
#include "catalog/search_walk.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "catalog/loader.h"
#include "catalog/records.h"
#include "tests/support/catalog_lines.h"
#include "tests/support/tree_fixture.h"

namespace {

// Records, in table order:
//  1 README.TXT   2 [A]   3 a1.txt   4 [DOCS]   5 deep.doc   6 end of DOCS   7 a2.txt
//  8 end of A     9 [B]  10 [E] (empty)  11 end of E  12 end of B  13 z.txt  14 end of root
// B follows A, so a walk to B passes A's listing; E is empty, so its listing is its end record.
const testsupport::Lines kCatalogLines = {
    "Popis",    "Majitel",  "README.TXT", "10",       "24.12.1999 13:45:02",
    " -a--",    "A",        "0",          "1.1.2000", "d----",
    "a1.txt",   "1",        "1.1.2000",   " -a--",    "DOCS",
    "0",        "1.1.2000", "d----",      "deep.doc", "2",
    "1.1.2000", " -a--",    "",           "a2.txt",   "3",
    "1.1.2000", " -a--",    "",           "B",        "0",
    "1.1.2000", "d----",    "E",          "0",        "1.1.2000",
    "d----",    "",         "",           "z.txt",    "4",
    "1.1.2000", " -a--",    "",
};

class SearchWalkTest : public testing::Test {
 protected:
  // Loaded for every test: other suites of this binary load catalogs of their own. Each test
  // writes into a directory of its own, since ctest runs the tests of this binary side by side.
  void SetUp() override {
    const fixture::TempDir dir;
    const std::string file = dir / "search_walk_test.cd";
    testsupport::writeCatalog(file, kCatalogLines);
    catalog::LoadCatalog(file);
    ASSERT_EQ(catalog::RecordCount, 14);
  }
  void TearDown() override { catalog::CurrentPath.clear(); }
};

using Visit = std::pair<int, std::string>;  // record index, the path it is examined under

std::vector<Visit> walkFrom(const std::string &currentPath) {
  catalog::CurrentPath = currentPath;
  std::vector<Visit> visits;
  for (catalog::SearchWalk walk; walk.inRange(); walk.advance()) visits.emplace_back(walk.index(), walk.trackedPath());
  return visits;
}

struct WalkCase {
  const char *currentPath;
  std::vector<Visit> visits;
};

TEST_F(SearchWalkTest, ExaminesTheListingAndEverythingBelowIt) {
  const WalkCase cases[] = {
      // From the root up to RecordCount - 1: the root's end record (14) is never examined.
      // A directory record is examined under its parent's path.
      {"",
       {{1, ""},
        {2, ""},
        {3, "A\\"},
        {4, "A\\"},
        {5, "A\\DOCS\\"},
        {6, "A\\DOCS\\"},
        {7, "A\\"},
        {8, "A\\"},
        {9, ""},
        {10, "B\\"},
        {11, "B\\E\\"},
        {12, "B\\"},
        {13, ""}}},
      // Up to and including A's own end record, not the entries that follow A in the root.
      {"A\\", {{3, "A\\"}, {4, "A\\"}, {5, "A\\DOCS\\"}, {6, "A\\DOCS\\"}, {7, "A\\"}, {8, "A\\"}}},
      {"A\\DOCS\\", {{5, "A\\DOCS\\"}, {6, "A\\DOCS\\"}}},
      // Found after the walk has passed A's listing; its empty subdirectory is walked too.
      {"B\\", {{10, "B\\"}, {11, "B\\E\\"}, {12, "B\\"}}},
      {"B\\E\\", {{11, "B\\E\\"}}},
      // No such directory (case differs, or not there): nothing is examined.
      {"a\\", {}},
      {"DOCS\\", {}},
  };
  for (const WalkCase &c : cases) {
    SCOPED_TRACE(std::string("CurrentPath ") + c.currentPath);
    EXPECT_EQ(walkFrom(c.currentPath), c.visits);
  }
}

TEST_F(SearchWalkTest, NeverExaminesTheRecordAtRecordCount) {
  // A table cut short before z.txt's end record: z.txt, now record RecordCount, stays unseen.
  catalog::RecordCount = 13;
  const std::vector<Visit> visits = walkFrom("");
  ASSERT_FALSE(visits.empty());
  EXPECT_EQ(visits.back().first, 12);

  catalog::RecordCount = 0;  // no catalog
  EXPECT_TRUE(walkFrom("").empty());
}

TEST_F(SearchWalkTest, MatchesUpperCasedNamesAndNeverAnEndRecord) {
  catalog::CurrentPath.clear();
  std::vector<int> hits;
  std::vector<int> hitsOfEverything;
  catalog::SearchPattern txt(".TXT");
  catalog::SearchPattern everything("*.*");
  for (catalog::SearchWalk walk; walk.inRange(); walk.advance()) {
    if (walk.matches(txt)) hits.push_back(walk.index());
    if (walk.matches(everything)) hitsOfEverything.push_back(walk.index());
  }
  EXPECT_EQ(hits, (std::vector<int>{1, 3, 7, 13}));  // a1.txt and a2.txt in lower case too
  EXPECT_EQ(hitsOfEverything, (std::vector<int>{1, 2, 3, 4, 5, 7, 9, 10, 13}));
}

}  // namespace

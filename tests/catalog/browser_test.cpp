// The rows of one directory listing: from LocateDirectory's start along Next.
#include "catalog/browser.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "catalog/loader.h"
#include "catalog/records.h"
#include "tests/support/catalog_lines.h"

namespace catalog {
namespace {

namespace fs = std::filesystem;
using Rows = std::vector<std::int32_t>;
using testsupport::crlf;

void loadText(const std::string &bytes) {
  const fs::path file = fs::temp_directory_path() / ("diskarta-browser-" + std::to_string(getpid()) + ".cd");
  testsupport::writeFile(file.string(), bytes);
  LoadCatalog(file.string());
  fs::remove(file);
}

// Root: [A] (holding [S] with s.txt, and a.txt), x.txt, [E] (empty), [[b]] (holding y).
//  1 [A]  2 [S]  3 s.txt  4 end S  5 a.txt  6 end A  7 x.txt  8 [E]  9 end E
// 10 [[b]]  11 y  12 end [b]  13 end root
const std::string kCatalog =
    crlf({"desc",  "owner", "A",     "0",   "d", "d----", "S",     "0",     "d", "d----", "s.txt", "1", "d",
          " -a--", "",      "a.txt", "1",   "d", " -a--", "",      "x.txt", "1", "d",     " -a--", "E", "0",
          "d",     "d----", "",      "[b]", "0", "d",     "d----", "y",     "1", "d",     " -a--", "",  ""});

TEST(ListCurrentDirectory, ListsTheDirectEntriesOfCurrentPath) {
  loadText(kCatalog);
  ASSERT_EQ(RecordCount, 13);
  const struct {
    std::string path;
    Rows rows;
  } cases[] = {
      {"", {1, 7, 8, 10}},  // subtrees skipped along Next; the root's end record not listed
      {"A\\", {2, 5}},
      {"A\\S\\", {3}},
      {"E\\", {}},  // an empty directory: the parent row alone
      {"[b]\\", {11}},
      {"x].tx\\", {1, 7, 8, 10}},  // no such directory: the root's entries
      {"a\\", {1, 7, 8, 10}},      // case-sensitive
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.path);
    CurrentPath = c.path;
    EXPECT_EQ(listCurrentDirectory(), c.rows);
  }
  CurrentPath.clear();
}

TEST(ListCurrentDirectory, NothingWithoutRecords) {
  loadText(kCatalog);
  RecordCount = 0;  // a failed load: the old records are not counted
  CurrentPath = "A\\";
  EXPECT_EQ(listCurrentDirectory(), Rows{});
  CurrentPath.clear();
  EXPECT_EQ(listCurrentDirectory(), Rows{});
}

// A file that ends inside a listing: its last entry, the record at RecordCount, is listed.
TEST(ListCurrentDirectory, TheLastRecordOfACutFileIsListed) {
  loadText(crlf({"d", "o", "f", "1", "d", " -a--", "D", "0", "d", "d----", "g", "1", "d", " -a--"}));
  ASSERT_EQ(RecordCount, 3);
  EXPECT_EQ(listCurrentDirectory(), (Rows{1, 2}));
  CurrentPath = "D\\";
  EXPECT_EQ(listCurrentDirectory(), Rows{3});
  CurrentPath.clear();
}

// A catalog cut at the capacity: the listing ends with the last record loaded, not before it.
TEST(ListCurrentDirectory, ATableCutAtTheCapacityListsItsLastRecord) {
  std::vector<std::string> lines = {"d", "o"};
  for (std::int32_t n = 0; n <= kRecordCapacity; ++n)
    for (const char *line : {"f", "1", "d", " -a--"}) lines.push_back(line);
  loadText(crlf(lines));
  ASSERT_EQ(RecordCount, kRecordCapacity);
  const Rows rows = listCurrentDirectory();
  ASSERT_EQ(rows.size(), size_t(kRecordCapacity));
  EXPECT_EQ(rows.back(), kRecordCapacity);
}

// A table that no load made (Next equal to the record's own index) still moves on.
TEST(ListCurrentDirectory, ANextEqualToItsOwnIndexStepsToTheNextRecord) {
  loadText(crlf({"d", "o", "f", "1", "d", " -a--", "g", "1", "d", " -a--", "h", "1", "d", " -a--", ""}));
  ASSERT_EQ(RecordCount, 4);
  Records[1].Next = 1;
  Records[2].Next = 2;
  EXPECT_EQ(listCurrentDirectory(), (Rows{1, 2, 3}));
}

}  // namespace
}  // namespace catalog

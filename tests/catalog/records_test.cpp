// The record table's fixed texts, the path walk LocateDirectory and CutLastDir.
#include "catalog/records.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace catalog {
namespace {

// Fills the table as a load would from a compact outline: "[A]" a directory entry, "x" (or "[x].txt") a
// file, "" an end record; Next is computed from the nesting. Records above the outline keep
// what they held.
void setTable(const std::vector<std::string> &outline) {
  std::vector<std::int32_t> open;
  RecordCount = 0;
  for (const std::string &name : outline) {
    const std::int32_t i = ++RecordCount;
    TRec &r = Records[i];
    r.Name = name;
    r.Next = i + 1;
    if (name.empty()) {
      r.Size = "";
      r.Date = "";
      r.Attr = "    ";
      if (!open.empty()) {
        Records[open.back()].Next = i + 1;
        open.pop_back();
      }
    } else if (name.front() == '[' && name.back() == ']') {
      r.Size = "<DIR>";
      r.Date = "1.1.2000";
      r.Attr = "d----";
      open.push_back(i);
    } else {
      r.Size = "1";
      r.Date = "1.1.2000";
      r.Attr = " -a--";
    }
  }
}

TEST(FixedText, KeepsTheFirstCharactersOfALongerText) {
  TRec r;
  r.Size = "123456789012";               // 12
  r.Date = "1234567890123456789012345";  // 25
  r.Attr = "drahsxy";                    // 7
  EXPECT_EQ(r.Size.view(), "12345678901");
  EXPECT_EQ(r.Date.view(), "1234567890123456789");
  EXPECT_EQ(r.Attr.view(), "drahs");
  r.Size = "-2147483648";  // the longest size line fits whole
  r.Date = "24.12.1999";
  r.Attr = "    ";
  EXPECT_EQ(r.Size.view(), "-2147483648");
  EXPECT_EQ(r.Date.view(), "24.12.1999");
  EXPECT_EQ(r.Attr.view(), "    ");
  r.Attr = std::string_view("a\0b", 3);  // bytes, not C strings
  EXPECT_EQ(r.Attr.size(), 3u);
}

TEST(CutLastDir, MovesOneLevelUp) {
  const struct {
    std::string path, up;
  } cases[] = {
      {"DIR\\SUB\\", "DIR\\"},
      {"DIR\\", ""},
      {"DIR\\SUB", "DIR\\"},
      {"", ""},
      {"DIR", ""},       // no backslash at all
      {"\\", ""},        // one character is always removed
      {"A\\\\", "A\\"},  // an empty name between two backslashes
      {"[x]\\", ""},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.path);
    std::string path = c.path;
    CutLastDir(path);
    EXPECT_EQ(path, c.up);
  }
}

// Down one level and back up again leaves the path as it was, whatever the directory's name.
TEST(AppendDir, EntersTheDirectoryLessItsBrackets) {
  const struct {
    std::string path, storedName, down;
  } cases[] = {
      {"", "[A]", "A\\"},
      {"DIR\\", "[SUB]", "DIR\\SUB\\"},
      {"", "[]", "\\"},        // an empty name
      {"", "[[x]]", "[x]\\"},  // only the outer brackets go
      {"D\\", "[a\\b]", "D\\a\\b\\"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.storedName);
    std::string path = c.path;
    AppendDir(path, c.storedName);
    EXPECT_EQ(path, c.down);
    if (c.storedName.find('\\') == std::string::npos) {
      CutLastDir(path);
      EXPECT_EQ(path, c.path);
    }
  }
}

struct LocateCase {
  const char *what;
  std::vector<std::string> outline;
  std::string currentPath;
  std::int32_t start;
  std::string trackedPath;
};

const std::vector<std::string> kAWithX = {"[A]", "x", "", ""};
const std::vector<std::string> kAAndB = {"[A]", "a1", "", "[B]", "b1", "", ""};
const std::vector<std::string> kNestedB = {"[B]", "", "[A]", "[B]", "x", "", "", ""};

const LocateCase kLocateCases[] = {
    {"empty path: the root at once", kAWithX, "", 1, ""},
    {"found: the record after the directory", kAWithX, "A\\", 2, "A\\"},
    {"not found: the root, tracked path back to empty", kAWithX, "B\\", 1, ""},
    {"found behind another listing", kAAndB, "B\\", 5, "B\\"},
    {"nested path only at the nested directory", kNestedB, "A\\B\\", 5, "A\\B\\"},
    {"same name at the root", kNestedB, "B\\", 2, "B\\"},
    {"case-sensitive", kAWithX, "a\\", 1, ""},
    {"empty directory: its end record", {"[A]", "", "x", ""}, "A\\", 2, "A\\"},
    {"only one bracket stripped at each end", {"[[x]]", "f", "", ""}, "[x]\\", 2, "[x]\\"},
    {"a file taken for a directory matches nothing", {"[x].txt", ""}, "x].tx\\", 1, ""},
    // A damaged table whose last record completes the path: still the root.
    {"completed by the last record", {"f", "[A]"}, "A\\", 1, "A\\"},
    {"nothing after an open listing", {"[A]", "x"}, "B\\", 1, "A\\"},
};

TEST(LocateDirectory, Cases) {
  for (const LocateCase &c : kLocateCases) {
    SCOPED_TRACE(c.what);
    setTable(c.outline);
    CurrentPath = c.currentPath;
    const Location found = LocateDirectory();
    EXPECT_EQ(found.start, c.start);
    EXPECT_EQ(found.TrackedPath, c.trackedPath);
    EXPECT_EQ(CurrentPath, c.currentPath);  // the walk changes nothing
  }
  CurrentPath.clear();
}

TEST(LocateDirectory, NoLoadedCatalogGivesTheRootWhateverThePath) {
  setTable({"[A]", "x", "", ""});
  RecordCount = 0;  // as after a failed load: the records are still there but not counted
  CurrentPath = "A\\";
  const Location found = LocateDirectory();
  EXPECT_EQ(found.start, 1);
  EXPECT_EQ(found.TrackedPath, "");
  CurrentPath.clear();
}

// Records above RecordCount keep an earlier, larger catalog; the walk must never take them
// for part of the current one.
TEST(LocateDirectory, NeverReadsAboveRecordCount) {
  std::vector<std::string> big(45, "f");
  big.insert(big.end(), {"[OLD]", "x", "", ""});
  setTable(big);
  setTable({"a", "b", "c", "d", "e", "f", "g", "h", "i", ""});
  EXPECT_EQ(Records[46].Name, "[OLD]");  // still in the table
  CurrentPath = "OLD\\";
  const Location found = LocateDirectory();
  EXPECT_EQ(found.start, 1);
  EXPECT_EQ(found.TrackedPath, "");
  CurrentPath.clear();
}

}  // namespace
}  // namespace catalog

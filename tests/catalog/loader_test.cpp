// LoadCatalog: the table it builds from well-formed, damaged and oversized catalog files.
#include "catalog/loader.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "catalog/records.h"
#include "platform/io_error.h"
#include "tests/support/catalog_lines.h"
#include "tests/support/tree_fixture.h"

// Read errors cannot be provoked on an ordinary file in the middle of its data, so this test
// binary routes read(2) through a switch that can fail the next reads with EIO. Disarmed
// (the default), it passes every call straight to the kernel.
namespace {
std::atomic<int> g_readsBeforeFailure{-1};  // -1: never fail; n: let n reads pass, then fail
}  // namespace

extern "C" ssize_t read(int fd, void *buffer, size_t count) {
  const int allowed = g_readsBeforeFailure.load();
  if (allowed == 0) {
    errno = EIO;
    return -1;
  }
  if (allowed > 0) g_readsBeforeFailure.store(allowed - 1);
  return syscall(SYS_read, fd, buffer, count);
}

namespace catalog {
namespace {

namespace fs = std::filesystem;
using testsupport::crlf;
using testsupport::Lines;

class LoaderTest : public testing::Test {
 protected:
  std::string path(const std::string &name) const { return m_dir / name; }
  std::string write(const std::string &bytes, const std::string &name = "test.cd") const {
    testsupport::writeFile(path(name), bytes);
    return path(name);
  }
  LoadOutcome load(const std::string &bytes) { return LoadCatalog(write(bytes)); }

 private:
  fixture::TempDir m_dir;
};

// The filled records, one text each: Name|Size|Date|Attr|Next; an end record's Next carries
// no meaning and is left out.
Lines table() {
  Lines rows;
  for (std::int32_t i = 1; i <= RecordCount; ++i) {
    const TRec &r = Records[i];
    std::string row = r.Name.str() + "|" + r.Size.str() + "|" + r.Date.str() + "|" + r.Attr.str() + "|";
    if (!isEndRecord(r)) row += std::to_string(r.Next);
    rows.push_back(row);
  }
  return rows;
}

const std::string kEnd = "|||    |";
const Lines kHeader = {"description", "owner"};

Lines withHeader(Lines lines) {
  lines.insert(lines.begin(), kHeader.begin(), kHeader.end());
  return lines;
}

struct LoadCase {
  const char *what;
  std::string bytes;
  Lines records;
};

const LoadCase kLoadCases[] = {
    {"zero bytes", "", {}},
    {"header only: no end record at all", crlf(kHeader), {}},
    {"an empty disc", crlf(withHeader({""})), {"|||    |"}},
    {"the tree A\\B\\c.txt",
     crlf(withHeader({"A", "0", "1.1.2000", "d----", "B", "0", "2.1.2000", "d----", "c.txt", "7", "3.1.2000 10:00:00",
                      " -a--", "", "", ""})),
     {"[A]|<DIR>|1.1.2000|d----|6", "[B]|<DIR>|2.1.2000|d----|5", "c.txt|7|3.1.2000 10:00:00| -a--|4", kEnd, kEnd,
      kEnd}},
    {"an empty directory: Next is its index plus 2",
     crlf(withHeader({"f", "1", "d", " -a--", "E", "0", "d", "d----", "", "g", "2", "d", " -a--", ""})),
     {"f|1|d| -a--|2", "[E]|<DIR>|d|d----|4", kEnd, "g|2|d| -a--|5", kEnd}},
    {"cut right after a name line", crlf(withHeader({"f", "1", "d", " -a--", "cut"})), {"f|1|d| -a--|2", "cut||||3"}},
    {"cut inside a subdirectory: open listings point past the last record",
     crlf(withHeader({"A", "0", "d", "d----", "B", "0", "d", "d----", "x", "1", "d", " -a--"})),
     {"[A]|<DIR>|d|d----|4", "[B]|<DIR>|d|d----|4", "x|1|d| -a--|4"}},
    {"an entry completed before the cut keeps its Next",
     crlf(withHeader({"A", "0", "d", "d----", "B", "0", "d", "d----", "", "x", "1", "d", " -a--"})),
     {"[A]|<DIR>|d|d----|5", "[B]|<DIR>|d|d----|4", kEnd, "x|1|d| -a--|5"}},
    {"the attribute line alone decides",
     crlf(withHeader({"a", "9", "d", "d", "", "b", "9", "d", "dxxxxxx", "", "c", "<DIR>", "d", "D----", "e", "0", "d",
                      " d---", ""})),
     {"[a]|<DIR>|d|d|3", kEnd, "[b]|<DIR>|d|dxxxx|5", kEnd, "c|<DIR>|d|D----|6", "e|0|d| d---|7", kEnd}},
    {"fixed texts keep their first characters; a name goes whole",
     crlf(withHeader({std::string(300, 'n'), "123456789012345", "12/24/1999 01:45:02 PM", " -a--", ""})),
     {std::string(300, 'n') + "|12345678901|12/24/1999 01:45:02| -a--|2", kEnd}},
    {"no header: the first entry's name and size go to it, the rest is out of step",
     crlf({"f", "1", "d", " -a--", "g", "2", "d", " -a--", ""}),
     {"d| -a--|g|2|2", "d| -a--|||3"}},
    {"a directory named [x] and a file named [x]",
     crlf(withHeader({"[x]", "0", "d", "d----", "", "[x]", "1", "d", " -a--", ""})),
     {"[[x]]|<DIR>|d|d----|3", kEnd, "[x]|1|d| -a--|4", kEnd}},
    {"lines ending with LF alone: all one description line", "d\no\nf\n1\nd\n -a--\n\n", {}},
    {"lines ending with CR alone read like CR LF", "d\ro\rf\r1\rd\r -a--\r\r", {"f|1|d| -a--|2", kEnd}},
    {"0x1A ends the data",
     crlf(withHeader({"f", "1", "d", " -a--"})) + "\x1A" + crlf({"g", "2", "d", " -a--", ""}),
     {"f|1|d| -a--|2"}},
    {"a last line without line end", crlf(withHeader({"f", "1", "d"})) + " -a--", {"f|1|d| -a--|2"}},
    {"lines after the root's end are never read",
     crlf(withHeader({"f", "1", "d", " -a--", "", "g", "2", "d", " -a--", ""})),
     {"f|1|d| -a--|2", kEnd}},
    {"a line of blanks is a name", crlf(withHeader({"  ", "1", "d", " -a--", ""})), {"  |1|d| -a--|2", kEnd}},
};

TEST_F(LoaderTest, BuildsTheTableFromEachFile) {
  for (const LoadCase &c : kLoadCases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(load(c.bytes).truncated);
    EXPECT_EQ(table(), c.records);
  }
}

TEST_F(LoaderTest, ALoadReplacesTheCountButNotTheRecordsAboveIt) {
  Lines big = kHeader;
  for (int i = 0; i < 49; ++i) big.insert(big.end(), {"old" + std::to_string(i), "1", "d", " -a--"});
  big.push_back("");
  load(crlf(big));
  ASSERT_EQ(RecordCount, 50);
  const std::string small = crlf(withHeader({"new", "1", "d", " -a--", ""}));
  load(small);
  const Lines once = table();
  EXPECT_EQ(once, (Lines{"new|1|d| -a--|2", kEnd}));
  EXPECT_EQ(Records[3].Name, "old2");  // the table is never cleared
  load(small);
  EXPECT_EQ(table(), once);  // loading the same file twice gives the same table
}

TEST_F(LoaderTest, OpenErrorsLeaveNoRecords) {
  load(crlf(withHeader({"f", "1", "d", " -a--", ""})));
  ASSERT_EQ(RecordCount, 2);
  const struct {
    std::string file, message;
  } cases[] = {
      {path("missing.cd"), "File not found"},
      {path("no-such-dir/x.cd"), "Invalid filename"},
      {path(""), "I/O error 21"},  // a directory opens but cannot be read
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.file);
    RecordCount = 2;
    try {
      LoadCatalog(c.file);
      ADD_FAILURE() << "no error";
    } catch (const platform::IoError &e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
    EXPECT_EQ(RecordCount, 0);
  }
}

int openFileCount() {
  int count = 0;
  for ([[maybe_unused]] const auto &entry : fs::directory_iterator("/proc/self/fd")) ++count;
  return count;
}

// A read error after the first blocks of a deep catalog: the load ends with the error, the file
// is closed, and every begun entry still points past itself (so a listing never stands still).
TEST_F(LoaderTest, AReadErrorLeavesEveryBegunEntryPointingPastItself) {
  Lines lines = kHeader;
  for (int i = 0; i < 30000; ++i)
    lines.insert(lines.end(), {"dir" + std::to_string(i), "0", "1.1.2000 10:00:00", "d----"});
  const std::string file = write(crlf(lines));
  ASSERT_GT(fs::file_size(file), 600000u);                                  // several blocks of the reader
  for (std::int32_t i = 1; i <= kRecordCapacity; ++i) Records[i].Next = 0;  // no Next left by earlier loads
  const int filesBefore = openFileCount();
  g_readsBeforeFailure = 1;
  std::string message;
  try {
    LoadCatalog(file);
  } catch (const platform::IoError &e) {
    message = e.what();
  }
  g_readsBeforeFailure = -1;
  EXPECT_EQ(message, "I/O error 5");
  EXPECT_EQ(openFileCount(), filesBefore);
  ASSERT_GT(RecordCount, 0);
  ASSERT_LT(RecordCount, 30000);
  for (std::int32_t i = 1; i <= RecordCount; ++i) {
    if (Records[i].Next <= i) FAIL() << "record " << i << " has Next " << Records[i].Next;
  }
}

// A record begun just before a read error owns every field: the fields its lines did not reach
// are empty, never left from an earlier catalog (whose directory letter would make a file of the
// new catalog a directory). The cut falls on each line of an entry in turn.
TEST_F(LoaderTest, AReadErrorLeavesNoFieldOfAnEarlierCatalog) {
  Lines old = kHeader;
  for (int i = 0; i < 20000; ++i) old.insert(old.end(), {"D", "0", "OLD DATE", "d-old"});
  const std::string oldFile = write(crlf(old), "old.cd");
  const std::string record = "file-name\r\n123\r\n1.1.2000\r\n -a--\r\n";
  for (std::size_t shift = 0; shift < record.size(); ++shift) {
    SCOPED_TRACE(shift);
    LoadCatalog(oldFile);
    std::string text = crlf({std::string(shift, 'x'), "owner"});
    while (text.size() < 400000) text += record;
    const std::string file = write(text);
    g_readsBeforeFailure = 1;
    EXPECT_THROW(LoadCatalog(file), platform::IoError);
    g_readsBeforeFailure = -1;
    ASSERT_GT(RecordCount, 0);
    for (std::int32_t i = 1; i <= RecordCount; ++i) {
      const TRec &r = Records[i];
      ASSERT_FALSE(isDirectory(r)) << "record " << i;
      ASSERT_NE(r.Date, "OLD DATE") << "record " << i;
      ASSERT_TRUE(r.Size.empty() || r.Size == "123") << "record " << i;
      ASSERT_GT(r.Next, i);
    }
  }
}

// One name buffer serves every load. Loads of longer names, shorter names, fewer and more records
// follow each other; after each, the filled records hold the new names and the records above
// them still hold the names that earlier loads left there.
TEST_F(LoaderTest, NamesAboveTheCountSurviveLoadsOfLongerNames) {
  const struct {
    int files;
    std::size_t nameLength;
  } loads[] = {{3000, 4}, {1000, 300}, {2500, 40}, {10, 20000}, {3500, 1}, {2999, 50}, {3000, 4}};
  std::vector<std::string> expected(1);                // expected[i]: the name of record i
  for (std::int32_t i = 1; i <= 5000; ++i) {           // a table filled by hand first, in no order of places
    const std::int32_t index = (i * 7919) % 5000 + 1;  // every record of 1..5000 once
    expected.resize(5001);
    expected[index] = "hand " + std::to_string(index);
    Records[index].Name = expected[index];
  }
  int round = 0;
  for (const auto &l : loads) {
    SCOPED_TRACE(l.files);
    Lines lines = kHeader;
    std::vector<std::string> names;
    for (int i = 0; i < l.files; ++i) {
      std::string name = std::to_string(round) + "-" + std::to_string(i) + "-";
      name.resize(std::max(name.size(), l.nameLength), static_cast<char>('a' + (i + round) % 26));
      lines.insert(lines.end(), {name, "1", "d", i % 7 == 0 ? "d----" : " -a--"});
      if (i % 7 == 0) lines.push_back("");  // an empty directory: its end record
      names.push_back(i % 7 == 0 ? "[" + name + "]" : name);
      if (i % 7 == 0) names.emplace_back();
    }
    lines.push_back("");
    names.emplace_back();
    ++round;
    load(crlf(lines));
    ASSERT_EQ(RecordCount, static_cast<std::int32_t>(names.size()));
    if (expected.size() < names.size() + 1) expected.resize(names.size() + 1);
    std::copy(names.begin(), names.end(), expected.begin() + 1);
    for (std::size_t i = 1; i < expected.size(); ++i)
      ASSERT_EQ(Records[static_cast<std::int32_t>(i)].Name, expected[i]) << "record " << i;
  }
}

std::string nestedDirectories(int depth, bool closed) {
  std::string text = crlf(kHeader);
  for (int i = 0; i < depth; ++i) text += "d\r\n0\r\n1.1.2000\r\nd----\r\n";
  if (closed) {
    for (int i = 0; i <= depth; ++i) text += "\r\n";
  }
  return text;
}

// Nesting costs no call stack: the deepest catalog that fits loads completely.
TEST_F(LoaderTest, DeepNestingLoadsWithoutRecursion) {
  const int depth = (kRecordCapacity - 1) / 2;  // 39999 directories, each with its end record, and the root's
  EXPECT_FALSE(load(nestedDirectories(depth, true)).truncated);
  ASSERT_EQ(RecordCount, kRecordCapacity - 1);
  for (std::int32_t i = 1; i <= depth; ++i) {
    ASSERT_EQ(Records[i].Name, "[d]");
    ASSERT_EQ(Records[i].Next, 2 * depth + 2 - i) << "record " << i;  // past its end record
  }
  for (std::int32_t i = depth + 1; i <= RecordCount; ++i) ASSERT_TRUE(isEndRecord(Records[i]));
}

// 80000 nested directories need twice the table: the load stops at its last record.
TEST_F(LoaderTest, EightyThousandLevelsStopAtTheTableLimit) {
  EXPECT_TRUE(load(nestedDirectories(80000, true)).truncated);
  ASSERT_EQ(RecordCount, kRecordCapacity);
  for (std::int32_t i = 1; i <= RecordCount; ++i) {
    ASSERT_EQ(Records[i].Next, kRecordCapacity + 1) << "record " << i;  // every listing is open
  }
}

std::string flatCatalog(int files) {
  std::string text = crlf(kHeader);
  for (int i = 1; i <= files; ++i) text += "f" + std::to_string(i) + "\r\n1\r\n1.1.2000\r\n -a--\r\n";
  return text + "\r\n";
}

TEST_F(LoaderTest, TheTableLimitKeepsTheFirstRecords) {
  // Exactly full: 79999 files and the root's end record.
  EXPECT_FALSE(load(flatCatalog(kRecordCapacity - 1)).truncated);
  EXPECT_EQ(RecordCount, kRecordCapacity);
  EXPECT_TRUE(isEndRecord(Records[kRecordCapacity]));
  // One file more: the end record has no room.
  EXPECT_TRUE(load(flatCatalog(kRecordCapacity)).truncated);
  EXPECT_EQ(RecordCount, kRecordCapacity);
  EXPECT_EQ(Records[kRecordCapacity].Name, "f80000");
  EXPECT_EQ(Records[kRecordCapacity].Next, kRecordCapacity + 1);
  // Far more: the same first records, and a directory open at the cut points past the table.
  std::string deep = crlf(withHeader({"D", "0", "d", "d----"}));
  for (int i = 1; i <= 100000; ++i) deep += "g\r\n1\r\nd\r\n -a--\r\n";
  EXPECT_TRUE(load(deep).truncated);
  EXPECT_EQ(RecordCount, kRecordCapacity);
  EXPECT_EQ(Records[1].Next, kRecordCapacity + 1);
  EXPECT_EQ(Records[kRecordCapacity].Next, kRecordCapacity + 1);
}

}  // namespace
}  // namespace catalog

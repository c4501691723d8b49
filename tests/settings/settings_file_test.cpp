// Reading the settings file step by step, writing it back, and a save that fails.
#include "settings/settings_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iterator>
#include <optional>

#include "platform/io_error.h"
#include "tests/support/catalog_lines.h"
#include "tests/support/tree_fixture.h"

namespace fs = std::filesystem;

namespace {

using testsupport::crlf;

// Records every call, so a test sees what was applied and in which order.
class RecordingApplier : public settings::SettingsApplier {
 public:
  void viewStyle(int style) override { record("viewStyle", style); }
  void browseGridLines(bool on) override { record("browseGridLines", on); }
  void shelfGridLines(bool on) override { record("shelfGridLines", on); }
  void browseColumnWidth(int column, int width) override {
    calls.push_back("browseColumn " + std::to_string(column) + " " + std::to_string(width));
  }
  void shelfColumnWidth(int column, int width) override {
    calls.push_back("shelfColumn " + std::to_string(column) + " " + std::to_string(width));
  }
  void windowWidth(int width) override { record("windowWidth", width); }
  void windowHeight(int height) override { record("windowHeight", height); }
  void shelfWidth(int width) override { record("shelfWidth", width); }
  void windowLeft(int left) override { record("windowLeft", left); }
  void windowTop(int top) override { record("windowTop", top); }

  std::vector<std::string> calls;

 private:
  void record(const char *what, int value) { calls.push_back(std::string(what) + " " + std::to_string(value)); }
};

// A complete file and, line by line, the call that each of its lines makes.
const std::vector<std::string> kLines = {"1",   "1",  "0",   "200", "80",  "110", "50", "120",
                                         "220", "90", "800", "600", "250", "100", "50"};
const std::vector<std::string> kCalls = {
    "viewStyle 1",        "browseGridLines 1", "shelfGridLines 0",  "browseColumn 0 200", "browseColumn 1 80",
    "browseColumn 2 110", "browseColumn 3 50", "shelfColumn 0 120", "shelfColumn 1 220",  "shelfColumn 2 90",
    "windowWidth 800",    "windowHeight 600",  "shelfWidth 250",    "windowLeft 100",     "windowTop 50"};

std::vector<std::string> replaced(std::vector<std::string> lines, std::size_t index, std::string text) {
  lines[index] = std::move(text);
  return lines;
}

std::vector<std::string> firstCalls(std::size_t count) { return {kCalls.begin(), kCalls.begin() + count}; }

std::vector<std::string> allCallsBut(std::size_t index) {
  std::vector<std::string> calls = kCalls;
  calls.erase(calls.begin() + index);
  return calls;
}

struct FileCase {
  const char *name;
  std::optional<std::string> bytes;  // nullopt: there is no file
  std::vector<std::string> calls;
};

std::vector<FileCase> fileCases() {
  return {
      {"complete file", crlf(kLines), kCalls},
      {"missing file", std::nullopt, {}},
      {"empty file", "", {}},
      {"only the line 2", "2\r\n", {"viewStyle 2", "browseGridLines 0", "shelfGridLines 0"}},
      {"first line x", crlf(replaced(kLines, 0, "x")), {}},
      {"first line 7", crlf(replaced(kLines, 0, "7")), allCallsBut(0)},
      {"first line -1", crlf(replaced(kLines, 0, "-1")), allCallsBut(0)},
      {"first line with leading blanks", crlf(replaced(kLines, 0, "  2")), replaced(kCalls, 0, "viewStyle 2")},
      {"blank before the 1 of line 1", crlf(replaced(kLines, 1, " 1")), replaced(kCalls, 1, "browseGridLines 0")},
      {"blank after the 1 of line 1", crlf(replaced(kLines, 1, "1 ")), replaced(kCalls, 1, "browseGridLines 0")},
      {"line 2 holding 01", crlf(replaced(kLines, 2, "01")), kCalls},
      {"line 2 is on", crlf(replaced(kLines, 2, "1")), replaced(kCalls, 2, "shelfGridLines 1")},
      {"letters in line 7", crlf(replaced(kLines, 7, "abc")), firstCalls(7)},
      {"empty line 5", crlf(replaced(kLines, 5, "")), firstCalls(5)},
      {"trailing blank in line 11", crlf(replaced(kLines, 11, "600 ")), firstCalls(11)},
      {"fourteen lines", crlf({kLines.begin(), kLines.end() - 1}), firstCalls(14)},
      {"last line without a line end", crlf(kLines).substr(0, crlf(kLines).size() - 2), kCalls},
      {"more lines than fifteen", crlf(kLines) + "9\r\nrubbish\r\n", kCalls},
      {"LF-only line ends", testsupport::joinLines(kLines, "\n"), kCalls},
      {"CR-only line ends", testsupport::joinLines(kLines, "\r"), kCalls},
      {"mixed line ends", "1\n1\r0\r\n" + crlf({kLines.begin() + 3, kLines.end()}), kCalls},
      {"negative widths and an off-screen place",
       crlf(replaced(replaced(replaced(kLines, 3, "-5"), 8, "-1"), 13, "-3000")),
       replaced(replaced(replaced(kCalls, 3, "browseColumn 0 -5"), 8, "shelfColumn 1 -1"), 13, "windowLeft -3000")},
      {"hexadecimal width", crlf(replaced(kLines, 12, "$FA")), kCalls},  // $FA is 250, as line 12 holds
      // A line may be as long as any number may be, and no longer.
      {"line 3 of 4096 characters", crlf(replaced(kLines, 3, std::string(4093, '0') + "200")), kCalls},
      {"line 3 of 4097 characters", crlf(replaced(kLines, 3, std::string(4094, '0') + "200")), firstCalls(3)},
      {"line 1 of 4097 characters",
       crlf(replaced(kLines, 1, std::string(4097, '1'))),
       {"viewStyle 1", "browseGridLines 0", "shelfGridLines 0"}},
      {"a megabyte line 14 without an end", crlf({kLines.begin(), kLines.end() - 1}) + std::string(1 << 20, '5'),
       firstCalls(14)},
  };
}

class SettingsFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "settings_file_test_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    m_dir = pattern;
  }
  void TearDown() override {
    std::error_code ignored;
    fs::permissions(m_dir, fs::perms::owner_all, ignored);
    fs::remove_all(m_dir, ignored);
  }

  std::string path(const std::string &name) const { return (m_dir / name).string(); }

  fs::path m_dir;
};

TEST_F(SettingsFileTest, ReadingAppliesLinesUpToTheFirstFailure) {
  for (const FileCase &c : fileCases()) {
    SCOPED_TRACE(c.name);
    const std::string file = path(settings::kSettingsFileName);
    fs::remove(file);
    if (c.bytes) testsupport::writeFile(file, *c.bytes);

    RecordingApplier applier;
    std::vector<std::string> lines = {"stale line of an earlier read"};
    const bool complete = settings::loadSettingsFile(file, lines, applier).complete;

    EXPECT_EQ(applier.calls, c.calls);
    EXPECT_EQ(complete, !c.calls.empty() && c.calls.back().starts_with("windowTop"));
    EXPECT_LE(lines.size(), 15u);
    if (!c.bytes) {
      EXPECT_TRUE(lines.empty());
    }
  }
}

TEST_F(SettingsFileTest, SavedValuesReadBackTheSame) {
  settings::SettingsValues values;
  values.viewStyle = 0;
  values.browseGridLines = true;
  values.shelfGridLines = false;
  values.browseColumnWidths = {150, -20, 0, 2147483647};
  values.shelfColumnWidths = {60, 300, -2147483647 - 1};
  values.windowWidth = 1024;
  values.windowHeight = 700;
  values.shelfWidth = 333;
  values.windowLeft = -8;
  values.windowTop = -30;

  const std::vector<std::string> lines = settings::formatSettings(values);
  ASSERT_EQ(lines, (std::vector<std::string>{"0", "1", "0", "150", "-20", "0", "2147483647", "60", "300", "-2147483648",
                                             "1024", "700", "333", "-8", "-30"}));

  // The old file is longer than the new one: nothing of it may survive the save.
  const std::string file = path(settings::kSettingsFileName);
  // A stranger's directory under a likely temporary name is neither used nor touched.
  testsupport::writeFile(file, crlf(kLines) + crlf(kLines));
  fs::create_directories(file + ".tmp/keep");
  settings::saveSettingsFile(file, lines);
  EXPECT_EQ(testsupport::readFile(file), crlf(lines));
  EXPECT_TRUE(fs::exists(file + ".tmp/keep"));
  EXPECT_EQ(std::distance(fs::directory_iterator(m_dir), fs::directory_iterator()), 2);

  settings::SettingsCollector collector;
  std::vector<std::string> read;
  EXPECT_TRUE(settings::loadSettingsFile(file, read, collector));
  EXPECT_EQ(collector.values, values);
  EXPECT_EQ(read, lines);
}

// How a save is made to fail, what it must report, and what it must leave behind.
struct FailedSaveCase {
  const char *name;
  void (*prepare)(const fs::path &dir);
  const char *message;  // nullptr: any input/output error
  bool oldFileKept;
  bool temporaryGone;  // false: what stood in the temporary file's place is still there
};

const FailedSaveCase kFailedSaves[] = {
    // A settings file that is a link to a device is refused before anything is written.
    {"settings file a link to a device",
     [](const fs::path &dir) {
       fs::remove(dir / "Diskarta.INI");
       fs::create_symlink("/dev/full", dir / "Diskarta.INI");
     },
     "File access denied", false, true},
    // Somebody else's directory in a likely temporary place must survive the failure as well.
    {"settings file a directory, temporary name taken by a directory",
     [](const fs::path &dir) {
       fs::remove(dir / "Diskarta.INI");
       fs::create_directories(dir / "Diskarta.INI" / "keep");
       fs::create_directories(dir / "Diskarta.INI.tmp" / "keep");
     },
     "File access denied", false, false},
    {"settings name taken by a directory",
     [](const fs::path &dir) {
       fs::remove(dir / "Diskarta.INI");
       fs::create_directories(dir / "Diskarta.INI" / "keep");
     },
     nullptr, false, true},
};

TEST_F(SettingsFileTest, FailedSaveKeepsThePreviousFile) {
  const std::string file = path(settings::kSettingsFileName);
  const std::vector<std::string> newLines = settings::formatSettings({});
  for (const FailedSaveCase &c : kFailedSaves) {
    SCOPED_TRACE(c.name);
    for (const auto &entry : fs::directory_iterator(m_dir)) fs::remove_all(entry.path());
    testsupport::writeFile(file, crlf(kLines));
    c.prepare(m_dir);

    try {
      settings::saveSettingsFile(file, newLines);
      ADD_FAILURE() << "the save did not fail";
    } catch (const platform::IoError &error) {
      if (c.message) {
        EXPECT_STREQ(error.what(), c.message);
      }
    }

    if (c.oldFileKept) {
      EXPECT_EQ(testsupport::readFile(file), crlf(kLines));
    }
    if (c.temporaryGone) {
      EXPECT_FALSE(fs::exists(fs::symlink_status(file + ".tmp")));
    } else {
      EXPECT_TRUE(fs::exists(file + ".tmp/keep"));
    }
  }
}

TEST_F(SettingsFileTest, SaveIntoMissingDirectoryIsAnInvalidFilename) {
  try {
    settings::saveSettingsFile(path("missing/Diskarta.INI"), settings::formatSettings({}));
    FAIL() << "the save did not fail";
  } catch (const platform::IoError &error) {
    EXPECT_STREQ(error.what(), "Invalid filename");
  }
}

namespace limits {

// Only the fifteen lines are read, and the long line ends the reading without being kept: a
// file of endless lines costs the memory of fifteen short ones.
TEST(SettingsFileLimits, ReadsNoMoreThanItNeeds) {
  fixture::TempDir dir;
  const std::string file = dir / settings::kSettingsFileName;
  struct Case {
    const char *name;
    std::string bytes;
    std::size_t lines;
  };
  const Case cases[] = {
      {"a million short lines", crlf(kLines) + std::string(2'000'000, '\n'), 15},
      {"one 32 MiB line", std::string(32 << 20, '7'), 0},
      {"a 32 MiB line 5", crlf({kLines.begin(), kLines.begin() + 5}) + std::string(32 << 20, '7') + "\r\n1\r\n", 5},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::writeFile(file, c.bytes);
    std::vector<std::string> lines;
    settings::SettingsCollector values;
    settings::loadSettingsFile(file, lines, values);
    EXPECT_EQ(lines.size(), c.lines);
    std::size_t kept = 0;
    for (const std::string &line : lines) kept += line.capacity();
    EXPECT_LT(kept, 15u * 4096u);
  }
}

// What stands under the settings file's name and could not be read is never to be overwritten;
// a file that is simply not there, or is read, may be.
TEST(SettingsFileLimits, TellsAnUnreadableFileFromAMissingOne) {
  fixture::TempDir dir;
  const std::string file = dir / settings::kSettingsFileName;
  struct Case {
    const char *name;
    std::function<void()> make;
    bool unreadable;
  };
  const Case cases[] = {
      {"no file", [] {}, false},
      {"a file of rubbish", [&] { testsupport::writeFile(file, "x\r\n"); }, false},
      {"an empty file", [&] { testsupport::writeFile(file, ""); }, false},
      {"a directory", [&] { fixture::makeDir(file); }, true},
      {"a fifo", [&] { fixture::check(::mkfifo(file.c_str(), 0644) == 0, "mkfifo"); }, true},
      {"a dangling link", [&] { fixture::check(::symlink("gone", file.c_str()) == 0, "symlink"); }, true},
      {"a link to /dev/zero", [&] { fixture::check(::symlink("/dev/zero", file.c_str()) == 0, "symlink"); }, true},
      {"a link to a file",
       [&] {
         testsupport::writeFile(dir / "real.INI", crlf(kLines));
         fixture::check(::symlink("real.INI", file.c_str()) == 0, "symlink");
       },
       false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(file);
    c.make();
    std::vector<std::string> lines;
    settings::SettingsCollector values;
    EXPECT_EQ(settings::loadSettingsFile(file, lines, values).unreadable, c.unreadable);
  }

  // A file its user may not read: only a child as another user than root can show it.
  fs::remove_all(file);
  testsupport::writeFile(file, crlf(kLines), 0000);
  const fixture::ChildOutcome outcome = fixture::runInChild({.asNobody = true}, [&] {
    std::vector<std::string> lines;
    settings::SettingsCollector values;
    const settings::SettingsRead read = settings::loadSettingsFile(file, lines, values);
    return std::string(read.unreadable && !read.complete ? "unreadable" : "read");
  });
  if (!outcome.skipped.empty()) GTEST_SKIP() << outcome.skipped;
  EXPECT_EQ(outcome.report, "unreadable");
}

// A settings file that its user may not write is not replaced behind its back, although the
// directory would allow a rename over it; the close reports it instead.
TEST(SettingsFileLimits, NotWritableFileIsNotReplaced) {
  fixture::TempDir dir;
  const std::string file = dir / settings::kSettingsFileName;
  struct Case {
    const char *name;
    mode_t mode;
    bool onlyAsRoot;  // the file belongs to root, the save runs as nobody
  };
  const Case cases[] = {{"mode 0444", 0444, false}, {"another user's file", 0644, true}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    if (c.onlyAsRoot && ::geteuid() != 0) {
      std::printf("skipped \"%s\": only root can make a file of another user\n", c.name);
      continue;
    }
    ::unlink(file.c_str());
    testsupport::writeFile(file, crlf(kLines), c.mode);
    const fixture::ChildOutcome outcome = fixture::runInChild({.asNobody = true}, [&] {
      return fixture::ioErrorOf([&] { settings::saveSettingsFile(file, settings::formatSettings({})); });
    });
    if (!outcome.skipped.empty()) GTEST_SKIP() << outcome.skipped;
    EXPECT_EQ(outcome.report, "5 File access denied");
    EXPECT_EQ(testsupport::readFile(file), crlf(kLines));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
  }
}

// A link under the settings file's name stays a link; the file it leads to gets the new lines.
TEST(SettingsFileLimits, LinkStaysALink) {
  fixture::TempDir dir;
  const std::string file = dir / settings::kSettingsFileName;
  fixture::makeDir(dir / "kept");
  testsupport::writeFile(dir / "kept/look.INI", crlf(kLines));
  fixture::check(::symlink("kept/look.INI", file.c_str()) == 0, "symlink");
  const std::vector<std::string> lines = settings::formatSettings({});
  settings::saveSettingsFile(file, lines);
  EXPECT_TRUE(fs::is_symlink(file));
  EXPECT_EQ(fs::read_symlink(file), "kept/look.INI");
  EXPECT_EQ(testsupport::readFile(dir / "kept/look.INI"), crlf(lines));
}

}  // namespace limits
}  // namespace

// The settings file where the disk or the folder works against it: a save that the disk refuses
// (it is full, or became read-only since the start) keeps the previous settings file whole, and
// a fifo or a device under the file's name is never read as text.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "settings/settings_file.h"
#include "tests/support/catalog_lines.h"
#include "tests/support/tree_fixture.h"

namespace {

using fixture::Files;
using fixture::filesIn;
using fixture::ioErrorOf;

const std::string kOldSettings =
    "2\r\n1\r\n0\r\n200\r\n80\r\n120\r\n60\r\n100\r\n200\r\n150\r\n800\r\n600\r\n250\r\n10\r\n40\r\n";

// How the disk refuses the save: it is full, or it became read-only since the last start.
struct SaveFailure {
  const char *name;
  void (*refuse)(const std::string &dir);
  const char *error;
};

const SaveFailure kSaveFailures[] = {
    {"full disk", fixture::fillUp, "101 Disk full"},
    {"read-only disk",
     [](const std::string &dir) { fixture::mountOrSkip(nullptr, dir, nullptr, MS_REMOUNT | MS_RDONLY); },
     "5 File access denied"},
};

TEST(HostileSettingsDisk, AFailedSaveKeepsThePreviousSettings) {
  const fixture::TempDir tmp;
  const std::string dir = tmp / "settings";
  fixture::makeDir(dir);
  const std::string path = dir + "/" + settings::kSettingsFileName;
  settings::SettingsValues values;
  values.windowWidth = 1024;
  const std::vector<std::string> lines = settings::formatSettings(values);
  for (const SaveFailure &failure : kSaveFailures) {
    SCOPED_TRACE(failure.name);
    const fixture::ChildOutcome outcome = fixture::runInChild({.privateMounts = true}, [&] {
      fixture::mountSmallDisk(dir);
      testsupport::writeFile(path, kOldSettings);
      failure.refuse(dir);
      const std::string error = ioErrorOf([&] { settings::saveSettingsFile(path, lines); });
      Files left = filesIn(dir);
      left.erase("filler");
      const bool kept = left == Files{{settings::kSettingsFileName, kOldSettings}};
      return error + (kept ? ", previous settings kept and nothing else left" : ", the folder changed");
    });
    if (!outcome.skipped.empty()) GTEST_SKIP() << outcome.skipped;
    EXPECT_EQ(outcome.report, std::string(failure.error) + ", previous settings kept and nothing else left");
  }

  // With room on the disk the save replaces the file whole.
  testsupport::writeFile(path, kOldSettings);
  settings::saveSettingsFile(path, lines);
  EXPECT_TRUE(filesIn(dir) == (Files{{settings::kSettingsFileName, testsupport::crlf(lines)}}));
}

// The working folder may hold a fifo, or a link to a device, under the settings file's name.
// Read as text, a fifo waits for a writer that never comes and /dev/zero is one endless line:
// the program would hang at start-up or run out of memory. Nothing of it is applied.
TEST(HostileSettingsFolder, FifosAndDevicesAreNeverReadAsText) {
  const fixture::TempDir tmp;
  fixture::check(::mkfifo((tmp / "fifo").c_str(), 0644) == 0, "mkfifo");
  const std::string name = tmp / settings::kSettingsFileName;
  for (const std::string &target : {tmp / "fifo", std::string("/dev/zero"), std::string("/dev/full")}) {
    SCOPED_TRACE(target);
    ::unlink(name.c_str());
    fixture::check(::symlink(target.c_str(), name.c_str()) == 0, "symlink");
    EXPECT_EQ(fixture::readInChild([&] {
                std::vector<std::string> lines;
                settings::SettingsCollector values;
                return std::string(settings::loadSettingsFile(name, lines, values) ? "applied" : "not applied");
              }),
              "not applied");
  }
}

}  // namespace

// Nothing the user keeps is lost: a catalog is only ever emptied by the user's own new scan of
// the same name, and a settings save that fails (a full disk, a read-only one) keeps the previous
// settings file whole.
#include <gtest/gtest.h>
#include <sys/mount.h>

#include <map>

#include "catalog/loader.h"
#include "catalog/records.h"
#include "catalog/scanner.h"
#include "catalog/shelf.h"
#include "settings/settings_file.h"
#include "catalog_lines.h"
#include "tree_fixture.h"

namespace {

using fixture::ioErrorOf;
using Files = std::map<std::string, std::string>;

// Every file of a directory (not below it) with its bytes.
Files filesIn(const std::string &dir) {
  Files files;
  DIR *d = ::opendir(dir.c_str());
  fixture::check(d != nullptr, "opendir " + dir);
  while (const dirent *e = ::readdir(d)) {
    const std::string name = e->d_name;
    struct stat st;
    if (::lstat((dir + "/" + name).c_str(), &st) == 0 && S_ISREG(st.st_mode))
      files[name] = testsupport::readFile(dir + "/" + name);
  }
  ::closedir(d);
  return files;
}


// A small file system of its own at `dir`, in the child's private mount namespace.
void mountSmallDisk(const std::string &dir) {
  if (::mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=256k") != 0)
    throw fixture::SkipChild("cannot mount a small tmpfs on " + dir + ": " + std::strerror(errno));
}

// Fills a file system until not one more byte fits.
void fillUp(const std::string &dir) {
  const int fd = ::open((dir + "/filler").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  fixture::check(fd >= 0, "create filler");
  const std::string block(4096, 'f');
  while (::write(fd, block.data(), block.size()) > 0) {
  }
  while (::write(fd, block.data(), 1) > 0) {
  }
  ::close(fd);
}

const std::string kOldSettings = "2\r\n1\r\n0\r\n200\r\n80\r\n120\r\n60\r\n100\r\n200\r\n150\r\n800\r\n600\r\n250\r\n10\r\n40\r\n";

class NothingLostTest : public ::testing::Test {
 protected:
  NothingLostTest() {
    fixture::makeDir(drive());
    testsupport::writeFile(drive() + "/a.txt", "abc");
    fixture::makeDir(drive() + "/DIR");
    testsupport::writeFile(drive() + "/DIR/b.txt", "");
    fixture::mapDrive('N', drive());
  }
  std::string drive() const { return m_tmp / "drive"; }
  std::string folder() const { return m_tmp / "catalogs"; }

  // A catalog folder with a scanned catalog and the damaged, odd and read-only files that a
  // folder gathers over the years.
  void fillFolder() {
    fixture::makeDir(folder());
    catalog::CreateCatalog('N', folder() + "/scanned", "Popis", "Majitel");
    testsupport::writeFile(folder() + "/cut.cd", "d\r\no\r\nx\r\n1\r\n01.01.2000\r\nd--");
    testsupport::writeFile(folder() + "/ctrl-z.cd", "d\r\no\r\n\x1a" "after\r\n");
    testsupport::writeFile(folder() + "/empty.cd", "");
    testsupport::writeFile(folder() + "/lf-only.cd", "d\no\nx\n1\n2\n -a--\n\n");
    testsupport::writeFile(folder() + "/read-only.cd", "d\r\no\r\n\r\n", 0444);
  }

  fixture::TempDir m_tmp;
};

TEST_F(NothingLostTest, ReadingCatalogsNeverChangesThem) {
  fillFolder();
  const Files before = filesIn(folder());
  catalog::forEachCatalogFile(folder(), [&](const std::string &name) {
    const std::string path = folder() + "/" + name;
    catalog::ReadCatalogHeader(path);
    catalog::LoadCatalog(path);
    catalog::LoadCatalog(path);
  });
  EXPECT_EQ(ioErrorOf([&] { catalog::LoadCatalog(folder() + "/missing.cd"); }), "2 File not found");
  EXPECT_TRUE(filesIn(folder()) == before) << "a reader wrote into the catalog folder";
}

TEST_F(NothingLostTest, OnlyAScanOfTheSameNameReplacesACatalog) {
  fillFolder();
  Files before = filesIn(folder());
  // Another name, the same name with ".cd" typed again (a file of its own), and a scan whose
  // catalog cannot even be created: none touches the catalogs that are there.
  catalog::CreateCatalog('N', folder() + "/other", "x", "y");
  catalog::CreateCatalog('N', folder() + "/scanned.cd", "x", "y");
  EXPECT_EQ(ioErrorOf([&] { catalog::CreateCatalog('N', folder() + "/no/such/dir", "x", "y"); }),
            "3 Invalid filename");
  Files after = filesIn(folder());
  EXPECT_EQ(after.erase("other.cd") + after.erase("scanned.cd.cd"), 2u);
  EXPECT_TRUE(after == before) << "a scan of another name changed a catalog";

  // The user's own new scan of the same name is what replaces it.
  testsupport::writeFile(drive() + "/new.txt", "");
  catalog::CreateCatalog('N', folder() + "/cut", "Nový", "Já");
  EXPECT_TRUE(filesIn(folder())["cut.cd"].starts_with("Nový\r\nJá\r\n"));
}

TEST_F(NothingLostTest, AScanThatFillsTheDiskLeavesTheOtherCatalogsWhole) {
  for (int i = 0; i < 200; ++i) testsupport::writeFile(drive() + "/DIR/" + std::to_string(i) + std::string(100, 'n'), "");
  fixture::makeDir(folder());
  const fixture::ChildOutcome outcome = fixture::runInChild({.privateMounts = true}, [&] {
    mountSmallDisk(folder());
    catalog::CreateCatalog('N', folder() + "/kept", "Popis", "Majitel");
    const Files before = filesIn(folder());
    fillUp(folder());
    const std::string error = ioErrorOf([&] { catalog::CreateCatalog('N', folder() + "/new", "a", "b"); });
    Files after = filesIn(folder());
    after.erase("filler");
    after.erase("new.cd");  // the incomplete catalog of the failed scan stays, as any scan's would
    return error + (after == before ? ", kept whole" : ", kept.cd changed");
  });
  if (!outcome.skipped.empty()) GTEST_SKIP() << outcome.skipped;
  EXPECT_EQ(outcome.report, "101 Disk full, kept whole");
}

// How the disk refuses the save: it is full, or it became read-only since the last start.
struct SaveFailure {
  const char *name;
  void (*refuse)(const std::string &dir);
  const char *error;
};

const SaveFailure kSaveFailures[] = {
    {"full disk", fillUp, "101 Disk full"},
    {"read-only disk",
     [](const std::string &dir) {
       fixture::mountOrSkip(nullptr, dir, nullptr, MS_REMOUNT | MS_RDONLY);
     },
     "5 File access denied"},
};

TEST_F(NothingLostTest, AFailedSettingsSaveKeepsThePreviousSettings) {
  const std::string dir = m_tmp / "settings";
  fixture::makeDir(dir);
  const std::string path = dir + "/" + settings::kSettingsFileName;
  settings::SettingsValues values;
  values.windowWidth = 1024;
  const std::vector<std::string> lines = settings::formatSettings(values);
  for (const SaveFailure &failure : kSaveFailures) {
    SCOPED_TRACE(failure.name);
    const fixture::ChildOutcome outcome = fixture::runInChild({.privateMounts = true}, [&] {
      mountSmallDisk(dir);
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

}  // namespace

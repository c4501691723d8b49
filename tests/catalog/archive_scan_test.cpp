// A scan lists the disc's archives into the catalog's side file: every archive in its place with
// its members, unreadable ones named, tars only when asked; the side file changes with the
// catalog and never shows on the shelf.
#include "catalog/archive_scan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "catalog/archive_contents.h"
#include "catalog/scanner.h"
#include "catalog/shelf_order.h"
#include "platform/tree_walk.h"
#include "tests/support/archive_fixture.h"

namespace {

using catalog::ArchiveContentsLine;
using platform::ArchiveReading;

// The side file as each archive's "STATE: MEMBER, MEMBER/ ..." by its path; the walk's order of
// archives and the tool's order of members are the file system's.
std::map<std::string, std::string> sideFileArchives(const std::string &path) {
  std::map<std::string, std::vector<std::string>> members;
  std::map<std::string, std::string> archives;
  catalog::ArchiveContentsReader reader(path);
  ArchiveContentsLine line;
  std::string archive;
  while (reader.next(line)) {
    if (line.kind == ArchiveContentsLine::Archive) {
      archive = line.path;
      archives[archive] = line.state == catalog::ArchiveState::Listed ? "listed:" : "unreadable:";
      members[archive];
    } else {
      members[archive].push_back(line.path + (line.isDirectory ? "/" : ""));
    }
  }
  for (auto &[name, list] : members) {
    std::sort(list.begin(), list.end());
    for (const std::string &member : list) archives[name] += " " + member;
  }
  return archives;
}

class ArchiveScan : public ::testing::Test {
 protected:
  void SetUp() override {
    fixture::makeArchiveTree(dir.path());
    fixture::makeDir(disc());
    fixture::makeDir(disc() + "/SW");
    fixture::runIn(dir.path() + "/tree", "zip -r -q '" + disc() + "/SW/fotky.zip' 'Fotky 2009/léto'");
    fixture::runIn(dir.path() + "/tree", "tar -czf '" + disc() + "/zaloha.tgz' 'Fotky 2009/čtení.txt'");
    testsupport::writeFile(disc() + "/SW/poškozený.zip", "PK no archive");
  }
  std::string disc() const { return dir.path() + "/disc"; }
  std::string catalog() const { return dir.path() + "/K"; }
  std::string sideFile() const { return catalog() + ".cd.archives"; }
  bool scan(ArchiveReading deepest, catalog::ArchiveScanSummary *summary = nullptr,
            platform::WalkObserver *observer = nullptr) {
    catalog::ArchiveScanOptions options;
    options.deepest = deepest;
    return catalog::CreateFolderCatalog(disc(), catalog(), "d", "o", observer, options, summary);
  }

  fixture::TempDir dir;
};

TEST_F(ArchiveScan, ArchivesAreListedInTheirPlacesAndTarsOnlyWhenAsked) {
  catalog::ArchiveScanSummary summary;
  ASSERT_TRUE(scan(ArchiveReading::Directory, &summary));
  std::map<std::string, std::string> archives = {
      {"SW/fotky.zip", "listed: Fotky 2009/léto/ Fotky 2009/léto/pláž.jpg"}, {"SW/poškozený.zip", "unreadable:"}};
  EXPECT_EQ(sideFileArchives(sideFile()), archives);
  EXPECT_EQ(summary.archives, 1u);
  EXPECT_EQ(summary.members, 2u);
  EXPECT_EQ(summary.unreadable, std::vector<std::string>{"SW/poškozený.zip"});

  ASSERT_TRUE(scan(ArchiveReading::Whole, &summary));
  archives["zaloha.tgz"] = "listed: Fotky 2009/čtení.txt";
  EXPECT_EQ(sideFileArchives(sideFile()), archives);
  EXPECT_EQ(summary.archives, 2u);
  EXPECT_EQ(catalog::shelfCatalogNames(dir.path()), std::vector<std::string>{"K"});
}

TEST_F(ArchiveScan, TheSideFileChangesOnlyWithItsCatalog) {
  ASSERT_TRUE(scan(ArchiveReading::Directory));
  const std::string listed = testsupport::readFile(sideFile());
  // A cancelled scan leaves both files as they were.
  struct CancelAtOnce : platform::WalkObserver {
    bool cancelRequested() override { return true; }
  } cancel;
  EXPECT_FALSE(scan(ArchiveReading::Whole, nullptr, &cancel));
  EXPECT_EQ(testsupport::readFile(sideFile()), listed);
  // A scan that lists nothing leaves no side file of an older disc.
  ASSERT_TRUE(scan(ArchiveReading::None));
  EXPECT_NE(::access(sideFile().c_str(), F_OK), 0);
}

}  // namespace

// A scan lists the disc's archives into the catalog's side file: every archive in its place with
// its members, unreadable ones named, tars only when asked; the side file changes with the
// catalog and never shows on the shelf.
#include "catalog/archive_scan.h"

#include <archive.h>
#include <archive_entry.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "catalog/archive_contents.h"
#include "catalog/checksum_scan.h"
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

  // Updates the catalog from the disc, as deep as `deepest` asks.
  catalog::ArchiveScanSummary update(ArchiveReading deepest = ArchiveReading::Directory) {
    catalog::ArchiveScanOptions options;
    options.deepest = deepest;
    catalog::ArchiveScanSummary summary;
    bool cancelled = false;
    EXPECT_TRUE(catalog::updateCatalogWithChecksums(catalog(), "d", "o", disc(), {}, nullptr, nullptr,
                                                    [] { return true; }, cancelled, options, &summary));
    return summary;
  }
  // Gives the file at `path` new bytes of the same length and its old date back: only a reading
  // of it can tell.
  static void replaceUnseen(const std::string &path, char byte) {
    struct stat before {};
    ASSERT_EQ(::stat(path.c_str(), &before), 0);
    testsupport::writeFile(path, std::string(std::size_t(before.st_size), byte));
    const struct utimbuf times{before.st_atime, before.st_mtime};
    ASSERT_EQ(::utime(path.c_str(), &times), 0);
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

// The archives are listed on worker threads beside the walk, and the side file keeps the walk's
// order whatever their number: a scan with four workers writes what one writes, byte for byte.
TEST_F(ArchiveScan, ListingOnWorkersKeepsTheWalksOrder) {
  for (int i = 0; i < 150; ++i)
    fixture::runIn(dir.path() + "/tree", "zip -q -r '" + disc() + "/SW/" + std::to_string(i) + ".zip' 'Fotky 2009'" +
                                              (i % 3 ? "" : "/léto"));
  catalog::ArchiveScanOptions options;
  options.threads = 1;
  ASSERT_TRUE(catalog::CreateFolderCatalog(disc(), catalog(), "d", "o", nullptr, options));
  const std::string alone = testsupport::readFile(sideFile());
  options.threads = 4;
  ASSERT_TRUE(catalog::CreateFolderCatalog(disc(), catalog(), "d", "o", nullptr, options));
  EXPECT_EQ(testsupport::readFile(sideFile()), alone);
  EXPECT_EQ(sideFileArchives(sideFile()).size(), 152u);
}

// A tar of `members` empty files in folders of a thousand, named "složka N/soubor č. M.txt",
// written through libarchive.
void writeTar(const std::string &path, int members) {
  struct archive *a = archive_write_new();
  archive_write_set_format_ustar(a);
  ASSERT_EQ(archive_write_open_filename(a, path.c_str()), ARCHIVE_OK);
  struct archive_entry *entry = archive_entry_new();
  for (int i = 0; i < members; ++i) {
    archive_entry_clear(entry);
    const std::string name = "složka " + std::to_string(i / 1000) + "/soubor č. " + std::to_string(i) + ".txt";
    archive_entry_set_pathname(entry, name.c_str());  // the bytes as they are
    archive_entry_set_filetype(entry, AE_IFREG);
    archive_entry_set_perm(entry, 0644);
    archive_entry_set_size(entry, 0);
    archive_entry_set_mtime(entry, 1262304000 + i, 0);
    ASSERT_EQ(archive_write_header(a, entry), ARCHIVE_OK);
  }
  archive_entry_free(entry);
  ASSERT_EQ(archive_write_free(a), ARCHIVE_OK);
}

// A tar of a hundred thousand members is listed whole, each member once; a cap just below that
// keeps the first ones and says so.
TEST_F(ArchiveScan, ATarOfAHundredThousandMembers) {
  constexpr int kMembers = 100'000;
  writeTar(disc() + "/velký.tar", kMembers);
  catalog::ArchiveScanSummary summary;
  ASSERT_TRUE(scan(ArchiveReading::Whole, &summary));
  EXPECT_EQ(summary.members, kMembers + 3u);  // and those of fotky.zip and zaloha.tgz
  const catalog::ArchiveContentsCounts counts = catalog::countArchiveContents(sideFile());
  EXPECT_EQ(counts.members, kMembers + 3u);
  std::size_t last = 0;
  catalog::ArchiveContentsReader reader(sideFile());
  for (ArchiveContentsLine line; reader.next(line);)
    if (line.path == "složka 99/soubor č. 99999.txt") ++last;
  EXPECT_EQ(last, 1u);

  catalog::ArchiveScanOptions options;
  options.deepest = ArchiveReading::Whole;
  options.maxMembersPerArchive = kMembers - 1;
  ASSERT_TRUE(catalog::CreateFolderCatalog(disc(), catalog(), "d", "o", nullptr, options, &summary));
  EXPECT_EQ(summary.capped, std::vector<std::string>{"velký.tar"});
  EXPECT_EQ(summary.members, kMembers - 1 + 3u);
}

// An update lists only what changed: an archive whose place, size and date are unchanged keeps
// its listing without being read (its bytes, garbled unseen, would read as no archive), and so
// does an unreadable one; a changed one is read anew; tars stay listed as the scan before listed
// them; and the version before keeps its own listing as the backup.
TEST_F(ArchiveScan, UpdateKeepsTheListingsOfUnchangedArchives) {
  fixture::runIn(dir.path() + "/tree", "zip -q '" + disc() + "/nový.zip' 'Fotky 2009/čtení.txt'");
  ASSERT_TRUE(scan(ArchiveReading::Whole));
  const std::map<std::string, std::string> before = sideFileArchives(sideFile());
  replaceUnseen(disc() + "/SW/fotky.zip", 'x');
  replaceUnseen(disc() + "/zaloha.tgz", 'y');
  fixture::runIn(dir.path() + "/tree", "rm '" + disc() + "/nový.zip' && zip -q -r '" + disc() +
                                           "/nový.zip' 'Fotky 2009/léto' && touch -d 2001-01-01 '" + disc() + "/nový.zip'");
  const catalog::ArchiveScanSummary summary = update();
  std::map<std::string, std::string> after = before;
  after["nový.zip"] = "listed: Fotky 2009/léto/ Fotky 2009/léto/pláž.jpg";
  EXPECT_EQ(sideFileArchives(sideFile()), after);
  EXPECT_EQ(summary.carried, 3u);
  EXPECT_EQ(summary.archives, 3u);
  EXPECT_EQ(summary.unreadable, std::vector<std::string>{"SW/poškozený.zip"});
  EXPECT_EQ(sideFileArchives(sideFile() + ".bak"), before);

  // An archive that changed where the walk sees it is read again: here, as no archive.
  const struct utimbuf earlier{1'000'000'000, 1'000'000'000};
  ASSERT_EQ(::utime((disc() + "/SW/fotky.zip").c_str(), &earlier), 0);
  after["SW/fotky.zip"] = "unreadable:";
  EXPECT_EQ(update().carried, 3u);
  EXPECT_EQ(sideFileArchives(sideFile()), after);
  // Asked for no listing, the new version has none.
  update(ArchiveReading::None);
  EXPECT_NE(::access(sideFile().c_str(), F_OK), 0);
}

// An update of a tree that did not change, over a catalog without listings (a scan with none),
// gives the catalog its listings all the same, as a new version.
TEST_F(ArchiveScan, UpdateOfAnUnchangedTreeAddsTheListings) {
  ASSERT_TRUE(scan(ArchiveReading::None));
  update();
  EXPECT_EQ(sideFileArchives(sideFile()).count("SW/fotky.zip"), 1u);
  const catalog::ArchiveScanSummary again = update();
  EXPECT_EQ(again.carried, 2u);
  // Nothing new then: the backup is still the version without listings.
  EXPECT_NE(::access((sideFile() + ".bak").c_str(), F_OK), 0);
}

}  // namespace

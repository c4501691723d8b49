// Updating a catalog: the backup of the previous version, a failed, cancelled or refused update
// that changes nothing, restoring the backup, and renaming without replacing another catalog.
#include "catalog/catalog_update.h"

#include <gtest/gtest.h>
#include <sys/mount.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "catalog/scanner.h"
#include "platform/file_ops.h"
#include "platform/io_error.h"
#include "tests/support/catalog_lines.h"
#include "tests/support/tree_fixture.h"

namespace {

using testsupport::readFile;
using testsupport::writeFile;

// Every test gets its own temporary folder holding the tree disc with one three-byte file, a.txt.
// The catalog files lie beside that tree and not in it, so a scan of disc never lists them.
class CatalogUpdateTest : public ::testing::Test {
 protected:
  CatalogUpdateTest() {
    fixture::makeDir(m_dir / "disc");
    writeFile(m_dir / "disc/a.txt", "aaa");
  }
  std::string name() const { return m_dir / "disc"; }  // the catalog disc.cd beside the tree
  std::string catalogFile() const { return name() + ".cd"; }
  std::string backupFile() const { return name() + ".cd.bak"; }

  // Hands back only the diff. An empty result means the update gave no outcome, as after an
  // unconfirmed empty scan, while an IoError passes through to the caller. Tests that look at
  // replaced or backupNotKept call updateCatalog themselves, because those fields are lost here.
  std::optional<catalog::CatalogDiff> update(const std::string &root, bool confirmEmpty = false) {
    std::optional<catalog::UpdateOutcome> outcome = catalog::updateCatalog(
        name(), "nový", "já", [&](catalog::TreeSink &out) { return catalog::ScanDirectory(root, out); },
        [&] { return confirmEmpty; });
    if (!outcome) return std::nullopt;
    return std::move(outcome->diff);
  }
  // The catalog and its backup as they stand, to compare byte for byte.
  std::string both() const {
    // A missing backup reads as "none", so a comparison also notices a backup that appears or
    // disappears. The catalog itself must exist.
    return readFile(catalogFile()) + "|" + (platform::nameIsTaken(backupFile()) ? readFile(backupFile()) : "none");
  }
  void makeCatalogAndBackup() {
    // Description and owner come first, then one entry as name, size, date and attributes, and an
    // empty line ends the root. The tree has a.txt but no x.txt, so an update from it sees one
    // file added and one removed.
    writeFile(catalogFile(), "starý\r\nmajitel\r\nx.txt\r\n1\r\n1.1.2000\r\n -a--\r\n\r\n");
    // An empty listing under another description, so that a test can tell from the text which
    // version stands in which file.
    writeFile(backupFile(), "nejstarší\r\nmajitel\r\n\r\n");
  }
  fixture::TempDir m_dir;
};

TEST_F(CatalogUpdateTest, NewVersionReplacesAndOldBecomesTheBackup) {
  makeCatalogAndBackup();
  const std::string old = readFile(catalogFile());
  const std::optional<catalog::CatalogDiff> diff = update(m_dir / "disc");
  ASSERT_TRUE(diff);
  ASSERT_EQ(diff->changes.size(), 2u);
  EXPECT_EQ(diff->changes[0].path(), "a.txt");
  EXPECT_EQ(diff->changes[1].path(), "x.txt");
  EXPECT_EQ(readFile(backupFile()), old);
  // The 3 is the size line of a.txt, whose content is "aaa".
  EXPECT_TRUE(readFile(catalogFile()).starts_with("nový\r\njá\r\na.txt\r\n3\r\n"));
  // The .new name only holds the old version on its way to becoming the backup, so a finished
  // update leaves nothing there.
  EXPECT_FALSE(platform::nameIsTaken(backupFile() + ".new"));

  // A restore swaps the two versions: the old text returns to the catalog and the new one becomes
  // the backup, which lets a restore be undone by another.
  catalog::restorePreviousVersion(name());
  EXPECT_EQ(readFile(catalogFile()), old);
  EXPECT_TRUE(readFile(backupFile()).starts_with("nový\r\n"));
}

TEST_F(CatalogUpdateTest, CancelledOrRefusedUpdateChangesNothing) {
  fixture::makeDir(m_dir / "empty");
  const struct {
    const char *what;
    std::function<bool(catalog::TreeSink &)> listing;
    // Each case has one reason to refuse. The cancelled listing returns false although the answer
    // would be yes, and the scan of the empty folder succeeds but its confirmation is denied.
    bool confirm;
  } cases[] = {
      {"cancelled", [](catalog::TreeSink &) { return false; }, true},
      {"empty scan not confirmed",
       [&](catalog::TreeSink &out) { return catalog::ScanDirectory(m_dir / "empty", out); }, false},
  };
  for (const auto &c : cases) {
    makeCatalogAndBackup();
    const std::string before = both();
    // Neither a cancel nor a refusal throws; both come back as an empty optional.
    EXPECT_FALSE(catalog::updateCatalog(name(), "n", "o", c.listing, [&] { return c.confirm; })) << c.what;
    EXPECT_EQ(both(), before) << c.what;
    EXPECT_FALSE(platform::nameIsTaken(backupFile() + ".new")) << c.what;
  }
}

TEST_F(CatalogUpdateTest, ConfirmedEmptyScanReplaces) {
  makeCatalogAndBackup();
  fixture::makeDir(m_dir / "empty");
  const std::optional<catalog::CatalogDiff> diff = update(m_dir / "empty", true);
  ASSERT_TRUE(diff);
  EXPECT_EQ(diff->after.files, 0u);
  // The one removed entry is x.txt from the old catalog, as the empty folder offers nothing in its
  // place.
  EXPECT_EQ(diff->of(catalog::ChangeKind::kRemoved).entries, 1u);
}

TEST_F(CatalogUpdateTest, FullDiskMidwayKeepsCatalogAndBackup) {
  const std::string small = m_dir / "small";
  fixture::makeDir(small);
  // The mount is private to the child process, so the child returns its findings as one string and
  // the parent does the checking.
  const fixture::ChildOutcome outcome = fixture::runInChild({.privateMounts = true}, [&] {
    // 600 entries cannot fit into 16 KiB: in UTF-8 each needs at least 29 bytes for the name line,
    // 3 for the size and 7 for the attributes, so 600 * 39 = 23400 bytes even without dates. The
    // scanned files lie outside this mount and take none of its room.
    if (::mount("tmpfs", small.c_str(), "tmpfs", 0, "size=16k") != 0)
      throw fixture::SkipChild(std::string("cannot mount a small tmpfs: ") + std::strerror(errno));
    const std::string smallName = small + "/disc";
    writeFile(smallName + ".cd", "starý\r\nm\r\n\r\n");
    writeFile(smallName + ".cd.bak", "nejstarší\r\nm\r\n\r\n");
    // The new catalog runs out of room while its entries are written.
    for (int i = 0; i < 600; ++i) writeFile(m_dir / ("disc/soubor s dlouhým jménem " + std::to_string(i)), "");
    // This text stays in the report if the update succeeds against expectation, and the comparison
    // then fails.
    std::string error = "no error";
    try {
      catalog::updateCatalog(
          smallName, "n", "o", [&](catalog::TreeSink &out) { return catalog::ScanDirectory(m_dir / "disc", out); },
          [] { return true; });
    } catch (const platform::IoError &e) {
      error = e.what();
    }
    // Lists which of the three names exist, with "-" for a missing one; file + 1 drops the leading
    // slash.
    std::string names;
    for (const char *file : {"/disc.cd", "/disc.cd.bak", "/disc.cd.bak.new"})
      names += std::string(" ") + (platform::nameIsTaken(small + file) ? file + 1 : "-");
    return error + " |" + names + " | " + readFile(smallName + ".cd") + readFile(smallName + ".cd.bak");
  });
  if (!outcome.skipped.empty()) GTEST_SKIP() << outcome.skipped;
  // The single "-" stands for disc.cd.bak.new, so the failed update leaves no pending file, and
  // both older versions keep their content.
  EXPECT_EQ(outcome.report, "Disk full | disc.cd disc.cd.bak - | starý\r\nm\r\n\r\nnejstarší\r\nm\r\n\r\n");
}

TEST_F(CatalogUpdateTest, RenameNeverReplacesAnotherCatalog) {
  // Typed names name files of the working directory.
  char *previous = ::getcwd(nullptr, 0);
  // The working directory belongs to the whole process. The checks below are EXPECTs, which carry
  // on after a failure, so a failed one still reaches the change back at the end.
  platform::changeDirectory(m_dir.path());
  makeCatalogAndBackup();
  writeFile("jiný.cd", "jiný\r\n\r\n\r\n");
  // Takes all five names in one text, so a single comparison shows both what moved and what
  // stayed.
  const auto files = [] {
    std::string all;
    for (const char *file : {"disc.cd", "disc.cd.bak", "jiný.cd", "nový.cd", "nový.cd.bak"})
      all += std::string(file) + "=" + (platform::nameIsTaken(file) ? readFile(file) : "-") + ";";
    return all;
  };
  const std::string before = files();
  // A name that is already taken gives false, whereas a name with a slash throws. Both leave every
  // file as it was.
  EXPECT_FALSE(catalog::renameCatalog("disc", "jiný"));
  EXPECT_EQ(files(), before);
  EXPECT_THROW(catalog::renameCatalog("disc", "a/b"), platform::IoError);
  EXPECT_EQ(files(), before);

  EXPECT_TRUE(catalog::renameCatalog("disc", "nový"));
  const std::string catalog = readFile("nový.cd");
  // The backup moves along with its catalog. The catalog's own text is put in from the file just
  // read, so this line proves only where the files are; the starts_with check below proves which
  // version it is.
  EXPECT_EQ(files(), "disc.cd=-;disc.cd.bak=-;jiný.cd=jiný\r\n\r\n\r\n;nový.cd=" + catalog +
                         ";nový.cd.bak=nejstarší\r\nmajitel\r\n\r\n;");
  EXPECT_TRUE(catalog.starts_with("starý\r\n"));
  platform::changeDirectory(previous);
  // Given a null buffer, getcwd allocates the path, and the caller has to free it.
  std::free(previous);
}

TEST_F(CatalogUpdateTest, RestoreWithoutBackupFails) {
  writeFile(catalogFile(), "x\r\n\r\n\r\n");
  EXPECT_THROW(catalog::restorePreviousVersion(name()), platform::IoError);
  EXPECT_EQ(readFile(catalogFile()), "x\r\n\r\n\r\n");
}

}  // namespace

namespace {

// Adds nothing to the fixture; it only gives the tests below a suite name of their own.
class UpdateKeepsEveryVersionTest : public CatalogUpdateTest {};

TEST_F(UpdateKeepsEveryVersionTest, AnUpdateThatFindsNoChangeKeepsTheRestorePoint) {
  // Uses the same description and owner as the update below, since a changed header would already
  // count as a change.
  ASSERT_TRUE(catalog::CreateFolderCatalog(m_dir / "disc", name(), "nový", "já"));
  writeFile(backupFile(), "the restore point\r\n\r\n\r\n");
  const std::string before = both();
  const std::optional<catalog::UpdateOutcome> outcome = catalog::updateCatalog(
      name(), "nový", "já", [&](catalog::TreeSink &out) { return catalog::ScanDirectory(m_dir / "disc", out); },
      [] { return true; });
  ASSERT_TRUE(outcome);
  // An update without changes still returns an outcome, with replaced false, which sets it apart
  // from a cancelled one.
  EXPECT_FALSE(outcome->replaced);
  EXPECT_TRUE(outcome->diff.changes.empty());
  EXPECT_EQ(both(), before);
  // A new description alone is a change.
  const std::optional<catalog::UpdateOutcome> described = catalog::updateCatalog(
      name(), "jiný popis", "já",
      [&](catalog::TreeSink &out) { return catalog::ScanDirectory(m_dir / "disc", out); }, [] { return true; });
  ASSERT_TRUE(described);
  EXPECT_TRUE(described->replaced);
  EXPECT_TRUE(readFile(catalogFile()).starts_with("jiný popis\r\n"));
}

TEST_F(UpdateKeepsEveryVersionTest, RestoreTakesOnlyABackupThatReadsAsACatalog) {
  writeFile(catalogFile(), "nový\r\njá\r\n\r\n");
  const struct {
    const char *what;
    // Builds the backup of the case; for "missing" it does nothing, because the loop has already
    // cleared the name.
    std::function<void()> make;
    std::string error;
  } cases[] = {
      {"twelve garbage bytes", [&] { writeFile(backupFile(), "garbage\x01\x02\xff\xfe!!!"); },
       "106 Předchozí verze (disc.cd.bak) není čitelný katalog"},
      {"cut inside a listing", [&] { writeFile(backupFile(), "d\r\no\r\nx\r\n1\r\n"); },
       "106 Předchozí verze (disc.cd.bak) není čitelný katalog"},
      {"a size that is no number", [&] { writeFile(backupFile(), "d\r\no\r\nx\r\nabc\r\n1.1.2000\r\n -a--\r\n\r\n"); },
       "106 Předchozí verze (disc.cd.bak) není čitelný katalog"},
      {"missing", [] {}, "2 File not found"},
      {"a folder", [&] { fixture::makeDir(backupFile()); }, "106 Předchozí verze (disc.cd.bak) není čitelný katalog"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    // One case makes a folder under this name, so the removal must work for files and folders
    // alike, and for nothing at all.
    std::filesystem::remove_all(backupFile());
    c.make();
    EXPECT_EQ(fixture::ioErrorOf([&] { catalog::restorePreviousVersion(name()); }), c.error);
    EXPECT_EQ(readFile(catalogFile()), "nový\r\njá\r\n\r\n");
  }
  std::filesystem::remove_all(backupFile());
  // A report restores the version it shows, and no other.
  writeFile(backupFile(), "starý\r\nmajitel\r\nx.txt\r\n1\r\n1.1.2000\r\n -a--\r\n\r\n");
  // The backup lists one file, so a report that shows two is refused and one that shows one is
  // accepted. Only the file count differs between the two calls.
  catalog::CatalogTotals shown{.files = 2, .directories = 0, .bytes = 0};
  EXPECT_EQ(fixture::ioErrorOf([&] { catalog::restorePreviousVersion(name(), &shown); }),
            "2 Předchozí verze, kterou zpráva ukazuje, už v záloze není");
  shown.files = 1;
  const catalog::CatalogFacts restored = catalog::restorePreviousVersion(name(), &shown);
  EXPECT_EQ(restored.files, 1u);
  EXPECT_TRUE(readFile(catalogFile()).starts_with("starý\r\n"));
  EXPECT_EQ(readFile(backupFile()), "nový\r\njá\r\n\r\n");
}

TEST_F(UpdateKeepsEveryVersionTest, ABackupThatCannotBeKeptIsToldAfterTheCatalogIsReplaced) {
  writeFile(catalogFile(), "starý\r\nmajitel\r\n\r\n");
  // A renamed file cannot take the place of a folder, and the file inside keeps the folder from
  // being removed as an empty one.
  fixture::makeDir(backupFile());
  writeFile(backupFile() + "/inside", "");
  const std::optional<catalog::UpdateOutcome> outcome = catalog::updateCatalog(
      name(), "nový", "já", [&](catalog::TreeSink &out) { return catalog::ScanDirectory(m_dir / "disc", out); },
      [] { return true; });
  ASSERT_TRUE(outcome);
  EXPECT_TRUE(outcome->replaced);
  ASSERT_TRUE(outcome->backupNotKept);
  EXPECT_TRUE(readFile(catalogFile()).starts_with("nový\r\n"));
  // The version before waits under its pending name, which no later update throws away.
  EXPECT_EQ(readFile(backupFile() + ".new"), "starý\r\nmajitel\r\n\r\n");
  // The tree has not changed since the first update, yet this one throws rather than finish as
  // unchanged while the pending version has nowhere to go.
  EXPECT_THROW(update(m_dir / "disc", true), platform::IoError);
  EXPECT_EQ(readFile(backupFile() + ".new"), "starý\r\nmajitel\r\n\r\n");
  // Once the folder is out of the way, the next writer puts it where it belongs.
  std::filesystem::remove_all(backupFile());
  // Gives the scan a difference, without which the update would replace nothing. The backup then
  // holds the first update's catalog, one version back, and no longer the "starý" text.
  writeFile(m_dir / "disc/b.txt", "b");
  ASSERT_TRUE(update(m_dir / "disc", true));
  EXPECT_TRUE(readFile(backupFile()).starts_with("nový\r\n"));
  EXPECT_FALSE(platform::nameIsTaken(backupFile() + ".new"));
}

TEST_F(UpdateKeepsEveryVersionTest, AStalePendingBackupIsTheVersionBeforeOrRemoved) {
  // What an earlier program left when it was killed: without a lock file or a note.
  makeCatalogAndBackup();
  const std::string catalog = readFile(catalogFile());
  // A hard link makes the pending name and the catalog one and the same file, as if the program
  // had stopped before the new catalog was put in place.
  fixture::check(::link(catalogFile().c_str(), (backupFile() + ".new").c_str()) == 0, "link");
  writeFile(m_dir / "disc/b.txt", "b");
  ASSERT_TRUE(update(m_dir / "disc", true));
  EXPECT_EQ(readFile(backupFile()), catalog) << "a second name of the catalog itself is dropped";
  EXPECT_FALSE(platform::nameIsTaken(backupFile() + ".new"));

  // Killed after the new catalog was in place: the pending name holds the version before it.
  const std::string current = readFile(catalogFile());
  writeFile(backupFile() + ".new", "the version before\r\n\r\n\r\n");
  // Needed so that the update replaces the catalog and current moves to the backup; an unchanged
  // tree would leave current where it is.
  writeFile(m_dir / "disc/c.txt", "c");
  ASSERT_TRUE(update(m_dir / "disc", true));
  EXPECT_EQ(readFile(backupFile()), current);
  EXPECT_FALSE(platform::nameIsTaken(backupFile() + ".new"));
}

}  // namespace

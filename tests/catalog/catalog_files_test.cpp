// A catalog's family of files moves as one: removed, renamed and restored together, and only the
// catalog itself is listed on the shelf.
#include "catalog/catalog_files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "catalog/shelf.h"
#include "platform/file_ops.h"
#include "tests/support/catalog_lines.h"
#include "tests/support/tree_fixture.h"

namespace {

// A side file of the tests' own, so that the rules are tried before the program has one.
constexpr std::string_view kTestSides[] = {".side"};

class CatalogFilesTest : public ::testing::Test {
 protected:
  catalog::CatalogFiles family(const std::string &name) const { return catalog::CatalogFiles(m_dir / name, kTestSides); }
  void write(const std::string &file, const std::string &bytes) const { testsupport::writeFile(m_dir / file, bytes); }
  // Every file of the folder as name=bytes, in name order.
  std::string files() const {
    std::string all;
    for (const auto &[name, bytes] : fixture::filesIn(m_dir.path())) all += name + "=" + bytes + ";";
    return all;
  }
  fixture::TempDir m_dir;
};

TEST_F(CatalogFilesTest, NamesEveryMemberByItsEnding) {
  const catalog::CatalogFiles f("dir/K", kTestSides);
  EXPECT_EQ(f.catalog(), "dir/K.cd");
  EXPECT_EQ(f.backup(), "dir/K.cd.bak");
  EXPECT_EQ(f.member(".side"), "dir/K.cd.side");
  EXPECT_EQ(f.backupOf(".side"), "dir/K.cd.side.bak");
  EXPECT_EQ(f.pendingOf(""), "dir/K.cd.bak.new");
  EXPECT_EQ(f.memberEndings().size(), 2u);
  EXPECT_EQ(f.longestEnding(), std::string(".cd.side.bak.new").size());
  for (const std::string &file : {f.backup(), f.member(".side"), f.backupOf(".side"), f.pendingOf(".side"),
                                  f.lockFile()})
    EXPECT_FALSE(catalog::isCatalogFileName(file)) << file;
  EXPECT_TRUE(catalog::isCatalogFileName(f.catalog()));
}

TEST_F(CatalogFilesTest, TheShelfListsOnlyTheCatalog) {
  for (const char *file : {"K.cd", "K.cd.bak", "K.cd.side", "K.cd.side.bak", "K.cd.bak.new", "K.cd.lock"})
    write(file, "x");
  std::vector<std::string> listed;
  catalog::forEachCatalogFile(m_dir.path(), [&](const std::string &name) { listed.push_back(name); });
  EXPECT_EQ(listed, std::vector<std::string>{"K.cd"});
}

TEST_F(CatalogFilesTest, RemoveTakesTheWholeFamilyAndNothingElse) {
  for (const char *file : {"a.cd", "a.cd.bak", "a.cd.side", "a.cd.side.bak", "ab.cd.side", "b.cd.side"})
    write(file, "x");
  EXPECT_TRUE(family("a").remove());
  EXPECT_FALSE(family("b").remove());  // no catalog: its side file stays
  EXPECT_EQ(files(), "ab.cd.side=x;b.cd.side=x;");
}

TEST_F(CatalogFilesTest, RenameMovesTheWholeFamily) {
  for (const char *file : {"a.cd", "a.cd.bak", "a.cd.side", "a.cd.side.bak"}) write(file, file);
  write("c.cd", "c");
  {
    platform::FileLock source = family("a").lock(), target = family("c").lock();
    EXPECT_FALSE(family("a").renameTo(m_dir / "c", target));
  }
  {
    platform::FileLock source = family("a").lock(), target = family("b").lock();
    EXPECT_TRUE(family("a").renameTo(m_dir / "b", target));
  }
  EXPECT_EQ(files(), "b.cd=a.cd;b.cd.bak=a.cd.bak;b.cd.side=a.cd.side;b.cd.side.bak=a.cd.side.bak;c.cd=c;");
}

TEST_F(CatalogFilesTest, RestoreSwapsEachMemberWithItsBackup) {
  const struct {
    std::vector<const char *> files;
    const char *after;
  } cases[] = {
      {{"K.cd", "K.cd.bak", "K.cd.side", "K.cd.side.bak"},
       "K.cd=K.cd.bak;K.cd.bak=K.cd;K.cd.side=K.cd.side.bak;K.cd.side.bak=K.cd.side;"},
      // A side file that only one of the versions has goes with its version.
      {{"K.cd", "K.cd.bak", "K.cd.side"}, "K.cd=K.cd.bak;K.cd.bak=K.cd;K.cd.side.bak=K.cd.side;"},
      {{"K.cd", "K.cd.bak", "K.cd.side.bak"}, "K.cd=K.cd.bak;K.cd.bak=K.cd;K.cd.side=K.cd.side.bak;"},
  };
  for (const auto &c : cases) {
    for (const auto &[name, bytes] : fixture::filesIn(m_dir.path())) std::remove((m_dir / name).c_str());
    for (const char *file : c.files) write(file, file);
    {
      platform::FileLock lock = family("K").lock();
      family("K").restoreBackup(lock);
    }
    EXPECT_EQ(files(), c.after);
  }
}

// The states that a kill leaves between the steps of putting a new version in place: the
// current version C (catalog and side file), the backup B, the new version N. Whatever the
// moment, the next lock() leaves either C current with B behind it, or N current with C behind.
TEST_F(CatalogFilesTest, ALockAfterAKillAtAnyStepCompletesOrUndoesANewVersion) {
  const std::string before = "K.cd=C;K.cd.bak=B;K.cd.side=Cs;K.cd.side.bak=Bs;";
  const std::string after = "K.cd=N;K.cd.bak=C;K.cd.side=Ns;K.cd.side.bak=Cs;";
  const auto link = [&](const char *from, const char *to) {
    fixture::check(::link((m_dir / from).c_str(), (m_dir / to).c_str()) == 0, "link");
  };
  const auto replace = [&](const char *file, const char *bytes) {
    std::remove((m_dir / file).c_str());
    write(file, bytes);
  };
  const auto rename = [&](const char *from, const char *to) {
    fixture::check(::rename((m_dir / from).c_str(), (m_dir / to).c_str()) == 0, "rename");
  };
  // Each step as the writer takes it, and the state the next writer must find.
  const struct {
    const char *step;
    std::function<void()> take;
    const std::string &outcome;
  } steps[] = {
      {"the note written", [] {}, before},
      {"the side file's second name", [&] { link("K.cd.side", "K.cd.side.bak.new"); }, before},
      {"the catalog's second name", [&] { link("K.cd", "K.cd.bak.new"); }, before},
      {"the new side file in place", [&] { replace("K.cd.side", "Ns"); }, before},
      {"the new catalog in place", [&] { replace("K.cd", "N"); }, after},
      {"the old side file the backup", [&] { rename("K.cd.side.bak.new", "K.cd.side.bak"); }, after},
      {"the old catalog the backup", [&] { rename("K.cd.bak.new", "K.cd.bak"); }, after},
  };
  for (std::size_t killedAfter = 0; killedAfter < std::size(steps); ++killedAfter) {
    SCOPED_TRACE(std::string("killed after ") + steps[killedAfter].step);
    for (const auto &[name, bytes] : fixture::filesIn(m_dir.path())) std::remove((m_dir / name).c_str());
    for (const auto &[file, bytes] : {std::pair{"K.cd", "C"}, {"K.cd.bak", "B"}, {"K.cd.side", "Cs"}, {"K.cd.side.bak", "Bs"}})
      write(file, bytes);
    write(".K.cd.0123456789ab", "a killed writer's temporary");
    // The killed writer's lock file, with its note.
    write("K.cd.lock", "999999\nversion .side\n");
    for (std::size_t step = 0; step <= killedAfter; ++step) steps[step].take();
    { platform::FileLock lock = family("K").lock(); }
    EXPECT_EQ(files(), steps[killedAfter].outcome);
  }
}

TEST_F(CatalogFilesTest, ANewVersionMovesTheWholeFamily) {
  for (const auto &[file, bytes] : {std::pair{"K.cd", "C"}, {"K.cd.bak", "B"}, {"K.cd.side", "Cs"}, {"K.cd.side.bak", "Bs"}})
    write(file, bytes);
  const auto newVersion = [&](bool withSide) {
    platform::FileLock lock = family("K").lock();
    platform::FileReplacement catalog(m_dir / "K.cd"), side(m_dir / "K.cd.side");
    fixture::check(::write(catalog.fd(), "N", 1) == 1 && ::write(side.fd(), "Ns", 2) == 2, "write");
    const catalog::NewSideFile sides[] = {{".side", &side}};
    family("K").replaceVersion(lock, catalog, withSide ? std::span(sides) : std::span<const catalog::NewSideFile>());
  };
  newVersion(true);
  EXPECT_EQ(files(), "K.cd=N;K.cd.bak=C;K.cd.side=Ns;K.cd.side.bak=Cs;");
  // A version without the side file: the catalog's is gone with it, and the backup keeps its own.
  newVersion(false);
  EXPECT_EQ(files(), "K.cd=N;K.cd.bak=N;K.cd.side.bak=Ns;");
  newVersion(true);
  EXPECT_EQ(files(), "K.cd=N;K.cd.bak=N;K.cd.side=Ns;");
}

TEST_F(CatalogFilesTest, ASecondWriterIsRefusedNamingTheHolderOrWaits) {
  platform::FileLock held = family("K").lock();
  // Another thread is another writer as much as another process is.
  std::string refusal;
  std::thread([&] { refusal = fixture::ioErrorOf([&] { family("K").lock(); }); }).join();
  EXPECT_EQ(refusal, "11 Katalog právě zapisuje jiný proces (PID " + std::to_string(::getpid()) + ")");

  std::promise<long> asked;
  catalog::setWhenCatalogBusy([&](const std::string &name, long holder) {
    EXPECT_EQ(name, m_dir / "K");
    asked.set_value(holder);
    return true;
  });
  std::thread waiter([&] { platform::FileLock mine = family("K").lock(); });
  EXPECT_EQ(asked.get_future().get(), ::getpid());
  held.release();
  waiter.join();
  catalog::setWhenCatalogBusy([](const std::string &, long) { return false; });
  EXPECT_EQ(files(), "") << "the lock file goes with the last holder";
}

TEST_F(CatalogFilesTest, ARenameCutShortIsCompletedByTheNextWriterOfTheNewName) {
  for (const char *file : {"a.cd.bak", "a.cd.side"}) write(file, file);
  write("b.cd", "a.cd");  // the catalog itself had been renamed
  write("b.cd.lock", "999999\nrename-from a\n");
  { platform::FileLock lock = family("b").lock(); }
  EXPECT_EQ(files(), "b.cd=a.cd;b.cd.bak=a.cd.bak;b.cd.side=a.cd.side;");
  // Killed before the catalog moved: nothing is taken from the old name.
  write("a.cd", "a");
  write("a.cd.bak", "a.bak");
  write("b.cd.lock", "999999\nrename-from a\n");
  { platform::FileLock lock = family("b").lock(); }
  EXPECT_EQ(files(), "a.cd=a;a.cd.bak=a.bak;b.cd=a.cd;b.cd.bak=a.cd.bak;b.cd.side=a.cd.side;");
}

}  // namespace

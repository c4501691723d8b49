// The order of a walk's reports, its observer, and what the walk keeps when a directory's
// permissions change under it.
#include "platform/tree_walk.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/catalog_lines.h"
#include "tests/support/tree_fixture.h"

namespace platform {
namespace {

using Lines = std::vector<std::string>;

// Records the calls as lines: "[ path", "name", "]"; paths relative to the walked root.
class Recorder : public TreeReceiver {
 public:
  explicit Recorder(std::string root) : m_root(std::move(root)) {}

  void beginListing(std::string_view directory) override {
    calls.push_back("[ " + std::string(directory.substr(std::min(directory.size(), m_root.size()))));
  }
  void entry(const DirEntry &entry) override {
    calls.push_back(entry.name);
    if (onEntry) onEntry(entry);
  }
  void endListing() override { calls.push_back("]"); }

  Lines calls;
  std::function<void(const DirEntry &)> onEntry;

 private:
  std::string m_root;
};

TEST(TreeWalk, ReportsEachDirectorysListingRightAfterItsEntry) {
  fixture::TempDir tmp;
  fixture::makeDir(tmp / "a");
  fixture::makeDir(tmp / "a/b");
  testsupport::writeFile(tmp / "a/b/f", "");
  fixture::makeDir(tmp / "a/empty");
  Recorder recorder(tmp.path());
  EXPECT_EQ(walkTree(tmp.path(), recorder), WalkEnd::kComplete);
  // The two entries of a come in the file system's order.
  const Lines bFirst{"[ ", "a", "[ /a", "b", "[ /a/b", "f", "]", "empty", "[ /a/empty", "]", "]", "]"};
  const Lines emptyFirst{"[ ", "a", "[ /a", "empty", "[ /a/empty", "]", "b", "[ /a/b", "f", "]", "]", "]"};
  EXPECT_TRUE(recorder.calls == bFirst || recorder.calls == emptyFirst) << ::testing::PrintToString(recorder.calls);

  Recorder missing(tmp / "missing");
  EXPECT_EQ(walkTree(tmp / "missing", missing), WalkEnd::kComplete);
  EXPECT_EQ(missing.calls, (Lines{"[ ", "]"}));
}

// Counts what the observer is told, and cancels after a number of entries.
class Watcher : public WalkObserver {
 public:
  explicit Watcher(std::uint64_t cancelAfter) : m_cancelAfter(cancelAfter) {}
  void reading(std::string_view directory, std::uint64_t entriesSoFar) override {
    directories.emplace_back(directory);
    counts.push_back(entriesSoFar);
  }
  bool cancelRequested() override { return ++m_asked > m_cancelAfter; }

  Lines directories;
  std::vector<std::uint64_t> counts;

 private:
  std::uint64_t m_cancelAfter;
  std::uint64_t m_asked = 0;
};

TEST(TreeWalk, ObserverSeesEachDirectoryAndCanCancel) {
  fixture::TempDir tmp;
  fixture::makeDir(tmp / "d");
  for (const char *name : {"d/1", "d/2", "d/3", "top"}) testsupport::writeFile(tmp / name, "");

  Recorder all(tmp.path());
  Watcher watcher(1000);
  EXPECT_EQ(walkTree(tmp.path(), all, &watcher), WalkEnd::kComplete);
  EXPECT_EQ(watcher.directories, (Lines{tmp.path(), tmp / "d"}));
  ASSERT_EQ(watcher.counts.size(), 2u);
  EXPECT_EQ(watcher.counts[0], 0u);
  EXPECT_GE(watcher.counts[1], 1u);      // d itself, and perhaps "top" before it
  EXPECT_EQ(all.calls.size(), 4u + 5u);  // two listings' brackets and five entries

  // Cancelled before the third entry: exactly two entries came, and nothing after.
  for (const std::uint64_t after : {0u, 2u}) {
    Recorder some(tmp.path());
    Watcher cancelling(after);
    EXPECT_EQ(walkTree(tmp.path(), some, &cancelling), WalkEnd::kCancelled);
    std::uint64_t entries = 0;
    for (const std::string &call : some.calls) entries += call != "]" && !call.starts_with("[ ");
    EXPECT_EQ(entries, after);
  }
}

// A directory deep below the root whose search right goes away while the walk is inside it:
// its parent, closed meanwhile to keep the open directories few, can no longer be found again
// through "..", and every later sibling of it, with its subtree, must still be walked.
TEST(TreeWalk, ParentsAreFoundAgainWhenAChildLosesItsSearchRight) {
  fixture::TempDir tmp;
  // Made by the child, which must own the directory whose mode it changes.
  const fixture::ChildOutcome outcome = fixture::runInChild({.asNobody = true}, [&] {
    std::string deep = tmp.path();
    for (int level = 0; level < 20; ++level) {
      deep += "/level" + std::to_string(level);
      fixture::makeDir(deep);
    }
    for (const char *name : {"a", "b", "c", "d"}) {
      fixture::makeDir(deep + "/" + name);
      fixture::makeDir(deep + "/" + name + "/sub");
      testsupport::writeFile(deep + "/" + name + "/sub/y", "");
    }
    Recorder recorder(deep);
    std::string locked;
    // Whichever sibling is entered first loses its search right once its listing is read.
    recorder.onEntry = [&](const DirEntry &entry) {
      if (entry.name == "sub" && locked.empty()) {
        locked = recorder.calls[recorder.calls.size() - 2].substr(2);
        fixture::check(::chmod((deep + locked).c_str(), 0444) == 0, "chmod");
      }
    };
    walkTree(tmp.path(), recorder);
    std::string seen;
    for (const std::string &call : recorder.calls) seen += call == "y" ? "y" : "";
    return locked + " " + seen;
  });
  if (!outcome.skipped.empty()) GTEST_SKIP() << outcome.skipped;
  // Only the locked sibling's subdirectory can no longer be opened; the other three are whole.
  EXPECT_EQ(outcome.report.substr(outcome.report.find(' ')), " yyy") << outcome.report;
}

// Calls `onReading` as each listing begins, on the walking thread: there a test can change the
// tree at a chosen moment of the walk.
class Swapper : public WalkObserver {
 public:
  void reading(std::string_view directory, std::uint64_t) override { onReading(std::string(directory)); }
  std::function<void(const std::string &)> onReading;
};

void moveTo(const std::string &from, const std::string &to) {
  fixture::check(::rename(from.c_str(), to.c_str()) == 0, "rename " + from);
}

// A directory deep below the root whose subdirectory is entered first gets swapped while the walk
// is inside that subdirectory's own subdirectory. At that depth the walk has closed the deep
// directory's handle, to keep its open directories few, and must find it again: through ".." of
// the subdirectory it comes back from, or name by name from the nearest directory it holds. Each
// way counts only when it leads to the directory that was listed (the same device and inode).
TEST(TreeWalk, AParentIsFoundAgainOnlyWhereItIsStill) {
  struct Swap {
    const char *what;
    // Changes the tree: `deep`, its subdirectory `entered` (the walk is below it) and `other`, the
    // one not entered yet, and `outside`, a directory beside the walked root.
    std::function<void(const std::string &deep, const std::string &entered, const std::string &other,
                       const std::string &outside)>
        change;
    int walkedSubdirectories;  // of the two, whose listings the walk reports whole
  };
  const Swap swaps[] = {
      {"nothing changes", [](auto &, auto &, auto &, auto &) {}, 2},
      // ".." of the entered one now leads outside: the deep directory is found again by name.
      {"the entered subdirectory moves away",
       [](const std::string &deep, const std::string &entered, const std::string &, const std::string &outside) {
         moveTo(deep + "/" + entered, outside + "/" + entered);
       },
       2},
      // Found by name, the deep directory is another one: it is not taken for the one listed, and
      // its remaining subdirectory reads as vanished, even though that was moved into it.
      {"the entered subdirectory moves away and the deep directory is replaced",
       [](const std::string &deep, const std::string &entered, const std::string &other, const std::string &outside) {
         moveTo(deep + "/" + entered, outside + "/" + entered);
         moveTo(deep, outside + "/old");
         fixture::makeDir(deep);
         moveTo(outside + "/old/" + other, deep + "/" + other);
       },
       1},
  };
  for (const Swap &swap : swaps) {
    SCOPED_TRACE(swap.what);
    fixture::TempDir tmp;
    fixture::makeDir(tmp / "root");
    fixture::makeDir(tmp / "outside");
    std::string deep = tmp / "root";
    for (int level = 0; level < 20; ++level) {
      deep += "/level" + std::to_string(level);
      fixture::makeDir(deep);
    }
    for (const char *name : {"a", "b"}) {
      fixture::makeDir(deep + "/" + name);
      fixture::makeDir(deep + "/" + name + "/sub");
      testsupport::writeFile(deep + "/" + name + "/sub/y", "");
    }
    Swapper swapper;
    bool swapped = false;
    swapper.onReading = [&](const std::string &directory) {
      for (const std::string entered : {"a", "b"}) {
        if (swapped || directory != deep + "/" + entered + "/sub") continue;
        swap.change(deep, entered, entered == "a" ? "b" : "a", tmp / "outside");
        swapped = true;
      }
    };
    Recorder recorder(tmp / "root");
    EXPECT_EQ(walkTree(tmp / "root", recorder, &swapper), WalkEnd::kComplete);
    EXPECT_TRUE(swapped);
    EXPECT_EQ(std::count(recorder.calls.begin(), recorder.calls.end(), "y"), swap.walkedSubdirectories)
        << ::testing::PrintToString(recorder.calls);
  }
}

}  // namespace
}  // namespace platform

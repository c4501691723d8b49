// The order of a walk's reports, its observer, and what the walk keeps when a directory's
// permissions change under it.
#include "platform/tree_walk.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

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

}  // namespace
}  // namespace platform

#include "platform/mount_watch.h"

#include <gtest/gtest.h>
#include <sys/mount.h>

#include "tests/support/tree_fixture.h"

namespace {

using namespace platform;

// Longer than any wait for a change the kernel has already made; a watcher that misses one
// fails here instead of hanging.
constexpr int kChangeWaitMs = 10000;

TEST(MountInfo, LinesAreReadWithTheirOptionalFieldsAndEscapes) {
  const std::vector<MountInfo> mounts = parseMountInfo(
      "22 1 8:2 / / rw,relatime shared:1 - ext4 /dev/nvme0n1p2 rw\n"
      "61 22 11:0 / /media/jana/MY\\040DISC ro,nosuid shared:30 master:2 - iso9660 /dev/sr0 ro\n"
      "70 22 0:48 /sub /mnt/bind rw - tmpfs tmpfs rw\n"
      "71 22 0:49 / /mnt/no-dash rw tmpfs tmpfs rw\n"  // no separator: passed over
      "garbage\n"
      "72 22 0:50 / /mnt/last rw - fuse.fuseiso fuseiso rw");
  ASSERT_EQ(mounts.size(), 4u);
  EXPECT_EQ(mounts[0].id, 22);
  EXPECT_EQ(mounts[0].parentId, 1);
  EXPECT_EQ(mounts[0].major, 8u);
  EXPECT_EQ(mounts[0].minor, 2u);
  EXPECT_EQ(mounts[0].source, "/dev/nvme0n1p2");
  EXPECT_EQ(mounts[1].target, "/media/jana/MY DISC");
  EXPECT_EQ(mounts[1].type, "iso9660");
  EXPECT_EQ(mounts[2].root, "/sub");
  EXPECT_EQ(mounts[3].target, "/mnt/last");
  EXPECT_EQ(mounts[3].type, "fuse.fuseiso");
}

// What a watcher saw, one line a change: "+ TARGET" or "- TARGET".
std::string trace(const MountChanges &changes) {
  std::string text;
  for (const MountInfo &m : changes.disappeared) text += "- " + m.target + "\n";
  for (const MountInfo &m : changes.appeared) text += "+ " + m.target + "\n";
  return text;
}

// Runs `body` in a private mount namespace; skips the test where there is none.
void expectInNamespace(const std::function<std::string()> &body, const std::string &expected) {
  const fixture::ChildOutcome outcome = fixture::runInChild({.privateMounts = true}, body);
  if (!outcome.skipped.empty()) GTEST_SKIP() << outcome.skipped;
  EXPECT_EQ(outcome.report, expected);
}

// A folder to mount on, in a temporary folder of its own.
class MountWatchTest : public ::testing::Test {
 protected:
  MountWatchTest() { fixture::makeDir(point); }
  const fixture::TempDir dir;
  const std::string point = dir / "disc";
};

TEST_F(MountWatchTest, ReportsAMountOnceItIsThereAndItsUnmount) {
  expectInNamespace(
      [&] {
        MountWatch watch;
        std::string report = "start " + trace(watch.look());
        fixture::mountOrSkip("tmpfs", point, "tmpfs", 0);
        const MountChanges mounted = watch.wait(kChangeWaitMs);
        report += trace(mounted);
        if (mounted.appeared.size() == 1 && mounted.appeared[0].type == "tmpfs") report += "tmpfs\n";
        ::umount(point.c_str());
        report += trace(watch.wait(kChangeWaitMs));
        return report;
      },
      "start + " + point + "\ntmpfs\n- " + point + "\n");
}

TEST_F(MountWatchTest, AMountedAgainDiscAppearsAgainAndARemountIsNoChange) {
  expectInNamespace(
      [&] {
        MountWatch watch;
        fixture::mountOrSkip("tmpfs", point, "tmpfs", 0);
        std::string report = trace(watch.wait(kChangeWaitMs));
        // Changed options keep the mount: nothing came, nothing went.
        fixture::mountOrSkip(nullptr, point, nullptr, MS_REMOUNT | MS_RDONLY);
        report += "remount " + trace(watch.wait(kChangeWaitMs)) + "\n";
        ::umount(point.c_str());
        report += trace(watch.wait(kChangeWaitMs));
        fixture::mountOrSkip("tmpfs", point, "tmpfs", 0);
        return report + trace(watch.wait(kChangeWaitMs));
      },
      "+ " + point + "\nremount \n- " + point + "\n+ " + point + "\n");
}

TEST_F(MountWatchTest, AFolderThatHoldsFilesCountsOnlyOnceTheMountCoversIt) {
  fixture::makeDir(point + "/left-before-the-mount");
  expectInNamespace(
      [&] {
        MountWatch watch;
        // The folder lists, but it is no mount: nothing to report.
        std::string report = "before [" + trace(watch.look()) + "]\n";
        fixture::mountOrSkip("tmpfs", point, "tmpfs", 0);
        report += trace(watch.wait(kChangeWaitMs));
        report += fixture::filesIn(point).empty() ? "the mount's own root\n" : "the folder under it\n";
        return report;
      },
      "before []\n+ " + point + "\nthe mount's own root\n");
}

TEST_F(MountWatchTest, AMountAppearsOnlyWhenItCanBeRead) {
  expectInNamespace(
      [&] {
        int looks = 0;
        // Not readable at the first look (a disc still spinning up), readable at the next.
        MountWatch watch([&](const MountInfo &m) { return m.target != point || ++looks > 1; });
        fixture::mountOrSkip("tmpfs", point, "tmpfs", 0);
        std::string report = "first [" + trace(watch.wait(kChangeWaitMs)) + "]";
        report += watch.hasPending() ? " waiting\n" : " not waiting\n";
        // Nothing changes in the table: the waiting mount alone ends the wait.
        report += trace(watch.wait(kChangeWaitMs));
        report += watch.hasPending() ? "still waiting\n" : "";
        return report;
      },
      "first [] waiting\n+ " + point + "\n");
}

TEST_F(MountWatchTest, AFolderStillWaitingForItsMountIsNotReadable) {
  expectInNamespace(
      [&] {
        fixture::mountOrSkip("tmpfs", point, "tmpfs", 0);
        MountWatch watch;
        MountInfo mounted;
        for (const MountInfo &m : watch.mounted())
          if (m.target == point) mounted = m;
        MountInfo folder = mounted;
        folder.target = dir.path();  // the folder around it: another mount's
        std::string report = std::string(isReadableMount(mounted) ? "mount readable" : "mount not readable") + "\n";
        report += std::string(isReadableMount(folder) ? "folder readable" : "folder not readable") + "\n";
        // Another mount over it hides it.
        fixture::mountOrSkip("tmpfs", point, "tmpfs", 0);
        report += std::string(isReadableMount(mounted) ? "hidden readable" : "hidden not readable") + "\n";
        return report;
      },
      "mount readable\nfolder not readable\nhidden not readable\n");
}

}  // namespace

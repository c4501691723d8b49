/*
 * Checks how the text of a mount table turns into drive letters with a root and a type.
 * parseMountTable splits the text into entries and decodes their escapes, and
 * DriveTable::fromMountTable hands out letters in table order, with C for the root file system.
 * Most tests feed fixed text, so the expected letters do not depend on the machine; the last one
 * reads the real table. setDrives installs a table that drives() then returns, and it stays in
 * place after the test that set it.
 */
#include "platform/drives.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using namespace platform;

// A desktop's mount table: pseudo file systems mixed with the mounts that hold data.
constexpr std::string_view kDesktopMounts =
    "sysfs /sys sysfs rw,nosuid,nodev,noexec,relatime 0 0\n"
    "proc /proc proc rw,nosuid,nodev,noexec,relatime 0 0\n"
    "udev /dev devtmpfs rw,nosuid,relatime,size=8123456k 0 0\n"
    "devpts /dev/pts devpts rw,nosuid,noexec,relatime 0 0\n"
    "tmpfs /run tmpfs rw,nosuid,nodev,noexec,relatime 0 0\n"
    "/dev/nvme0n1p2 / ext4 rw,relatime,errors=remount-ro 0 0\n"
    "tmpfs /dev/shm tmpfs rw,nosuid,nodev 0 0\n"
    "cgroup2 /sys/fs/cgroup cgroup2 rw,nosuid,nodev,noexec,relatime 0 0\n"
    "mqueue /dev/mqueue mqueue rw,relatime 0 0\n"
    "/dev/nvme0n1p3 /home ext4 rw,relatime 0 0\n"
    "tmpfs /tmp tmpfs rw,nosuid,nodev 0 0\n"
    "tmpfs /run/user/1000 tmpfs rw,nosuid,nodev,relatime 0 0\n"
    "gvfsd-fuse /run/user/1000/gvfs fuse.gvfsd-fuse rw,nosuid,nodev 0 0\n"
    "/dev/sr0 /media/jana/MY\\040DISC iso9660 ro,nosuid,nodev 0 0\n"
    "/dev/sdb1 /run/media/jana/STICK vfat rw,nosuid,nodev 0 0\n"
    "server:/export /srv/nfs nfs4 rw,relatime 0 0\n"
    "ramdisk /mnt/ram tmpfs rw,relatime 0 0\n"
    "//nas/share /net/share cifs rw,relatime 0 0\n"
    "/dev/sdc1 /mnt/dvd udf ro,relatime 0 0\n"
    "binfmt_misc /proc/sys/fs/binfmt_misc binfmt_misc rw,relatime 0 0\n";

// An empty root means that the letter stands for nothing, and kDriveNoRoot goes with it.
struct DriveCase {
  char letter;
  const char *root;
  int type;
};

// Letters follow the order of the lines, and skipped mounts leave no gaps: "/" is C although five
// lines come before it, and "/home" is D although three lines lie between them. Being tmpfs does
// not decide it alone: /run, /dev/shm and /tmp get no letter, but /mnt/ram becomes H.
constexpr DriveCase kDesktopDrives[] = {
    {'A', "", kDriveNoRoot},
    {'B', "", kDriveNoRoot},
    {'C', "/", kDriveFixed},
    {'D', "/home", kDriveFixed},
    {'E', "/media/jana/MY DISC", kDriveCdRom},  // the blank comes escaped as \040
    {'F', "/run/media/jana/STICK", kDriveRemovable},
    {'G', "/srv/nfs", kDriveRemote},
    {'H', "/mnt/ram", kDriveRamDisk},
    {'I', "/net/share", kDriveRemote},
    {'J', "/mnt/dvd", kDriveCdRom},
    {'K', "", kDriveNoRoot},
    {'Z', "", kDriveNoRoot},
    {'e', "/media/jana/MY DISC", kDriveCdRom},  // letters without regard to case
    {'1', "", kDriveNoRoot},
    {':', "", kDriveNoRoot},
};

TEST(DriveTable, LettersFollowTheMountTable) {
  const DriveTable table = DriveTable::fromMountTable(kDesktopMounts);
  for (const DriveCase &c : kDesktopDrives) {
    SCOPED_TRACE(std::string(1, c.letter));
    EXPECT_EQ(table.rootOf(c.letter), c.root);
    EXPECT_EQ(table.typeOf(c.letter), c.type);
  }
}

// C and D go to the first two mounts, which leaves the 22 letters E to Z for d0 to d21. The mounts
// d22 to d29 get none.
TEST(DriveTable, RemountKeepsTheLetterAndOverflowStopsAtZ) {
  std::string mounts = "/dev/sda1 / ext4 rw 0 0\n/dev/sr0 /media/cd iso9660 ro 0 0\n";
  for (int i = 0; i < 30; ++i)
    mounts += "/dev/sdx" + std::to_string(i) + " /mnt/d" + std::to_string(i) + " ext4 rw 0 0\n";
  // A later mount on the same point hides the first: same letter, the type of what is seen now.
  mounts += "tmpfs /media/cd tmpfs rw 0 0\n";
  const DriveTable table = DriveTable::fromMountTable(mounts);
  EXPECT_EQ(table.rootOf('D'), "/media/cd");
  EXPECT_EQ(table.typeOf('D'), kDriveRamDisk);
  EXPECT_EQ(table.rootOf('E'), "/mnt/d0");
  EXPECT_EQ(table.rootOf('Z'), "/mnt/d21");
  // The overflow does not wrap round to the letters before C.
  EXPECT_EQ(table.rootOf('A'), "");
}

TEST(DriveTable, UsableFilterSkipsWithoutUsingALetter) {
  constexpr std::string_view mounts =
      "overlay / overlay rw 0 0\n"
      "/dev/vda /etc/hosts ext4 rw 0 0\n"
      "/dev/vdb /data ext4 rw 0 0\n";
  // The filter is asked with the mount's target. Refusing /etc/hosts must not use up D, which goes
  // to /data instead.
  const DriveTable table =
      DriveTable::fromMountTable(mounts, [](const std::string &target) { return target != "/etc/hosts"; });
  EXPECT_EQ(table.rootOf('C'), "/");
  // An overlay has no device behind its name, yet as the root it counts as a fixed disk.
  EXPECT_EQ(table.typeOf('C'), kDriveFixed);
  EXPECT_EQ(table.rootOf('D'), "/data");
  EXPECT_EQ(table.rootOf('E'), "");
}

TEST(DriveTable, MapAndProcessTable) {
  DriveTable table = DriveTable::fromMountTable("");
  EXPECT_EQ(table.rootOf('C'), "/") << "C is the root file system even when the table is empty";
  // map takes a letter in either case: set as 'q', read back as 'Q'.
  table.map('q', "/srv/fixture", kDriveFixed);
  // An empty root takes the letter away, even C, and the type passed with it is not kept.
  table.map('C', "", kDriveFixed);
  EXPECT_EQ(table.rootOf('Q'), "/srv/fixture");
  EXPECT_EQ(table.typeOf('Q'), kDriveFixed);
  EXPECT_EQ(table.typeOf('C'), kDriveNoRoot) << "a letter without a root has no type";
  setDrives(table);
  EXPECT_EQ(drives().rootOf('q'), "/srv/fixture");
}

TEST(ParseMountTable, DecodesEscapesAndSkipsBrokenLines) {
  // The escapes are three octal digits: \040 is 32, a blank, \011 a tab, \134 the backslash itself
  // and \012 a line feed. Fields are split at real blanks, so an escaped one stays inside its
  // path.
  const auto entries = parseMountTable(
      "/dev/sdb1 /media/a\\040b\\011c\\134d\\012e vfat rw 0 0\n"
      "broken-line\n"
      "\n"
      "/dev/sdc1 /media/x\\ ext4 rw 0 0");  // a backslash that starts no escape stays, no final LF
  // The line with a single field and the empty line give no entry. An ASSERT, because the indexes
  // below need both entries to exist.
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].source, "/dev/sdb1");
  EXPECT_EQ(entries[0].target, "/media/a b\tc\\d\ne");
  EXPECT_EQ(entries[0].type, "vfat");
  EXPECT_EQ(entries[1].target, "/media/x\\");
}

TEST(ParseMountTable, ReadsThisMachinesTable) {
  // Read once, so that the entries and the drive table describe the same moment even if something
  // is mounted meanwhile.
  const std::string text = readMountTable();
  ASSERT_FALSE(text.empty());
  std::set<std::string> targets;
  for (const MountEntry &m : parseMountTable(text)) targets.insert(m.target);
  // Other mounts differ from machine to machine, but a running Linux system normally has /proc.
  EXPECT_TRUE(targets.count("/proc")) << text;
  const DriveTable table = DriveTable::fromMountTable(text);
  EXPECT_EQ(table.rootOf('C'), "/");
  // Starts at D because C is "/" even when no line of the table names it. Each root found must be
  // a target exactly as parseMountTable decoded it.
  for (char letter = 'D'; letter <= 'Z'; ++letter) {
    if (table.rootOf(letter).empty()) continue;
    EXPECT_TRUE(targets.count(table.rootOf(letter))) << letter;
  }
}

}  // namespace

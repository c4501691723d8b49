// Drive letters mapped onto the directories that a scan walks.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Drive type codes in the sense of GetDriveTypeA.
enum DriveType : int {
  kDriveUnknown = 0,
  kDriveNoRoot = 1,
  kDriveRemovable = 2,
  kDriveFixed = 3,
  kDriveRemote = 4,
  kDriveCdRom = 5,
  kDriveRamDisk = 6,
};

// One line of the mount table, with its octal escapes (\040 for a blank, ...) decoded.
struct MountEntry {
  std::string source;  // such as /dev/sr0, or server:/export
  std::string target;  // the mount point
  std::string type;    // the file system type, such as iso9660
};

// A mount-table field with its \ooo escapes decoded (/proc/self/mounts and mountinfo alike).
std::string decodeMountField(std::string_view field);
// The blank-separated fields of one mount-table line.
std::vector<std::string_view> mountFields(std::string_view line);
// Whether a mount holds a user's data (under /media, /run/media, /mnt, from a /dev device, or a
// network file system): the mounts that get a drive letter.
bool holdsUserData(const MountEntry &mount);

// The lines of mount-table text in their order; malformed lines are passed over.
std::vector<MountEntry> parseMountTable(std::string_view mountsText);
// The text of /proc/self/mounts; empty when it cannot be read. Throws IoError when the process
// is out of descriptors or memory: a walk must not take that for a table without mounts.
std::string readMountTable();

// "C" is the root file system; D to Z go, in mount-table order, to the other mounts that
// hold user data (under /media, /run/media, /mnt, from a /dev device, or network file
// systems). A and B get none. Letters are looked up without regard to case.
class DriveTable {
 public:
  // Builds the table from the text of /proc/self/mounts (or a test's copy of it).
  static DriveTable fromMountTable(std::string_view mountsText);
  // The same, giving letters only to mount points that `usable` accepts (the real table
  // passes over mounts of single files, such as a container's /etc/hosts).
  static DriveTable fromMountTable(std::string_view mountsText, const std::function<bool(const std::string &)> &usable);

  // The root directory of a letter, empty when the letter has no root.
  std::string rootOf(char letter) const;
  // The type code of a letter; kDriveNoRoot when it has no root.
  int typeOf(char letter) const;
  // Gives a letter a root and a type; tests map letters onto fixture directories.
  void map(char letter, std::string root, int type);

 private:
  struct Drive {
    std::string root;
    int type = kDriveNoRoot;
  };
  std::array<Drive, 26> m_drives;
};

// The process-wide table, read from /proc/self/mounts at first use.
DriveTable &drives();
// Replaces the process-wide table (the test seam).
void setDrives(DriveTable table);

}  // namespace platform

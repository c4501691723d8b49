// What the system tells of the volume that holds a folder: the mount's source and type, the file
// system's UUID and label, the device's model and serial, its size and free space.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

struct VolumeFacts {
  std::string mountPoint;  // the mount the folder lies on
  std::string folderWithin;  // the folder's path below the mount point ("a/b"); "" for the mount point
  std::string source;      // the mount's source: /dev/sr0, /dev/loop0, an image of a FUSE mount
  std::string fsType;      // "ext4", "iso9660", "squashfs" ... (a FUSE mount's as the image tells it)
  std::string uuid;
  std::string label;
  std::string model;
  std::string serial;
  std::optional<std::uint64_t> capacity;   // bytes
  std::optional<std::uint64_t> freeBytes;  // bytes free to the user
};

// Where the facts are read from: the system's own places, or a test's fixture tree.
struct VolumeFactsRoots {
  std::string mountInfo = "/proc/self/mountinfo";
  std::string devDisk = "/dev/disk";       // by-uuid/, by-label/ links to devices
  std::string udevData = "/run/udev/data";  // b<major>:<minor> files of E:KEY=VALUE lines
  std::string sysDevBlock = "/sys/dev/block";
  std::string proc = "/proc";  // the processes, for the image a FUSE program mounted
};

// The facts of the volume that holds `folder`, as far as the system tells them; never throws.
// Unknown facts stay empty.
VolumeFacts volumeFactsOf(const std::string &folder, const VolumeFactsRoots &roots = {});

// A udev link name (by-label/) with its \xHH escapes decoded.
std::string decodeUdevName(std::string_view name);

}  // namespace platform

// The label and UUID a file system keeps in its own first blocks, read where the system's device
// links (udev) do not tell them: an image behind a loop device, a FUSE mount of an image, a
// machine without udev. The forms are those of blkid.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

struct ProbedVolume {
  std::string type;   // "ext4", "ext3", "ext2", "iso9660"; empty when no known file system
  std::string uuid;   // such as 3f1c0a2e-9d4b-4c55-8e0f-1a2b3c4d5e6f or 2027-01-04-21-35-36-00
  std::string label;  // trailing blanks (ISO 9660) and NULs taken off
  std::optional<std::uint64_t> capacity;  // the file system's size in bytes, as it tells it
};

// How many leading bytes of a volume the probe reads.
inline constexpr std::size_t kProbeBytes = 32768 + 2048;

// Reads the label and UUID from the first bytes of a volume (fewer at its end).
ProbedVolume probeVolumeBytes(std::string_view head);

// The same from a device or image file; nothing where it cannot be read (no permission, say).
ProbedVolume probeVolumeFile(const std::string &path);

}  // namespace platform

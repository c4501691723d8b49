#include "platform/volume_facts.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "platform/fd_io.h"
#include "platform/io_error.h"
#include "platform/mount_watch.h"
#include "platform/volume_probe.h"

namespace platform {

namespace {

// A small file of the system (/proc, /sys, udev) whole; "" where it cannot be read.
std::string fileText(const std::string &path) {
  std::string text;
  try {
    const UniqueFd fd = openForReading(path);
    char block[4096];
    while (const std::size_t got = readSome(fd.get(), block, sizeof block)) text.append(block, got);
  } catch (const IoError &) {
    return {};
  }
  return text;
}

std::string firstLine(const std::string &text) {
  std::string line = text.substr(0, text.find('\n'));
  line.erase(line.find_last_not_of(" \t\r") + 1);
  line.erase(0, std::min(line.find_first_not_of(" \t"), line.size()));
  return line;
}

std::string realPath(const std::string &path) {
  char resolved[PATH_MAX];
  return ::realpath(path.c_str(), resolved) != nullptr ? std::string(resolved) : std::string();
}

// Where a symbolic link points; "" when it is none or cannot be read.
std::string linkText(const std::string &path) {
  char target[PATH_MAX];
  const ssize_t got = ::readlink(path.c_str(), target, sizeof target);
  return got > 0 ? std::string(target, std::size_t(got)) : std::string();
}

std::vector<std::string> namesIn(const std::string &folder) {
  std::vector<std::string> names;
  DIR *dir = ::opendir(folder.c_str());
  if (dir == nullptr) return names;
  while (const dirent *e = ::readdir(dir))
    if (e->d_name[0] != '.') names.emplace_back(e->d_name);
  ::closedir(dir);
  return names;
}

bool isUnder(const std::string &path, const std::string &mountPoint) {
  if (mountPoint == "/") return true;
  return path.starts_with(mountPoint) && (path.size() == mountPoint.size() || path[mountPoint.size()] == '/');
}

// The mount the folder lies on: the one of its mount id where the kernel tells it, else the
// deepest mount point above it (the later of two on one place, which hides the earlier).
std::optional<MountInfo> mountOf(const std::string &folder, const std::vector<MountInfo> &table) {
  struct statx sx;
  const std::string path = realPath(folder);
  if (::statx(AT_FDCWD, folder.c_str(), 0, STATX_MNT_ID, &sx) == 0 && (sx.stx_mask & STATX_MNT_ID) != 0) {
    for (const MountInfo &m : table)
      if (static_cast<unsigned long long>(m.id) == sx.stx_mnt_id && isUnder(path, m.target)) return m;
  }
  const MountInfo *best = nullptr;
  for (const MountInfo &m : table)
    if (isUnder(path, m.target) && (best == nullptr || m.target.size() >= best->target.size())) best = &m;
  return best != nullptr ? std::optional<MountInfo>(*best) : std::nullopt;
}

// The path of `path` below the mount point `target` that holds it, without a leading "/".
std::string folderBelow(const std::string &path, const std::string &target) {
  if (path.size() <= target.size()) return {};
  std::string below = path.substr(target == "/" ? 1 : target.size() + 1);
  while (below.ends_with('/')) below.pop_back();
  return below;
}

// The link of a by-uuid/ or by-label/ folder that leads to the device.
std::string linkTo(const std::string &folder, const std::string &device) {
  for (const std::string &name : namesIn(folder))
    if (realPath(folder + "/" + name) == device) return decodeUdevName(name);
  return {};
}

// udev's record of a device: the E:KEY=VALUE lines.
std::string udevValue(const std::string &record, std::string_view key) {
  const std::string mark = "E:" + std::string(key) + "=";
  for (std::size_t at = 0; at < record.size();) {
    const std::size_t end = std::min(record.find('\n', at), record.size());
    if (std::string_view(record).substr(at, end - at).starts_with(mark))
      return record.substr(at + mark.size(), end - at - mark.size());
    at = end + 1;
  }
  return {};
}

// Whether a command-line argument names the mount point: as a path from the program's working
// folder, or, since a FUSE program runs on in "/" as a daemon, as the end of the mount point's path.
bool namesPath(const std::string &arg, const std::string &cwd, const std::string &path) {
  if (arg.empty() || arg.starts_with('-')) return false;
  if (realPath(arg.starts_with('/') ? arg : cwd + "/" + arg) == path) return true;
  std::string tail = arg;
  while (tail.starts_with("./")) tail.erase(0, 2);
  while (tail.size() > 1 && tail.ends_with('/')) tail.pop_back();
  return !arg.starts_with('/') && !tail.empty() && path.ends_with("/" + tail);
}

// The image a FUSE program such as fuseiso mounted at `target`: the argument before the mount
// point on its command line, found among the files the program holds open.
std::string fuseImageOf(const std::string &target, const std::string &proc) {
  // A program of another mount namespace mounted elsewhere, whatever its mount point's name.
  const std::string ownNamespace = linkText(proc + "/self/ns/mnt");
  for (const std::string &pid : namesIn(proc)) {
    if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
    if (linkText(proc + "/" + pid + "/ns/mnt") != ownNamespace) continue;
    const std::string cmdline = fileText(proc + "/" + pid + "/cmdline");
    std::vector<std::string> args;
    for (std::size_t at = 0; at < cmdline.size();) {
      const std::size_t end = std::min(cmdline.find('\0', at), cmdline.size());
      args.push_back(cmdline.substr(at, end - at));
      at = end + 1;
    }
    const std::string cwd = realPath(proc + "/" + pid + "/cwd");
    for (std::size_t i = 2; i < args.size(); ++i) {
      if (!namesPath(args[i], cwd, target) || args[i - 1].starts_with('-')) continue;
      const std::string fdFolder = proc + "/" + pid + "/fd";
      for (const std::string &fd : namesIn(fdFolder)) {
        const std::string file = realPath(fdFolder + "/" + fd);
        struct stat st;
        if (!file.empty() && namesPath(args[i - 1], cwd, file) && ::stat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode))
          return file;
      }
    }
  }
  return {};
}

// The device's model and serial from sysfs, where udev keeps no record: a partition's are its disk's.
void readSysDevice(const std::string &sysDevice, VolumeFacts &facts) {
  std::string disk = realPath(sysDevice);
  if (disk.empty()) return;
  if (::access((disk + "/partition").c_str(), F_OK) == 0) disk = disk.substr(0, disk.rfind('/'));
  if (facts.model.empty()) facts.model = firstLine(fileText(disk + "/device/model"));
  if (facts.serial.empty()) facts.serial = firstLine(fileText(disk + "/device/serial"));
  if (facts.serial.empty()) facts.serial = firstLine(fileText(disk + "/serial"));
}

void readDevice(const MountInfo &mount, const VolumeFactsRoots &roots, VolumeFacts &facts) {
  const std::string number = std::to_string(mount.major) + ":" + std::to_string(mount.minor);
  const std::string record = fileText(roots.udevData + "/b" + number);
  facts.uuid = udevValue(record, "ID_FS_UUID");
  facts.label = udevValue(record, "ID_FS_LABEL_ENC");
  facts.label = facts.label.empty() ? udevValue(record, "ID_FS_LABEL") : decodeUdevName(facts.label);
  facts.model = udevValue(record, "ID_MODEL");
  facts.serial = udevValue(record, "ID_SERIAL_SHORT");
  const std::string device = realPath(mount.source);
  if (!device.empty()) {
    if (facts.uuid.empty()) facts.uuid = linkTo(roots.devDisk + "/by-uuid", device);
    if (facts.label.empty()) facts.label = linkTo(roots.devDisk + "/by-label", device);
  }
  const std::string sysDevice = roots.sysDevBlock + "/" + number;
  readSysDevice(sysDevice, facts);
  if (!facts.uuid.empty() && !facts.label.empty()) return;
  // No udev: the file system's own blocks, of the device or of the image behind a loop device.
  const std::string backing = firstLine(fileText(sysDevice + "/loop/backing_file"));
  ProbedVolume probed = probeVolumeFile(device);
  if (probed.type.empty() && !backing.empty()) probed = probeVolumeFile(backing);
  if (facts.uuid.empty()) facts.uuid = probed.uuid;
  if (facts.label.empty()) facts.label = probed.label;
}

}  // namespace

std::string decodeUdevName(std::string_view name) {
  const auto hex = [](char c) {
    return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
  };
  std::string out;
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (name[i] == '\\' && i + 3 < name.size() && name[i + 1] == 'x' && hex(name[i + 2]) >= 0 && hex(name[i + 3]) >= 0) {
      out += static_cast<char>(hex(name[i + 2]) * 16 + hex(name[i + 3]));
      i += 3;
    } else {
      out += name[i];
    }
  }
  return out;
}

VolumeFacts volumeFactsOf(const std::string &folder, const VolumeFactsRoots &roots) {
  VolumeFacts facts;
  const auto mount = mountOf(folder, parseMountInfo(fileText(roots.mountInfo)));
  if (mount) {
    facts.mountPoint = mount->target;
    facts.folderWithin = folderBelow(realPath(folder), mount->target);
    facts.source = mount->source;
    facts.fsType = mount->type;
    if (mount->major != 0 || mount->source.starts_with("/dev/")) {
      readDevice(*mount, roots, facts);
    } else if (mount->type.starts_with("fuse.")) {
      // A FUSE mount has no device; the image it shows may tell its label and UUID.
      const std::string image = fuseImageOf(mount->target, roots.proc);
      const ProbedVolume probed = image.empty() ? ProbedVolume{} : probeVolumeFile(image);
      if (!image.empty()) facts.source = image;
      if (!probed.type.empty()) facts.fsType = probed.type;
      facts.uuid = probed.uuid;
      facts.label = probed.label;
      facts.capacity = probed.capacity;
    }
  }
  struct statvfs room;
  if (::statvfs(folder.c_str(), &room) == 0) {
    // A FUSE program may tell no size (fuseiso): the image's own stays.
    if (room.f_blocks != 0 || !facts.capacity) facts.capacity = static_cast<std::uint64_t>(room.f_blocks) * room.f_frsize;
    facts.freeBytes = static_cast<std::uint64_t>(room.f_bavail) * room.f_frsize;
  }
  return facts;
}

}  // namespace platform

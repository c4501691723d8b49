#include "catalog/mounted_disc.h"

namespace catalog {

namespace {

// A desktop names the mount point after the label.
std::string lastFolderOf(const std::string &path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

MountedDisc mountedDiscAt(const std::string &mountPoint) {
  MountedDisc disc;
  disc.mountPoint = mountPoint;
  disc.label = lastFolderOf(mountPoint);
  return disc;
}

}  // namespace catalog

/*
 * Reads a mount point's volume facts and looks them up among the shelf's catalogs, one mount at a
 * time or over the whole mount table.
 */
#include "catalog/mounted_disc.h"

#include <vector>

#include "catalog/disc_card_shelf.h"
#include "platform/mount_watch.h"
#include "platform/volume_facts.h"

namespace catalog {

namespace {

// Where the volume tells no label, the mount point's last folder, which a desktop names after it.
std::string lastFolderOf(const std::string &path) {
  const std::size_t slash = path.find_last_of('/');
  // "/media/usb/BACKUP" gives "BACKUP"; a path ending in a slash gives an empty name.
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

MountedDisc mountedDiscAt(const std::string &mountPoint) {
  const platform::VolumeFacts facts = platform::volumeFactsOf(mountPoint);
  MountedDisc disc;
  disc.mountPoint = mountPoint;
  disc.label = facts.label.empty() ? lastFolderOf(mountPoint) : facts.label;
  // The match takes the volume's own label, even an empty one, never the folder name that stands
  // in for it above.
  const std::vector<std::string> names = catalogsOfVolume({facts.uuid, facts.label, facts.capacity});
  if (!names.empty()) disc.catalog = names.front();
  return disc;
}

std::vector<MountedDisc> mountedDiscs() {
  std::vector<MountedDisc> discs;
  // A disc that no catalog knows is listed too, its `catalog` left unset.
  for (const platform::MountInfo &mount : platform::currentMounts())
    if (platform::isDiscMount(mount)) discs.push_back(mountedDiscAt(mount.target));
  return discs;
}

}  // namespace catalog

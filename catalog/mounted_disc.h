// A disc that is mounted, as the shelf sees it: the catalog that knows it, or the name a new
// catalog of it takes.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace catalog {

struct MountedDisc {
  std::string mountPoint;
  std::optional<std::string> catalog;  // the shelf's catalog of this disc; nullopt when none knows it
  std::string label;                   // what a new catalog is named for: the volume's label
};

// The disc at `mountPoint`, against the cards of the working directory's catalogs (by UUID, else
// label and capacity); the first catalog in shelf order when several know it.
MountedDisc mountedDiscAt(const std::string &mountPoint);

// Every disc mounted now (platform::isDiscMount), in the mount table's order. Throws
// platform::IoError when the table cannot be read.
std::vector<MountedDisc> mountedDiscs();

}  // namespace catalog

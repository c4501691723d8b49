// A disc that is mounted, as the shelf sees it: the catalog that knows it, or the name a new
// catalog of it takes.
#pragma once

#include <optional>
#include <string>

namespace catalog {

struct MountedDisc {
  std::string mountPoint;
  std::optional<std::string> catalog;  // the shelf's catalog of this disc; nullopt when none knows it
  std::string label;                   // what a new catalog is named for: the volume's label
};

// The disc at `mountPoint`, against the cards of the working directory's catalogs (by UUID, else
// label and capacity); the first catalog in shelf order when several know it.
MountedDisc mountedDiscAt(const std::string &mountPoint);

}  // namespace catalog

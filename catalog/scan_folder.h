// Reading any directory into a catalog file, as though it were a drive's root.
#pragma once

#include <string>

#include "platform/tree_walk.h"

namespace catalog {

// Writes the catalog file `name` + ".cd" of the directory `root` (a native path) exactly as
// CreateCatalog writes a drive's: the same header and listing lines, the tree walked on root's
// file system only, the same replacement of an old catalog and the same errors. A root that
// cannot be read gives an empty listing. The name is used as given, as CreateCatalog uses it;
// the dialog checks typed names first (checkCatalogName).
bool CreateFolderCatalog(const std::string &root, const std::string &name, const std::string &description,
                         const std::string &owner, platform::WalkObserver *observer = nullptr);

}  // namespace catalog

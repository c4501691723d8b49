// Updating a catalog: the drive read anew into a temporary file, compared with the catalog, and
// put in its place with the previous version kept as one backup; restoring that backup; renaming
// a catalog without ever replacing another.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "catalog/catalog_diff.h"
#include "catalog/catalog_writer.h"

namespace catalog {

// Whether the catalog `name` has a previous version to go back to.
bool hasPreviousVersion(std::string_view name);

// Asked when the new scan holds no entry while the old catalog holds some (an empty or wrong
// drive): true replaces the catalog all the same.
using ConfirmEmptyScan = std::function<bool()>;

// Reads the catalog `name` anew: `writeListing` writes the new root listing (as for
// writeCatalogFile) into a temporary file and, as it is written, into a version compared with
// the old catalog; only then, unless an empty scan is not confirmed, the new version replaces
// the old one, and the old one becomes the backup (replacing an earlier backup), its side files
// with it: the new version has none until its caller writes them. A failure, a cancel or a refusal leaves the
// catalog and its backup byte for byte as they were. Returns the changes, or nullopt when
// cancelled or refused. Throws platform::IoError (the old catalog missing or unreadable too).
std::optional<CatalogDiff> updateCatalog(const std::string &name, std::string_view description, std::string_view owner,
                                         const WriteListing &writeListing,
                                         const ConfirmEmptyScan &confirmEmptyScan);

// Swaps the catalog `name` and its backup, so that the previous version is the catalog again
// (and the newer one the backup). Throws platform::IoError, "File not found" without a backup.
void restorePreviousVersion(std::string_view name);

// Renames the catalog `from` to `to`, checked as a typed catalog name (checkCatalogName). A file
// that already has the new name is never replaced: false, and nothing changes. The backup follows
// when its new name is free. Throws platform::IoError.
bool renameCatalog(std::string_view from, std::string_view to);

}  // namespace catalog

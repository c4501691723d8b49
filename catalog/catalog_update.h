// Updating a catalog: the drive read anew into a temporary file, compared with the catalog, and
// put in its place with the previous version kept as one backup; restoring that backup; renaming
// a catalog without ever replacing another.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "catalog/catalog_diff.h"
#include "catalog/catalog_facts.h"
#include "catalog/catalog_writer.h"
#include "platform/io_error.h"

namespace catalog {

// Whether the catalog `name` has a previous version to go back to.
bool hasPreviousVersion(std::string_view name);

// Asked when the new scan holds no entry while the old catalog holds some (an empty or wrong
// drive): true replaces the catalog all the same.
using ConfirmEmptyScan = std::function<bool()>;

struct UpdateOutcome {
  CatalogDiff diff;
  // False when the scan found no change: the catalog and its backup were left as they were.
  bool replaced = true;
  // The new version is in place, but the one before it could not become the backup: it waits
  // under its pending name (CatalogFiles), and this says why.
  std::optional<platform::IoError> backupNotKept;
};

// Reads the catalog `name` anew, under the lock of its family of files: `writeListing` writes
// the new root listing (as for writeCatalogFile) into a temporary file and, as it is written,
// into a version compared with the old catalog; only then, unless an empty scan is not
// confirmed or nothing changed, the new version replaces the old one, and the old one becomes the backup (replacing an earlier
// backup), its side files with it: the new version has those `makeSides` makes (as for
// writeCatalogFile), put in place in the same step, and no others; `sidesChanged`, given, tells
// (once the listing is written) whether they differ from the old version's, which makes a new
// version though the catalog is the same. A failure, a cancel or a refusal leaves the catalog and
// its backup byte for byte as they were. Returns the changes, or nullopt when cancelled or
// refused. Throws platform::IoError (the old catalog missing or unreadable too).
std::optional<UpdateOutcome> updateCatalog(const std::string &name, std::string_view description,
                                           std::string_view owner,
                                           const WriteListing &writeListing,
                                           const ConfirmEmptyScan &confirmEmptyScan,
                                           const MakeSideFiles &makeSides = {},
                                           const std::function<bool()> &sidesChanged = {});

// The previous version of the catalog `name`, read whole before anything is swapped. Throws
// platform::IoError: "File not found" without a backup, a message of its own when the backup does
// not read as a catalog.
CatalogFacts readPreviousVersion(std::string_view name);

// Makes the previous version of the catalog `name` the catalog again (and the newer one the
// backup), once it reads as a catalog (readPreviousVersion) and, when `expected` is given, holds
// what it says (a report restores only the version it shows). Returns the restored version's
// facts. Throws platform::IoError; nothing changes then.
CatalogFacts restorePreviousVersion(std::string_view name, const CatalogTotals *expected = nullptr);

// Renames the catalog `from` to `to`, checked as a typed catalog name (checkCatalogName), under
// the locks of both names. A file that already has the new name is never replaced: false, and
// nothing changes. The rest of the family follows where its new name is free. Throws
// platform::IoError.
bool renameCatalog(std::string_view from, std::string_view to);

}  // namespace catalog

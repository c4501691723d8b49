// What a typed catalog name may be: a file name in the working directory, nothing else.
#pragma once

#include <climits>
#include <cstddef>
#include <string>
#include <string_view>

namespace catalog {

// True when `name` names a file of the working directory: not empty, not "." or "..", free of
// "/", NUL and the other control characters (below 0x20, and 0x7F), and short enough that the
// file system takes every name of its family of files (kMaxCatalogName). Any other bytes are the user's to choose, blanks, a
// leading dot and a ".cd" ending included.
bool isValidCatalogName(std::string_view name);

// The longest catalog name, in bytes: the system's limit on one file name less the longest
// ending of the catalog's family of files (CatalogFiles).
std::size_t maxCatalogName();

// Throws platform::IoError "Invalid filename" unless isValidCatalogName(name); a name that is
// only too long says so, with the limit.
void checkCatalogName(std::string_view name);

// The name a new catalog of a disc takes when it is named for the disc (its label): `wanted` with
// each forbidden byte made "_" and cut to maxCatalogName(), "disk" when nothing is left; when a
// catalog of the working directory has that name already, the first of "NAME (2)", "NAME (3)" ...
// that none has. Two discs of one label so get two catalogs.
std::string freeCatalogName(std::string_view wanted);

// The file a catalog is written to: catalogFileName(name). `name` may lead into another
// directory (a caller's own path); its last part must be at most maxCatalogName() bytes, and no NUL
// may cut it short where the system reads it, so that another file than the named one were
// replaced. Throws platform::IoError "Invalid filename" otherwise (the limit named for a long
// name), before anything is scanned.
std::string catalogFileFor(std::string_view name);

}  // namespace catalog

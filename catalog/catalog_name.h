// What a typed catalog name may be: a file name in the working directory, nothing else.
#pragma once

#include <climits>
#include <cstddef>
#include <string>
#include <string_view>

namespace catalog {

// True when `name` names a file of the working directory: not empty, not "." or "..", free of
// "/", NUL and the other control characters (below 0x20, and 0x7F), and short enough that the
// file system takes it with ".cd" appended. Any other bytes are the user's to choose, blanks, a
// leading dot and a ".cd" ending included.
bool isValidCatalogName(std::string_view name);

// The longest name of a catalog file, ".cd" included: the system's limit on one file name.
inline constexpr std::size_t kMaxCatalogFileName = NAME_MAX;

// Throws platform::IoError "Invalid filename" unless isValidCatalogName(name).
void checkCatalogName(std::string_view name);

// The file a catalog is written to: catalogFileName(name). `name` may lead into another
// directory (a caller's own path); its last part must fit the file system with ".cd", and no NUL
// may cut it short where the system reads it, so that another file than the named one were
// replaced. Throws platform::IoError "Invalid filename" otherwise, before anything is scanned.
std::string catalogFileFor(std::string_view name);

}  // namespace catalog

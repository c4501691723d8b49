// What a typed catalog name may be: a file name in the working directory, nothing else.
#pragma once

#include <string_view>

namespace catalog {

// True when `name` names a file of the working directory: not empty, not "." or "..", and free
// of "/", NUL and the other control characters (below 0x20, and 0x7F). Any other bytes are the
// user's to choose, blanks, a leading dot and a ".cd" ending included.
bool isValidCatalogName(std::string_view name);

// Throws platform::IoError "Invalid filename" unless isValidCatalogName(name).
void checkCatalogName(std::string_view name);

}  // namespace catalog

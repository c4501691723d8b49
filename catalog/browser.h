// The rows of one directory listing, as the browse list shows them.
#pragma once

#include <cstdint>
#include <vector>

namespace catalog {

// Indices of the records of the listing of CurrentPath: from LocateDirectory's start, hopping
// along Next, up to the end record or the last record loaded (RecordCount), whichever is first.
std::vector<std::int32_t> listCurrentDirectory();

}  // namespace catalog

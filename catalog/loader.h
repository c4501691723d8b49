// Reading a catalog file into the record table.
#pragma once

#include <string>

namespace catalog {

struct LoadOutcome {
  bool truncated = false;  // the file needed more records than the table holds; the first 80000 were kept
};

// Sets RecordCount to 0, then fills Records from the catalog file in one pass (depth-first, one
// end record per listing, Next past each subtree). Content is never rejected. A file error throws
// platform::IoError after closing the file; every begun entry then has a Next above its index.
// Nesting of any depth is read without recursion on the call stack.
LoadOutcome LoadCatalog(const std::string &fileName);

}  // namespace catalog

// Moving a catalog path up, apart from the record table: a program that only streams catalogs
// (the command line) then links no table and starts without filling one.
#include "catalog/records.h"

namespace catalog {

void CutLastDir(std::string &path) {
  if (path.empty()) return;
  // Drop the last character, then everything back to (not including) the previous backslash.
  path.pop_back();
  const auto backslash = path.rfind('\\');
  path.resize(backslash == std::string::npos ? 0 : backslash + 1);
}

}  // namespace catalog

#include "catalog/records.h"

namespace catalog {

RecordTable Records;
std::int32_t RecordCount = 0;
std::string CurrentPath;

Location LocateDirectory() {
  Location found{1, std::string()};
  std::int32_t a = 0;
  // The walk compares before every record, so an empty CurrentPath stops it at once.
  while (found.TrackedPath != CurrentPath && a < RecordCount) {
    ++a;
    trackRecord(Records[a], found.TrackedPath);
  }
  // Not found, or completed only by the very last record: the listing starts at the root.
  found.start = a >= RecordCount ? 1 : a + 1;
  return found;
}

}  // namespace catalog

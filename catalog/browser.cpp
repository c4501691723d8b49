#include "catalog/browser.h"

#include "catalog/records.h"

namespace catalog {

std::vector<std::int32_t> listCurrentDirectory() {
  std::vector<std::int32_t> rows;
  // A listing ends at its end record or after the last record loaded, whichever comes first: in
  // a complete table the last record is the root's end record, but in one cut at the capacity
  // (or ending inside a listing) it is a real entry, which the user must see. Hopping along Next
  // skips each directory's subtree; a Next equal to its own index (a table no load made) still
  // moves on.
  std::int32_t i = LocateDirectory().start;
  while (i <= RecordCount && !isEndRecord(Records[i])) {
    rows.push_back(i);
    const std::int32_t next = Records[i].Next;
    i = next == i ? i + 1 : next;
  }
  return rows;
}

}  // namespace catalog

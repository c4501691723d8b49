#include "catalog/browser.h"

#include "catalog/records.h"

namespace catalog {

std::vector<std::int32_t> listCurrentDirectory() {
  std::vector<std::int32_t> rows;
  // "Less than": the record at RecordCount, the root's end record of a complete table, is never
  // listed. Hopping along Next skips each directory's subtree; a Next equal to its own index
  // (a table no load made) still moves on.
  std::int32_t i = LocateDirectory().start;
  while (i < RecordCount && !isEndRecord(Records[i])) {
    rows.push_back(i);
    const std::int32_t next = Records[i].Next;
    i = next == i ? i + 1 : next;
  }
  return rows;
}

}  // namespace catalog

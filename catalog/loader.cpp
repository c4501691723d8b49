#include "catalog/loader.h"

#include <cstdint>
#include <vector>

#include "catalog/record_names.h"
#include "catalog/record_reader.h"
#include "catalog/records.h"
#include "platform/file_ops.h"

namespace catalog {

namespace {

void makeEndRecord(std::int32_t index) {
  TRec &r = Records[index];
  RecordNames.setEmptyName(index);
  r.Size = std::string_view();
  r.Date = std::string_view();
  r.Attr = "    ";  // four blanks: never a directory, and no entry has it
}

// An entry record owns every field at once, so that nothing of an earlier catalog is left in
// it, and its Next points past itself until its listing closes.
void fillEntry(std::int32_t index, const CatalogRecord &entry) {
  TRec &r = Records[index];
  RecordNames.setName(index, entry.name);
  r.Size = entry.size;
  r.Date = entry.date;
  r.Attr = entry.attr;
  r.Next = index + 1;
  if (entry.directory) RecordNames.bracketName(index);
}

// Every directory entry whose listing is still open points past the last filled record, as
// it would on the way back up from a file that ends here.
void closeOpenListings(const std::vector<std::int32_t> &open) {
  for (const std::int32_t m : open) Records[m].Next = RecordCount + 1;
}

// The root listing and every listing nested in it, depth first. Each directory entry pushes
// its index on `open` where a recursive reader would call itself, so nesting of any depth
// costs heap, not call stack. Returns false when the table is full and the file needs more.
bool readListings(RecordReader &in) {
  std::vector<std::int32_t> open;  // directory entries whose listings are being read, innermost last
  CatalogRecord record;
  for (;;) {
    if (!in.next(record)) {
      closeOpenListings(open);  // a cut-off file: no end records for the open listings
      return true;
    }
    if (RecordCount == kRecordCapacity) {  // one more record needed, none left
      closeOpenListings(open);
      return false;
    }
    const std::int32_t m = ++RecordCount;
    if (record.end) {  // the empty line closes the innermost listing
      makeEndRecord(m);
      if (open.empty()) return true;  // the root's end record: lines behind it are never read
      Records[open.back()].Next = RecordCount + 1;
      open.pop_back();
      continue;
    }
    fillEntry(m, record);
    if (record.directory) open.push_back(m);  // its listing follows; Next is set when it closes
  }
}

}  // namespace

LoadOutcome LoadCatalog(const std::string &fileName) {
  RecordCount = 0;  // the previous catalog is gone even when the file cannot be opened
  // The description and the owner are not kept: passed over, a huge one costs no memory.
  RecordReader in;
  in.open(fileName);
  // The names of the records above the new count stay as earlier loads left them, also when a
  // read error ends the load.
  struct NamesOfThisLoad {
    explicit NamesOfThisLoad(std::size_t fileBytes) { RecordNames.beginLoad(fileBytes); }
    ~NamesOfThisLoad() { RecordNames.endLoad(RecordCount); }
  } names(platform::fileSizeOrZero(fileName));
  LoadOutcome outcome;
  outcome.truncated = !readListings(in);
  return outcome;
}

}  // namespace catalog

#include "catalog/loader.h"

#include <cstdint>
#include <vector>

#include "catalog/record_names.h"
#include "catalog/catalog_replay.h"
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

// The records of a catalog's tree put into the table, depth first. Each directory entry pushes
// its index on `open` where a recursive reader would call itself, so nesting of any depth costs
// heap, not call stack.
class TableFiller final : public TreeSink {
 public:
  // An entry record owns every field at once, so that nothing of an earlier catalog is left in
  // it, and its Next points past itself until its listing closes.
  void entry(const TreeEntry &entry) override {
    const std::int32_t index = ++RecordCount;
    TRec &r = Records[index];
    RecordNames.setName(index, entry.name);
    if (entry.record != nullptr) {  // read from a file: the fields are in the table's form
      r.Size = entry.record->size;
      r.Date = entry.record->date;
      r.Attr = entry.record->attr;
    } else {
      r.Size = entry.directory ? std::string_view("<DIR>") : entry.sizeLine;
      r.Date = entry.date;
      r.Attr = entry.attr;
    }
    r.Next = index + 1;
    if (entry.directory) {
      RecordNames.bracketName(index);
      m_open.push_back(index);  // its listing follows; Next is set when it closes
    }
  }

  // The empty line closes the innermost listing.
  void endListing() override {
    makeEndRecord(++RecordCount);
    if (m_open.empty()) return;  // the root's end record
    Records[m_open.back()].Next = RecordCount + 1;
    m_open.pop_back();
  }

  // Every directory entry whose listing is still open points past the last filled record, as
  // it would on the way back up from a file that ends here.
  void closeOpenListings() {
    for (const std::int32_t m : m_open) Records[m].Next = RecordCount + 1;
  }

 private:
  std::vector<std::int32_t> m_open;  // directory entries whose listings are being read, innermost last
};

}  // namespace

LoadOutcome LoadCatalog(const std::string &fileName) {
  RecordCount = 0;  // the previous catalog is gone even when the file cannot be opened
  // The description and the owner are not kept: passed over, a huge one costs no memory.
  RecordReader in;
  // The names of the records above the new count stay as earlier loads left them, also when a
  // read error ends the load.
  struct NamesOfThisLoad {
    explicit NamesOfThisLoad(std::size_t fileBytes) { RecordNames.beginLoad(fileBytes); }
    ~NamesOfThisLoad() { RecordNames.endLoad(RecordCount); }
  } names(platform::fileSizeOrZero(fileName));
  TableFiller table;
  ReplayOptions options;
  options.recordLimit = kRecordCapacity;
  options.paths = false;
  // A cut-off file gives no end records for the open listings; a file longer than the table
  // keeps its first records.
  const ReplayEnd end = replayCatalogInto(in, fileName, table, options);
  if (end != ReplayEnd::kWhole) table.closeOpenListings();
  LoadOutcome outcome;
  outcome.truncated = end == ReplayEnd::kRecordLimit;
  return outcome;
}

}  // namespace catalog

#include "catalog/loader.h"

#include <cstdint>
#include <vector>

#include "catalog/record_names.h"
#include "catalog/records.h"
#include "platform/file_ops.h"
#include "platform/text_file.h"

namespace catalog {

namespace {

void makeEndRecord(std::int32_t index) {
  TRec &r = Records[index];
  RecordNames.setEmptyName(index);
  r.Size = std::string_view();
  r.Date = std::string_view();
  r.Attr = "    ";  // four blanks: never a directory, and no entry has it
}

// A begun entry owns every field at once: until its lines are read they are empty, so a read
// error can leave nothing of an earlier catalog in it, and its Next points past itself.
void beginEntry(std::int32_t index, std::string_view name) {
  TRec &r = Records[index];
  RecordNames.setName(index, name);
  r.Size = std::string_view();
  r.Date = std::string_view();
  r.Attr = std::string_view();
  r.Next = index + 1;
}

// Every directory entry whose listing is still open points past the last filled record, as
// it would on the way back up from a file that ends here.
void closeOpenListings(const std::vector<std::int32_t> &open) {
  for (const std::int32_t m : open) Records[m].Next = RecordCount + 1;
}

// The root listing and every listing nested in it, depth first. Each directory entry pushes
// its index on `open` where a recursive reader would call itself, so nesting of any depth
// costs heap, not call stack. Returns false when the table is full and the file needs more.
bool readListings(platform::TextReader &in, std::string &spill) {
  std::vector<std::int32_t> open;  // directory entries whose listings are being read, innermost last
  for (;;) {
    if (in.eof()) {
      closeOpenListings(open);  // a cut-off file: no end records for the open listings
      return true;
    }
    std::string_view line = in.readLineView(spill);
    if (RecordCount == kRecordCapacity) {  // one more record needed, none left
      closeOpenListings(open);
      return false;
    }
    const std::int32_t m = ++RecordCount;
    if (line.empty()) {  // the empty line closes the innermost listing
      makeEndRecord(m);
      if (open.empty()) return true;  // the root's end record: lines behind it are never read
      Records[open.back()].Next = RecordCount + 1;
      open.pop_back();
      continue;
    }
    beginEntry(m, line);
    TRec &r = Records[m];
    // Size, date and attributes are read without an end test: past the end they come out empty.
    r.Size = in.readLineView(spill);
    r.Date = in.readLineView(spill);
    line = in.readLineView(spill);
    r.Attr = line;
    if (!line.empty() && line.front() == 'd') {
      r.Size = "<DIR>";
      RecordNames.bracketName(m);
      open.push_back(m);  // its listing follows at once; Next is set when that listing closes
    }
  }
}

}  // namespace

LoadOutcome LoadCatalog(const std::string &fileName) {
  RecordCount = 0;  // the previous catalog is gone even when the file cannot be opened
  platform::TextReader in(fileName);
  // Lines are taken straight from the reader's block; only a line that runs across two blocks
  // is gathered, always in this one buffer.
  std::string spill;
  // The description and the owner are not kept: passed over, a huge one costs no memory.
  if (!in.eof()) in.readLineCut(spill, 0);
  if (!in.eof()) in.readLineCut(spill, 0);
  // The names of the records above the new count stay as earlier loads left them, also when a
  // read error ends the load.
  struct NamesOfThisLoad {
    explicit NamesOfThisLoad(std::size_t fileBytes) { RecordNames.beginLoad(fileBytes); }
    ~NamesOfThisLoad() { RecordNames.endLoad(RecordCount); }
  } names(platform::fileSizeOrZero(fileName));
  LoadOutcome outcome;
  outcome.truncated = !readListings(in, spill);
  return outcome;
}

}  // namespace catalog

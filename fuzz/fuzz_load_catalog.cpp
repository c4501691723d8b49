// LoadCatalog on any file: the table is never filled past its capacity, every filled record keeps
// the shape the browser and the search rely on, loading the same file again gives the same table,
// and listing or searching a directory of whatever table came out stays within the table and ends.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/browser.h"
#include "catalog/loader.h"
#include "catalog/records.h"
#include "catalog/search_walk.h"
#include "fuzz/fuzz_support.h"

namespace {

using catalog::RecordCount;
using catalog::Records;
using catalog::TRec;
using fuzz::check;

void checkTexts(const TRec &r) {
  check(r.Size.size() <= r.Size.capacity(), "Size within its capacity");
  check(r.Date.size() <= r.Date.capacity(), "Date within its capacity");
  check(r.Attr.size() <= r.Attr.capacity(), "Attr within its capacity");
}

void checkEndRecord(const TRec &r) {
  check(r.Size.empty() && r.Date.empty() && r.Attr == "    ", "an end record has empty texts and four blanks");
}

void checkEntry(std::int32_t index, const TRec &r) {
  check(r.Next > index && r.Next <= RecordCount + 1, "an entry's Next lies above it and at most one past the table");
  if (!catalog::isDirectory(r)) {
    check(r.Next == index + 1, "a file's Next is the record right after it");
    return;
  }
  check(r.Size == "<DIR>", "a directory's Size is <DIR>");
  check(r.Name.size() >= 3 && r.Name.front() == '[' && r.Name.back() == ']', "a directory's name is in brackets");
  // A listing that was read to its end closes with an end record right before Next.
  if (r.Next <= RecordCount) check(catalog::isEndRecord(Records[r.Next - 1]), "a closed listing ends in an end record");
}

// The listing levels that the records open and close: once the root's end record is read, the
// load stops, so that record can only be the last one.
void checkNesting() {
  std::size_t depth = 0;
  for (std::int32_t i = 1; i <= RecordCount; ++i) {
    const TRec &r = Records[i];
    if (catalog::isEndRecord(r)) {
      if (depth == 0)
        check(i == RecordCount, "nothing is read after the root's end record");
      else
        --depth;
    } else if (catalog::isDirectory(r)) {
      ++depth;
    }
  }
}

// The paths of the first and the last directory listing that the table opens, beside the root.
std::vector<std::string> someListingPaths() {
  std::vector<std::string> paths{""};
  std::string tracked;
  for (std::int32_t i = 1; i <= RecordCount; ++i) {
    catalog::trackRecord(Records[i], tracked);
    if (!catalog::isDirectory(Records[i])) continue;
    if (paths.size() < 3)
      paths.push_back(tracked);
    else
      paths.back() = tracked;
  }
  return paths;
}

void checkBrowsingAndSearching() {
  for (const std::string &path : someListingPaths()) {
    catalog::CurrentPath = path;
    std::int32_t previous = 0;
    for (const std::int32_t row : catalog::listCurrentDirectory()) {
      // A catalog cut at the table's capacity shows its last record loaded too.
      check(row > previous && row <= RecordCount, "a listing's rows lie within the table, in order");
      previous = row;
    }
    std::int32_t examined = 0;
    catalog::SearchPattern everything("*.*");
    for (catalog::SearchWalk walk; walk.inRange(); walk.advance()) {
      check(walk.index() >= 1 && walk.index() < RecordCount && ++examined < RecordCount,
            "a search examines each record below RecordCount at most once");
      walk.matches(everything);
    }
  }
  catalog::CurrentPath.clear();
}

struct Snapshot {
  std::vector<TRec> records;
  bool truncated = false;
};

Snapshot load(const std::string &path) {
  Snapshot shot;
  shot.truncated = catalog::LoadCatalog(path).truncated;
  check(RecordCount >= 0 && RecordCount <= catalog::kRecordCapacity, "RecordCount within the table");
  shot.records.reserve(static_cast<std::size_t>(RecordCount));
  for (std::int32_t i = 1; i <= RecordCount; ++i) shot.records.push_back(Records[i]);
  return shot;
}

bool sameRecord(const TRec &a, const TRec &b) {
  return a.Name == b.Name && a.Size == b.Size.view() && a.Date == b.Date.view() && a.Attr == b.Attr.view() &&
         (catalog::isEndRecord(a) || a.Next == b.Next);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  static fuzz::InputFile file;
  file.assign(std::string_view(reinterpret_cast<const char *>(data), size));

  const Snapshot first = load(file.path());
  check(!first.truncated || RecordCount == catalog::kRecordCapacity, "a load is cut short only by a full table");
  for (std::int32_t i = 1; i <= RecordCount; ++i) {
    const TRec &r = Records[i];
    checkTexts(r);
    if (catalog::isEndRecord(r))
      checkEndRecord(r);
    else
      checkEntry(i, r);
  }
  checkNesting();
  checkBrowsingAndSearching();

  const Snapshot second = load(file.path());
  check(second.truncated == first.truncated && second.records.size() == first.records.size(),
        "a second load fills as many records");
  for (std::size_t i = 0; i < first.records.size(); ++i)
    check(sameRecord(first.records[i], second.records[i]), "a second load gives the same table");
  return 0;
}

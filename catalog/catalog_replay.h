// A catalog file read again as a tree: its records handed to a sink in file order, each entry
// with the path of its listing.
#pragma once

#include <cstddef>
#include <functional>
#include <limits>
#include <string>

#include "catalog/record_reader.h"
#include "catalog/records.h"
#include "catalog/tree_sink.h"
#include "platform/io_error.h"

namespace catalog {

// How a replay ended.
enum class ReplayEnd {
  kWhole,        // the root listing's end was read
  kCutOff,       // the data ended inside a listing: the open listings got no end
  kRecordLimit,  // more records followed than the limit lets through
  kStopped,      // keepGoing said no, or the sink needed no more
};

struct ReplayOptions {
  std::size_t headerKept = 0;  // bytes kept of each header line
  // Records (entries and ends of listings) handed on at most: the record table's capacity for
  // a sink that must see what a load keeps.
  std::size_t recordLimit = std::numeric_limits<std::size_t>::max();
  // Asked every few hundred records; false ends the replay.
  std::function<bool()> keepGoing;
  // Whether entries get their parentPath; a sink that does not look at it is spared the work.
  bool paths = true;
};

// Opens `fileName`, hands its header, its records and the finish to `sink`, and closes it.
// The parent path follows the record table's walk: a directory's name and a backslash are
// appended, an end of a listing cuts the path back to the backslash before its last one.
// Content is never rejected; opening and reading throw platform::IoError (the sink then gets no
// finish). The reader, given, keeps its buffers from file to file.
ReplayEnd replayCatalog(RecordReader &reader, const std::string &fileName, TreeSink &sink,
                        const ReplayOptions &options = {});

// The same into a sink of a known type, whose calls the compiler can then inline: for the record
// table, which a load fills at the speed of reading.
template <class Sink>
ReplayEnd replayCatalogInto(RecordReader &reader, const std::string &fileName, Sink &sink,
                            const ReplayOptions &options = {});
ReplayEnd replayCatalog(const std::string &fileName, TreeSink &sink, const ReplayOptions &options = {});

namespace detail {

inline constexpr int kRecordsPerCheck = 256;

template <class Sink>
ReplayEnd replayRecords(RecordReader &reader, Sink &sink, const ReplayOptions &options) {
  std::string path;  // the listing the next record belongs to
  std::size_t openListings = 0;
  bool rootEnded = false;
  std::size_t passed = 0;
  int sinceCheck = 0;
  CatalogRecord record;
  TreeEntry entry;
  entry.record = &record;
  while (reader.next(record)) {
    if (passed == options.recordLimit) return ReplayEnd::kRecordLimit;
    ++passed;
    if (record.end) {
      sink.endListing();
      if (openListings == 0)
        rootEnded = true;
      else
        --openListings;
      if (options.paths) CutLastDir(path);
    } else {
      entry.name = record.name;
      entry.sizeLine = record.directory ? record.storedSize.view() : record.size.view();
      entry.date = record.date.view();
      entry.attr = record.attr.view();
      entry.directory = record.directory;
      entry.parentPath = path;
      sink.entry(entry);
      if (record.directory) {
        if (options.paths) path.append(record.name).push_back('\\');
        ++openListings;
      }
    }
    if (!sink.wantsMore()) return ReplayEnd::kStopped;
    if (++sinceCheck == kRecordsPerCheck) {
      sinceCheck = 0;
      if (options.keepGoing && !options.keepGoing()) return ReplayEnd::kStopped;
    }
  }
  return rootEnded ? ReplayEnd::kWhole : ReplayEnd::kCutOff;
}

}  // namespace detail

template <class Sink>
ReplayEnd replayCatalogInto(RecordReader &reader, const std::string &fileName, Sink &sink,
                            const ReplayOptions &options) {
  try {
    reader.open(fileName, options.headerKept);
    struct Closer {
      RecordReader &reader;
      ~Closer() { reader.close(); }
    } closer{reader};
    sink.begin({reader.description(), reader.owner()});
    const ReplayEnd end = detail::replayRecords(reader, sink, options);
    sink.finish();
    return end;
  } catch (const platform::IoError &e) {
    // What fails is the catalog file, unless the sink said which of its own files failed.
    if (!e.file().empty()) throw;
    throw e.about(fileName);
  }
}

}  // namespace catalog

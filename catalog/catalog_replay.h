// A catalog file read again as a tree: its records handed to a sink in file order, each entry
// with the path of its listing.
#pragma once

#include <cstddef>
#include <functional>
#include <limits>
#include <string>

#include "catalog/record_reader.h"
#include "catalog/tree_sink.h"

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
};

// Opens `fileName`, hands its header, its records and the finish to `sink`, and closes it.
// The parent path follows the record table's walk: a directory's name and a backslash are
// appended, an end of a listing cuts the path back to the backslash before its last one.
// Content is never rejected; opening and reading throw platform::IoError (the sink then gets no
// finish). The reader, given, keeps its buffers from file to file.
ReplayEnd replayCatalog(RecordReader &reader, const std::string &fileName, TreeSink &sink,
                        const ReplayOptions &options = {});
ReplayEnd replayCatalog(const std::string &fileName, TreeSink &sink, const ReplayOptions &options = {});

}  // namespace catalog

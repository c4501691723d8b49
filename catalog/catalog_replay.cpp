#include "catalog/catalog_replay.h"

#include "catalog/records.h"

namespace catalog {

namespace {

constexpr int kRecordsPerCheck = 256;

ReplayEnd replayRecords(RecordReader &reader, TreeSink &sink, const ReplayOptions &options) {
  std::string path;  // the listing the next record belongs to
  std::size_t openListings = 0;
  bool rootEnded = false;
  std::size_t passed = 0;
  int sinceCheck = 0;
  CatalogRecord record;
  TreeEntry entry;
  while (reader.next(record)) {
    if (passed == options.recordLimit) return ReplayEnd::kRecordLimit;
    ++passed;
    if (record.end) {
      sink.endListing();
      if (openListings == 0) rootEnded = true;
      else --openListings;
      CutLastDir(path);
    } else {
      entry.name = record.name;
      entry.sizeLine = record.directory ? record.storedSize.view() : record.size.view();
      entry.date = record.date.view();
      entry.attr = record.attr.view();
      entry.directory = record.directory;
      entry.parentPath = path;
      sink.entry(entry);
      if (record.directory) {
        path.append(record.name).push_back('\\');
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

}  // namespace

ReplayEnd replayCatalog(RecordReader &reader, const std::string &fileName, TreeSink &sink,
                        const ReplayOptions &options) {
  reader.open(fileName, options.headerKept);
  struct Closer {
    RecordReader &reader;
    ~Closer() { reader.close(); }
  } closer{reader};
  sink.begin({reader.description(), reader.owner()});
  const ReplayEnd end = replayRecords(reader, sink, options);
  sink.finish();
  return end;
}

ReplayEnd replayCatalog(const std::string &fileName, TreeSink &sink, const ReplayOptions &options) {
  RecordReader reader;
  return replayCatalog(reader, fileName, sink, options);
}

}  // namespace catalog

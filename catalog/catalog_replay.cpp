/*
 * Both forms for a sink known only as a TreeSink end in the template replayCatalogInto; without a
 * caller's reader, each call makes its own.
 */
#include "catalog/catalog_replay.h"


namespace catalog {


ReplayEnd replayCatalog(RecordReader &reader, const std::string &fileName, TreeSink &sink,
                        const ReplayOptions &options) {
  return replayCatalogInto(reader, fileName, sink, options);
}

ReplayEnd replayCatalog(const std::string &fileName, TreeSink &sink, const ReplayOptions &options) {
  RecordReader reader;
  return replayCatalog(reader, fileName, sink, options);
}

}  // namespace catalog

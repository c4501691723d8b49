// QDirStat's cache file: the header "[qdirstat 1.0 cache file]", then a "D" line with the
// absolute path of each directory and an "F" line for each file, fields separated by tabs,
// names URL-encoded; the whole gzipped by the caller.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "catalog/export_catalog.h"

namespace catalog {

std::unique_ptr<ExportWriter> makeQdirstatWriter(platform::ByteSink &out);

// A name as the cache file writes it: "%", "/", blanks, control characters and DEL as %XX.
std::string qdirstatEncoded(std::string_view name);

}  // namespace catalog

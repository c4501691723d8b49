// QDirStat's cache file: the header "[qdirstat 1.0 cache file]", then a "D" line for each
// directory and an "F" line for each file, fields separated by tabs, names URL-encoded, each
// line short enough for QDirStat to read; the whole gzipped by the caller.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "catalog/export_catalog.h"

namespace catalog {

std::unique_ptr<ExportWriter> makeQdirstatWriter(platform::ByteSink &out);

// A name as the cache file writes it: "%", "/", "?", "#" (which QDirStat reads as the end of a
// path), blanks, control characters and DEL as %XX.
std::string qdirstatEncoded(std::string_view name);

}  // namespace catalog

// CSV of a catalog (path,name,size,date,attributes) and of search hits
// (catalog,path,name,size,date,attributes): RFC 4180, UTF-8, CR LF.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "catalog/export_catalog.h"

namespace catalog {

std::unique_ptr<ExportWriter> makeCsvWriter(platform::ByteSink &out);

inline constexpr std::string_view kCsvHeader = "path,name,size,date,attributes\r\n";
inline constexpr std::string_view kHitCsvHeader = "catalog,path,name,size,date,attributes\r\n";

// One row of the hit list: the catalog's name, the catalog path of the hit's listing
// ("DIR\SUB\") and the record's fields as stored (a directory's name in brackets, its size
// "<DIR>"). Names and paths are shown as UTF-8, a directory's name without brackets and with no
// size, a file's size as unsigned 32 bits.
std::string hitCsvRow(std::string_view catalogName, std::string_view path, std::string_view storedName,
                      std::string_view size, std::string_view date, std::string_view attr);

}  // namespace catalog

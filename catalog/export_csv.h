// CSV of a catalog (path,name,size,date,date_text,attributes) and of search hits (the same after
// catalog): entry rows of the one row writer, RFC 4180, UTF-8, CR LF.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "catalog/export_catalog.h"

namespace catalog {

std::unique_ptr<ExportWriter> makeCsvWriter(platform::ByteSink &out);

// The header line of the hit list, CR LF included.
std::string hitCsvHeader();

// One row of the hit list, CR LF included: the catalog's name, the catalog path of the hit's
// listing ("DIR\SUB\") and the record's fields as stored (a directory's name in brackets, its size
// "<DIR>"). Names and paths are shown as UTF-8, the path's folders joined by "/", a directory's
// name without brackets and with no size, a file's size as unsigned 32 bits.
std::string hitCsvRow(std::string_view catalogName, std::string_view path, std::string_view storedName,
                      std::string_view size, std::string_view date, std::string_view attr);

}  // namespace catalog

// The groups of a duplicate search as rows of text, for the command line and a saved report.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "catalog/duplicates.h"

namespace catalog {

// One copy as the outputs show it: UTF-8 texts (Windows-1250 names decoded), the path as the
// folders from the catalog's root joined by "/".
struct DuplicateRow {
  std::size_t group;  // from 1
  std::string catalog, path, name, size, date, attributes;
};

// Every copy of every group, in the result's order. `catalogNames` are the searched names.
void forEachDuplicateRow(const DuplicateResult &result, const std::vector<std::string> &catalogNames,
                         const std::function<void(const DuplicateRow &)> &row);

// The report as CSV (RFC 4180, UTF-8): the header line, then a line a copy; lines without their
// CR LF.
inline constexpr const char *kDuplicateCsvHeader = "group,catalog,path,name,size,date,attributes";
std::string duplicateCsvLine(const DuplicateRow &row);

}  // namespace catalog

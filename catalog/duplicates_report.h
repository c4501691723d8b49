// The groups of a duplicate search as rows of text, for the command line and a saved report.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "catalog/duplicates.h"
#include "catalog/entry_rows.h"

namespace catalog {

// One copy as the outputs show it: UTF-8 texts (Windows-1250 names decoded), the path as the
// folders from the catalog's root joined by "/"; and the catalog's, path's and name's bytes.
struct DuplicateRow {
  std::size_t group;  // from 1
  std::string catalog, path, name, size, date, attributes;
  std::string_view catalogBytes, nameBytes;
  std::string pathBytes;
  // A member's archive from the root, joined by "/" as the path; "" for the catalog's own files.
  std::string archive, archiveBytes;
};

// Every copy of every group, in the result's order. `catalogNames` are the searched names.
void forEachDuplicateRow(const DuplicateResult &result, const std::vector<std::string> &catalogNames,
                         const std::function<void(const DuplicateRow &)> &row);

// The report as entry rows led by the group's number, in `writer`'s form: the header line (CSV
// only), then a line a copy; each given to `line` without its line end.
void writeDuplicateRows(const DuplicateResult &result, const std::vector<std::string> &catalogNames,
                        RowWriter &writer, const LineSink &line);

// The files of the listed catalog that no other catalog holds (result.onlyHere), in its order;
// their group is 0.
void forEachOnlyHereRow(const DuplicateResult &result, const std::vector<std::string> &catalogNames,
                        const std::function<void(const DuplicateRow &)> &row);
// The same as entry rows without a leading column, as writeDuplicateRows writes them.
void writeOnlyHereRows(const DuplicateResult &result, const std::vector<std::string> &catalogNames,
                       RowWriter &writer, const LineSink &line);

}  // namespace catalog

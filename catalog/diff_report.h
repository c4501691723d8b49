// The change report of a catalog comparison as lines of text: a summary, then one line a change,
// as plain text, CSV (RFC 4180) or JSON Lines. Paths and names are decoded for display (UTF-8).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/catalog_diff.h"
#include "catalog/entry_rows.h"

namespace catalog {

// The summary: counts and byte sums of each kind, the totals before and after, the one-hour
// shift when there is one, and the note on sizes of 4 GiB and more. Czech, UTF-8.
std::vector<std::string> diffSummaryLines(const CatalogDiff &diff);

// A path of the report (folders joined by "/") decoded for display.
std::string displayReportPath(std::string_view path);

// The header line `kind,path,old_path,old_size,new_size,old_date,new_date`, then a line a change,
// then a line of kind `hour_shift` for each file of the one-hour shift.
void writeDiffCsv(const CatalogDiff &diff, const LineSink &line);
// The summary (the one-hour shift in one line), an empty line, then a line a change.
void writeDiffText(const CatalogDiff &diff, const LineSink &line);
// One JSON object a change (kind, path, old_path, old_size, new_size, old_date, new_date,
// old_attributes, new_attributes), then one of kind "hour_shift" for each file of the one-hour
// shift; nothing else, so that every line is a change.
void writeDiffJsonLines(const CatalogDiff &diff, const LineSink &line);

}  // namespace catalog

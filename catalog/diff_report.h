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

// The changes as rows in `writer`'s form: the header line (CSV only), a row a change, then a row
// of kind `hour_shift` for each file of the one-hour shift. The columns: kind, path, old_path (a
// moved entry's), old_size, new_size, old_date, old_date_text, new_date, new_date_text (dates as
// ISO 8601 local time beside the stored texts), old_attributes, new_attributes; in JSON, a side
// the change has not is left out.
void writeDiffRows(const CatalogDiff &diff, RowWriter &writer, const LineSink &line);
// The same as CSV and as JSON Lines.
void writeDiffCsv(const CatalogDiff &diff, const LineSink &line);
// The summary (the one-hour shift in one line), an empty line, then a line a change.
void writeDiffText(const CatalogDiff &diff, const LineSink &line);
void writeDiffJsonLines(const CatalogDiff &diff, const LineSink &line);

}  // namespace catalog

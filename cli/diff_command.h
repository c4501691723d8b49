// diskarta-cli diff: the change report between two catalog files; and the report's printing,
// which `update` shares.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "catalog/catalog_diff.h"
#include "cli/command.h"

namespace cli {

enum class ReportFormat { kText, kCsv, kJson };

// "text", "csv" or "json".
std::optional<ReportFormat> reportFormatNamed(const std::string &name);

// Prints the report; returns kFound when nothing changed, kNothing when something did (the
// diff convention: 0 same, 1 different).
// `briefWhenSame`: the text form of no change at all is one line (an update run by a scheduled
// job then has nothing worth reading to say).
int printDiffReport(const catalog::CatalogDiff &diff, ReportFormat format, Streams &streams, bool briefWhenSame = false);

int runDiff(const std::vector<std::string> &arguments, Streams &streams);

}  // namespace cli

// The export formats, each defined once: the command line, its help, completion and manual page,
// and the windows' save dialog all read this table.
#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace catalog {

enum class ExportFormat { kNcdu, kEfu, kQdirstat, kCsv };

struct ExportFormatInfo {
  ExportFormat format;
  const char *name;        // on the command line: --format=NAME
  const char *caption;     // Czech, for the save dialog's filter: "CAPTION (*ENDING)"
  const char *ending;      // the file name ending that suits it
  bool compressed;         // gzip, to a file and to standard output alike
  const char *help;        // Czech, the choice's line in --help
  const char *manual;      // English roff, the choice's paragraph in the manual page
};

// In the order the command line lists them; the first is the save dialog's default.
std::span<const ExportFormatInfo> exportFormats();
const ExportFormatInfo &exportFormatInfo(ExportFormat format);
std::optional<ExportFormat> exportFormatNamed(std::string_view name);

}  // namespace catalog

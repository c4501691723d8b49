#include "cli/diff_command.h"

#include <cerrno>

#include "catalog/diff_report.h"
#include "cli/command_definitions.h"
#include "cli/command_help.h"
#include "cli/failure_text.h"
#include "cli/options.h"
#include "platform/file_ops.h"
#include "platform/io_error.h"

namespace cli {

namespace {



}  // namespace

std::optional<ReportFormat> reportFormatNamed(const std::string &name) {
  if (name == "text") return ReportFormat::kText;
  if (name == "csv") return ReportFormat::kCsv;
  if (name == "json") return ReportFormat::kJson;
  return std::nullopt;
}

int printDiffReport(const catalog::CatalogDiff &diff, ReportFormat format, Streams &streams, bool briefWhenSame) {
  // CSV lines end with CR LF as RFC 4180 has them; the others with LF.
  const char *end = format == ReportFormat::kCsv ? "\r\n" : "\n";
  const catalog::LineSink line = [&](const std::string &text) {
    std::fputs(text.c_str(), streams.out);
    std::fputs(end, streams.out);
  };
  switch (format) {
    case ReportFormat::kText:
      if (briefWhenSame && diff.empty() && diff.hourShifted == 0) {
        line("Beze změn.");
        break;
      }
      catalog::writeDiffText(diff, line);
      break;
    case ReportFormat::kCsv:
      catalog::writeDiffCsv(diff, line);
      break;
    case ReportFormat::kJson:
      catalog::writeDiffJsonLines(diff, line);
      break;
  }
  return diff.empty() ? kFound : kNothing;
}

int runDiff(const std::vector<std::string> &arguments, Streams &streams) {
  std::string error;
  const std::optional<ParsedOptions> options = parseOptions(arguments, definitionOf("diff").options, error);
  if (!options) return failWithUsage(streams, error, "diff");
  if (options->has("help")) return printHelp(streams, helpOf(definitionOf("diff")));
  const std::optional<ReportFormat> format = reportFormatNamed(options->last("format").value_or("text"));
  if (!format) return fail(streams, "neznámý formát „" + *options->last("format") + "“ (text, csv, json)");
  if (options->operands.size() != 2) return fail(streams, "diff potřebuje dva katalogy: STARÝ.cd NOVÝ.cd");
  for (const std::string &file : options->operands)
    if (!platform::nameIsTaken(file))
      return fail(streams, pathFailure("katalog", file, platform::IoError::fromErrno(ENOENT)));
  try {
    return printDiffReport(catalog::diffCatalogFiles(options->operands[0], options->operands[1]), *format, streams);
  } catch (const platform::IoError &e) {
    return fail(streams, e.file().empty() ? failureReason(e) : pathFailure("katalog", e.file(), e));
  }
}

}  // namespace cli

/*
 * Compares two catalog files and prints the changes as text, CSV or JSON lines. runDiff checks the
 * options and that both files exist, has the difference computed and passes it to printDiffReport,
 * whose return value becomes the exit status.
 */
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


int printDiffReport(const catalog::CatalogDiff &diff, OutputFormat format, Streams &streams, bool briefWhenSame) {
  // CSV lines end with CR LF as RFC 4180 has them; the others with LF.
  const char *end = format == OutputFormat::kCsv ? "\r\n" : "\n";
  // The report writers hand over lines without an ending; this sink adds the one chosen for the
  // format.
  const catalog::LineSink line = [&](const std::string &text) {
    std::fputs(text.c_str(), streams.out);
    std::fputs(end, streams.out);
  };
  switch (format) {
    case OutputFormat::kText:
    case OutputFormat::kTsv:  // offered by neither diff nor update
      // hourShifted is tested apart from empty(), so a difference that counts as empty but has
      // hour-shifted entries still gets the full text.
      if (briefWhenSame && diff.empty() && diff.hourShifted == 0) {
        line("Beze změn.");
        break;
      }
      catalog::writeDiffText(diff, line);
      break;
    case OutputFormat::kCsv:
      catalog::writeDiffCsv(diff, line);
      break;
    case OutputFormat::kJson:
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
  const std::optional<OutputFormat> format = chosenFormat(*options, definitionOf("diff"), error);
  if (!format) return fail(streams, error);
  if (options->operands.size() != 2) return fail(streams, "diff potřebuje dva katalogy: STARÝ.cd NOVÝ.cd");
  // Checked before any reading, so that a missing file is reported by name; when both are missing,
  // the first one is.
  for (const std::string &file : options->operands)
    if (!platform::nameIsTaken(file))
      return fail(streams, pathFailure("katalog", file, platform::IoError::fromErrno(ENOENT)));
  try {
    return printDiffReport(catalog::diffCatalogFiles(options->operands[0], options->operands[1]), *format, streams);
  } catch (const platform::IoError &e) {
    // The error's own file tells which of the two catalogs failed; without it only the reason can
    // be given.
    return fail(streams, e.file().empty() ? failureReason(e) : pathFailure("katalog", e.file(), e));
  }
}

}  // namespace cli

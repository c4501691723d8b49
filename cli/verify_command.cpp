/*
 * Runs `verify`: has catalog::verifyDisc read the disc's files again, then prints a line for each
 * finding that is not good and a summary last. Nothing goes to the output until the reading has
 * ended, so results never mix with the progress line. The exit status is kFound when all is good,
 * kNothing when something differs and kCancelled after Ctrl+C.
 */
#include "cli/verify_command.h"

#include "catalog/checksum_file.h"
#include "catalog/disc_verify.h"
#include "catalog/name_encoding.h"
#include "catalog/text_fields.h"
#include "catalog/verify_state.h"
#include "cli/catalog_names.h"
#include "cli/command_definitions.h"
#include "cli/command_help.h"
#include "cli/options.h"
#include "cli/output_format.h"
#include "cli/scan_source.h"
#include "platform/file_ops.h"
#include "platform/io_error.h"

namespace cli {

namespace {

// Gives one finding as tab-separated text or as a JSON object, ending in a newline. The offset and
// the error are added only for kUnreadable with a message: offset 4096 gives a third column "bajt
// 4096: " and the reason, while other kinds end after the path or the size.
std::string findingText(const catalog::VerifyFinding &f, bool json) {
  const std::string path = catalog::displayUtf8(f.path);
  const std::string error = f.kind == catalog::VerifyKind::kUnreadable ? f.errorMessage : "";
  if (!json) {
    std::string line = std::string(catalog::verifyKindText(f.kind)) + '\t' + path;
    if (!error.empty()) line += "\tbajt " + std::to_string(f.errorOffset) + ": " + error;
    return line + '\n';
  }
  std::string line = "{\"kind\":" + catalog::jsonString(catalog::verifyKindText(f.kind)) + ',';
  // The text so far ends with a comma and the next piece begins with one, so the path member must
  // bring neither.
  catalog::appendJsonBytes(line, "path", f.path, path);
  line += ",\"size\":" + std::to_string(f.size);
  if (!error.empty()) line += ",\"offset\":" + std::to_string(f.errorOffset) + ",\"error\":" + catalog::jsonString(error);
  return line + "}\n";
}

std::string summaryText(const catalog::VerifyReport &report, bool json) {
  if (json) return "{\"summary\":" + catalog::verifyCountsJson(report.counts) + "}\n";
  return catalog::verifyCountsText(report.counts) + '\n';
}

}  // namespace

int runVerify(const std::vector<std::string> &arguments, Streams &streams) {
  std::string error;
  const std::optional<ParsedOptions> options = parseOptions(arguments, definitionOf("verify").options, error);
  if (!options) return failWithUsage(streams, error, "verify");
  if (options->has("help")) return printHelp(streams, helpOf(definitionOf("verify")));
  const std::optional<OutputFormat> format = chosenFormat(*options, definitionOf("verify"), error);
  if (!format) return fail(streams, error);
  if (options->operands.size() != 2) return failWithUsage(streams, "verify potřebuje JMÉNO katalogu a disk nebo složku", "verify");
  const std::string name = shelfCatalogNamed(options->operands[0]);
  const std::optional<std::string> root = scanRootOf(options->operands[1], error);
  if (!root) return fail(streams, error);
  catalog::VerifyReport report;
  try {
    // Lives inside the try block, so an exception destroys it, and erases its line, before a
    // handler prints its message. The report is declared outside to outlast it.
    ScanProgress progress(streams.err);
    report = catalog::verifyDisc(name, *root, catalog::defaultHashThreads(), &progress, &progress,
                                 options->has("resume"));
  } catch (const catalog::ChecksumFileError &e) {
    return fail(streams, e.what());
  } catch (const catalog::VerifyStateError &e) {
    return fail(streams, e.what());
  } catch (const platform::IoError &e) {
    // A file not found may be the checksum file or another one, so the checksum file is looked for
    // by name; only when it is absent is the advice to scan with --checksums given.
    if (e.code() == platform::kFileNotFound && !platform::nameIsTaken(catalog::checksumFileFor(name)))
      return fail(streams, "katalog „" + catalog::displayUtf8(name) + "“ nemá kontrolní součty (scan --checksums)");
    return fail(streams, catalogError(name, e));
  }
  // This notice and the next one leave the exit status alone, hence the discarded results.
  if (options->has("resume") && !report.resumed)
    (void)fail(streams, "žádné přerušené ověřování; ověřen celý disk");
  if (!report.stateError.empty())
    (void)fail(streams, "stav ověření nebyl uložen: " + report.stateError);
  const bool json = *format == OutputFormat::kJson;
  for (const catalog::VerifyFinding &f : report.findings)
    if (f.kind != catalog::VerifyKind::kOk) std::fputs(findingText(f, json).c_str(), streams.out);
  std::fputs(summaryText(report, json).c_str(), streams.out);
  // Comes after the findings and the summary, so a cancelled run still shows what was learned from
  // the files read until then.
  if (!report.complete) {
    fail(streams, "ověřování zrušeno; souhrn jen přečtených souborů");
    return kCancelled;
  }
  return report.allGood() ? kFound : kNothing;
}

}  // namespace cli

/*
 * Lists the files of one catalog that none of the compared catalogs also holds, with their number
 * and size. runCoverage puts the asked catalog first in the scope, runs the duplicate search by
 * content and prints what it reports as present only there. Position 0 is the shared rule:
 * scope.front(), result.catalogs.front() and listOnlyHereOf must all mean the asked catalog.
 */
#include "cli/coverage_command.h"

#include <algorithm>
#include <optional>

#include "catalog/duplicates.h"
#include "catalog/duplicates_report.h"
#include "catalog/name_encoding.h"
#include "catalog/shelf.h"
#include "catalog/text_fields.h"
#include "cli/catalog_names.h"
#include "cli/command_definitions.h"
#include "cli/dupes_command.h"
#include "cli/output_format.h"
#include "cli/size_option.h"

namespace cli {

namespace {

// The catalog first, then those it is compared with: the named ones, or the rest of the shelf.
std::vector<std::string> scopeAround(const std::string &name, const std::vector<std::string> &against) {
  // The asked catalog is left out of the others even when named among them, so it is not compared
  // with itself. On a shelf of A, B and C, asking for B gives B, A, C.
  std::vector<std::string> scope = {name};
  for (std::string &other : scopeOf(against))
    if (other != name) scope.push_back(std::move(other));
  return scope;
}

void printFiles(std::FILE *out, OutputFormat format, const catalog::DuplicateResult &result,
                const std::vector<std::string> &scope) {
  const catalog::CatalogCoverage &own = result.catalogs.front();
  if (format != OutputFormat::kText) {
    catalog::RowWriter rows(rowFormOf(format));
    catalog::writeOnlyHereRows(result, scope, rows, [&](const std::string &line) {
      std::fputs(line.c_str(), out);
      std::fputs(rows.lineEnd(), out);
    });
    // JSON ends with one more object that holds the totals; the other row forms carry no totals,
    // so each of their lines stays a file.
    if (format == OutputFormat::kJson)
      std::fprintf(out, "%s\"total_files\":%llu,\"total_bytes\":%llu}\n", catalog::kJsonObjectStart,
                   static_cast<unsigned long long>(own.filesOnlyHere()),
                   static_cast<unsigned long long>(own.bytesOnlyHere()));
    return;
  }
  catalog::forEachOnlyHereRow(result, scope, [&](const catalog::DuplicateRow &f) {
    std::fprintf(out, "%15s  %s%s%s\n", f.size.c_str(), f.path.c_str(), f.path.empty() ? "" : "/", f.name.c_str());
  });
  std::fprintf(out, "Jen na „%s“: souborů %llu, %llu B\n", catalog::displayUtf8(scope.front()).c_str(),
               static_cast<unsigned long long>(own.filesOnlyHere()),
               static_cast<unsigned long long>(own.bytesOnlyHere()));
}

}  // namespace

int runCoverage(const std::vector<std::string> &arguments, Streams &streams) {
  int status = kFound;
  const CommandDefinition &command = definitionOf("coverage");
  const std::optional<ParsedOptions> options =
      parseSubcommand(arguments, command.options, helpOf(command), streams, status);
  if (!options) return status;
  if (options->operands.size() != 1) return fail(streams, "coverage chce právě jeden katalog");
  std::string error;
  const std::optional<OutputFormat> format = chosenFormat(*options, command, error);
  if (!format) return fail(streams, error);
  catalog::DuplicateQuery query;
  query.key = catalog::DuplicateKey::kContent;
  // Set here, where runDupes keeps the query's own default: no lower limit is asked for unless
  // --min-size gives one.
  query.minSize = 0;
  std::optional<std::uint64_t> minSize;
  // A false return is a bad value; a true one with minSize still empty means the option was not
  // given.
  if (!readSizeOption(*options, "min-size", minSize, error)) return fail(streams, error);
  if (minSize) query.minSize = *minSize;
  query.listOnlyHereOf = 0;

  const std::vector<std::string> scope =
      scopeAround(shelfCatalogNamed(options->operands.front()), options->all("against"));
  const catalog::DuplicateResult result = catalog::findDuplicates(scope, query);
  const catalog::CatalogCoverage &own = result.catalogs.front();
  const std::string shown = catalog::displayUtf8(scope.front());
  // Both checks come before any output: if the asked catalog itself could not be read or compared,
  // an empty list would look like full coverage.
  if (own.unreadable) return fail(streams, "katalog „" + shown + "“ nelze přečíst");
  if (!own.notCompared.empty()) return fail(streams, "katalog „" + shown + "“ nelze porovnat: " + own.notCompared);
  printFiles(streams.out, *format, result, scope);
  bool unreadable = false;
  // A file listed as present only here may also lie on a catalog that could not be read, so the
  // list is printed but the status becomes kFailure. A catalog that was merely not compared is
  // named on the error stream and leaves the status alone.
  for (const std::size_t c : result.unreadableCatalogs()) {
    std::fprintf(streams.err, "diskarta-cli: katalog „%s“ nelze přečíst\n", catalog::displayUtf8(scope[c]).c_str());
    unreadable = true;
  }
  reportNotCompared(streams, result, scope);
  if (unreadable) return kFailure;
  return result.onlyHere.empty() ? kNothing : kFound;
}

}  // namespace cli

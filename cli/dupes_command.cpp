/*
 * Finds files that occur more than once among the chosen catalogs and prints either the groups of
 * copies or a table with a line per catalog. runDupes turns the options into a query, scopeOf
 * picks the catalogs, and a single search result feeds whichever printer was asked for. The result
 * names catalogs by their position in the scope, so it must be read together with the very scope
 * it was made from.
 */
#include "cli/dupes_command.h"

#include <algorithm>
#include <optional>

#include "catalog/duplicates.h"
#include "catalog/duplicates_report.h"
#include "catalog/name_encoding.h"
#include "catalog/shelf_order.h"
#include "catalog/text_fields.h"
#include "cli/command_definitions.h"
#include "cli/catalog_names.h"
#include "cli/entry_output.h"
#include "cli/options.h"
#include "cli/size_option.h"

namespace cli {

namespace {

void printGroups(std::FILE *out, OutputFormat format, const catalog::DuplicateResult &result,
                 const std::vector<std::string> &scope) {
  if (format != OutputFormat::kText) {
    catalog::RowWriter rows(rowFormOf(format));
    catalog::writeDuplicateRows(result, scope, rows, [&](const std::string &line) {
      std::fputs(line.c_str(), out);
      std::fputs(rows.lineEnd(), out);
    });
    return;
  }
  // Groups are numbered from 1 in the rows, so 0 stands for "no heading yet" and group 3 is
  // result.groups[2]. A heading is printed whenever the number changes, which relies on the rows
  // of a group coming one after another.
  std::size_t shownGroup = 0;
  catalog::forEachDuplicateRow(result, scope, [&](const catalog::DuplicateRow &f) {
    if (f.group != shownGroup) {
      const catalog::DuplicateGroup &group = result.groups[f.group - 1];
      // The heading shows the name from the group's first row and the size of its first copy; the
      // empty line goes before every group but the first.
      std::fprintf(out, "%s%s, %llu B, kopií: %zu\n", shownGroup != 0 ? "\n" : "", f.name.c_str(),
                   static_cast<unsigned long long>(group.copies.front()->size), group.copies.size());
      shownGroup = f.group;
    }
    std::fprintf(out, "  %s:%s%s%s\n", f.catalog.c_str(), f.path.c_str(), f.path.empty() ? "" : "/", f.name.c_str());
  });
}

void printCatalogTable(std::FILE *out, OutputFormat format, const catalog::DuplicateResult &result,
                       const std::vector<std::string> &scope) {
  // The order is shared with `numbers` below: the catalog name takes column 0, so the number at i
  // belongs to column i + 1. A column added to one list must be added to the other at the matching
  // place.
  static const char *kColumns[] = {"catalog",         "files",           "bytes",          "files_elsewhere",
                                   "bytes_elsewhere", "files_only_here", "bytes_only_here"};
  // The text table is tab-separated as well and differs from TSV only in its header. JSON gets no
  // header, because each of its objects carries the keys.
  if (format == OutputFormat::kText)
    std::fputs("katalog\tsouborů\tbajtů\tjinde\tbajtů jinde\tjen zde\tbajtů jen zde\n", out);
  if (format == OutputFormat::kCsv || format == OutputFormat::kTsv) {
    const char *separator = format == OutputFormat::kCsv ? "," : "\t";
    for (std::size_t i = 0; i < std::size(kColumns); ++i) std::fprintf(out, "%s%s", i ? separator : "", kColumns[i]);
    std::fputs(format == OutputFormat::kCsv ? "\r\n" : "\n", out);
  }
  for (const std::size_t c : result.safestToLoseFirst()) {
    const catalog::CatalogCoverage &k = result.catalogs[c];
    // Such a catalog has no counts worth a line; runDupes names it on the error stream after the
    // table.
    if (k.unreadable || !k.notCompared.empty()) continue;
    const std::string name = catalog::displayUtf8(scope[c]);
    const unsigned long long numbers[] = {k.files,          k.bytes,           k.filesElsewhere,
                                          k.bytesElsewhere, k.filesOnlyHere(), k.bytesOnlyHere()};
    if (format == OutputFormat::kJson) {
      std::fprintf(out, "%s\"catalog\":%s", catalog::kJsonObjectStart, catalog::jsonString(name).c_str());
      for (std::size_t i = 0; i < std::size(numbers); ++i)
        std::fprintf(out, ",\"%s\":%llu", kColumns[i + 1], numbers[i]);
      std::fputs("}\n", out);
      continue;
    }
    const char *separator = format == OutputFormat::kCsv ? "," : "\t";
    std::fputs(format == OutputFormat::kCsv ? catalog::csvField(name).c_str() : catalog::tsvField(name).c_str(), out);
    for (const unsigned long long number : numbers) std::fprintf(out, "%s%llu", separator, number);
    std::fputs(format == OutputFormat::kCsv ? "\r\n" : "\n", out);
  }
}

}  // namespace

// The catalogs of the working directory in the shelf's order, or those named (as bytes or as
// the shelf shows them).
std::vector<std::string> scopeOf(const std::vector<std::string> &named) {
  std::vector<std::string> shelf = catalog::shelfCatalogNames();
  if (named.empty()) return shelf;
  std::vector<std::string> chosen;
  // Each typed name is resolved against the shelf, and the chosen catalogs keep the order in which
  // they were typed.
  for (const std::string &typed : named) chosen.push_back(catalogNamed(typed, shelf));
  return chosen;
}

void reportNotCompared(Streams &streams, const catalog::DuplicateResult &result, const std::vector<std::string> &scope) {
  // Only reports: the callers do not change their exit status for these catalogs.
  for (const std::size_t c : result.catalogsNotCompared())
    std::fprintf(streams.err, "diskarta-cli: katalog „%s“ nebyl porovnán: %s\n", catalog::displayUtf8(scope[c]).c_str(),
                 result.catalogs[c].notCompared.c_str());
}

int runDupes(const std::vector<std::string> &arguments, Streams &streams) {
  int status = kFound;
  const std::optional<ParsedOptions> options = parseSubcommand(arguments, definitionOf("dupes").options, helpOf(definitionOf("dupes")), streams, status);
  if (!options) return status;
  if (!options->operands.empty()) return fail(streams, "dupes nebere argumenty: " + options->operands.front());
  std::string error;
  const std::optional<OutputFormat> format = chosenFormat(*options, definitionOf("dupes"), error);
  if (!format) return fail(streams, error);
  catalog::DuplicateQuery query;
  // The default is the first key in the table of choices, so reordering that table changes what a
  // plain "dupes" compares.
  const std::string keyName = options->last("key").value_or(std::string(catalog::duplicateKeyChoices().front().name));
  const std::optional<catalog::DuplicateKey> key = catalog::duplicateKeyNamed(keyName);
  // The default comes from the table itself, so only a key that was typed can be unknown; that is
  // why the option surely has a value here.
  if (!key) return fail(streams, "neznámý klíč " + *options->last("key"));
  query.key = *key;
  std::optional<std::uint64_t> minSize;
  if (!readSizeOption(*options, "min-size", minSize, error)) return fail(streams, error);
  // Without --min-size the query keeps its own default limit.
  if (minSize) query.minSize = *minSize;
  query.pattern = options->last("pattern").value_or("");
  // The option widens the search, so its sense is turned round: without it, copies within one
  // catalog alone do not make a group.
  query.betweenCatalogsOnly = !options->has("within-catalogs");
  query.archives = options->has("archives");

  const std::vector<std::string> scope = scopeOf(options->all("catalog"));
  const catalog::DuplicateResult result = catalog::findDuplicates(scope, query);
  if (options->has("per-catalog"))
    printCatalogTable(streams.out, *format, result, scope);
  else
    printGroups(streams.out, *format, result, scope);
  for (const std::size_t c : result.unreadableCatalogs())
    std::fprintf(streams.err, "diskarta-cli: katalog „%s“ nelze přečíst\n", catalog::displayUtf8(scope[c]).c_str());
  reportNotCompared(streams, result, scope);
  // An unreadable catalog outweighs the outcome of the search: the groups are already printed, but
  // copies on that catalog are missing from them, so neither kFound nor kNothing would tell the
  // whole truth.
  if (!result.unreadableCatalogs().empty()) return kFailure;
  return result.groups.empty() ? kNothing : kFound;
}

}  // namespace cli

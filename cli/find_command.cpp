#include "cli/find_command.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <memory>
#include <utility>

#include "catalog/disc_card_shelf.h"
#include "catalog/mounted_disc.h"
#include "catalog/name_encoding.h"
#include "catalog/shelf_order.h"
#include "cli/command_definitions.h"
#include "cli/catalog_names.h"
#include "cli/command_help.h"
#include "cli/entry_output.h"
#include "cli/find_filter_options.h"
#include "cli/find_search.h"
#include "cli/find_sort.h"
#include "cli/options.h"
#include "platform/io_error.h"

namespace cli {

namespace {

std::optional<std::size_t> limitOf(const ParsedOptions &options) {
  const std::optional<std::string> text = options.last("limit");
  // No limit is the largest size_t, so the comparisons with found need no special case.
  if (!text) return std::numeric_limits<std::size_t>::max();
  // stoull alone would wrap "-1" to a huge number, read "12x" as 12 and throw on an empty or
  // overflowing text. Accepting digits only, and at most 18 of them, rules this out:
  // 999999999999999999 is below 2^63.
  if (text->empty() || text->find_first_not_of("0123456789") != std::string::npos || text->size() > 18)
    return std::nullopt;
  return std::stoull(*text);
}

// The catalogs to search, in shelf order: the whole shelf, or the named ones (each once).
std::vector<std::string> catalogsToSearch(const ParsedOptions &options) {
  std::vector<std::string> shelf = catalog::shelfCatalogNames();
  if (!options.has("catalog")) return shelf;
  std::vector<std::string> names;
  for (const std::string &typed : options.all("catalog")) {
    const std::string name = catalogNamed(typed, shelf);
    // Compared after catalogNamed has resolved the text, so two spellings of one catalog lead to a
    // single search.
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
  }
  // The names were gathered in the order typed; sorting makes the output follow the shelf whatever
  // the order of the options.
  catalog::sortInShelfOrder(names);
  return names;
}

// The rules the options ask for. -i is the default, taken for the habit of grep; of the other
// two, exact letters win.
catalog::MatchRules matchRulesOf(const ParsedOptions &options) {
  catalog::MatchRules rules;
  if (options.has("glob")) rules.syntax = catalog::PatternSyntax::kGlob;
  if (options.has("regex")) rules.syntax = catalog::PatternSyntax::kRegex;
  if (options.has("ascii-case")) rules.letterCase = catalog::LetterCase::kAscii;
  if (options.has("case-sensitive")) rules.letterCase = catalog::LetterCase::kExact;
  return rules;
}

// Matchers of typed patterns; false with `error` set for one that cannot be read.
bool matchersOf(const std::vector<std::string> &typed, catalog::MatchRules rules, Matchers &matchers,
                std::string &error) {
  for (const std::string &pattern : typed) {
    std::unique_ptr<catalog::NameMatcher> matcher = catalog::NameMatcher::create(pattern, rules, error);
    if (!matcher) return false;
    matchers.push_back(std::move(matcher));
  }
  return true;
}

// Keeps of `names` the catalogs whose disc is mounted, and gives `mountPoints` the mount point of
// each one kept. Throws platform::IoError.
void keepMounted(std::vector<std::string> &names, std::vector<std::string> &mountPoints) {
  const std::vector<catalog::MountedDisc> discs = catalog::mountedDiscs();
  std::vector<std::string> kept;
  for (const std::string &name : names) {
    const auto disc = std::find_if(discs.begin(), discs.end(), [&](const catalog::MountedDisc &d) { return d.catalog == name; });
    if (disc == discs.end()) continue;
    kept.push_back(name);
    mountPoints.push_back(disc->mountPoint);
  }
  names = std::move(kept);
}

}  // namespace

int runFind(const std::vector<std::string> &arguments, Streams &streams) {
  std::string error;
  const std::optional<ParsedOptions> options = parseOptions(arguments, definitionOf("find").options, error);
  if (!options) return failWithUsage(streams, error, "find");
  if (options->has("help")) return printHelp(streams, helpOf(definitionOf("find")));
  if (options->operands.empty()) return failWithUsage(streams, "chybí vzor", "find");
  const std::optional<std::size_t> limit = limitOf(*options);
  if (!limit) return failWithUsage(streams, "neplatný počet „" + *options->last("limit") + "“", "find");
  const std::optional<OutputFormat> format = chosenFormat(*options, definitionOf("find"), error);
  if (!format) return failWithUsage(streams, error, "find");
  const std::optional<std::string> color = options->last("color").value_or("auto");
  if (*color != "auto" && *color != "always" && *color != "never")
    return failWithUsage(streams, "neznámá hodnota --color „" + *color + "“ (auto, always, never)", "find");
  const std::optional<std::string> sortName = options->last("sort");
  const std::optional<SortKey> sortKey = sortName ? sortKeyNamed(*sortName) : std::nullopt;
  if (sortName && !sortKey)
    return failWithUsage(streams, "neznámá hodnota --sort „" + *sortName + "“ (path, name, size, date)", "find");
  std::optional<catalog::SearchFilterSettings> narrowing = filterSettingsOf(*options, error);
  if (!narrowing) return failWithUsage(streams, error, "find");
  const catalog::MatchRules rules = matchRulesOf(*options);
  Matchers patterns, excluded;
  if (!matchersOf(options->operands, rules, patterns, error) ||
      !matchersOf(std::exchange(narrowing->excluded, {}), rules, excluded, error))
    return failWithUsage(streams, error, "find");
  for (std::size_t i = 0; i < patterns.size(); ++i)
    if (patterns[i]->matchesNothing())
      std::fprintf(streams.err, "diskarta-cli: vzor „%s“ nenajde nic; všechno najde „*.*“\n", options->operands[i].c_str());
  const bool countOnly = options->has("count");
  if (*limit == 0) return kFound;  // as locate -l 0: nothing asked, nothing printed

  std::vector<std::string> names = catalogsToSearch(*options);
  // --mounted: only the catalogs whose disc is mounted now, each hit at its real path there.
  std::vector<std::string> mountPoints;
  if (options->has("mounted")) {
    try {
      keepMounted(names, mountPoints);
    } catch (const platform::IoError &e) {
      return fail(streams, std::string("tabulku připojení nelze číst: ") + e.what());
    }
  }
  // Where each catalog's disc is kept, from its card: a key of every JSON hit.
  std::vector<std::string> locations;
  if (*format == OutputFormat::kJson)
    for (const std::string &name : names) locations.push_back(catalog::displayUtf8(catalog::cardLocationOf(name)));
  // A person at a terminal reads the names; a program on a pipe gets the bytes it can open.
  const bool nul = options->has("null");
  EntryPrinter printer(streams.out, *format, nul,
                       nul || !streams.outToTerminal ? NameBytes::kStored : NameBytes::kShown);
  if (*color == "always" || (*color == "auto" && streams.outToTerminal && std::getenv("NO_COLOR") == nullptr)) {
    // The patterns' own matchers go to the search; these find the places to colour. A match
    // against the whole CATALOG:PATH/NAME colours no part of the name alone.
    auto spotters = std::make_shared<Matchers>();
    if (!options->has("path")) matchersOf(options->operands, rules, *spotters, error);
    printer.setColors(textColorsFrom(std::getenv("GREP_COLORS")), [spotters](std::string_view name) {
      std::vector<catalog::TextSpan> spans;
      for (const std::unique_ptr<catalog::NameMatcher> &spotter : *spotters) {
        const std::vector<catalog::TextSpan> found = spotter->matchedSpans(name);
        spans.insert(spans.end(), found.begin(), found.end());
      }
      return spans;
    });
  }
  if (!countOnly) printer.begin(options->has("mounted"));
  std::size_t found = 0;
  bool failed = false;
  const MatchTarget target = options->has("path") ? MatchTarget::kPath : MatchTarget::kName;
  // A count needs nothing of a hit but that it is one.
  const catalog::FileSearch how{catalog::RecordRange::kWholeFile,
                                countOnly ? catalog::HitNames::kNone : catalog::HitNames::kStored,
                                // A member has no path of its own on a mounted disc.
                                !options->has("no-archives") && !options->has("mounted")};
  const auto print = [&](std::size_t catalog, const FindHit &hit) {
    printer.print({names[catalog], hit.trackedPath, hit.name, hit.size.view(), hit.date.view(), hit.attr.view(),
                   locations.empty() ? std::nullopt : std::optional<std::string_view>(locations[catalog]),
                   mountPoints.empty() ? std::nullopt : std::optional<std::string_view>(mountPoints[catalog]),
                   std::string_view(hit.trackedPath).substr(0, hit.archiveLength)});
  };
  // Sorted hits are all found first, and printed once sorted.
  const bool sorted = sortKey && !countOnly;
  std::vector<HeldHit> held;
  const std::size_t counted = searchShelf(
      names, FindQuery(std::move(patterns), std::move(excluded), {}, *narrowing, target),
      sorted ? std::numeric_limits<std::size_t>::max() : *limit, 0, how,
      [&](std::size_t catalog, CatalogHits &result) {
        if (result.error) failed = fail(streams, catalogError(names[catalog], *result.error)) != 0;
        for (FindHit &hit : result.hits) {
          if (sorted) {
            held.push_back({catalog, std::move(hit)});
            continue;
          }
          if (found == *limit) break;
          ++found;
          print(catalog, hit);
        }
        if (sorted) return true;
        // Each catalog's hits reach a reader at once, also through a pipe.
        std::fflush(streams.out);
        // Output that cannot be written ends the search; the program says why.
        return found < *limit && !std::ferror(streams.out);
      });
  if (sorted) {
    sortHits(held, *sortKey, names);
    for (const HeldHit &h : held) {
      if (found == *limit || std::ferror(streams.out)) break;
      ++found;
      print(h.catalog, h.hit);
    }
    std::fflush(streams.out);
  }
  if (countOnly) {
    found = counted;
    std::fprintf(streams.out, "%zu\n", found);
  }
  if (failed) return kFailure;
  return found > 0 ? kFound : kNothing;
}

}  // namespace cli

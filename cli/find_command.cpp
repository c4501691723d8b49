#include "cli/find_command.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "catalog/shelf_order.h"
#include "cli/catalog_names.h"
#include "cli/command_help.h"
#include "cli/entry_output.h"
#include "cli/find_filter_options.h"
#include "cli/find_search.h"
#include "cli/options.h"
#include "platform/terminal.h"

namespace cli {

namespace {

constexpr const char *kHelp =
    "Použití: diskarta-cli find [PŘEPÍNAČE] VZOR...\n"
    "Hledá jména ve všech katalozích poličky jako hledání „Ve všech CD“: vzor s hvězdičkou\n"
    "(text, který jméno obsahuje; „*.*“ najde všechno), velikost písmen se nerozlišuje\n"
    "(v celém Unicode). Více vzorů: jméno musí odpovídat všem.\n\n"
    "  -g, --glob            vzor pro celé jméno: *, ? a [...] jako v shellu (fnmatch)\n"
    "  -r, --regex           vzor je regulární výraz (ICU) kdekoli ve jméně\n"
    "  -p, --path            vzor se porovnává s KATALOG:CESTA/JMÉNO místo se jménem\n"
    "  -i, --ignore-case     velikost písmen se nerozlišuje (výchozí)\n"
    "      --ascii-case      velikost se nerozlišuje jen u a–z, jako v okně hledání\n"
    "  -s, --case-sensitive  velikost písmen se rozlišuje (má přednost před --ascii-case)\n"
    "      --catalog NÁZEV   hledat jen v tomto katalogu (lze opakovat)\n"
    "  -l, --limit N         skončit po N nálezech\n"
    "  -c, --count           vypsat jen počet nálezů\n"
    "  -0, --null            každý nález ukončit znakem NUL místo konce řádku\n"
    "                        (jména jsou, jako v rouře, bajty z disku; v terminálu čitelný text)\n"
    "      --format=FORMÁT   text (KATALOG:CESTA/JMÉNO), tsv, csv nebo json (JSON Lines)\n\n"
    "Zúžení jako „Filtr“ v okně hledání:\n"
    "      --not VZOR        vynechat jména, která odpovídají vzoru (lze opakovat)\n"
    "      --min-size VELIKOST, --max-size VELIKOST\n"
    "                        aspoň / nejvýš tolik bajtů (obě meze se počítají), nebo s k, M, G\n"
    "                        (mocniny 1024); katalog zná jen dolních 32 bitů velikosti\n"
    "      --newer DATUM     ze dne DATUM (RRRR-MM-DD) nebo pozdější\n"
    "      --older DATUM     starší než den DATUM; položka s nečitelným datem neprojde\n"
    "      --type SKUPINA    programs, documents, pictures, video, help, archives, sound\n"
    "                        (lze opakovat: kterákoli z nich)\n"
    "      --files, --dirs   jen soubory, jen adresáře\n\n"
    "Návratový kód: 0 nalezeno, 1 nic nenalezeno, 2 chyba (např. nečitelný katalog).\n";

const std::vector<OptionRule> &findOptions() {
  static const std::vector<OptionRule> kOptions = [] {
    std::vector<OptionRule> all = {{"catalog", 0, true},      {"limit", 'l', true},          {"count", 'c', false},
                                   {"null", '0', false},      {"format", 0, true},           {"help", 'h', false},
                                   {"glob", 'g', false},      {"regex", 'r', false},         {"path", 'p', false},
                                   {"ignore-case", 'i', false}, {"ascii-case", 0, false}, {"case-sensitive", 's', false}};
    all.insert(all.end(), filterOptionRules().begin(), filterOptionRules().end());
    return all;
  }();
  return kOptions;
}

std::optional<std::size_t> limitOf(const ParsedOptions &options) {
  const std::optional<std::string> text = options.last("limit");
  if (!text) return std::numeric_limits<std::size_t>::max();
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
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
  }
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

}  // namespace

int runFind(const std::vector<std::string> &arguments, Streams &streams) {
  std::string error;
  const std::optional<ParsedOptions> options = parseOptions(arguments, findOptions(), error);
  if (!options) return failWithUsage(streams, error, "find");
  if (options->has("help")) return printHelp(streams, kHelp);
  if (options->operands.empty()) return failWithUsage(streams, "chybí vzor", "find");
  const std::optional<std::size_t> limit = limitOf(*options);
  if (!limit) return failWithUsage(streams, "neplatný počet „" + *options->last("limit") + "“", "find");
  const std::string formatName = options->last("format").value_or("text");
  const std::optional<EntryFormat> format = entryFormatNamed(formatName);
  if (!format) return failWithUsage(streams, "neznámý formát „" + formatName + "“", "find");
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

  const std::vector<std::string> names = catalogsToSearch(*options);
  // A person at a terminal reads the names; a program on a pipe gets the bytes it can open.
  const bool nul = options->has("null");
  EntryPrinter printer(streams.out, *format, nul,
                       nul || !platform::isTerminal(streams.out) ? NameBytes::kStored : NameBytes::kShown);
  if (!countOnly) printer.begin();
  std::size_t found = 0;
  bool failed = false;
  const MatchTarget target = options->has("path") ? MatchTarget::kPath : MatchTarget::kName;
  searchShelf(names, FindQuery(std::move(patterns), std::move(excluded), {}, *narrowing, target), *limit, 0,
              [&](std::size_t catalog, CatalogHits &result) {
                if (result.error) failed = fail(streams, catalogError(names[catalog], *result.error)) != 0;
                for (const FindHit &hit : result.hits) {
                  if (found == *limit) break;
                  ++found;
                  if (!countOnly)
                    printer.print(
                        {names[catalog], hit.trackedPath, hit.name, hit.size.view(), hit.date.view(), hit.attr.view()});
                }
                // Each catalog's hits reach a reader at once, also through a pipe.
                if (!countOnly) std::fflush(streams.out);
                // Output that cannot be written ends the search; the program says why.
                return found < *limit && !std::ferror(streams.out);
              });
  if (countOnly) std::fprintf(streams.out, "%zu\n", found);
  if (failed) return kFailure;
  return found > 0 ? kFound : kNothing;
}

}  // namespace cli

/*
 * Gathers what is known of one catalog from three sources, its records, its archives' contents and
 * its last verify, and only then prints it as text or as one JSON object. An I/O error in reading
 * the records ends the command, while a failed reading of the verify state is carried along as
 * text in LastVerify and reported after the output. Both printers take the same gathered values,
 * and names pass through the display decoding before they are printed.
 */
#include "cli/info_command.h"

#include <cinttypes>

#include "catalog/archive_contents.h"
#include "catalog/catalog_facts.h"
#include "catalog/catalog_files.h"
#include "catalog/images.h"
#include "catalog/name_encoding.h"
#include "catalog/shelf.h"
#include "catalog/shelf_order.h"
#include "catalog/text_fields.h"
#include "catalog/verify_state.h"
#include "cli/command_definitions.h"
#include "cli/catalog_names.h"
#include "cli/command_help.h"
#include "cli/entry_output.h"
#include "cli/options.h"
#include "cli/output_format.h"
#include "platform/locale_formats.h"

namespace cli {

namespace {


// Shown when some files have no full size. A file of 5 GiB, for example, leaves 1 GiB in the low
// 32 bits, so the total printed above the note may be too small.
constexpr const char *kLow32BitsNote = "(soubory od 4 GiB nelze ze souboru poznat: katalog drží jen zbytek po 4 GiB)";

// UTF-8 text padded with blanks to `width` characters, for columns that printf would count in bytes.
std::string padded(std::string text, std::size_t width) {
  // Counts the bytes that start a character: "ostatní" is 8 bytes but 7 characters, so a width of
  // 10 adds 3 blanks. Text already as wide or wider is returned uncut.
  std::size_t characters = 0;
  for (const char c : text) characters += catalog::isUtf8Continuation(c) ? 0 : 1;
  if (characters < width) text.append(width - characters, ' ');
  return text;
}

// "a/b/name" of a file's catalog path and stored name, decoded for display.
std::string shownPath(const catalog::LargeFile &file) {
  // The slash is added only when there are folders, so a file at the catalog's root does not look
  // like an absolute path.
  const std::string folders = catalog::displayJoinedPath(file.path);
  return folders.empty() ? catalog::displayUtf8(file.name) : folders + "/" + catalog::displayUtf8(file.name);
}

std::string groupName(std::size_t group, bool czech) {
  // kOtherGroup has to be handled before the lookup, as its name is given here and not taken from
  // pictureGroups().
  if (group == catalog::kOtherGroup) return czech ? "ostatní" : "other";
  const catalog::PictureGroup &g = catalog::pictureGroups()[group];
  return std::string(czech ? g.czech : g.name);
}

std::string dateText(const std::optional<catalog::DatedEntry> &entry) {
  return entry ? catalog::displayUtf8(entry->date) : "–";
}

// The catalog's last verify, or why it cannot be told.
struct LastVerify {
  // Empty when there is no state to show, and also when reading it failed; `error` tells the two
  // apart.
  std::optional<catalog::VerifyState> state;
  std::string error;
};

// Turns both kinds of reading failure into text instead of letting them pass, so that a bad verify
// state does not cost the user the rest of the facts.
LastVerify lastVerifyOf(const std::string &name) {
  LastVerify last;
  try {
    last.state = catalog::readVerifyState(name);
  } catch (const catalog::VerifyStateError &e) {
    last.error = e.what();
  } catch (const platform::IoError &e) {
    last.error = e.what();
  }
  return last;
}

std::string lastVerifyText(const LastVerify &last) {
  return last.error.empty() ? catalog::lastVerifyLine(last.state) : last.error;
}

std::string lastVerifyJson(const LastVerify &last) {
  // A state that could not be read also gives null here; runInfo reports its error separately.
  if (!last.state) return "null";
  return "{\"date\":" + catalog::jsonString(platform::isoLocalTime(last.state->saved)) +
         ",\"started\":" + catalog::jsonString(platform::isoLocalTime(last.state->started)) +
         ",\"complete\":" + (last.state->complete ? "true" : "false") +
         ",\"counts\":" + catalog::verifyCountsJson(last.state->counts) + "}";
}

// The labels fill a column of 13 characters, and the remarks that follow a value are indented by
// the same 13 blanks to stand under it. These remarks appear only when their count is above zero.
void printText(std::FILE *out, const std::string &name, const catalog::CatalogFacts &facts,
               const catalog::ArchiveContentsCounts &archives, const LastVerify &verified) {
  std::fprintf(out, "Katalog:     %s\n", catalog::displayUtf8(name).c_str());
  std::fprintf(out, "Popis:       %s\n", catalog::displayPathUtf8(facts.description).c_str());
  std::fprintf(out, "Majitel:     %s\n", catalog::displayPathUtf8(facts.owner).c_str());
  std::fprintf(out, "Souborů:     %" PRIu64 "\n", facts.files);
  std::fprintf(out, "Složek:      %" PRIu64 "\n", facts.directories);
  std::fprintf(out, "Archivy:     %" PRIu64 " s %" PRIu64 " položkami", archives.archives, archives.members);
  if (archives.unreadable > 0) std::fprintf(out, ", %" PRIu64 " nečitelné", archives.unreadable);
  std::fputc('\n', out);
  std::fprintf(out, "Velikost:    %" PRIu64 " B\n", facts.totalBytes);
  // Without the checksums' full sizes the catalog knows a size's low 32 bits only.
  if (facts.filesWithoutFullSize > 0) std::fprintf(out, "             %s\n", kLow32BitsNote);
  if (facts.unreadableSizes > 0)
    std::fprintf(out, "             %" PRIu64 " souborů bez čitelné velikosti\n", facts.unreadableSizes);
  std::fprintf(out, "Nejstarší:   %s\n", dateText(facts.oldest).c_str());
  std::fprintf(out, "Nejnovější:  %s\n", dateText(facts.newest).c_str());
  if (facts.undatedEntries > 0)
    std::fprintf(out, "             %" PRIu64 " položek bez čitelného data\n", facts.undatedEntries);
  std::fprintf(out, "Ověřeno:     %s\n", lastVerifyText(verified).c_str());
  // The facts are still printed for a catalog cut short; they cover what could be read of it.
  if (!facts.complete) std::fputs("Katalog je poškozený: končí uprostřed výpisu.\n", out);
  std::fputs("\nPodle druhu:\n", out);
  for (std::size_t g = 0; g < facts.groups.size(); ++g)
    std::fprintf(out, "  %s %10" PRIu64 " souborů %16" PRIu64 " B\n", padded(groupName(g, true), 10).c_str(),
                 facts.groups[g].files, facts.groups[g].bytes);
  std::fputs("\nNejvětší soubory:\n", out);
  for (const catalog::LargeFile &file : facts.largest)
    std::fprintf(out, "  %12" PRIu64 " B  %s  %s\n", file.size, padded(catalog::displayUtf8(file.date), 19).c_str(),
                 shownPath(file).c_str());
}

// The oldest or newest date: ISO 8601 local time and the stored text, or nulls.
void datedKeys(catalog::RowWriter &json, std::string_view key, const std::optional<catalog::DatedEntry> &entry) {
  if (entry) {
    json.date(key, catalog::displayUtf8(entry->date));
    return;
  }
  // Both keys are written even without an entry, for example "oldest" and "oldest_text", so a
  // reader of the JSON need not test whether they exist.
  json.raw(key, "null");
  json.raw(std::string(key) + "_text", "null");
}

std::string groupsJson(const catalog::CatalogFacts &facts) {
  std::string text = "[";
  for (std::size_t g = 0; g < facts.groups.size(); ++g) {
    if (g > 0) text += ',';
    // The group's non-Czech name is used here, while the text output asks groupName for the Czech
    // one.
    text += "{\"group\":" + catalog::jsonString(groupName(g, false)) +
            ",\"files\":" + std::to_string(facts.groups[g].files) +
            ",\"size\":" + std::to_string(facts.groups[g].bytes) + "}";
  }
  return text + "]";
}

// The largest files as entries: path and name with their bytes, size, date as in find.
std::string largestJson(const catalog::CatalogFacts &facts) {
  // One writer serves all the files: startObject begins each entry and line() gives its text.
  catalog::RowWriter json(catalog::RowForm::kJson);
  std::string text = "[";
  for (const catalog::LargeFile &file : facts.largest) {
    // The text holds just "[" before the first entry, so a length above 1 means that a comma is
    // due.
    if (text.size() > 1) text += ',';
    json.startObject();
    json.text("path", catalog::joinedPathBytes(file.path), catalog::displayJoinedPath(file.path));
    json.text("name", file.name, catalog::displayUtf8(file.name));
    json.number("size", std::to_string(file.size));
    json.date("date", catalog::displayUtf8(file.date));
    text += json.line();
  }
  return text + "]";
}

void printJson(std::FILE *out, const std::string &name, const catalog::CatalogFacts &facts,
               const catalog::ArchiveContentsCounts &archives, const LastVerify &verified) {
  catalog::RowWriter json(catalog::RowForm::kJson);
  json.startRow();
  json.text("name", name, catalog::displayUtf8(name));
  json.text("description", catalog::displayPathUtf8(facts.description));
  json.text("owner", catalog::displayPathUtf8(facts.owner));
  // The first pair spells out its type because the list's element type is deduced from it; the
  // bare braces after it offer none.
  for (const auto &[key, number] : {std::pair<const char *, std::uint64_t>{"files", facts.files},
                                    {"directories", facts.directories},
                                    {"archives", archives.archives},
                                    {"archiveMembers", archives.members},
                                    {"unreadableArchives", archives.unreadable},
                                    {"size", facts.totalBytes}})
    json.number(key, std::to_string(number));
  json.raw("sizesLow32Bits", "true");
  json.number("unreadableSizes", std::to_string(facts.unreadableSizes));
  datedKeys(json, "oldest", facts.oldest);
  datedKeys(json, "newest", facts.newest);
  json.number("undated", std::to_string(facts.undatedEntries));
  json.raw("complete", facts.complete ? "true" : "false");
  // The values given to raw are finished JSON and go in as they are; text here would need
  // jsonString first.
  json.raw("lastVerify", lastVerifyJson(verified));
  json.raw("groups", groupsJson(facts));
  json.raw("largest", largestJson(facts));
  std::fputs((json.line() + "\n").c_str(), out);
}

}  // namespace

int runInfo(const std::vector<std::string> &arguments, Streams &streams) {
  std::string error;
  const std::optional<ParsedOptions> options =
      parseOptions(arguments, definitionOf("info").options, error);
  if (!options) return failWithUsage(streams, error, "info");
  // Help is answered before the operands are counted, so that `info --help` works without a NAME.
  if (options->has("help")) return printHelp(streams, helpOf(definitionOf("info")));
  if (options->operands.size() != 1) return failWithUsage(streams, "info potřebuje právě jeden NÁZEV", "info");
  const std::optional<OutputFormat> format = chosenFormat(*options, definitionOf("info"), error);
  if (!format) return failWithUsage(streams, error, "info");
  const std::string name = shelfCatalogNamed(options->operands[0]);
  catalog::CatalogFacts facts;
  try {
    facts = catalog::describeCatalog(catalog::catalogFileName(name));
  } catch (const platform::IoError &e) {
    return fail(streams, catalogError(name, e));
  }
  // These counts come from the catalog's member with the archive contents' ending, not from the
  // facts read above.
  const catalog::ArchiveContentsCounts archives =
      catalog::countArchiveContents(catalog::CatalogFiles(name).member(catalog::kArchiveContentsEnding));
  const LastVerify verified = lastVerifyOf(name);
  if (*format == OutputFormat::kJson)
    printJson(streams.out, name, facts, archives, verified);
  else
    printText(streams.out, name, facts, archives, verified);
  // The error is reported once the output is written, and fail's status is dropped on purpose: the
  // catalog itself was described, so the command still returns kFound.
  if (!verified.error.empty()) (void)fail(streams, verified.error);
  return kFound;
}

}  // namespace cli

/*
 * Reads the archive options of a scan or update into how deep archives are listed, and prints what
 * a listing left out. A bad value of --archives gives nullopt; the notes go through fail, whose
 * return value is dropped, so they change no exit status here.
 */
#include "cli/archive_listing_options.h"

#include <string>

#include "catalog/catalog_writer.h"
#include "catalog/name_encoding.h"

namespace cli {

namespace {

// An archive's place as the catalog shows it: each step's name as stored (a line break as "?"),
// then decoded.
std::string shownPlace(std::string_view discPath) {
  std::string stored;
  for (std::size_t start = 0;;) {
    const std::size_t slash = discPath.find('/', start);
    // At the last step slash is npos, and substr cuts the length to the end of the path.
    stored += catalog::storedEntryName(discPath.substr(start, slash - start));
    if (slash == std::string_view::npos) break;
    stored += '/';
    start = slash + 1;
  }
  return catalog::displayPathUtf8(stored, '/');
}

}  // namespace

std::optional<catalog::ArchiveScanOptions> archiveOptionsOf(const ParsedOptions &options) {
  catalog::ArchiveScanOptions archives;
  if (const auto value = options.last("archives")) {
    if (*value != "all") return std::nullopt;
    archives.deepest = platform::ArchiveReading::Whole;
  }
  // Tested last, so --no-archives wins when both are given, though a bad value of --archives is
  // still refused first.
  if (options.has("no-archives")) archives.deepest = platform::ArchiveReading::None;
  return archives;
}

void reportArchives(Streams &streams, const catalog::ArchiveScanSummary &summary,
                    const catalog::ArchiveScanOptions &options) {
  for (const std::string &path : summary.unreadable)
    fail(streams, "archiv „" + shownPlace(path) + "“ nelze přečíst; v katalogu je jako soubor");
  for (const std::string &path : summary.capped)
    fail(streams, "archiv „" + shownPlace(path) + "“ má přes " + std::to_string(options.maxMembersPerArchive) +
                      " položek; zapsány jsou první");
  if (summary.sideFileFull) fail(streams, "obsah archivů přesáhl 1 GiB; další archivy nejsou vypsány");
}

}  // namespace cli

/*
 * Streams a catalog file through a format's writer into a byte sink. exportCatalog chooses the
 * writer, puts gzip before the output where the format is compressed, and replays the catalog into
 * the writer, either directly or through the stage that adds archive members. ExportWriter turns
 * each tree call into the calls a format implements, and its stack of open listings pairs every
 * directory with one endDirectory().
 */
#include "catalog/export_catalog.h"

#include <memory>

#include "catalog/catalog_files.h"
#include "catalog/export_archives.h"
#include "catalog/export_csv.h"
#include "catalog/export_efu.h"
#include "catalog/export_ncdu.h"
#include "catalog/export_qdirstat.h"
#include "catalog/name_encoding.h"
#include "catalog/output_file.h"
#include "catalog/catalog_replay.h"
#include "catalog/shelf.h"
#include "catalog/size_line.h"
#include "platform/locale_formats.h"

namespace catalog {

namespace {

std::unique_ptr<ExportWriter> writerFor(ExportFormat format, platform::ByteSink &out, const ExportOptions &options) {
  switch (format) {
    case ExportFormat::kNcdu:
      return makeNcduWriter(out, options);
    case ExportFormat::kEfu:
      return makeEfuWriter(out);
    case ExportFormat::kQdirstat:
      return makeQdirstatWriter(out);
    case ExportFormat::kCsv:
      break;
  }
  return makeCsvWriter(out);
}

}  // namespace

bool exportFormatTakesArchives(ExportFormat format) {
  return format == ExportFormat::kNcdu || format == ExportFormat::kCsv;
}

// A letter counts only in its own position: "d-a--" gives 16 + 32 = 48, while "a----" gives 0.
// Letters after the fifth are ignored.
std::uint32_t windowsAttributes(std::string_view letters) {
  constexpr std::uint32_t kBits[] = {16, 1, 32, 2, 4};  // d r a h s, in the letters' order
  constexpr char kLetters[] = "drahs";
  std::uint32_t bits = 0;
  for (std::size_t i = 0; i < letters.size() && i < 5; ++i)
    if (letters[i] == kLetters[i]) bits |= kBits[i];
  return bits;
}

ExportWriter::ExportWriter(unsigned fields)
    : m_fields(fields), m_dates(std::make_unique<platform::DateReader>(platform::LocaleFormats::fromLocale())) {}
ExportWriter::~ExportWriter() = default;

void ExportWriter::begin(const TreeHeader &) { beginExport(m_catalogName); }

void ExportWriter::entry(const TreeEntry &e) {
  // The entry's views point into the caller's texts and this object's buffers, which the next
  // entry may overwrite, so writeEntry must copy whatever it keeps.
  ExportEntry &entry = m_entry;
  entry.name = e.name;
  const bool shown = (m_fields & kShownNames) != 0;
  // Most names are UTF-8 already and are shown as stored.
  if (!shown) {
    entry.nameUtf8 = {};
  } else if (IsValidUtf8(e.name)) {
    entry.nameUtf8 = e.name;
  } else {
    m_decodedName = displayUtf8(e.name);
    entry.nameUtf8 = m_decodedName;
  }
  entry.directory = e.directory;
  entry.size = e.directory ? 0 : sizeFromLine(e.sizeLine).value_or(0);
  entry.dateText = e.date;
  // A date that the current locale's formats cannot read leaves mtime empty, but its text is still
  // passed on.
  entry.mtime = m_dates->parse(entry.dateText);
  entry.attr = e.attr;
  entry.attrBits = (m_fields & kAttributeBits) != 0 ? windowsAttributes(entry.attr) : 0;
  entry.parentPath = m_parentPath;
  // Before m_parentPath grows: entry.parentPath views it, and a directory is written as part of
  // its parent's listing.
  writeEntry(entry);
  if (e.directory) {
    // Recorded even when names are not shown and the path stays empty, because the stack's depth
    // is also what tells how many listings are open.
    m_parentLengths.push_back(m_parentPath.size());
    if (shown) m_parentPath.append(entry.nameUtf8).append("\\");
  }
}

void ExportWriter::endListing() {
  if (m_parentLengths.empty()) return;  // the root's end
  endDirectory();
  // With "A\B\" open, the last stored length is 2, so the path goes back to "A\".
  m_parentPath.resize(m_parentLengths.back());
  m_parentLengths.pop_back();
}

void ExportWriter::finish() {
  // A catalog cut off inside listings: they end here, so that the export is whole.
  for (; !m_parentLengths.empty(); m_parentLengths.pop_back()) endDirectory();
  finishExport();
}

void exportCatalog(const std::string &catalogName, ExportFormat format, platform::ByteSink &out,
                   const ExportOptions &options) {
  // Declared before the writer, which is given this sink, so that it is destroyed after the
  // writer.
  std::optional<platform::GzipSink> packed;
  if (exportFormatInfo(format).compressed) packed.emplace(out);
  platform::ByteSink &sink = packed ? static_cast<platform::ByteSink &>(*packed) : out;
  const std::unique_ptr<ExportWriter> writer = writerFor(format, sink, options);
  writer->setCatalogName(displayUtf8(catalogName));
  if (options.archives && exportFormatTakesArchives(format)) {
    ArchiveMembersInExport withMembers(*writer, CatalogFiles(catalogName).member(kArchiveContentsEnding));
    replayCatalog(catalogFileName(catalogName), withMembers);
  } else {
    replayCatalog(catalogFileName(catalogName), *writer);
  }
  // An exception from the replay skips this, leaving the sink unfinished.
  sink.finish();  // a GzipSink finishes `out` too
}

void exportCatalogToFile(const std::string &catalogName, ExportFormat format, const std::string &target,
                         const ExportOptions &options) {
  // exportCatalog compresses what needs it, for a file as for any sink.
  replaceOutputFile(target, false, [&](platform::ByteSink &out) { exportCatalog(catalogName, format, out, options); });
}

}  // namespace catalog

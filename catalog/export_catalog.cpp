#include "catalog/export_catalog.h"

#include <memory>

#include "catalog/export_csv.h"
#include "catalog/export_efu.h"
#include "catalog/export_ncdu.h"
#include "catalog/export_qdirstat.h"
#include "catalog/name_encoding.h"
#include "catalog/output_file.h"
#include "catalog/record_reader.h"
#include "catalog/shelf.h"
#include "catalog/size_line.h"
#include "platform/locale_formats.h"

namespace catalog {

namespace {

struct FormatInfo {
  ExportFormat format;
  const char *name;
  const char *ending;
};

constexpr FormatInfo kFormats[] = {
    {ExportFormat::kNcdu, "ncdu", ".json"},
    {ExportFormat::kEfu, "efu", ".efu"},
    {ExportFormat::kQdirstat, "qdirstat", ".cache.gz"},
    {ExportFormat::kCsv, "csv", ".csv"},
};

const FormatInfo &infoOf(ExportFormat format) {
  for (const FormatInfo &info : kFormats)
    if (info.format == format) return info;
  return kFormats[0];
}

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

std::optional<ExportFormat> exportFormatNamed(std::string_view name) {
  for (const FormatInfo &info : kFormats)
    if (name == info.name) return info.format;
  return std::nullopt;
}

const char *exportFormatName(ExportFormat format) { return infoOf(format).name; }
const char *exportFileEnding(ExportFormat format) { return infoOf(format).ending; }

std::uint32_t windowsAttributes(std::string_view letters) {
  constexpr std::uint32_t kBits[] = {16, 1, 32, 2, 4};  // d r a h s, in the letters' order
  constexpr char kLetters[] = "drahs";
  std::uint32_t bits = 0;
  for (std::size_t i = 0; i < letters.size() && i < 5; ++i)
    if (letters[i] == kLetters[i]) bits |= kBits[i];
  return bits;
}

void exportCatalog(const std::string &catalogName, ExportFormat format, platform::ByteSink &out,
                   const ExportOptions &options) {
  RecordReader reader;
  reader.open(catalogFileName(catalogName));
  const std::unique_ptr<ExportWriter> writer = writerFor(format, out, options);
  writer->begin(displayUtf8(catalogName));
  platform::DateReader dates(platform::LocaleFormats::fromLocale());
  std::string parentPath;                  // "DIR\SUB\" of the open listings
  std::vector<std::size_t> parentLengths;  // parentPath's length before each open listing
  ExportEntry entry;
  CatalogRecord record;
  while (reader.next(record)) {
    if (record.end) {
      if (parentLengths.empty()) break;  // the root's end
      writer->endListing();
      parentPath.resize(parentLengths.back());
      parentLengths.pop_back();
      continue;
    }
    entry.name = record.name;
    // Most names are UTF-8 already: copied into the same buffer, entry after entry.
    if (IsValidUtf8(record.name))
      entry.nameUtf8.assign(record.name);
    else
      entry.nameUtf8 = displayUtf8(record.name);
    entry.directory = record.directory;
    entry.size = record.directory ? 0 : sizeFromLine(record.size.view()).value_or(0);
    entry.dateText = record.date.view();
    entry.mtime = dates.parse(entry.dateText);
    entry.attr = record.attr.view();
    entry.attrBits = windowsAttributes(entry.attr);
    entry.parentPath = parentPath;
    writer->entry(entry);
    if (record.directory) {
      parentLengths.push_back(parentPath.size());
      parentPath.append(entry.nameUtf8).append("\\");
    }
  }
  // A catalog cut off inside listings: they end here, so that the export is whole.
  for (; !parentLengths.empty(); parentLengths.pop_back()) writer->endListing();
  writer->finish();
  out.finish();
}

void exportCatalogToFile(const std::string &catalogName, ExportFormat format, const std::string &target,
                         const ExportOptions &options) {
  replaceOutputFile(target, format == ExportFormat::kQdirstat,
                             [&](platform::ByteSink &out) { exportCatalog(catalogName, format, out, options); });
}

}  // namespace catalog

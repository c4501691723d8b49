// A catalog handed to other tools: ncdu's JSON, Everything's file list, QDirStat's cache file
// and CSV. Every export is a sink of the catalog's tree and writes as the tree comes: no tree in
// memory, no recursion, so neither the size nor the depth of a catalog is bounded.
#pragma once

#include <cstdint>
#include <memory>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/export_formats.h"
#include "catalog/tree_sink.h"
#include "platform/byte_stream.h"

namespace platform {
class DateReader;
}  // namespace platform

namespace catalog {

// One entry as the exports see it.
struct ExportEntry {
  std::string_view name;  // as stored, without brackets
  std::string_view nameUtf8;  // as shown: UTF-8, a Windows-1250 name decoded
  bool directory = false;
  std::uint32_t size = 0;            // the size line read as unsigned 32 bits (0 when it is no number)
  std::string_view dateText;         // as stored
  std::optional<std::time_t> mtime;  // the date text read back; none when it does not parse
  std::string_view attr;             // the five letters as stored
  std::uint32_t attrBits = 0;        // the Windows attribute bits of the letters
  // The catalog path of the entry's listing as shown: the directories above it from the
  // root's first level, each (UTF-8) followed by a backslash; "" in the root.
  std::string_view parentPath;
};

// What a format reads of an entry beyond its stored texts, size and time, so that an export
// works out nothing a format leaves unread: without kShownNames, nameUtf8 and parentPath stay
// empty; without kAttributeBits, attrBits stays 0.
enum ExportFields : unsigned { kShownNames = 1, kAttributeBits = 2, kAllExportFields = 3 };

// An export as a tree sink: each entry given in the exports' form (ExportEntry), a directory's
// listing ended by endDirectory() (never the root's), and the listings a cut catalog leaves open
// ended before finishExport(), so that every export is whole.
class ExportWriter : public TreeSink {
 public:
  explicit ExportWriter(unsigned fields = kAllExportFields);
  ~ExportWriter() override;
  // The catalog's name as shown, for the formats that record it: before the tree begins.
  void setCatalogName(std::string nameUtf8) { m_catalogName = std::move(nameUtf8); }

  void begin(const TreeHeader &header) final;
  void entry(const TreeEntry &entry) final;
  void endListing() final;
  void finish() final;

 protected:
  virtual void beginExport(std::string_view catalogNameUtf8) = 0;
  virtual void writeEntry(const ExportEntry &entry) = 0;
  virtual void endDirectory() = 0;
  virtual void finishExport() = 0;

 private:
  unsigned m_fields;
  std::string m_catalogName;
  std::unique_ptr<platform::DateReader> m_dates;
  std::string m_parentPath;                  // "DIR\SUB\" of the open listings, as shown
  std::vector<std::size_t> m_parentLengths;  // m_parentPath's length before each open listing
  ExportEntry m_entry;
  std::string m_decodedName;  // a Windows-1250 name's UTF-8, which m_entry.nameUtf8 may view
};

struct ExportOptions {
  std::time_t now = 0;  // the export's time, where a format records one (0: the clock's)
  // The members of the catalog's archives as folders after each archive (ArchiveMembersInExport),
  // for the formats that take them (exportFormatTakesArchives).
  bool archives = false;
};

// Whether an export in `format` can hold the members of archives as folders: ncdu and CSV, whose
// readers take any tree; not Everything's file list nor QDirStat's cache, which name real files.
bool exportFormatTakesArchives(ExportFormat format);

// Reads the catalog file of `catalogName` whole and writes it in `format` into `out`, then
// finishes `out`. A compressed format is gzip into every sink. Throws platform::IoError.
void exportCatalog(const std::string &catalogName, ExportFormat format, platform::ByteSink &out,
                   const ExportOptions &options = {});

// The same into the file `target`, through replaceOutputFile: never over a catalog's file or a
// protected one, and a failure leaves an old file as it was.
void exportCatalogToFile(const std::string &catalogName, ExportFormat format, const std::string &target,
                         const ExportOptions &options = {});

// The Windows attribute bits of five attribute letters: read-only 1, hidden 2, system 4,
// directory 16, archive 32.
std::uint32_t windowsAttributes(std::string_view letters);

}  // namespace catalog

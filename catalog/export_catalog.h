// A catalog handed to other tools: ncdu's JSON, Everything's file list, QDirStat's cache file
// and CSV. Every export reads the whole catalog record by record and writes as it reads: no
// tree in memory, no recursion, so neither the size nor the depth of a catalog is bounded.
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/byte_stream.h"

namespace catalog {

enum class ExportFormat { kNcdu, kEfu, kQdirstat, kCsv };

// The formats by their command-line names: "ncdu", "efu", "qdirstat", "csv".
std::optional<ExportFormat> exportFormatNamed(std::string_view name);
const char *exportFormatName(ExportFormat format);
// A file name ending that suits the format: ".json", ".efu", ".cache.gz", ".csv".
const char *exportFileEnding(ExportFormat format);

// One entry as the exports see it.
struct ExportEntry {
  std::string_view name;  // as stored, without brackets
  std::string nameUtf8;   // as shown: UTF-8, a Windows-1250 name decoded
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

// What an export writes, event by event in the catalog's order: begin, then entries, a
// directory's entry followed at once by its listing's entries and its endListing(); finish.
class ExportWriter {
 public:
  virtual ~ExportWriter() = default;
  virtual void begin(std::string_view catalogNameUtf8) = 0;
  virtual void entry(const ExportEntry &entry) = 0;
  virtual void endListing() = 0;  // a directory's listing ends (never the root's)
  virtual void finish() = 0;
};

struct ExportOptions {
  std::time_t now = 0;  // the export's time, where a format records one (0: the clock's)
};

// Reads the catalog file of `catalogName` whole and writes it in `format` into `out`, then
// finishes `out`. Throws platform::IoError.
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

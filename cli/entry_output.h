// One catalog entry a record, in the outputs every listing subcommand offers: text, tsv, csv
// and JSON Lines, with the fields catalog, path, name, size, date and attributes.
#pragma once

#include <cstdio>
#include <functional>
#include <vector>
#include <optional>
#include <string>
#include <string_view>

#include "catalog/entry_rows.h"
#include "catalog/name_matcher.h"
#include "cli/output_format.h"
#include "cli/text_colors.h"

namespace cli {

// An entry as a catalog holds it (bytes); printing decodes it for display.
struct EntryFields {
  std::string_view catalog;      // the catalog's name
  std::string_view trackedPath;  // the listing's catalog path: "" or "A\B\"
  std::string_view name;         // as stored: a directory's without brackets
  std::string_view size;         // the size line
  std::string_view date;
  std::string_view attr;
  // The location on the disc card of the entry's catalog, UTF-8; json gives it where it is set.
  std::optional<std::string_view> location = std::nullopt;
  // Where the entry's disc is mounted now (bytes); the text form then prints the entry's real
  // path there, MOUNTPOINT/PATH/NAME, in place of CATALOG:PATH/NAME, and the others give it as
  // a last column real_path (real_path_bytes beside it in json where it is not UTF-8).
  std::optional<std::string_view> mountPoint = std::nullopt;
  // A member of an archive: the archive's catalog path ("SW\pack.zip"); json gives it. "" else.
  std::string_view archive = {};
};

// A name as the record table keeps it (a directory's in brackets) as the catalog stores it.
std::string_view storedName(std::string_view tableName, std::string_view attr);

// How an entry's names reach the output: decoded for a person at a terminal, or as the bytes the
// disc holds, so that a program can open the files (xargs -0 on the mounted disc).
enum class NameBytes { kShown, kStored };

// Prints entries one a record:
//  - text: CATALOG:PATH/NAME, decoded or as stored bytes;
//  - tsv: the six fields catalog, path, name, size, date, attributes, decoded;
//  - csv: the same after a header line (RFC 4180, CR LF), with date_text after date;
//  - json: one object a line with the keys v, catalog, (location, where the entry has it,) path,
//    (archive, for a member of one,) name, size, date, date_text, attributes; a
//    catalog, path or name that is not UTF-8 has its bytes in base64 beside it (catalog_bytes,
//    path_bytes, name_bytes), as ripgrep's JSON printer gives them.
// The path joins the folders from the root by "/"; size is the size line as an unsigned 32-bit
// number (empty, or null in json, when it is none). In csv and json, date is ISO 8601 local time
// (2022-09-20T10:22:50) where the stored text reads as a date (empty, or null, where it does
// not), and date_text the text as stored. Every record ends with a newline (CR LF in csv), or
// with a NUL when `nullTerminated`.
class EntryPrinter {
 public:
  EntryPrinter(std::FILE *out, OutputFormat format, bool nullTerminated = false, NameBytes names = NameBytes::kShown);
  // The text form with the catalog's name in magenta and the path in blue (ANSI colours).
  void setColored(bool colored) { m_colored = colored; }
  // The same in these colours, and the places of a name that `matched` gives (none when it is
  // empty) in the match's colour.
  void setColors(TextColors colors, std::function<std::vector<catalog::TextSpan>(std::string_view name)> matched = {}) {
    m_colored = true;
    m_colors = std::move(colors);
    m_matched = std::move(matched);
  }
  // The csv header line, with real_path last for entries that have a mount point; nothing for
  // the other formats.
  void begin(bool realPaths = false);
  void print(const EntryFields &entry);

 private:
  void printText(const EntryFields &entry, const std::string &catalogText, const std::string &folders,
                 const std::string &name);
  void endRecord(std::string &line);
  void appendName(std::string_view name, bool storedBytes);

  std::FILE *m_out;
  OutputFormat m_format;
  char m_end;
  NameBytes m_names;
  bool m_colored = false;
  TextColors m_colors;
  std::function<std::vector<catalog::TextSpan>(std::string_view name)> m_matched;
  catalog::RowWriter m_rows;
  std::string m_line;  // reused for every record
};

}  // namespace cli

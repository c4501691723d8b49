// The rows of every machine-readable output (find, dupes, diff and update reports, the CSV export
// and the windows' saved lists): one writer of columns in TSV, CSV (RFC 4180) or JSON Lines, and
// one set of columns for a catalog entry, with an optional leading column (a group, a kind of
// change). The header line comes from the same calls as the rows, so the two cannot differ.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform {
class DateReader;
}  // namespace platform

namespace catalog {

enum class RowForm { kTsv, kCsv, kJson };

// Where the lines of an output go, each without its line end.
using LineSink = std::function<void(const std::string &line)>;

class RowWriter {
 public:
  explicit RowWriter(RowForm form);
  ~RowWriter();
  RowForm form() const { return m_form; }
  // The record's end: CR LF in CSV, LF otherwise.
  const char *lineEnd() const { return m_form == RowForm::kCsv ? "\r\n" : "\n"; }

  // What the next columns make: the header line (the keys; nothing in JSON), or a row.
  void startHeader();
  void startRow();
  // In JSON, an object inside a row (no version key), to be given to raw() of the row.
  void startObject();
  // A text column. `shown` is the text as displayed (UTF-8); JSON gives the stored `bytes` in
  // base64 as KEY_bytes beside it when they are not UTF-8.
  void text(std::string_view key, std::string_view bytes, std::string_view shown);
  void text(std::string_view key, std::string_view shown) { text(key, shown, shown); }
  // A number written as it stands: nothing (JSON null) when `digits` is empty; a JSON string when
  // it is not a number.
  void number(std::string_view key, std::string_view digits);
  // A date: KEY as ISO 8601 local time (empty, JSON null, where the text reads as no date) and
  // KEY_text as stored; TSV, read by people and awk, has the stored text alone as KEY.
  void date(std::string_view key, std::string_view stored);
  // A column this row has no value for: empty in CSV and TSV, left out of JSON.
  void absent(std::string_view key);
  // A JSON value as it stands (an object, an array, true); JSON only.
  void raw(std::string_view key, std::string_view json);
  // The row or header, without its line end (a caller may append one: the next start clears it).
  std::string &line();

 private:
  // Begins a column: its separator, and in JSON its key; false in a JSON header (no columns).
  bool column(std::string_view key, std::string_view keyEnd = {});

  RowForm m_form;
  bool m_header = false;
  std::size_t m_columns = 0;
  std::string m_line;
  std::unique_ptr<platform::DateReader> m_dates;
};

// One entry as its row shows it. Bytes as the catalog stores them; the *Shown texts as displayed.
struct EntryRow {
  std::string_view leadKey;  // "" for no leading column
  std::string_view lead;     // its value: text, or digits when `leadIsNumber`
  bool leadIsNumber = false;
  bool withCatalog = true;
  std::string_view catalog, catalogShown;
  std::string_view path, pathShown;  // the folders from the root, joined by "/"; "" at the root
  // A member of an archive: the archive's place from the root, joined by "/"; a JSON key after
  // the path. "" for the catalog's own entries.
  std::string_view archive, archiveShown;
  std::string_view name, nameShown;  // a directory's without brackets
  std::string_view size;             // digits; "" for none (a directory)
  std::string_view date;             // as stored
  std::string_view attributes;
  // Where the catalog's disc is kept (UTF-8), a JSON key after the catalog where it is set.
  std::optional<std::string_view> location = std::nullopt;
  // The entry's path on its mounted disc (bytes, and as displayed), a last column where set.
  std::optional<std::string_view> realPath = std::nullopt, realPathShown = std::nullopt;
};

// The columns [lead,] [catalog,] path, name, size, date, date_text, attributes[, real_path].
void writeEntryRow(RowWriter &writer, const EntryRow &row);
// The header line of rows like `shape` (its values are not read).
std::string entryRowHeader(RowWriter &writer, const EntryRow &shape);

}  // namespace catalog

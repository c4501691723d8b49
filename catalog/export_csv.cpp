/*
 * Writes catalog entries and search hits as CSV lines, both through csvRow, so the two lists share
 * one layout. The export keeps one RowWriter and one EntryRow for its whole run: beginExport sends
 * the header, then each writeEntry sends one line. Each line carries its own folder path, so the
 * end of a directory adds nothing. The hit functions keep no state and return strings.
 */
#include "catalog/export_csv.h"

#include "catalog/entry_rows.h"
#include "catalog/name_encoding.h"
#include "catalog/size_line.h"

namespace catalog {

namespace {

// A row of the catalog's or the hits' CSV, from the texts as shown.
std::string csvRow(RowWriter &writer, EntryRow &row, std::string_view folders, std::string_view nameUtf8,
                   bool directory, std::uint32_t size, std::string_view date, std::string_view attr) {
  const std::string sizeText = directory ? std::string() : std::to_string(size);
  const std::string path = displayJoinedPath(folders);
  const std::string dateText = displayUtf8(date);
  row.path = row.pathShown = path;
  row.name = row.nameShown = nameUtf8;
  row.size = sizeText;
  row.date = dateText;
  row.attributes = attr;
  writer.startRow();
  writeEntryRow(writer, row);
  return writer.line() + writer.lineEnd();
}

class CsvWriter : public ExportWriter {
 public:
  // Set before beginExport takes the header from m_row; csvRow leaves the flag alone, so header
  // and rows agree on the columns.
  explicit CsvWriter(platform::ByteSink &out) : m_out(out) { m_row.withCatalog = false; }

  void beginExport(std::string_view) override { m_out.write(entryRowHeader(m_writer, m_row) + m_writer.lineEnd()); }

  void writeEntry(const ExportEntry &e) override {
    m_out.write(csvRow(m_writer, m_row, e.parentPath, e.nameUtf8, e.directory, e.size, e.dateText, e.attr));
  }

  void endDirectory() override {}
  void finishExport() override {}

 private:
  platform::ByteSink &m_out;
  RowWriter m_writer{RowForm::kCsv};
  EntryRow m_row;
};

}  // namespace

std::unique_ptr<ExportWriter> makeCsvWriter(platform::ByteSink &out) { return std::make_unique<CsvWriter>(out); }

std::string hitCsvHeader() {
  RowWriter writer(RowForm::kCsv);
  return entryRowHeader(writer, {}) + writer.lineEnd();
}

std::string hitCsvRow(std::string_view catalogName, std::string_view path, std::string_view storedName,
                      std::string_view size, std::string_view date, std::string_view attr) {
  const bool directory = !attr.empty() && attr.front() == 'd';
  // Only a directory loses its brackets, "[SUB]" becoming SUB; a file called "[x]" keeps them. The
  // length is tested first because front() and back() need a text that is not empty.
  if (directory && storedName.size() >= 2 && storedName.front() == '[' && storedName.back() == ']')
    storedName = storedName.substr(1, storedName.size() - 2);
  RowWriter writer(RowForm::kCsv);
  EntryRow row;
  const std::string catalog = displayUtf8(catalogName);
  row.catalog = row.catalogShown = catalog;
  // A size text that gives no number counts as 0; for a directory csvRow leaves the size empty
  // whatever the number.
  return csvRow(writer, row, path, displayUtf8(storedName), directory, sizeFromLine(size).value_or(0), date, attr);
}

}  // namespace catalog

/*
 * Builds one output line at a time in m_line, as TSV, CSV or JSON. A start call clears the line,
 * the column calls append to it, and line() hands it out. Separators and keys depend on m_form and
 * m_header, so writeEntryRow can run once in header mode for the column names and again for each
 * row.
 */
#include "catalog/entry_rows.h"

#include "catalog/text_fields.h"
#include "platform/locale_formats.h"

namespace catalog {

namespace {

// A lone "-", "+5" and "1.5" all fail here, so number() writes them as JSON strings.
bool isNumber(std::string_view text) {
  if (text.starts_with('-')) text.remove_prefix(1);
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

}  // namespace

RowWriter::RowWriter(RowForm form)
    : m_form(form), m_dates(std::make_unique<platform::DateReader>(platform::LocaleFormats::fromLocale())) {}
RowWriter::~RowWriter() = default;

void RowWriter::startHeader() {
  m_header = true;
  m_columns = 0;
  m_line.clear();
}

void RowWriter::startRow() {
  m_header = false;
  m_columns = 0;
  m_line.clear();
  if (m_form == RowForm::kJson) m_line.append(kJsonObjectStart).pop_back();  // each key brings its comma
}

void RowWriter::startObject() {
  m_header = false;
  m_columns = 0;
  m_line.clear();
  m_line.push_back('{');  // (assign("{") draws a false overlap warning from g++ 12)
}

void RowWriter::raw(std::string_view key, std::string_view json) {
  if (column(key)) m_line.append(json);
}

// In a JSON row this appends the closing brace to the stored line itself, so it may be called only
// once after each start.
std::string &RowWriter::line() {
  if (!m_header && m_form == RowForm::kJson) m_line.push_back('}');
  return m_line;
}

bool RowWriter::column(std::string_view key, std::string_view keyEnd) {
  if (m_form == RowForm::kJson) {
    if (m_header) return false;
    // A line ending in '{' has no key yet. The same test serves rows and nested objects, and JSON
    // leaves m_columns unused.
    if (m_line.back() != '{') m_line.push_back(',');
    m_line.append("\"").append(key).append(keyEnd).append("\":");
    return true;
  }
  // The count decides, not the line's content: after an empty first value the line is still empty,
  // yet the second column needs its separator.
  if (m_columns++ != 0) m_line.push_back(m_form == RowForm::kCsv ? ',' : '\t');
  if (m_header) m_line.append(key).append(keyEnd);
  return !m_header;
}

void RowWriter::text(std::string_view key, std::string_view bytes, std::string_view shown) {
  // JSON rows bypass column() because appendJsonBytes is given the key itself; only the comma
  // remains to be added here.
  if (m_form == RowForm::kJson && !m_header) {
    if (m_line.back() != '{') m_line.push_back(',');
    appendJsonBytes(m_line, key, bytes, shown);
    return;
  }
  if (!column(key)) return;
  m_line.append(m_form == RowForm::kCsv ? csvField(shown) : tsvField(shown));
}

void RowWriter::number(std::string_view key, std::string_view digits) {
  if (!column(key)) return;
  if (m_form != RowForm::kJson) m_line.append(m_form == RowForm::kCsv ? csvField(digits) : tsvField(digits));
  else if (digits.empty()) m_line.append("null");
  else if (isNumber(digits)) m_line.append(digits);
  else appendJsonString(m_line, digits);
}

void RowWriter::date(std::string_view key, std::string_view stored) {
  if (m_form == RowForm::kTsv) {
    if (column(key)) m_line.append(tsvField(stored));
    return;
  }
  if (column(key)) {
    const std::optional<std::time_t> time = m_dates->parse(stored);
    const std::string iso = time ? platform::isoLocalTime(*time) : std::string();
    if (m_form == RowForm::kCsv) m_line.append(iso);
    else if (iso.empty()) m_line.append("null");
    else m_line.append("\"").append(iso).append("\"");
  }
  // The CSV header gets here too, although the first column() returned false, so it names both
  // "date" and "date_text".
  if (!column(key, "_text")) return;
  if (m_form == RowForm::kCsv) m_line.append(csvField(stored));
  else appendJsonString(m_line, stored);
}

void RowWriter::absent(std::string_view key) {
  if (m_form == RowForm::kJson) return;
  column(key);
}

void writeEntryRow(RowWriter &writer, const EntryRow &row) {
  if (!row.leadKey.empty()) {
    if (row.leadIsNumber) writer.number(row.leadKey, row.lead);
    else writer.text(row.leadKey, row.lead);
  }
  if (row.withCatalog) writer.text("catalog", row.catalog, row.catalogShown);
  // A key that only some rows have goes to JSON alone; in CSV or TSV it would shift the columns
  // after it.
  if (row.location && writer.form() == RowForm::kJson) writer.text("location", *row.location);
  writer.text("path", row.path, row.pathShown);
  if (!row.archive.empty() && writer.form() == RowForm::kJson) writer.text("archive", row.archive, row.archiveShown);
  writer.text("name", row.name, row.nameShown);
  writer.number("size", row.size);
  writer.date("date", row.date);
  writer.text("attributes", row.attributes);
  // This column exists only where realPath is set, so the shape given to entryRowHeader and all
  // its rows must agree on it, as on leadKey and withCatalog.
  if (row.realPath) writer.text("real_path", *row.realPath, row.realPathShown.value_or(*row.realPath));
}

// Leaves the writer in header mode, so startRow() has to come before the next row's columns.
std::string entryRowHeader(RowWriter &writer, const EntryRow &shape) {
  writer.startHeader();
  writeEntryRow(writer, shape);
  return writer.line();
}

}  // namespace catalog

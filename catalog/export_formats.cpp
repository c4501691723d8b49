/*
 * Keeps the export formats in one constant table and looks rows up by enum value or by name, or
 * hands out the whole table. Both lookups scan from the top, and nothing is copied: the span and
 * the references point into static storage and stay valid while the program runs.
 */
#include "catalog/export_formats.h"

namespace catalog {

namespace {

// The rows are filled by position, so their values must follow the field order of
// ExportFormatInfo. In the roff texts a request such as .B must begin a line, hence the \n before
// it, and a doubled backslash reaches roff as one.
constexpr ExportFormatInfo kFormats[] = {
    {ExportFormat::kNcdu, "ncdu", "ncdu, gdu", ".json", false, "JSON pro ncdu -f a gdu -f",
     "ncdu's JSON export, format 1.2, for\n.B ncdu \\-f FILE\n(with\n.B \\-e\nto see the dates) and\n"
     ".BR \"gdu \\-f FILE\" .\nThe root is named after the catalog; the metadata say that sizes are modulo 4 GiB."},
    {ExportFormat::kEfu, "efu", "Everything", ".efu", false, "seznam souborů pro Everything",
     "A file list for Everything: UTF-8 with a byte-order mark, CR LF, the columns\nFilename, Size, Date Modified "
     "(FILETIME) and Attributes (read-only 1, hidden 2, system 4,\ndirectory 16, archive 32); every name is its full "
     "path below the catalog's name,\nwith backslashes."},
    {ExportFormat::kQdirstat, "qdirstat", "QDirStat", ".cache.gz", true, "cache soubor pro qdirstat --cache (gzip)",
     "A QDirStat cache file, gzip-compressed, for\n.BR \"qdirstat \\-\\-cache FILE\" ;\nthe tree lies below\n"
     ".BI / NAME .\nStandard output gets the same gzip bytes as a file (as\n.B gzip \\-c\n"
     "gives them), and, as gzip does, none when it is a terminal."},
    {ExportFormat::kCsv, "csv", "CSV", ".csv", false, "CSV (RFC 4180)",
     "RFC 4180 CSV in UTF-8, CR LF, with the columns path, name, size, date, date_text,\nattributes, those of "
     "\\fBfind\\fR's\nCSV after catalog: the path is the folders from the catalog's root to the entry's\ndirectory, "
     "joined by \\(lq/\\(rq, a directory has no size, the date is ISO 8601 local time (empty\nwhere the stored text "
     "is no date) beside the stored text, and the attribute letters are\nas the catalog stores them."},
};

}  // namespace

std::span<const ExportFormatInfo> exportFormats() { return kFormats; }

const ExportFormatInfo &exportFormatInfo(ExportFormat format) {
  for (const ExportFormatInfo &info : kFormats)
    if (info.format == format) return info;
  // A new enumerator needs its own row above: a value without one gets the first row, ncdu's.
  return kFormats[0];
}

std::optional<ExportFormat> exportFormatNamed(std::string_view name) {
  // Compares the characters exactly, case included: "csv" gives kCsv, "CSV" gives no format.
  for (const ExportFormatInfo &info : kFormats)
    if (name == info.name) return info.format;
  return std::nullopt;
}

}  // namespace catalog

#include "catalog/diff_report.h"

#include "catalog/name_encoding.h"
#include "catalog/text_fields.h"
#include "platform/locale_formats.h"

namespace catalog {

namespace {

constexpr std::string_view kHourShiftKind = "hour_shift";

std::string count(std::uint64_t n) { return std::to_string(n); }

// Thousands set apart by a no-break space, as Czech writes them: "1 468 896 B".
std::string bytes(std::uint64_t n) {
  std::string digits = std::to_string(n), text;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A break goes where the digits still to come are a multiple of three: with 7 digits, before
    // indexes 1 and 4. Without the test for index 0, "123456" would begin with a space.
    if (i != 0 && (digits.size() - i) % 3 == 0) text += "\u00a0";
    text += digits[i];
  }
  return text + "\u00a0B";
}

std::string totalsText(const CatalogTotals &t) {
  return count(t.files) + " souborů, " + count(t.directories) + " složek, " + bytes(t.bytes);
}

// What a moved entry's line says of its old place; empty for other kinds.
std::string oldPathOf(const Change &c) {
  // CSV relies on the empty text to keep its old_path column in place for the other kinds.
  return c.kind == ChangeKind::kMoved ? displayReportPath(c.before.path) : std::string();
}

// Every change with the name of its kind, then every file of the one-hour shift as "hour_shift":
// the forms that list each file leave none out.
void forEachListedChange(const CatalogDiff &diff, const std::function<void(std::string_view, const Change &)> &row) {
  for (const Change &c : diff.changes) row(changeKindName(c.kind), c);
  for (const Change &c : diff.shifted) row(kHourShiftKind, c);
}

// One change's columns: its kind, its path (and a moved entry's old one), then the size, date and
// attributes before and after; those of a side the change has not are absent.
void diffRow(RowWriter &writer, std::string_view kind, const Change &c) {
  writer.text("kind", kind);
  writer.text("path", c.path(), displayReportPath(c.path()));
  if (c.kind == ChangeKind::kMoved) writer.text("old_path", c.before.path, oldPathOf(c));
  else writer.absent("old_path");
  // A side the change has not is empty (its columns empty in CSV) and left out of JSON.
  const bool json = writer.form() == RowForm::kJson;
  const struct {
    const char *prefix;
    const DiffSide &side;
    bool shown;
  } sides[] = {{"old_", c.before, !json || c.kind != ChangeKind::kAdded},
               {"new_", c.after, !json || c.kind != ChangeKind::kRemoved}};
  const auto each = [&](const char *field, const auto &write) {
    for (const auto &s : sides)
      if (s.shown) write(std::string(s.prefix) + field, s.side);
  };
  each("size", [&](const std::string &key, const DiffSide &side) { writer.number(key, side.size); });
  each("date", [&](const std::string &key, const DiffSide &side) { writer.date(key, displayUtf8(side.date)); });
  each("attributes", [&](const std::string &key, const DiffSide &side) { writer.text(key, side.attr); });
}

}  // namespace

std::string displayReportPath(std::string_view path) { return displayPathUtf8(path, '/'); }

std::vector<std::string> diffSummaryLines(const CatalogDiff &diff) {
  std::vector<std::string> lines;
  const auto &added = diff.of(ChangeKind::kAdded);
  const auto &removed = diff.of(ChangeKind::kRemoved);
  const auto &changed = diff.of(ChangeKind::kChanged);
  const auto &moved = diff.of(ChangeKind::kMoved);
  const auto &attributes = diff.of(ChangeKind::kAttributes);
  lines.push_back("Přidáno: " + count(added.entries) + " (" + bytes(added.bytes) + ")");
  lines.push_back("Odebráno: " + count(removed.entries) + " (" + bytes(removed.bytes) + ")");
  // The only kind with two sums, since the old and the new sizes of the same files can differ.
  lines.push_back("Změněno: " + count(changed.entries) + " (" + bytes(changed.bytes) + " → " + bytes(changed.newBytes) +
                  ")");
  lines.push_back("Přesunuto: " + count(moved.entries) + " (" + bytes(moved.bytes) + ")");
  lines.push_back("Jen atributy: " + count(attributes.entries));
  lines.push_back("Před: " + totalsText(diff.before));
  lines.push_back("Po: " + totalsText(diff.after));
  if (diff.hourShifted != 0)
    lines.push_back("U " + count(diff.hourShifted) +
                    " souborů se datum liší přesně o hodinu (letní čas nebo časové pásmo); nejsou uvedeny jako "
                    "změněné.");
  // Added to every summary: files of 1 GiB and 5 GiB are both stored as 1073741824.
  lines.push_back("Velikosti 4 GiB a více katalog neodliší: zná jen zbytek po dělení 4 GiB.");
  if (diff.empty()) lines.push_back("Beze změn.");
  return lines;
}

void writeDiffCsv(const CatalogDiff &diff, const LineSink &line) {
  RowWriter writer(RowForm::kCsv);
  writeDiffRows(diff, writer, line);
}

void writeDiffText(const CatalogDiff &diff, const LineSink &line) {
  for (const std::string &summary : diffSummaryLines(diff)) line(summary);
  // Without changes the report ends with the summary, with no empty line after it.
  if (diff.changes.empty()) return;
  line("");
  for (const Change &c : diff.changes) {
    std::string text = std::string(changeKindCaption(c.kind)) + "\t" + displayReportPath(c.path());
    // The columns after the path depend on the kind, so a reader must look at the caption first.
    switch (c.kind) {
      case ChangeKind::kAdded:
        text += "\t" + c.after.size + "\t" + displayUtf8(c.after.date);
        break;
      case ChangeKind::kRemoved:
        text += "\t" + c.before.size + "\t" + displayUtf8(c.before.date);
        break;
      case ChangeKind::kChanged:
        text += "\t" + c.before.size + " → " + c.after.size + "\t" + displayUtf8(c.before.date) + " → " +
                displayUtf8(c.after.date);
        break;
      case ChangeKind::kMoved:
        text += "\tz " + oldPathOf(c);
        break;
      case ChangeKind::kAttributes:
        // Quoted because the letters of a file begin with a blank, as in " -a--".
        text += "\t\"" + c.before.attr + "\" → \"" + c.after.attr + "\"";
        break;
    }
    line(text);
  }
}

void writeDiffJsonLines(const CatalogDiff &diff, const LineSink &line) {
  RowWriter writer(RowForm::kJson);
  writeDiffRows(diff, writer, line);
}

void writeDiffRows(const CatalogDiff &diff, RowWriter &writer, const LineSink &line) {
  if (writer.form() == RowForm::kCsv) {
    writer.startHeader();
    diffRow(writer, kHourShiftKind, Change{});
    line(writer.line());
  }
  forEachListedChange(diff, [&](std::string_view kind, const Change &c) {
    writer.startRow();
    diffRow(writer, kind, c);
    line(writer.line());
  });
}

}  // namespace catalog

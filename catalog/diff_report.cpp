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
  return c.kind == ChangeKind::kMoved ? displayReportPath(c.before.path) : std::string();
}

// A size line that JSON can take as a number as it stands.
bool isNumber(std::string_view text) {
  if (text.starts_with('-')) text.remove_prefix(1);
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// Every change with the name of its kind, then every file of the one-hour shift as "hour_shift":
// the forms that list each file leave none out.
void forEachListedChange(const CatalogDiff &diff, const std::function<void(std::string_view, const Change &)> &row) {
  for (const Change &c : diff.changes) row(changeKindName(c.kind), c);
  for (const Change &c : diff.shifted) row(kHourShiftKind, c);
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
  lines.push_back("Velikosti 4 GiB a více katalog neodliší: zná jen zbytek po dělení 4 GiB.");
  if (diff.empty()) lines.push_back("Beze změn.");
  return lines;
}

void writeDiffCsv(const CatalogDiff &diff, const LineSink &line) {
  line("kind,path,old_path,old_size,new_size,old_date,new_date");
  forEachListedChange(diff, [&](std::string_view kind, const Change &c) {
    std::string row(kind);
    for (const std::string &field : {displayReportPath(c.path()), oldPathOf(c), c.before.size, c.after.size,
                                     displayUtf8(c.before.date), displayUtf8(c.after.date)})
      row.append(",").append(csvField(field));
    line(row);
  });
}

void writeDiffText(const CatalogDiff &diff, const LineSink &line) {
  for (const std::string &summary : diffSummaryLines(diff)) line(summary);
  if (diff.changes.empty()) return;
  line("");
  for (const Change &c : diff.changes) {
    std::string text = std::string(changeKindCaption(c.kind)) + "\t" + displayReportPath(c.path());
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
        text += "\t\"" + c.before.attr + "\" → \"" + c.after.attr + "\"";
        break;
    }
    line(text);
  }
}

void writeDiffJsonLines(const CatalogDiff &diff, const LineSink &line) {
  platform::DateReader dates(platform::LocaleFormats::fromLocale());
  // A date as programs read it (ISO 8601 local time), null where the stored text is no date.
  const auto isoDate = [&](const std::string &stored) {
    const std::optional<std::time_t> time = dates.parse(stored);
    return time ? "\"" + platform::isoLocalTime(*time) + "\"" : std::string("null");
  };
  forEachListedChange(diff, [&](std::string_view kind, const Change &c) {
    std::string object = kJsonObjectStart + std::string("\"kind\":") + jsonString(kind) +
                         ",\"path\":" + jsonString(displayReportPath(c.path()));
    if (c.kind == ChangeKind::kMoved) object += ",\"old_path\":" + jsonString(oldPathOf(c));
    const std::pair<const char *, std::string> fields[] = {{"old_size", c.before.size},
                                                           {"new_size", c.after.size},
                                                           {"old_date", isoDate(c.before.date)},
                                                           {"old_date_text", displayUtf8(c.before.date)},
                                                           {"new_date", isoDate(c.after.date)},
                                                           {"new_date_text", displayUtf8(c.after.date)},
                                                           {"old_attributes", c.before.attr},
                                                           {"new_attributes", c.after.attr}};
    const bool hasOld = c.kind != ChangeKind::kAdded, hasNew = c.kind != ChangeKind::kRemoved;
    for (const auto &[key, value] : fields) {
      const bool old = std::string_view(key).starts_with("old_");
      if (old ? !hasOld : !hasNew) continue;
      // A size is a number, null where there is none (a directory), as in every JSON output; a
      // size line that is no number stays as its text.
      const bool size = std::string_view(key).ends_with("_size");
      const bool date = std::string_view(key).ends_with("_date");  // already a JSON value
      object += ",\"" + std::string(key) + "\":" +
                (date                        ? value
                 : size && isNumber(value)   ? value
                 : size && value.empty()     ? "null"
                                             : jsonString(value));
    }
    line(object + "}");
  });
}

}  // namespace catalog

/*
 * Builds the search filter from find's parsed options, one group of options after another. The
 * first value that cannot be read ends the work with nullopt and its message in `error`; an option
 * not given leaves the filter's default in place.
 */
#include "cli/find_filter_options.h"

#include "catalog/images.h"
#include "cli/size_option.h"
#include "platform/locale_formats.h"

namespace cli {

namespace {

// True also when the option is absent, with `day` left as it was; false means only a date that
// could not be read.
bool readDay(const ParsedOptions &options, const char *name, std::optional<std::time_t> &day, std::string &error) {
  const std::optional<std::string> text = options.last(name);
  if (!text) return true;
  day = platform::parseIsoDay(*text);
  if (!day) error = "neplatné datum „" + *text + "“ (RRRR-MM-DD)";
  return day.has_value();
}

// Joins the known groups with ", " for the error message, so a group added to the table shows up
// there too.
std::string groupNames() {
  std::string names;
  for (const catalog::PictureGroup &group : catalog::pictureGroups())
    names.append(names.empty() ? "" : ", ").append(group.name);
  return names;
}

}  // namespace

std::optional<catalog::SearchFilterSettings> filterSettingsOf(const ParsedOptions &options, std::string &error) {
  catalog::SearchFilterSettings settings;
  if (options.has("not")) settings.excluded = options.all("not");
  // The || chain stops at the first failure, so a later option cannot overwrite its message.
  if (!readSizeOption(options, "min-size", settings.minSize, error) ||
      !readSizeOption(options, "max-size", settings.maxSize, error) || !readDay(options, "newer", settings.from, error) ||
      !readDay(options, "older", settings.before, error))
    return std::nullopt;
  if (options.has("type")) {
    for (const std::string &name : options.all("type")) {
      const std::optional<int> image = catalog::pictureGroupImage(name);
      if (!image) {
        error = "neznámý typ „" + name + "“ (" + groupNames() + ")";
        return std::nullopt;
      }
      settings.addImage(*image);
    }
  }
  const bool files = options.has("files"), dirs = options.has("dirs");
  // Both flags or neither leave the kind unset, since together they exclude nothing.
  if (files != dirs) settings.kind = files ? catalog::EntryKind::Files : catalog::EntryKind::Directories;
  return settings;
}

}  // namespace cli

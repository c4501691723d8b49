#include "settings/settings_file.h"

#include <optional>

#include "platform/file_ops.h"
#include "platform/io_error.h"
#include "platform/str_to_int.h"
#include "platform/text_file.h"

namespace settings {

namespace {

const std::string &lineAt(const std::vector<std::string> &lines, std::size_t index) {
  static const std::string kEmpty;
  return index < lines.size() ? lines[index] : kEmpty;
}

// The steps of one file; `number(i)` is empty when line i does not convert, and that ends the steps.
class LineSteps {
 public:
  explicit LineSteps(const std::vector<std::string> &lines) : m_lines(lines) {}
  std::optional<int> number(std::size_t index) const { return platform::strToInt(lineAt(m_lines, index)); }
  bool isOn(std::size_t index) const { return lineAt(m_lines, index) == "1"; }

 private:
  const std::vector<std::string> &m_lines;
};

bool applyColumnWidths(const LineSteps &steps, SettingsApplier &applier) {
  for (int column = 0; column < 4; ++column) {
    const auto width = steps.number(3 + column);
    if (!width) return false;
    applier.browseColumnWidth(column, *width);
  }
  for (int column = 0; column < 3; ++column) {
    const auto width = steps.number(7 + column);
    if (!width) return false;
    applier.shelfColumnWidth(column, *width);
  }
  return true;
}

bool applyPlacement(const LineSteps &steps, SettingsApplier &applier) {
  using Setter = void (SettingsApplier::*)(int);
  static constexpr Setter kSetters[] = {&SettingsApplier::windowWidth, &SettingsApplier::windowHeight,
                                        &SettingsApplier::shelfWidth, &SettingsApplier::windowLeft,
                                        &SettingsApplier::windowTop};
  std::size_t index = 10;
  for (const Setter setter : kSetters) {
    const auto value = steps.number(index++);
    if (!value) return false;
    (applier.*setter)(*value);
  }
  return true;
}

std::string decimal(std::int32_t value) { return std::to_string(value); }

}  // namespace

bool applySettingsLines(const std::vector<std::string> &lines, SettingsApplier &applier) {
  const LineSteps steps(lines);
  const auto style = steps.number(0);
  if (!style) return false;
  if (*style >= 0 && *style <= 3) applier.viewStyle(*style);
  applier.browseGridLines(steps.isOn(1));
  applier.shelfGridLines(steps.isOn(2));
  return applyColumnWidths(steps, applier) && applyPlacement(steps, applier);
}

std::vector<std::string> formatSettings(const SettingsValues &values) {
  std::vector<std::string> lines;
  lines.reserve(kSettingsLineCount);
  lines.push_back(decimal(values.viewStyle));
  lines.push_back(values.browseGridLines ? "1" : "0");
  lines.push_back(values.shelfGridLines ? "1" : "0");
  for (const std::int32_t width : values.browseColumnWidths) lines.push_back(decimal(width));
  for (const std::int32_t width : values.shelfColumnWidths) lines.push_back(decimal(width));
  for (const std::int32_t value :
       {values.windowWidth, values.windowHeight, values.shelfWidth, values.windowLeft, values.windowTop})
    lines.push_back(decimal(value));
  return lines;
}

SettingsRead loadSettingsFile(const std::string &path, std::vector<std::string> &lines, SettingsApplier &applier) {
  lines.clear();
  // The settings only restore a look; nothing about them is worth an error box at start-up,
  // so every failure of reading them is swallowed here.
  try {
    lines = platform::readAllLines(path, kSettingsLineCount, kMaxSettingsLineLength);
  } catch (...) {
    return {.complete = false, .unreadable = platform::nameIsTaken(path)};
  }
  try {
    return {.complete = applySettingsLines(lines, applier)};
  } catch (...) {
    return {};
  }
}

void saveSettingsFile(const std::string &path, const std::vector<std::string> &lines) {
  // Replacing the file in place would leave a cut-off file, and so the designed look at the next
  // start, when the disc fills up halfway: the old file stays until the new one is complete. The
  // user's "not writable" holds for this file as for any other.
  platform::replaceTextFile(
      path,
      [&lines](platform::TextWriter &out) {
        for (const std::string &line : lines) out.writeLine(line);
      },
      platform::FileReplacement::kRefuseUnwritable);
}

}  // namespace settings

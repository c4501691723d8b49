// The settings reader on any file: the lines are the file's first fifteen, split at CR LF, CR and
// LF, up to the first line longer than a number; the values are applied in the order of the
// lines up to the first line that does not convert; a file that applies whole gives back the
// same values once written out and read again. Then the same file starts the real main window:
// its values are applied without undefined behaviour and within the screen.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "fuzz/settings_window.h"
#include "platform/str_to_int.h"
#include "settings/settings_file.h"

namespace {

using fuzz::check;

// Every call of the applier as (line of the file, value), in the order of the calls.
class Recorder : public settings::SettingsApplier {
 public:
  std::vector<std::pair<int, int>> calls;

  void viewStyle(int style) override { calls.emplace_back(0, style); }
  void browseGridLines(bool on) override { calls.emplace_back(1, on); }
  void shelfGridLines(bool on) override { calls.emplace_back(2, on); }
  void browseColumnWidth(int column, int width) override { calls.emplace_back(3 + column, width); }
  void shelfColumnWidth(int column, int width) override { calls.emplace_back(7 + column, width); }
  void windowWidth(int width) override { calls.emplace_back(10, width); }
  void windowHeight(int height) override { calls.emplace_back(11, height); }
  void shelfWidth(int width) override { calls.emplace_back(12, width); }
  void windowLeft(int left) override { calls.emplace_back(13, left); }
  void windowTop(int top) override { calls.emplace_back(14, top); }
};

// The lines of the whole file, split at every line end (CR LF counted once) the plain way.
std::vector<std::string> splitWhole(std::string_view bytes) {
  std::vector<std::string> lines;
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    const std::size_t stop = std::min(bytes.find_first_of("\r\n", pos), bytes.size());
    lines.emplace_back(bytes.substr(pos, stop - pos));
    pos = stop + 1;
    if (stop < bytes.size() && bytes[stop] == '\r' && pos < bytes.size() && bytes[pos] == '\n') ++pos;
  }
  return lines;
}

// The reader keeps the file's first fifteen lines, up to the first line that is too long.
void checkSplit(std::string_view bytes, const std::vector<std::string> &lines) {
  std::vector<std::string> expected = splitWhole(bytes);
  if (expected.size() > static_cast<std::size_t>(settings::kSettingsLineCount))
    expected.resize(settings::kSettingsLineCount);
  for (std::size_t i = 0; i < expected.size(); ++i) {
    if (expected[i].size() > settings::kMaxSettingsLineLength) {
      expected.resize(i);
      break;
    }
  }
  check(lines == expected, "the lines read are the file's first lines, up to the first one too long");
}

// The calls that the lines ask for: the view style only when it is 0 to 3, the grid lines
// whatever their text, and every other value up to the first line that does not convert.
std::pair<std::vector<std::pair<int, int>>, bool> expectedCalls(const std::vector<std::string> &lines) {
  const auto line = [&](int i) { return i < static_cast<int>(lines.size()) ? lines[i] : std::string(); };
  std::vector<std::pair<int, int>> calls;
  const std::optional<std::int32_t> style = platform::strToInt(line(0));
  if (!style) return {calls, false};
  if (*style >= 0 && *style <= 3) calls.emplace_back(0, *style);
  calls.emplace_back(1, line(1) == "1");
  calls.emplace_back(2, line(2) == "1");
  for (int i = 3; i < settings::kSettingsLineCount; ++i) {
    const std::optional<std::int32_t> value = platform::strToInt(line(i));
    if (!value) return {calls, false};
    calls.emplace_back(i, *value);
  }
  return {calls, true};
}

void checkRoundTrip(const settings::SettingsValues &values) {
  const std::vector<std::string> lines = settings::formatSettings(values);
  check(lines.size() == static_cast<std::size_t>(settings::kSettingsLineCount), "a save writes fifteen lines");
  settings::SettingsCollector again;
  check(settings::applySettingsLines(lines, again), "written settings read back whole");
  check(again.values == values, "written settings read back to the same values");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  static fuzz::InputFile file;
  const std::string_view bytes(reinterpret_cast<const char *>(data), size);
  file.assign(bytes);

  std::vector<std::string> lines{"left over from an earlier read"};
  Recorder recorder;
  const bool whole = settings::loadSettingsFile(file.path(), lines, recorder).complete;
  checkSplit(bytes, lines);
  const auto [calls, expectWhole] = expectedCalls(lines);
  check(whole == expectWhole, "a read is whole exactly when every numeric line converts");
  check(recorder.calls == calls, "the values are applied in the order of the lines, up to the first bad one");

  if (whole) {
    settings::SettingsCollector collector;
    settings::applySettingsLines(lines, collector);
    checkRoundTrip(collector.values);
  }
  fuzz::checkSettingsOnWindow(bytes, recorder.calls);
  return 0;
}

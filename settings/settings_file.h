// The settings file "Diskarta.INI": fifteen lines with the look of the main window, parsed and
// formatted here; the main window applies the values to its controls and collects them back.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace settings {

inline constexpr char kSettingsFileName[] = "Diskarta.INI";  // in the working directory
inline constexpr int kSettingsLineCount = 15;

// The fifteen values in the order of the file's lines. Widths, sizes and positions in pixels.
struct SettingsValues {
  std::int32_t viewStyle = 3;                        // 0 large icons, 1 small icons, 2 list, 3 details
  bool browseGridLines = false;                      // the browse list
  bool shelfGridLines = false;                       // the shelf
  std::array<std::int32_t, 4> browseColumnWidths{};  // "Název", "Velikost", "Datum", "Atribut"
  std::array<std::int32_t, 3> shelfColumnWidths{};   // "CD", "Popis", "Majitel"
  std::int32_t windowWidth = 0;                      // outer size, frame included
  std::int32_t windowHeight = 0;
  std::int32_t shelfWidth = 0;
  std::int32_t windowLeft = 0;  // the frame's place on the screen
  std::int32_t windowTop = 0;

  bool operator==(const SettingsValues &) const = default;
};

// Receives the values of a file one step at a time, in the order of the lines, so that whatever
// was applied before a bad line stays applied.
class SettingsApplier {
 public:
  virtual ~SettingsApplier() = default;
  virtual void viewStyle(int style) = 0;  // only for 0 to 3; any other number is skipped
  virtual void browseGridLines(bool on) = 0;
  virtual void shelfGridLines(bool on) = 0;
  virtual void browseColumnWidth(int column, int width) = 0;  // columns 0 to 3
  virtual void shelfColumnWidth(int column, int width) = 0;   // columns 0 to 2
  virtual void windowWidth(int width) = 0;
  virtual void windowHeight(int height) = 0;
  virtual void shelfWidth(int width) = 0;
  virtual void windowLeft(int left) = 0;
  virtual void windowTop(int top) = 0;
};

// An applier that just keeps the values: for a caller that wants them all at once.
class SettingsCollector : public SettingsApplier {
 public:
  explicit SettingsCollector(SettingsValues start = {}) : values(start) {}
  void viewStyle(int style) override { values.viewStyle = style; }
  void browseGridLines(bool on) override { values.browseGridLines = on; }
  void shelfGridLines(bool on) override { values.shelfGridLines = on; }
  void browseColumnWidth(int column, int width) override { values.browseColumnWidths.at(column) = width; }
  void shelfColumnWidth(int column, int width) override { values.shelfColumnWidths.at(column) = width; }
  void windowWidth(int width) override { values.windowWidth = width; }
  void windowHeight(int height) override { values.windowHeight = height; }
  void shelfWidth(int width) override { values.shelfWidth = width; }
  void windowLeft(int left) override { values.windowLeft = left; }
  void windowTop(int top) override { values.windowTop = top; }

  SettingsValues values;
};

// Applies the lines step by step. A line beyond the end is empty text. Lines 1 and 2 are on when
// they are exactly "1". Every other line is converted to a number; the first line that does not
// convert ends the steps. Returns true when all fifteen steps ran.
bool applySettingsLines(const std::vector<std::string> &lines, SettingsApplier &applier);

// The fifteen lines of the values, in decimal.
std::vector<std::string> formatSettings(const SettingsValues &values);

// Only the lines the file is made of are read, and no line longer than any number may be: a
// longer line ends the reading like a line that does not convert, and is not kept.
inline constexpr std::size_t kMaxSettingsLineLength = 4096;

// What a read of the settings file came to.
struct SettingsRead {
  bool complete = false;  // all fifteen steps ran
  // Something stands under the file's name that could not be read (no permission, a fifo, a
  // directory, a dangling link): the look it holds is unknown, so it must not be overwritten.
  bool unreadable = false;
  explicit operator bool() const { return complete; }
};

// Reads the file into `lines` (emptied first) and applies them. Every failure, a missing file
// included, ends the reading silently.
SettingsRead loadSettingsFile(const std::string &path, std::vector<std::string> &lines, SettingsApplier &applier);

// Writes the lines, each followed by CR LF, to a temporary file beside `path` and then puts it in
// the place of the old file, so a failed save leaves the previous settings whole. A file that
// the user may not write (read-only, another user's) is not replaced: "File access denied".
// Throws platform::IoError when the file cannot be written.
void saveSettingsFile(const std::string &path, const std::vector<std::string> &lines);

}  // namespace settings

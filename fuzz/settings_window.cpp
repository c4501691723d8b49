#include "fuzz/settings_window.h"

#include <QApplication>
#include <QDir>
#include <QScreen>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "fuzz/fuzz_support.h"
#include "platform/scratch_folder.h"
#include "settings/settings_file.h"
#include "ui/main_window/main_window.h"
#include "ui/app/startup.h"
#include "ui/controls/error_box.h"

namespace fuzz {

namespace {

// One application for the whole run, offscreen, in a working directory of its own under
// /dev/shm (the close writes the settings file there, and fsync on memory costs nothing), or the
// system's temporary folder where there is none. It is never destroyed: at exit the libraries
// it uses are already gone.
QApplication &application() {
  static QApplication *app = nullptr;
  if (app) return *app;
  ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static int argc = 1;
  static char name[] = "fuzz_settings";
  static char *argv[] = {name, nullptr};
  app = new QApplication(argc, argv);
  static std::string pattern = platform::scratchFolder("/dev/shm") + "/fuzz-settings-XXXXXX";
  if (::mkdtemp(pattern.data()) == nullptr || !QDir::setCurrent(QString::fromLocal8Bit(pattern.c_str())))
    fail("a scratch working directory can be made");
  // A run that ends normally leaves nothing behind; one that crashes keeps it for a look.
  std::atexit([] { QDir(QString::fromLocal8Bit(pattern.c_str())).removeRecursively(); });
  ui::setMessageBoxHook([](ui::BoxKind, const QString &text) {
    std::fprintf(stderr, "error box: %s\n", qPrintable(text));
    fail("starting and closing over any settings file shows no error box");
  });
  return *app;
}

std::optional<int> valueOf(const std::vector<std::pair<int, int>> &calls, int line) {
  for (const auto &[at, value] : calls)
    if (at == line) return value;
  return std::nullopt;
}

void writeFile(const std::string &name, std::string_view bytes) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) fail("the settings file can be written for the window");
}

// A side read from the file is applied as it is when it lies clear of the window's minimum
// (where the layout of the controls may add a few pixels) and within the screen's room.
void checkSide(std::optional<int> value, int side, int minimum, int room, const char *property) {
  if (value && *value >= minimum + 50 && *value <= room) check(side == *value, property);
}

// The outer size: at least the window's minimum, at most what the screen has room for.
void checkSize(const std::vector<std::pair<int, int>> &calls) {
  const QRect room = Form1->screen()->availableGeometry();
  const QSize size = Form1->outerSize();
  check(size.width() >= 450 && size.height() >= 150, "the window keeps its minimum size");
  check(size.width() <= std::max(450, room.width()) && size.height() <= std::max(150, room.height()),
        "the window is no larger than the screen has room for");
  checkSide(valueOf(calls, 10), size.width(), 450, room.width(), "the width read is applied");
  checkSide(valueOf(calls, 11), size.height(), 150, room.height(), "the height read is applied");
}

}  // namespace

void checkSettingsOnWindow(std::string_view bytes, const std::vector<std::pair<int, int>> &calls) {
  QApplication &app = application();
  writeFile(settings::kSettingsFileName, bytes);
  ui::createWindows();
  Form1->show();
  app.processEvents();
  checkSize(calls);
  Form1->close();
  app.processEvents();

  std::vector<std::string> lines;
  settings::SettingsCollector saved;
  check(static_cast<bool>(settings::loadSettingsFile(settings::kSettingsFileName, lines, saved)),
        "the settings saved at close read back whole");
  ui::destroyWindows();
}

}  // namespace fuzz

// The look of the main window, kept in the settings file between runs.
#include <QScreen>
#include <QSplitter>
#include <QToolButton>

#include <cassert>
#include <iterator>

#include "platform/io_error.h"
#include "settings/settings_file.h"
#include "settings/window_bounds.h"
#include "ui/main_window/main_window.h"
#include "ui/controls/list_control.h"

namespace {

// Applies the values of the file to the window's controls as they are read.
class WindowSettingsApplier : public settings::SettingsApplier {
 public:
  explicit WindowSettingsApplier(TForm1 &window) : w(window) {}

  void viewStyle(int style) override {
    QToolButton *buttons[] = {w.ToolButton_Large, w.ToolButton_Small, w.ToolButton_List, w.ToolButton_Report};
    assert(style >= 0 && style < int(std::size(buttons)));  // the file's reader passes 0 to 3 only
    buttons[style]->setChecked(true);
    w.ListView1->setViewStyle(static_cast<ui::ViewStyle>(style));
  }
  void browseGridLines(bool on) override {
    w.ToolButton_Grid1->setChecked(on);
    w.ListView1->setGridLines(on);
  }
  void shelfGridLines(bool on) override {
    w.ToolButton_Grid2->setChecked(on);
    w.ListView2->setGridLines(on);
  }
  void browseColumnWidth(int column, int width) override { w.ListView1->setColumnWidth(column, width); }
  void shelfColumnWidth(int column, int width) override { w.ListView2->setColumnWidth(column, width); }
  // Sizes come out between the window's minimum and the room on its screen, places within what
  // Qt can take, so that no value of the file overflows on its way into the window.
  void windowWidth(int width) override {
    const int room = w.screen()->availableGeometry().width();
    w.setOuterSize(
        QSize(settings::boundedWindowSide(width, TForm1::kMinimumOuterSize.width(), room), w.outerSize().height()));
  }
  void windowHeight(int height) override {
    const int room = w.screen()->availableGeometry().height();
    w.setOuterSize(
        QSize(w.outerSize().width(), settings::boundedWindowSide(height, TForm1::kMinimumOuterSize.height(), room)));
  }
  void shelfWidth(int width) override {
    const QList<int> sizes = w.Splitter1->sizes();
    const int shelf = settings::boundedShelfWidth(width);
    w.Splitter1->setSizes({shelf, qMax(0, sizes.value(0) + sizes.value(1) - shelf)});
  }
  void windowLeft(int left) override { w.move(settings::boundedWindowPlace(left), w.pos().y()); }
  void windowTop(int top) override { w.move(w.pos().x(), settings::boundedWindowPlace(top)); }

 private:
  TForm1 &w;
};

settings::SettingsValues collect(const TForm1 &w) {
  settings::SettingsValues v;
  v.viewStyle = static_cast<int>(w.ListView1->viewStyle());
  v.browseGridLines = w.ListView1->gridLines();
  v.shelfGridLines = w.ListView2->gridLines();
  for (int c = 0; c < 4; ++c) v.browseColumnWidths[c] = w.ListView1->columnWidth(c);
  for (int c = 0; c < 3; ++c) v.shelfColumnWidths[c] = w.ListView2->columnWidth(c);
  v.windowWidth = w.outerSize().width();
  v.windowHeight = w.outerSize().height();
  v.shelfWidth = w.ListView2->width();
  v.windowLeft = w.pos().x();
  v.windowTop = w.pos().y();
  return v;
}

}  // namespace

QSize TForm1::outerSize() const {
  if (m_pendingOuterSize.isValid()) return m_pendingOuterSize;
  return frameGeometry().size();
}

// The file holds the outer size, frame included. Until the window manager has framed the window
// its frame is unknown: the size then goes to the client area as it is and is kept, and once the
// frame shows (adoptFrame) the client area is made smaller by it, so that the same outer size
// comes back at every start, whatever the frame.
void TForm1::setOuterSize(const QSize &size) {
  const QSize outer = size.expandedTo(kMinimumOuterSize);
  resize(outer - m_frame);
  if (m_frame == QSize(0, 0)) m_pendingOuterSize = outer;
}

// The minimum of 450 x 150 is an outer size too: the client's minimum follows the frame.
void TForm1::adoptFrame() {
  const QSize frame = frameGeometry().size() - size();
  // Before the window manager frames the window (or where there is none) the frame is 0 x 0.
  if (frame == m_frame || (frame.width() <= 0 && frame.height() <= 0)) return;
  m_frame = frame;
  setMinimumSize(kMinimumOuterSize - m_frame);
  if (!m_pendingOuterSize.isValid()) return;
  resize(m_pendingOuterSize - m_frame);
  m_pendingOuterSize = QSize();
}

void TForm1::LoadSettings() {
  WindowSettingsApplier applier(*this);
  m_settingsMayBeSaved = !settings::loadSettingsFile(settings::kSettingsFileName, MemoINI, applier).unreadable;
}

void TForm1::SaveSettings() {
  // Refused as any write to such a file is, before anything is written: the box says why the
  // look is not kept.
  if (!m_settingsMayBeSaved) throw platform::IoError(platform::kAccessDenied);
  MemoINI = settings::formatSettings(collect(*this));
  settings::saveSettingsFile(settings::kSettingsFileName, MemoINI);
}

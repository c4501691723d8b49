// One test's surroundings for the program's windows: a fresh working directory, error boxes and
// notices recorded instead of shown, and the windows destroyed at the end.
#pragma once

#include <QApplication>
#include <QDir>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <functional>

#include "ui/app/startup.h"
#include "ui/main_window/main_window.h"
#include "ui/controls/error_box.h"

class WindowTestScope {
 public:
  WindowTestScope() {
    QDir::setCurrent(m_dir.path());
    ui::setMessageBoxHook(
        [this](ui::BoxKind kind, const QString &text) { (kind == ui::BoxKind::Error ? errors : notices) << text; });
  }
  ~WindowTestScope() {
    ui::destroyWindows();
    QDir::setCurrent(QDir::tempPath());
    ui::setMessageBoxHook(nullptr);
  }
  WindowTestScope(const WindowTestScope &) = delete;
  WindowTestScope &operator=(const WindowTestScope &) = delete;

  bool valid() const { return m_dir.isValid() && QDir::currentPath() == QDir(m_dir.path()).canonicalPath(); }

  QStringList errors;   // the texts of the error boxes, as they would be shown
  QStringList notices;  // the texts of the information boxes

 private:
  QTemporaryDir m_dir;
};

// The surroundings with the program's windows made and the main window shown.
class ProgramWindowsScope : public WindowTestScope {
 public:
  ProgramWindowsScope() {
    ui::createWindows();
    Form1->show();
  }
};

// Runs `act` on the modal window of that name once it is up, as a user answers it.
inline void whenModal(const QString &objectName, std::function<void(QWidget *)> act) {
  auto *timer = new QTimer;
  QObject::connect(timer, &QTimer::timeout, [timer, objectName, act = std::move(act)] {
    QWidget *modal = QApplication::activeModalWidget();
    if (modal == nullptr || modal->objectName() != objectName) return;
    timer->stop();
    timer->deleteLater();
    act(modal);
  });
  timer->start(5);
}

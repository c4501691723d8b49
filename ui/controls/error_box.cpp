#include "ui/controls/error_box.h"

#include "platform/io_error.h"
#include "ui/controls/program_info.h"

#include <QMessageBox>

#include <utility>

namespace ui {
namespace {

std::function<void(const QString &)> &errorBoxHook() {
  static std::function<void(const QString &)> hook;
  return hook;
}

}  // namespace

// "Sorts after" is the plain character order: letters and digits lie above the full stop, while
// a blank, "!", ")" and the full stop itself lie at or below it.
QString errorBoxText(const QString &message) {
  if (message.isEmpty() || message.back() <= QChar(u'.')) return message;
  return message + QChar(u'.');
}

void showErrorBox(QWidget *parent, const QString &message) {
  const QString text = errorBoxText(message);
  if (errorBoxHook()) {
    errorBoxHook()(text);
    return;
  }
  QMessageBox box(QMessageBox::Critical, QString::fromUtf8(kApplicationTitle), text,
                  QMessageBox::Ok, parent);
  box.exec();
}

void setErrorBoxHook(std::function<void(const QString &text)> hook) {
  errorBoxHook() = std::move(hook);
}

bool runGuarded(QWidget *parent, const std::function<void()> &steps) {
  try {
    steps();
    return true;
  } catch (const platform::IoError &error) {
    showErrorBox(parent, QString::fromUtf8(error.what()));
    return false;
  }
}

}  // namespace ui

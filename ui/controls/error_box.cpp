#include "ui/controls/error_box.h"

#include "catalog/checksum_file.h"
#include "catalog/verify_state.h"
#include "platform/io_error.h"
#include "ui/controls/program_info.h"

#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>

#include "ui/controls/title_width.h"

namespace ui {
namespace {

std::function<void(BoxKind, const QString &)> &messageBoxHook() {
  static std::function<void(BoxKind, const QString &)> hook;
  return hook;
}

void showBox(QWidget *parent, BoxKind kind, const QString &text) {
  if (messageBoxHook()) {
    messageBoxHook()(kind, text);
    return;
  }
  const auto icon = kind == BoxKind::Error ? QMessageBox::Critical : QMessageBox::Information;
  QMessageBox box(icon, QString::fromUtf8(kApplicationTitle), text, QMessageBox::Ok, parent);
  // The box sizes itself to its text, which can leave too little room for its title; a message
  // box takes no minimum width, but its layout takes a row that asks for one.
  if (auto *grid = qobject_cast<QGridLayout *>(box.layout()))
    grid->addItem(new QSpacerItem(windowWidthForTitle(box.windowTitle()), 0, QSizePolicy::Minimum), grid->rowCount(), 0,
                  1, grid->columnCount());
  box.exec();
}

}  // namespace

// "Sorts after" is the plain character order: letters and digits lie above the full stop, while
// a blank, "!", ")" and the full stop itself lie at or below it.
QString errorBoxText(const QString &message) {
  if (message.isEmpty() || message.back() <= QChar(u'.')) return message;
  return message + QChar(u'.');
}

void showErrorBox(QWidget *parent, const QString &message) { showBox(parent, BoxKind::Error, errorBoxText(message)); }

void showErrorBox(QWidget *parent, const QString &message, const QString &beneath) {
  showBox(parent, BoxKind::Error, errorBoxText(message) + QChar(u'\n') + beneath);
}

void showInformationBox(QWidget *parent, const QString &text) { showBox(parent, BoxKind::Information, text); }

void setMessageBoxHook(std::function<void(BoxKind kind, const QString &text)> hook) {
  messageBoxHook() = std::move(hook);
}

bool runGuarded(QWidget *parent, const std::function<void()> &steps) {
  try {
    steps();
    return true;
  } catch (const platform::IoError &error) {
    showErrorBox(parent, QString::fromUtf8(error.what()));
    return false;
  } catch (const catalog::ChecksumFileError &error) {
    // A side file that cannot be read stops what needs it, with the line it names.
    showErrorBox(parent, QString::fromUtf8(error.what()));
    return false;
  } catch (const catalog::VerifyStateError &error) {
    showErrorBox(parent, QString::fromUtf8(error.what()));
    return false;
  }
}

}  // namespace ui

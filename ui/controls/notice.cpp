/*
 * Hands a notice to the hook if one is set, otherwise to a modal message box.
 */
#include "controls/notice.h"

#include <QMessageBox>

#include "controls/program_info.h"

namespace ui {

namespace {
std::function<void(const QString &)> &noticeHook() {
  static std::function<void(const QString &)> hook;
  return hook;
}
}  // namespace

void setNoticeHook(std::function<void(const QString &)> hook) { noticeHook() = std::move(hook); }

void showNotice(QWidget *parent, const QString &text) {
  // An empty function counts as no hook, restoring the box.
  if (noticeHook()) {
    noticeHook()(text);
    return;
  }
  QMessageBox::information(parent, QString::fromUtf8(kApplicationTitle), text);
}

}  // namespace ui

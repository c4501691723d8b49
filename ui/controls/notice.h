// An information box (caption "Diskarta", one OK button), with a test seam like the error box.
#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace ui {

void showNotice(QWidget *parent, const QString &text);
void setNoticeHook(std::function<void(const QString &text)> hook);

}  // namespace ui

// The standard error box, and the one place where a handler's input/output error is caught.
#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace ui {

// The message as the box shows it: a full stop is appended when the last character sorts after
// "." (a letter or a digit); a message ending with ".", "!", ")" or a blank stays as it is.
QString errorBoxText(const QString &message);

// Shows the box: caption "Diskarta", the error icon, one OK button, modal.
void showErrorBox(QWidget *parent, const QString &message);

// Tests replace the box (which would wait for a click) by a recorder; nullptr restores it.
void setErrorBoxHook(std::function<void(const QString &text)> hook);

// Runs a handler's steps. An input/output error ends them: the box shows its message and the
// program goes on. Returns false when the steps ended with an error.
bool runGuarded(QWidget *parent, const std::function<void()> &steps);

}  // namespace ui

// A question the user answers "Ano" or "Ne", where "Ne" is the default and the Escape answer:
// asked before anything is replaced.
#pragma once

#include <QString>

#include <functional>

class QMessageBox;
class QWidget;

namespace ui {

// Shows the question modally over `parent`, its box named `objectName`; true for "Ano".
bool askReplace(QWidget *parent, const QString &objectName, const QString &question);
// The same with the buttons `goOn` and `stop` (the default and the Escape answer); true for `goOn`.
bool askToGoOn(QWidget *parent, const QString &objectName, const QString &question, const QString &goOn,
               const QString &stop);

// The same question, opened over `parent` without waiting: `answered` gets true for "Ano" when
// the box closes, by a button, Escape or its close box. The box deletes itself then; closing it
// from the program (QWidget::close) answers "Ne".
QMessageBox *openReplaceQuestion(QWidget *parent, const QString &objectName, const QString &question,
                                 std::function<void(bool replace)> answered);

}  // namespace ui

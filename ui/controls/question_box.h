// A question the user answers "Ano" or "Ne", where "Ne" is the default and the Escape answer:
// asked before anything is replaced.
#pragma once

#include <QString>

class QWidget;

namespace ui {

// Shows the question modally over `parent`, its box named `objectName`; true for "Ano".
bool askReplace(QWidget *parent, const QString &objectName, const QString &question);

}  // namespace ui

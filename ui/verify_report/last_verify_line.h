// The last verify of a catalog as a line of a window of its facts.
#pragma once

#include <string>

class QDialog;

namespace ui {

// Adds "Poslední ověření: ..." (or why it cannot be told) as a label, objectName
// "LabelLastVerify", at the top of the dialog's box layout.
void addLastVerifyLine(QDialog *dialog, const std::string &catalogName);

}  // namespace ui

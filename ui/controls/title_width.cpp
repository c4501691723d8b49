/*
 * Adds up the pixels a title takes in bold and the room kept beside it.
 */
#include "ui/controls/title_width.h"

#include <QFontDatabase>
#include <QFontMetrics>

namespace ui {

int windowWidthForTitle(const QString &title) {
  QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  font.setBold(true);
  const QFontMetrics metrics(font);
  constexpr int kButtonsEachSide = 3;
  constexpr int kMargin = 8;
  // For a font 16 pixels high a button is 20, adding 2 * (3 * 20 + 8) = 136 to the title.
  const int button = metrics.height() + 4;
  return metrics.horizontalAdvance(title) + 2 * (kButtonsEachSide * button + kMargin);
}

}  // namespace ui

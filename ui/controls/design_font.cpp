#include "ui/controls/design_font.h"

#include <QApplication>
#include <QFontDatabase>

namespace ui {

namespace {

// The design's face, then a free face with the same widths as the face the design's widths
// were measured against (Liberation Sans matches Arial's metrics; Debian's fonts-liberation2).
constexpr const char *kPreferredFamilies[] = {"MS Sans Serif", "Liberation Sans"};

QString availableFamily() {
  for (const char *family : kPreferredFamilies)
    if (QFontDatabase::hasFamily(family)) return family;
  return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
}

}  // namespace

QFont designFont(int pixelHeight, bool bold) {
  // A fresh font of the family alone: a copy of the system font could carry a style name,
  // which would override the weight asked for here.
  QFont font(availableFamily());
  font.setPixelSize(pixelHeight);
  font.setWeight(bold ? QFont::Bold : QFont::Normal);
  return font;
}

void useDesignFamilyEverywhere() {
  QFont font = QApplication::font();
  font.setFamilies({availableFamily()});
  QApplication::setFont(font);
}

}  // namespace ui

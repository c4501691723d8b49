#include "controls/fonts.h"

#include <QFontDatabase>

namespace ui {

namespace {

constexpr char kDesignFamily[] = "MS Sans Serif";

QString availableFamily() {
  if (QFontDatabase::hasFamily(kDesignFamily)) return kDesignFamily;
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

}  // namespace ui

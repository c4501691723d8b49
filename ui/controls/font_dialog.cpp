#include "ui/controls/font_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QPixmap>

namespace ui {

namespace {

struct NamedColor {
  const char *name;
  QRgb rgb;
};

// The sixteen colours of the classic palette, in its order.
constexpr NamedColor kColors[] = {
    {"Černá", 0x000000},    {"Kaštanová", 0x800000}, {"Zelená", 0x008000},      {"Olivová", 0x808000},
    {"Námořní", 0x000080},  {"Purpurová", 0x800080}, {"Modrozelená", 0x008080}, {"Šedá", 0x808080},
    {"Stříbrná", 0xC0C0C0}, {"Červená", 0xFF0000},   {"Limetková", 0x00FF00},   {"Žlutá", 0xFFFF00},
    {"Modrá", 0x0000FF},    {"Fuchsiová", 0xFF00FF}, {"Azurová", 0x00FFFF},     {"Bílá", 0xFFFFFF},
};

// The font with the name of its family's style that has its weight and slant ("Regular" for a
// regular font), so that the dialog's style list starts on that style rather than the first.
QFont withStyleName(QFont font) {
  const QString family = QFontInfo(font).family();
  for (const QString &style : QFontDatabase::styles(family)) {
    if (QFontDatabase::weight(family, style) == font.weight() &&
        QFontDatabase::italic(family, style) == font.italic()) {
      font.setStyleName(style);
      break;
    }
  }
  return font;
}

QIcon swatch(QRgb rgb) {
  QPixmap pixmap(16, 12);
  pixmap.fill(QColor(rgb));
  return QIcon(pixmap);
}

}  // namespace

FontDialog::FontDialog(const QFont &initial, QWidget *parent) : QFontDialog(withStyleName(initial), parent) {
  // Qt's own dialog, not the desktop's, so that the colour can stand beside the other effects.
  setOption(QFontDialog::DontUseNativeDialog);
  m_colors = new QComboBox(this);
  m_colors->setObjectName("Colors");
  for (const NamedColor &c : kColors) m_colors->addItem(swatch(c.rgb), QString::fromUtf8(c.name), QColor(c.rgb));
  m_selectedColor = currentColor();

  auto *label = new QLabel(QString::fromUtf8("Barva:"), this);
  label->setBuddy(m_colors);
  // The effects box holds the underline and strike-out check boxes; the colour joins them.
  QCheckBox *effect = findChild<QCheckBox *>();
  QGroupBox *effects = effect != nullptr ? qobject_cast<QGroupBox *>(effect->parentWidget()) : nullptr;
  QLayout *target = effects != nullptr ? effects->layout() : layout();
  target->addWidget(label);
  target->addWidget(m_colors);
}

QColor FontDialog::currentColor() const { return m_colors->currentData().value<QColor>(); }

void FontDialog::setCurrentColor(const QColor &color) {
  const int index = m_colors->findData(color);
  if (index >= 0) m_colors->setCurrentIndex(index);
}

void FontDialog::done(int result) {
  if (result == QDialog::Accepted) m_selectedColor = currentColor();
  QFontDialog::done(result);
}

}  // namespace ui

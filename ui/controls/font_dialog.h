// The font selection with the effects a list's text can take: underline, strike-out and colour.
#pragma once

#include <QColor>
#include <QFontDialog>

class QComboBox;

namespace ui {

// Qt's font dialog offers underline and strike-out; this one adds the colour, chosen from the
// sixteen basic colours of a classic font dialog, beside them. The dialog keeps what was chosen
// last in it between showings.
class FontDialog : public QFontDialog {
  Q_OBJECT

 public:
  FontDialog(const QFont &initial, QWidget *parent = nullptr);

  QColor selectedColor() const { return m_selectedColor; }
  QColor currentColor() const;
  void setCurrentColor(const QColor &color);

 protected:
  void done(int result) override;

 private:
  QComboBox *m_colors = nullptr;
  QColor m_selectedColor;
};

}  // namespace ui

// The search dialog's filter: a toggle "Filtr" in the second row, and one more row of controls
// above the result areas that narrows the search while it is shown.
#pragma once

#include <QString>

#include <QWidget>
#include <initializer_list>

#include "catalog/search_filter.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;

namespace ui {

// The row belongs to the dialog and keeps its texts from one showing to the next. Hidden, it
// takes no room and narrows nothing: the dialog looks and searches as designed.
class FilterRow : public QWidget {
  Q_OBJECT

 public:
  explicit FilterRow(QWidget *dialog);

  // The toggle sits in the second row's gap between `after` and the hits' label and field.
  void placeToggle(const QWidget *after, QWidget *label, QLineEdit *field);
  // Lays the row out across the dialog at the designed top of the text area, and moves both
  // result areas (as the layout rule has sized them) below it while it is shown.
  void fit(QWidget *textArea, QWidget *list);

  // The filter the row asks for: empty while hidden; a field that cannot be read narrows nothing.
  catalog::SearchFilterSettings settings() const;
  // Shown, and narrowing the search.
  bool active() const { return !settings().empty(); }
  // False, with the focus on the first field that cannot be read and its text selected, and
  // what is wrong said at the row's end, when the row is shown and a field holds what is no
  // size or date. The words stay until the field's text changes.
  bool fieldsReadable();
  // Off while a search runs on: its filter stays the one it started with.
  void setChangeable(bool changeable);
  // What the status says after a search that the row narrowed: a mark behind the number of
  // hits, and the filter in words for its tooltip. Empty when nothing narrowed it.
  QString statusMark() const;
  static QString mark();  // the mark itself
  // The height the shown row takes in a dialog `width` wide.
  int heightAt(int width) { return layOut(width, false); }
  QString description() const;

  QToolButton *ToolButton_Filtr = nullptr;  // the toggle, a control of the dialog's second row
  QLineEdit *EditBez = nullptr;             // names that match this pattern are left out
  QLineEdit *EditSizeFrom = nullptr;
  QLineEdit *EditSizeTo = nullptr;
  QLineEdit *EditDateFrom = nullptr;
  QLineEdit *EditDateTo = nullptr;
  QComboBox *ComboType = nullptr;  // "vše", then the picture groups
  QCheckBox *CheckFiles = nullptr;
  QCheckBox *CheckDirs = nullptr;
  QLabel *LabelProblem = nullptr;  // what a field that cannot be read holds, beside the fields

 signals:
  // The row was shown or hidden: the dialog lays itself out again.
  void shownChanged();

 private:
  void createControls();
  QLineEdit *makeField(const char *name, int width, const QString &toolTip);
  QLabel *makeLabel(const QString &text);
  // Places the groups in lines (or only measures them); returns the height they take.
  int layOut(int width, bool place = true);
  void setShown(bool shown);
  QLineEdit *unreadableField() const;
  void sayProblem(const QString &text);

  std::vector<std::vector<QWidget *>> m_groups;  // kept together on one line
  int m_designedTextTop = -1;
  int m_designedListTop = -1;
};

}  // namespace ui

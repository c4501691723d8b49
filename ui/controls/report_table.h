// The controls that every report window shows: a summary, "Zobrazit:" with a choice of kinds, and
// a list of rows sorted by any column and filtered by kind. The window adds its buttons.
#pragma once

#include <QString>
#include <QWidget>

#include <utility>
#include <vector>

class QAbstractItemModel;
class QComboBox;
class QLabel;
class QSortFilterProxyModel;
class QTableView;

namespace ui {

class ReportTable : public QWidget {
 public:
  // What the rows' model gives for sorting (numbers where the column holds them), and the
  // row's kind as a number, in the column `kindColumn`, for the filter.
  static constexpr int kSortRole = Qt::UserRole + 1;
  static constexpr int kKindRole = Qt::UserRole + 2;

  // `listName` is the list's object name.
  ReportTable(QWidget *parent, const char *listName, int kindColumn);

  // The kinds to choose from after "vše": each caption with its number.
  void setKinds(const std::vector<std::pair<QString, int>> &kinds);
  void setModel(QAbstractItemModel *model);
  // Which kinds the list shows: -1 all.
  void setKindFilter(int kind);
  // Shows all kinds again, as at a new report.
  void showAllKinds();

  QLabel *summary = nullptr;
  QComboBox *kindChoice = nullptr;
  QTableView *list = nullptr;
  QSortFilterProxyModel *proxy = nullptr;
};

}  // namespace ui

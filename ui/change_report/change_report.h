// The change report of an update: what the new version of a catalog added, removed, changed
// and moved, with the way back to the previous version.
#pragma once

#include <QDialog>

#include <string>

#include "catalog/catalog_diff.h"

class QComboBox;
class QLabel;
class QPushButton;
class QSortFilterProxyModel;
class ChangeTableModel;
class QTableView;
namespace ui {
class ReportTable;
}

class TFormChanges : public QDialog {
  Q_OBJECT

 public:
  explicit TFormChanges(QWidget *parent = nullptr);

  // Shows the changes of the catalog `catalogName` (bytes), replacing what was shown.
  // `replaced`: false when the update found no change, so that the backup is no version before it.
  void showReport(const std::string &catalogName, catalog::CatalogDiff diff, bool replaced = true);
  // The catalog `from` now goes by the name `to`: the report follows it.
  void catalogRenamed(const std::string &from, const std::string &to);

  // Columns of the list.
  enum Column { kKind, kPath, kOldSize, kNewSize, kOldDate, kNewDate, kOldAttr, kNewAttr, kOldPath, kColumns };

  // "Uložit zprávu ...": asks where, then saveReport.
  void ButtonSaveClick();
  // Writes the report as CSV (UTF-8, RFC 4180) to `path` (bytes). Throws platform::IoError.
  void saveReport(const std::string &path) const;
  // "Vrátit předchozí verzi": the catalog and its backup change places, when the backup is still the
  // version the report shows as before; the main window shows it.
  void ButtonRestoreClick();
  // A double click on a change: the catalog opened at that entry (its folder for a removed one).
  void openChange(int proxyRow);
  // Which kinds the list shows: -1 all, else a catalog::ChangeKind.
  void setKindFilter(int kind);

  QLabel *LabelSummary = nullptr;
  QComboBox *ComboBoxKind = nullptr;
  QTableView *ListChanges = nullptr;
  QPushButton *ButtonSave = nullptr;
  QPushButton *ButtonRestore = nullptr;
  QPushButton *ButtonClose = nullptr;

  QSortFilterProxyModel *proxy() const { return m_proxy; }

 signals:
  // The previous version is the catalog again: whoever shows the catalog shows it anew.
  void catalogRestored(const std::string &catalogName);
  // A change was opened: its entry `name` (a directory's in brackets) in `directory` ("A\B\")
  // of the catalog, to be shown where catalogs are browsed. A catalog gone meanwhile is an
  // input/output error of the handler, told in the box over the report.
  void entryWanted(const std::string &directory, const std::string &name, const std::string &catalogName);

 private:
  void fillList();
  void showRestoreState();
  void boundPathColumns();

  std::string m_catalogName;
  catalog::CatalogDiff m_diff;
  bool m_replaced = true;  // the report's "before" is the backup
  ui::ReportTable *m_report = nullptr;
  ChangeTableModel *m_model = nullptr;
  QSortFilterProxyModel *m_proxy = nullptr;
};

// The single instance, created at start-up.
extern TFormChanges *FormChanges;

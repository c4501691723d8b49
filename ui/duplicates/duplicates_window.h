// The duplicates window: which files sit on more than one disc of the shelf, and which disc
// holds files found nowhere else.
#pragma once

#include <QDialog>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "catalog/duplicates.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace ui {
class BackgroundRunner;
}

class TFormDupes : public QDialog {
  Q_OBJECT

 public:
  explicit TFormDupes(QWidget *parent = nullptr);
  ~TFormDupes() override;

  // Handlers.
  void ButtonFindClick();  // "Najdi", or "Zastav" while a run goes on
  void ButtonSaveClick();
  void TreeGroupsDblClick(QTreeWidgetItem *item, int column);

  bool running() const;
  // Waits until a run has ended and its result is shown (for tests and the close).
  void waitForRun();
  // The result last shown; nullptr before the first run.
  const catalog::DuplicateResult *result() const { return m_result.get(); }
  const std::vector<std::string> &scope() const { return m_scope; }

  // Controls.
  QRadioButton *RadioShelf = nullptr;   // the whole shelf
  QRadioButton *RadioTicked = nullptr;  // the catalogs ticked in ListCatalogs
  QListWidget *ListCatalogs = nullptr;
  QComboBox *ComboKey = nullptr;
  QLineEdit *EditMinSize = nullptr;
  QLineEdit *EditPattern = nullptr;
  QCheckBox *CheckBetween = nullptr;  // "Jen mezi různými CD"
  QCheckBox *CheckArchives = nullptr;  // "Obsah archivů": members count as files
  QPushButton *ButtonFind = nullptr;
  QPushButton *ButtonSave = nullptr;
  QLabel *LabelProgress = nullptr;
  QTreeWidget *TreeGroups = nullptr;
  // The column of TreeGroups with where each copy's disc is kept (hidden when no disc says).
  static constexpr int kLocationColumn = 6;
  QTableWidget *TableCatalogs = nullptr;
  QLabel *LabelStatus = nullptr;

 protected:
  void showEvent(QShowEvent *event) override;
  void done(int result) override;

 private:
  void createControls();
  QWidget *createQueryRow();
  void fillCatalogList();
  catalog::DuplicateQuery query() const;
  std::vector<std::string> chosenCatalogs() const;

  // The run (duplicates_run.cpp).
  void createRunner();
  void startRun();
  void showRunProgress();
  void endRun(const std::any &result);

  // What a run found (duplicates_results.cpp).
  void showResult();
  void fillGroups();
  void fillCatalogTable();
  void keepCatalogNamesReadable();
  QString statusText() const;

  std::shared_ptr<catalog::DuplicateProgress> m_progress;  // of the run in progress, or the last one
  std::unique_ptr<catalog::DuplicateResult> m_result;
  std::vector<std::string> m_runScope;
  std::vector<std::string> m_scope;  // the catalogs of m_result
  // Last: destroyed first, stopping a run before what it reports into goes.
  std::unique_ptr<ui::BackgroundRunner> m_runner;
};

extern TFormDupes *FormDupes;

// The duplicates window: which files sit on more than one disc of the shelf, and which disc
// holds files found nowhere else.
#pragma once

#include <QDialog>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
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
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;

class TFormDupes : public QDialog {
  Q_OBJECT

 public:
  explicit TFormDupes(QWidget *parent = nullptr);
  ~TFormDupes() override;

  // Handlers.
  void ButtonFindClick();  // "Najdi", or "Zastav" while a run goes on
  void ButtonSaveClick();
  void TreeGroupsDblClick(QTreeWidgetItem *item, int column);

  bool running() const { return m_worker.joinable(); }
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
  QPushButton *ButtonFind = nullptr;
  QPushButton *ButtonSave = nullptr;
  QLabel *LabelProgress = nullptr;
  QTreeWidget *TreeGroups = nullptr;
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
  void startRun();
  void pollRun();
  void endRun();

  // What a run found (duplicates_results.cpp).
  void showResult();
  void fillGroups();
  void fillCatalogTable();
  void keepCatalogNamesReadable();
  QString statusText() const;

  std::thread m_worker;
  catalog::DuplicateProgress m_progress;
  std::atomic<bool> m_finished{false};
  std::unique_ptr<catalog::DuplicateResult> m_running;  // written by the worker until m_finished
  std::unique_ptr<catalog::DuplicateResult> m_result;
  std::vector<std::string> m_runScope;
  std::vector<std::string> m_scope;  // the catalogs of m_result
  QTimer *m_timer = nullptr;
};

extern TFormDupes *FormDupes;

// The search dialog: a star pattern over the open catalog below the current directory, or over
// every catalog of the shelf from its root.
#pragma once

#include <QDialog>
#include <QRect>

#include <algorithm>
#include <memory>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace catalog {
class ShelfSearch;
struct ShelfSearchProgress;
}  // namespace catalog

namespace ui {
class BackgroundRunner;
class FilterRow;
class HitCollector;
class ListControl;
class TextLinesView;
class UpDown;
}  // namespace ui

class TFormFind : public QDialog {
  Q_OBJECT

 public:
  explicit TFormFind(QWidget *parent = nullptr);
  ~TFormFind() override;

  // The search in the open catalog: over the listing of CurrentPath and every listing below it.
  // Reads the pattern, the mode and the limit from the controls; writes the hits into ListView1
  // (picture mode) or Memo1 (text mode) and the progress into Edit2. The search over every
  // catalog of the shelf is startShelfSearch's.
  void Hledane();

  // Handlers.
  void FormActivate();
  void FormClose();
  void FormResize();
  void Edit1KeyPress(int key);
  void Button_HledejClick();
  void CheckBox1Click();
  void ListView1DblClick();
  void ListView1KeyPress(int key);
  void UlozitVysledky1Click();
  // Writes the hits of ListView1 into `file` as CSV; throws platform::IoError.
  void saveHits(const QString &file);

  // The number of hit lines in Memo1.
  int memoLineCount() const;

  // The search over every catalog of the shelf (CheckBox2 checked) runs on worker threads while
  // the dialog answers; hits arrive in their final order. True until it has ended.
  bool shelfSearchRunning() const;

  // Closing by any way (the window's close control, Escape, the jump to a hit) runs FormClose.
  void done(int result) override;

  // Controls, under the names of the design.
  QLineEdit *Edit1 = nullptr;  // the pattern
  QPushButton *Button_Hledej = nullptr;
  QCheckBox *CheckBox1 = nullptr;  // on: picture mode
  QLabel *Label2 = nullptr;
  QLineEdit *Edit3 = nullptr;  // the limit as text
  ui::UpDown *UpDown1 = nullptr;
  QLabel *Label3 = nullptr;
  QLineEdit *Edit4 = nullptr;            // the number of hits
  QLabel *Label1 = nullptr;              // "Vyhledávám ...", seen while both result areas are hidden
  QLineEdit *Edit2 = nullptr;            // the progress
  ui::ListControl *ListView1 = nullptr;  // hits with pictures
  // ListView1's column of where each hit's disc is kept, shown when a hit's card tells it.
  static constexpr int kLocationColumn = 6;
  ui::TextLinesView *Memo1 = nullptr;    // hits as text lines
  QCheckBox *CheckBox2 = nullptr;        // "Ve všech CD": every catalog of the shelf
  QAction *UlozitVysledky1 = nullptr;    // the hit list's popup entry "Uložit výsledky ..."
  ui::FilterRow *filterRow = nullptr;    // "Filtr": narrows the search while shown

  // The size the dialog opens at: the design's, widened to the minimum where that is wider.
  QSize designedSize() const { return QSize(std::max(487, m_minimumWidth), 266); }

  // Where the progress field is designed; a shelf search widens it for the catalog's name.
  static constexpr QRect kProgressBounds{98, 212, 149, 24};

 protected:
  bool event(QEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;
  void showEvent(QShowEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;

 private:
  void createControls();
  void createFirstRow();
  void createEveryCatalogChoice();
  void createSecondRow();
  void createResultAreas();
  void addSaveHitsEntry();
  void fitSecondRow();
  void fitHitCount();
  void setMinimumForRows();
  void setTabOrders();
  void clearResults();
  void placeCheckBox2();

  // The search over the shelf (shelf_search_run.cpp).
  struct ShelfFeed;  // the hits handed over from the runner's thread
  void createShelfRunner();
  void startShelfSearch();
  void takeShelfHits();
  catalog::ShelfSearchProgress collectShelfHits();  // the hits that have reached their place
  void endShelfSearch();
  void showShelfProgress(std::size_t catalogsDone, std::size_t hits);
  // After a stop the progress field stays, saying how far the search came, until the next search
  // or the close.
  void showStopped(std::size_t catalogsDone, std::size_t catalogCount);
  void hideProgress();

  std::unique_ptr<catalog::ShelfSearch> m_shelfSearch;  // while a shelf search runs
  std::shared_ptr<ShelfFeed> m_shelfFeed;
  std::unique_ptr<ui::HitCollector> m_shelfHits;
  bool m_resultsFromShelf = false;  // the hits shown carry the catalogs they were found in
  int m_countWidth = 0;             // the number of hits' field, for the widest number and mark
  int m_minimumWidth = 0;
  int m_grownForFilter = 0;  // the height the shown filter row added to the window
  // Last: destroyed first, stopping a shelf search before the search and its feed go.
  std::unique_ptr<ui::BackgroundRunner> m_shelfRunner;
};

// The single instance, created at start-up as the fourth window.
extern TFormFind *FormFind;

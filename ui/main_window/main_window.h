// The main window: toolbar, shelf, browse list, status bar, and the program's start-up.
#pragma once

#include <QMainWindow>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/io_error.h"

class QLabel;
class QMenu;
class QSplitter;
class QStatusBar;
class QToolBar;
class QToolButton;
class QAction;
class QButtonGroup;
class TFormVerify;

namespace catalog {
struct UpdateOutcome;
}

namespace ui {
class FontDialog;
class ListControl;
class MountEvents;
class VolumeOffer;
}  // namespace ui

// A catalog of the shelf that could not be read, and why.
struct UnreadableCatalog {
  std::string name;
  platform::IoError error;
};

// A one-line field that holds bytes: the hidden copy of CurrentPath, and the status panels,
// whose texts are names that must come back byte for byte.
struct ByteField {
  std::string bytes;
  QLabel *label = nullptr;  // shows the decoded bytes; nullptr for a hidden field
  void setBytes(const std::string &value);
};

class TForm1 : public QMainWindow {
  Q_OBJECT

 public:
  explicit TForm1(QWidget *parent = nullptr);
  ~TForm1() override;

  // Start-up of the window: CurrentPath cleared, the shelf filled, the settings read.
  void FormCreate();

  // Catalog browsing.
  void NactiCD(const std::string &catalogName);
  void VypisAdresar();
  void NactiSoubory();

  // The caption bytes of the shelf's selected row; false when no row is selected.
  bool selectedCatalog(std::string &caption) const;
  // The tooltip of a shelf row: the description, and from the disc card where the disc is kept
  // and to whom it is lent; a lent disc's tooltip ends with "Disk je půjčen."
  QString shelfToolTip(int row) const;
  // Lists the working directory's catalogs; returns the first one that could not be read, if
  // any. An error of the listing itself is thrown.
  std::optional<UnreadableCatalog> fillShelf();
  // The error box for a catalog that could not be read: the error's message, the name beneath.
  void reportUnreadable(const UnreadableCatalog &catalog);
  // Selects the shelf row of a catalog and gives the shelf the focus, so that Enter opens it.
  void selectShelfCatalog(const std::string &caption);
  // The file of the catalog `name` was replaced (restored, updated): the shelf is filled again
  // with its row selected, and an open catalog of that name is loaded anew.
  void catalogFileReplaced(const std::string &name);
  // The name of the catalog opened last (the first status panel).
  const std::string &openCatalogName() const { return m_panel0.bytes; }

  // What the search dialog asks of the window, and all it asks.
  // The catalog whose name the hits of a search in the open catalog carry: the shelf's selected
  // row, else the catalog opened last.
  std::string hitCatalogName() const;
  // The catalogs the shelf lists, in its order; the empty row names no catalog.
  std::vector<std::string> shelfCatalogNames() const;
  // Shows a hit: its directory listed in the browse list, the row of `name` selected and in
  // sight. Given a catalog other than the open one, that catalog is opened first, as from the
  // shelf; its file gone, IoError is thrown and nothing changes.
  void showHit(const std::string &directory, const std::string &name, const std::string *inCatalog = nullptr);

  // Controls, under the names of the design.
  QToolBar *ToolBar1 = nullptr;
  QToolButton *ToolButton_New = nullptr;
  QToolButton *ToolButton_Find = nullptr;
  QToolButton *ToolButton_Dupes = nullptr;
  QToolButton *ToolButton_Grid2 = nullptr;
  QToolButton *ToolButton_Grid1 = nullptr;
  QToolButton *ToolButton_Large = nullptr;
  QToolButton *ToolButton_Small = nullptr;
  QToolButton *ToolButton_List = nullptr;
  QToolButton *ToolButton_Report = nullptr;
  QToolButton *ToolButton_Setup = nullptr;
  QToolButton *ToolButton_WWW = nullptr;
  QToolButton *ToolButton_Help = nullptr;
  ui::ListControl *ListView2 = nullptr;  // the shelf
  QSplitter *Splitter1 = nullptr;
  ui::ListControl *ListView1 = nullptr;  // the browse list
  QStatusBar *StatusBar1 = nullptr;
  ByteField Edit1;                   // hidden, read-only copy of CurrentPath
  std::vector<std::string> MemoINI;  // the settings file's lines
  ui::FontDialog *FontDialog1 = nullptr;
  QMenu *PopupMenu1 = nullptr;
  QMenu *PopupMenu2 = nullptr;
  QAction *Copidatsem1 = nullptr;
  QAction *NatinovCD1 = nullptr;
  QAction *Odstranit1 = nullptr;
  QAction *Pejmenovat1 = nullptr;
  QAction *Aktualizovat1 = nullptr;
  QAction *Vlastnosti1 = nullptr;
  QAction *Exportovat1 = nullptr;  // the shelf's catalog in another tool's format
  QAction *Importovat1 = nullptr;  // a catalog from an ncdu export
  QAction *Overit1 = nullptr;      // "Ověřit ...": the disc read again against its checksums

  // Handlers.
  void ToolButton_NewClick();
  void NatinovCD1Click();
  void ToolButton_FindClick();
  void ToolButton_DupesClick();
  void ToolButton_Grid1Click();
  void ToolButton_Grid2Click();
  void ToolButton_LargeClick();
  void ToolButton_SmallClick();
  void ToolButton_ListClick();
  void ToolButton_ReportClick();
  void ToolButton_SetupClick();
  void ToolButton_WWWClick();
  void ToolButton_HelpClick();
  void ListView1DblClick();
  void ListView1KeyPress(int key);
  void ListView2DblClick();
  void ListView2KeyPress(int key);
  void ListView2Resize();
  void Odstranit1Click();
  // "Aktualizovat ...": opens the new-catalog dialog's update look over the selected catalog;
  // updateClosed follows when it closes.
  void Aktualizovat1Click();
  // The update look has closed: the shelf shows the catalog as it is now, and the change report
  // the changes of the update that ended it, if one did.
  void updateClosed(const std::string &caption, const std::shared_ptr<catalog::UpdateOutcome> &outcome);
  // "Přejmenovat": asks for the new name and renames the catalog, never over another one.
  void Pejmenovat1Click();
  // "Vlastnosti ...": the facts of the selected catalog.
  void Vlastnosti1Click();
  // The catalog `name` read anew from `source` (a mount point or a folder) at once, in the
  // new-catalog dialog's update look, which opens without waiting; updateClosed follows. An empty
  // source is chosen in the dialog.
  void updateCatalog(const std::string &name, const QString &source);

  // Discs mounted while the window runs, offered in the status bar (VolumeOffer).
  ui::VolumeOffer *volumeOffer() const { return m_volumeOffer; }
  // Hears of mounts from `events` (the test seam; at start-up, the machine's own source).
  void listenTo(ui::MountEvents *events);
  // A disc was mounted at `mountPoint`: offered as its catalog's, or as a new one.
  void volumeMounted(const QByteArray &mountPoint);
  // "Načíst nový katalog ...": the new-catalog dialog with the label as the name and the mount
  // point as the drive; the user starts it.
  void newCatalogFromMount(const QByteArray &label, const QByteArray &mountPoint);

  void Exportovat1Click();
  void Importovat1Click();
  // "Ověřit ...": the verify window for the selected catalog.
  void Overit1Click();
  // The one way into the verify window: for the catalog `catalogName` (bytes), with the drive
  // field holding `driveText` (a drive's letter or a folder; empty: the user picks one).
  void verifyCatalogDisc(const std::string &catalogName, const QString &driveText = {});
  void FormClose();

  // The settings file: read at start-up, written at close.
  void LoadSettings();
  void SaveSettings();

  // The window's outer size, frame included, as the settings file keeps it. Before the window
  // manager has reported the frame, the outer size last set stands for it.
  QSize outerSize() const;
  void setOuterSize(const QSize &size);
  static constexpr QSize kMinimumOuterSize{450, 150};

  // The two status panels: the open catalog's name and CurrentPath.
  ByteField &panel(int index) { return index == 0 ? m_panel0 : m_panel1; }

 protected:
  void closeEvent(QCloseEvent *event) override;
  void showEvent(QShowEvent *event) override;
  bool event(QEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  void buildToolBar();
  void buildLists();
  void buildStatusBar();
  void buildVolumeOffer();
  void buildMenus();
  void addTransferEntries();
  void addVerifyEntry();
  void importNcduFile(const QString &file);
  bool confirmReplaceByImport(const std::string &name);
  void buildShortcuts();
  void setTitleFor(const std::string &catalogName);
  void goUp();
  void openShelfCatalog(const std::string &caption);

  ByteField m_panel0;
  ByteField m_panel1;
  ui::VolumeOffer *m_volumeOffer = nullptr;
  QButtonGroup *m_viewButtons = nullptr;
  bool m_shownOnce = false;
  // A catalog that could not be read at start-up: told of once the window is on the screen.
  std::optional<UnreadableCatalog> m_unreadableAtStart;
  void reportUnreadableAtStartSoon();
  QSize m_pendingOuterSize;  // an outer size set before the frame was known; invalid when none
  QSize m_frame{0, 0};       // the frame's width and height as last seen; 0 x 0 while unknown
  void adoptFrame();
  // The settings file was read, or there was none: the close may write it. A file that stood
  // there but could not be read holds a look the program never saw, and is not overwritten.
  bool m_settingsMayBeSaved = false;
  TFormVerify *m_verifyWindow = nullptr;  // made when first asked for
};

extern TForm1 *Form1;

#include "ui/main_window/main_window.h"

#include <QAbstractItemView>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QShortcut>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>

#include <optional>
#include <utility>

#include "catalog/images.h"
#include "catalog/records.h"
#include "ui/controls/design_font.h"
#include "ui/controls/display_cut.h"
#include "ui/controls/error_box.h"
#include "ui/controls/font_dialog.h"
#include "ui/controls/image_list.h"
#include "ui/controls/list_control.h"
#include "ui/controls/program_info.h"
#include "ui/controls/text_codec.h"
#include "ui/volume_offer/volume_offer.h"

TForm1 *Form1 = nullptr;

namespace {

constexpr int kToolBarHeight = 27;
constexpr int kButtonSize = 23;
constexpr int kShelfWidth = 172;
constexpr int kStatusBarHeight = 19;
constexpr int kStatusPanelGap = 2;

// A status bar whose two panels fill its whole height, the first at its own width and the
// second up to the right edge. (QStatusBar's own layout keeps three pixels above its items,
// which the designed height cannot spare.)
class PanelStatusBar : public QStatusBar {
 public:
  using QStatusBar::QStatusBar;
  void setPanels(QWidget *first, QWidget *second) {
    m_first = first;
    m_second = second;
    placePanels();
  }
  // A widget at the bar's right end, over the second panel's, while it is shown.
  void setOffer(QWidget *offer) {
    m_offer = offer;
    offer->installEventFilter(this);
    placePanels();
  }

 protected:
  bool event(QEvent *event) override {
    const bool handled = QStatusBar::event(event);
    // A resize of the bar, or of the first panel (which asks its parent for a new layout).
    if (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest) placePanels();
    return handled;
  }
  bool eventFilter(QObject *watched, QEvent *event) override {
    // The offer shown, hidden or given another text.
    const QEvent::Type type = event->type();
    if (watched == m_offer && (type == QEvent::Show || type == QEvent::Hide || type == QEvent::LayoutRequest))
      QMetaObject::invokeMethod(this, [this] { placePanels(); }, Qt::QueuedConnection);
    return QStatusBar::eventFilter(watched, event);
  }

 private:
  void placePanels() {
    if (!m_first || !m_second) return;
    m_first->setGeometry(0, 0, m_first->width(), height());
    const int left = m_first->width() + kStatusPanelGap;
    int right = width();
    if (m_offer && m_offer->isVisible()) {
      const int offerWidth = qMin(m_offer->sizeHint().width(), qMax(1, right - left - kStatusPanelGap - 1));
      right -= offerWidth;
      m_offer->setGeometry(right, 0, offerWidth, height());
      right -= kStatusPanelGap;
    }
    m_second->setGeometry(left, 0, qMax(1, right - left), height());
  }
  QWidget *m_first = nullptr;
  QWidget *m_second = nullptr;
  QWidget *m_offer = nullptr;
};

QToolButton *makeButton(QToolBar *bar, const char *name, const char *tip, int image, bool checkable) {
  auto *button = new QToolButton(bar);
  button->setObjectName(name);
  button->setToolTip(QString::fromUtf8(tip));
  button->setIcon(ui::ImageListSmall().icon(image));
  button->setIconSize(QSize(16, 16));
  button->setFixedSize(kButtonSize, kButtonSize);
  button->setCheckable(checkable);
  button->setAutoRaise(true);
  button->setFocusPolicy(Qt::NoFocus);
  bar->addWidget(button);
  return button;
}

void addGap(QToolBar *bar, const char *name, int width) {
  auto *gap = new QWidget(bar);
  gap->setObjectName(name);
  gap->setFixedSize(width, kButtonSize);
  bar->addWidget(gap);
}

}  // namespace

void ByteField::setBytes(const std::string &value) {
  bytes = value;
  if (label) label->setText(ui::decodePathCutForDisplay(bytes));
}

TForm1::TForm1(QWidget *parent) : QMainWindow(parent) {
  setObjectName("Form1");
  setWindowTitle(ui::kApplicationTitle);
  // The window's own hint is never shown; only the toolbar buttons show tooltips.
  setProperty("hint", QString::fromUtf8("Prohlížeč CD bez mechaniky CD-ROM"));
  setFont(ui::designFont(13));
  resize(612, 439);
  setMinimumSize(kMinimumOuterSize);  // the frame is not known yet; adoptFrame corrects it

  buildToolBar();
  buildLists();
  buildStatusBar();
  buildMenus();
  buildShortcuts();
  FontDialog1 = new ui::FontDialog(ui::designFont(11), this);
  FontDialog1->setObjectName("FontDialog1");

  setTabOrder(ListView1, ListView2);
  FormCreate();
}

TForm1::~TForm1() = default;

void TForm1::buildToolBar() {
  ToolBar1 = new QToolBar(this);
  ToolBar1->setObjectName("ToolBar1");
  ToolBar1->setMovable(false);
  ToolBar1->setFloatable(false);
  // The designed height comes from the margins around the buttons, not from a fixed height,
  // which would keep the buttons that the overflow arrow shows in a second row out of sight.
  const int margin = (kToolBarHeight - kButtonSize) / 2;
  ToolBar1->layout()->setContentsMargins(margin, margin, margin, margin);
  ToolBar1->setMinimumHeight(kToolBarHeight);
  ToolBar1->setIconSize(QSize(16, 16));
  ToolBar1->setContextMenuPolicy(Qt::PreventContextMenu);
  ToolBar1->setFocusPolicy(Qt::NoFocus);
  addToolBar(Qt::TopToolBarArea, ToolBar1);

  using namespace catalog;
  ToolButton_New = makeButton(ToolBar1, "ToolButton_New", "Tvorba nového seznamu CD", kImageCatalog, false);
  addGap(ToolBar1, "ToolButton5", 26);
  ToolButton_Find = makeButton(ToolBar1, "ToolButton_Find", "Vyhledávání", kImageSearch, false);
  ToolButton_Dupes = makeButton(ToolBar1, "ToolButton_Dupes", "Duplicity", kImageFile, false);
  ToolButton_Dupes->setIcon(ui::duplicatesIcon());
  // The buttons after it keep their places: it takes its width and one more spacing of the gap.
  addGap(ToolBar1, "ToolButton2", 73 - kButtonSize - ToolBar1->layout()->spacing());
  ToolButton_Grid2 = makeButton(ToolBar1, "ToolButton_Grid2", "Mřížka", kImageGrid, true);
  ToolButton_Grid1 = makeButton(ToolBar1, "ToolButton_Grid1", "Mřížka", kImageGrid, true);
  addGap(ToolBar1, "ToolButton1", 41);
  ToolButton_Large = makeButton(ToolBar1, "ToolButton_Large", "Velké ikony", kImageLargeIcons, true);
  ToolButton_Small = makeButton(ToolBar1, "ToolButton_Small", "Malé ikony", kImageSmallIcons, true);
  ToolButton_List = makeButton(ToolBar1, "ToolButton_List", "Seznam", kImageListView, true);
  ToolButton_Report = makeButton(ToolBar1, "ToolButton_Report", "Detaily", kImageDetails, true);
  addGap(ToolBar1, "ToolButton3", 36);
  ToolButton_Setup = makeButton(ToolBar1, "ToolButton_Setup", "Nastavení", kImageSettings, false);
  ToolButton_WWW = makeButton(ToolBar1, "ToolButton_WWW", "WWW domovská stránka", kImageWeb, false);
  ToolButton_Help = makeButton(ToolBar1, "ToolButton_Help", "O programu ...", kImageAbout, false);

  // An exclusive group: pressing one releases the others, pressing the one that is down keeps it.
  m_viewButtons = new QButtonGroup(this);
  m_viewButtons->setExclusive(true);
  for (QToolButton *b : {ToolButton_Large, ToolButton_Small, ToolButton_List, ToolButton_Report})
    m_viewButtons->addButton(b);

  auto on = [this](QToolButton *button, void (TForm1::*handler)()) {
    ui::connectGuarded(button, &QToolButton::clicked, this, handler);
  };
  on(ToolButton_New, &TForm1::ToolButton_NewClick);
  on(ToolButton_Find, &TForm1::ToolButton_FindClick);
  on(ToolButton_Dupes, &TForm1::ToolButton_DupesClick);
  on(ToolButton_Grid2, &TForm1::ToolButton_Grid2Click);
  on(ToolButton_Grid1, &TForm1::ToolButton_Grid1Click);
  on(ToolButton_Large, &TForm1::ToolButton_LargeClick);
  on(ToolButton_Small, &TForm1::ToolButton_SmallClick);
  on(ToolButton_List, &TForm1::ToolButton_ListClick);
  on(ToolButton_Report, &TForm1::ToolButton_ReportClick);
  on(ToolButton_Setup, &TForm1::ToolButton_SetupClick);
  on(ToolButton_WWW, &TForm1::ToolButton_WWWClick);
  on(ToolButton_Help, &TForm1::ToolButton_HelpClick);
}

void TForm1::buildLists() {
  Splitter1 = new QSplitter(Qt::Horizontal, this);
  Splitter1->setObjectName("Splitter1");
  Splitter1->setHandleWidth(4);
  Splitter1->setChildrenCollapsible(false);
  Splitter1->setFocusPolicy(Qt::NoFocus);

  ListView2 = new ui::ListControl(Splitter1);
  ListView2->setObjectName("ListView2");
  ListView2->setColumns(
      {{"CD", 100, 0, Qt::AlignLeft}, {"Popis", 30, 0, Qt::AlignLeft}, {"Majitel", 30, 0, Qt::AlignLeft}});
  ListView2->setRowToolTip([this](int row) { return shelfToolTip(row); });

  ListView1 = new ui::ListControl(Splitter1);
  ListView1->setObjectName("ListView1");
  ListView1->setColumns({{QString::fromUtf8("Název"), 180, 10, Qt::AlignLeft},
                         {"Velikost", 90, 10, Qt::AlignRight},
                         {"Datum", 100, 5, Qt::AlignLeft},
                         {"Atribut", 50, 5, Qt::AlignRight}});

  for (ui::ListControl *list : {ListView2, ListView1}) {
    list->setPictures(&ui::ImageListSmall());
    list->setListFont(ui::designFont(15, true));
    list->setMinimumSize(50, 24);
    list->setViewStyle(ui::ViewStyle::Report);
  }
  Splitter1->addWidget(ListView2);
  Splitter1->addWidget(ListView1);
  Splitter1->setStretchFactor(0, 0);
  Splitter1->setStretchFactor(1, 1);
  Splitter1->setSizes({kShelfWidth, 612 - kShelfWidth - Splitter1->handleWidth()});
  setCentralWidget(Splitter1);

  ui::connectGuarded(ListView1, &ui::ListControl::doubleClicked, this, &TForm1::ListView1DblClick);
  ui::connectGuarded(ListView1, &ui::ListControl::keyPressed, this, &TForm1::ListView1KeyPress);
  ui::connectGuarded(ListView2, &ui::ListControl::doubleClicked, this, &TForm1::ListView2DblClick);
  ui::connectGuarded(ListView2, &ui::ListControl::keyPressed, this, &TForm1::ListView2KeyPress);
  connect(ListView2, &ui::ListControl::resized, this, [this] { ListView2Resize(); });
}

void TForm1::buildStatusBar() {
  auto *bar = new PanelStatusBar(this);
  StatusBar1 = bar;
  StatusBar1->setObjectName("StatusBar1");
  StatusBar1->setSizeGripEnabled(false);
  setStatusBar(StatusBar1);
  for (ByteField *field : {&m_panel0, &m_panel1}) {
    // Each panel is drawn as a sunken panel of its own, with its frame around the text.
    // (An indent, not contents margins: a frame is drawn around the contents, margins included.)
    field->label = new QLabel(StatusBar1);
    field->label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    field->label->setTextFormat(Qt::PlainText);
    field->label->setMinimumWidth(1);
    field->label->setIndent(2);
  }
  m_panel0.label->setObjectName("StatusPanel0");
  m_panel1.label->setObjectName("StatusPanel1");
  bar->setPanels(m_panel0.label, m_panel1.label);
  m_panel0.label->setFixedWidth(kShelfWidth);
  // The designed 19 pixels, or more where the font's line and the panels' frames need it.
  StatusBar1->setFixedHeight(qMax(kStatusBarHeight, QFontMetrics(font()).height() + 2 * m_panel0.label->frameWidth()));
  m_volumeOffer = new ui::VolumeOffer(StatusBar1);
  bar->setOffer(m_volumeOffer);
  buildVolumeOffer();
}

void TForm1::buildMenus() {
  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName("PopupMenu1");
  Copidatsem1 = PopupMenu1->addAction(QString::fromUtf8("Co přidat sem ?"));
  Copidatsem1->setObjectName("Copidatsem1");

  PopupMenu2 = new QMenu(this);
  PopupMenu2->setObjectName("PopupMenu2");
  NatinovCD1 =
      PopupMenu2->addAction(ui::ImageListSmall().icon(catalog::kImageCatalog), QString::fromUtf8("Načti nové CD ..."));
  NatinovCD1->setObjectName("NatinovCD1");
  Aktualizovat1 =
      PopupMenu2->addAction(ui::ImageListSmall().icon(catalog::kImageCatalog), QString::fromUtf8("Aktualizovat ..."));
  Aktualizovat1->setObjectName("Aktualizovat1");
  QAction *separator = PopupMenu2->addSeparator();
  separator->setObjectName("N1");
  Odstranit1 = PopupMenu2->addAction(ui::ImageListSmall().icon(catalog::kImageDelete), "Odstranit");
  Odstranit1->setObjectName("Odstranit1");
  Pejmenovat1 = PopupMenu2->addAction(QString::fromUtf8("Přejmenovat"));
  Pejmenovat1->setObjectName("Pejmenovat1");
  Vlastnosti1 = PopupMenu2->addAction(QString::fromUtf8("Vlastnosti ..."));
  Vlastnosti1->setObjectName("Vlastnosti1");

  addTransferEntries();
  addVerifyEntry();

  ui::connectGuarded(NatinovCD1, &QAction::triggered, this, &TForm1::NatinovCD1Click);
  ui::connectGuarded(Odstranit1, &QAction::triggered, this, &TForm1::Odstranit1Click);
  ui::connectGuarded(Aktualizovat1, &QAction::triggered, this, &TForm1::Aktualizovat1Click);
  ui::connectGuarded(Pejmenovat1, &QAction::triggered, this, &TForm1::Pejmenovat1Click);
  ui::connectGuarded(Vlastnosti1, &QAction::triggered, this, &TForm1::Vlastnosti1Click);

  ListView1->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(ListView1, &QWidget::customContextMenuRequested, this,
          [this](const QPoint &at) { PopupMenu1->popup(ListView1->mapToGlobal(at)); });
  ListView2->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(ListView2, &QWidget::customContextMenuRequested, this,
          [this](const QPoint &at) { PopupMenu2->popup(ListView2->mapToGlobal(at)); });
}

// The usual desktop keys. Those of toolbar commands press the button and are named in its
// tooltip; Delete in the shelf is the popup menu's entry "Odstranit", confirmation included.
void TForm1::buildShortcuts() {
  const std::pair<QToolButton *, QKeySequence> buttonKeys[] = {
      {ToolButton_New, QKeySequence(Qt::CTRL | Qt::Key_N)},
      {ToolButton_Find, QKeySequence(Qt::CTRL | Qt::Key_F)},
      {ToolButton_Dupes, QKeySequence(Qt::CTRL | Qt::Key_D)},
      {ToolButton_Help, QKeySequence(Qt::Key_F1)},
  };
  for (const auto &[button, keys] : buttonKeys) {
    button->setShortcut(keys);
    button->setToolTip(button->toolTip() + " (" + keys.toString(QKeySequence::NativeText) + ")");
  }
  auto *refresh = new QShortcut(QKeySequence(Qt::Key_F5), this);
  refresh->setObjectName("ShortcutRefresh");
  ui::connectGuarded(refresh, &QShortcut::activated, this, &TForm1::NactiSoubory);
  auto *quit = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q), this);
  quit->setObjectName("ShortcutClose");
  connect(quit, &QShortcut::activated, this, &QWidget::close);

  Odstranit1->setShortcut(QKeySequence(Qt::Key_Delete));
  Aktualizovat1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_U));
  for (QAction *shelfAction : {Odstranit1, Aktualizovat1}) {
    shelfAction->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    ListView2->addAction(shelfAction);
  }
}

// The start-up's steps end at the first input/output error, as a handler's do. A catalog that
// cannot be read is no such failure: the window's look is read all the same, and its box waits
// until the window is on the screen, so that it stands over the window it speaks of.
void TForm1::FormCreate() {
  ui::runGuarded(this, [&] {
    catalog::CurrentPath.clear();
    m_unreadableAtStart = fillShelf();
    LoadSettings();
  });
}

void TForm1::showEvent(QShowEvent *event) {
  QMainWindow::showEvent(event);
  if (m_shownOnce) return;
  m_shownOnce = true;
  ListView1->currentView()->setFocus();
  // The box waits until the window is exposed: by then the window manager has placed it, and the
  // box, centred on its parent, stands over it rather than where the window was asked to be.
  if (!m_unreadableAtStart) return;
  if (windowHandle()->isExposed())
    reportUnreadableAtStartSoon();
  else
    windowHandle()->installEventFilter(this);
}

bool TForm1::eventFilter(QObject *watched, QEvent *event) {
  if (watched == windowHandle() && event->type() == QEvent::Expose && windowHandle()->isExposed()) {
    windowHandle()->removeEventFilter(this);
    reportUnreadableAtStartSoon();
  }
  return QMainWindow::eventFilter(watched, event);
}

// After the event at hand has been handled and the window drawn; once.
void TForm1::reportUnreadableAtStartSoon() {
  QTimer::singleShot(0, this, [this] {
    if (const std::optional<UnreadableCatalog> unreadable = std::exchange(m_unreadableAtStart, std::nullopt))
      reportUnreadable(*unreadable);
  });
}

// The window manager reports the frame some time after the window is mapped, with a move or a
// resize of the window.
bool TForm1::event(QEvent *event) {
  const bool handled = QMainWindow::event(event);
  if (event->type() == QEvent::Move || event->type() == QEvent::Resize) adoptFrame();
  return handled;
}

void TForm1::closeEvent(QCloseEvent *event) {
  // The program ends even when the settings cannot be written; the box has said why.
  ui::runGuarded(this, [&] { FormClose(); });
  event->accept();
}

void TForm1::FormClose() { SaveSettings(); }

void TForm1::setTitleFor(const std::string &catalogName) {
  setWindowTitle(QStringLiteral("Diskarta - ") + ui::decodeCutForDisplay(catalogName) + QStringLiteral(" \\\\ ") +
                 ui::decodePathCutForDisplay(catalog::CurrentPath));
}

// The search dialog's controls as designed, its layout rule and its life from showing to closing.
#include "ui/search/search_dialog.h"

#include <QCheckBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QShortcut>
#include <QShowEvent>
#include <QStyle>

#include <algorithm>
#include <iterator>

#include "catalog/images.h"
#include "catalog/shelf_search.h"
#include "ui/search/filter_row.h"
#include "ui/search/hit_collector.h"
#include "ui/controls/design_font.h"
#include "ui/controls/error_box.h"
#include "ui/controls/image_list.h"
#include "ui/controls/background_runner.h"
#include "ui/controls/list_control.h"
#include "ui/controls/size_grip_corner.h"
#include "ui/controls/text_lines_view.h"
#include "ui/controls/up_down.h"

TFormFind *FormFind = nullptr;

namespace {

// The layout rule works on the window's outer size as the platform it was made for measures it:
// the client area plus a frame 8 pixels wide and 19 high. With that frame the result areas fill
// the client area whatever frame this desktop draws around it.
constexpr int kFrameWidth = 8;
constexpr int kFrameHeight = 19;
constexpr int kButtonWidth = 61;
constexpr int kHighestLimit = 30000;

// The width a one-line field needs to show `text` whole: the text with a pixel of air on either
// side and the cursor, the field's inner margins and its frame on both sides.
int fieldWidthFor(const QLineEdit *field, const QString &text) {
  constexpr int kInnerMargin = 2;  // QLineEdit's own, beside the text
  constexpr int kAirAndCursor = 3;
  const int frame = field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, field);
  const QMargins margins = field->textMargins();
  return field->fontMetrics().horizontalAdvance(text) + kAirAndCursor + 2 * (kInnerMargin + frame) + margins.left() +
         margins.right();
}

QLineEdit *makeEdit(QWidget *parent, const char *name, const QString &text, QRect bounds) {
  auto *edit = new QLineEdit(text, parent);
  edit->setObjectName(name);
  edit->setGeometry(bounds);
  return edit;
}

QLabel *makeLabel(QWidget *parent, const char *name, const QString &text, QPoint place) {
  auto *label = new QLabel(text, parent);
  label->setObjectName(name);
  label->move(place);
  label->adjustSize();
  return label;
}

}  // namespace

TFormFind::TFormFind(QWidget *parent) : QDialog(parent) {
  setObjectName("FormFind");
  setWindowTitle(QStringLiteral("Vyhledávání"));
  setFont(ui::designFont(14));
  createControls();
  createShelfRunner();
  setTabOrders();
  // The design's outer minimum of 450 by 150, applied to the client area, which keeps the outer
  // size above it on every desktop; wider where the second row needs it, higher by the filter
  // row while that is shown.
  setMinimumForRows();
  resize(designedSize());
  move(237, 214);
}

TFormFind::~TFormFind() = default;  // a shelf search still running is stopped and waited for

void TFormFind::createControls() {
  // The big label first, so that the result areas made after it lie on top of it.
  Label1 = makeLabel(this, "Label1", QStringLiteral("Vyhledávám ..."), {89, 113});
  Label1->setFont(ui::designFont(28, true));
  Label1->setGeometry(89, 113, std::max(191, Label1->sizeHint().width()), 32);

  createResultAreas();
  createFirstRow();
  createSecondRow();

  Edit2 = makeEdit(this, "Edit2", QStringLiteral("Edit2"), kProgressBounds);
  Edit2->setReadOnly(true);
  Edit2->hide();

  filterRow = new ui::FilterRow(this);
  filterRow->placeToggle(UpDown1, Label3, Edit4);
  fitHitCount();
  connect(filterRow, &ui::FilterRow::shownChanged, this, [this] {
    // A window that the shown row made higher is as high as before once the row goes.
    const int before = height();
    setMinimumForRows();
    if (!filterRow->isHidden()) {
      m_grownForFilter += height() - before;
    } else if (m_grownForFilter > 0) {
      resize(width(), height() - m_grownForFilter);
      m_grownForFilter = 0;
    }
    FormResize();
  });
}

// The number of hits, the filter's mark behind it, is whole at every size the dialog allows:
// the field reaches the window's right edge, and the window is never narrower than the field's
// left edge and the widest count.
void TFormFind::fitHitCount() {
  m_countWidth = fieldWidthFor(Edit4, QString::number(kHighestLimit) + ui::FilterRow::mark());
  m_minimumWidth = std::max(450, Edit4->x() + m_countWidth);
}

// The shown filter row takes its height at the narrowest width, where it has the most lines, so
// that the result areas keep the room they have at the design's minimum.
void TFormFind::setMinimumForRows() {
  const int filter = filterRow->isHidden() ? 0 : filterRow->heightAt(m_minimumWidth);
  setMinimumSize(m_minimumWidth, 150 + filter);
}

// The pattern, the choice of where to search and the search button.
void TFormFind::createFirstRow() {
  Edit1 = makeEdit(this, "Edit1", QStringLiteral("Hledaný soubor"), {0, 0, 385, 24});
  Edit1->setMaxLength(20);
  Edit1->installEventFilter(this);

  createEveryCatalogChoice();

  Button_Hledej = new QPushButton(QStringLiteral("Najdi"), this);
  Button_Hledej->setObjectName("Button_Hledej");
  Button_Hledej->setGeometry(394, 0, kButtonWidth, 26);
  // Not a default button: Enter in the limit field must not search. A focused button still
  // answers Enter (see eventFilter).
  Button_Hledej->setAutoDefault(false);
  Button_Hledej->installEventFilter(this);
  connect(Button_Hledej, &QPushButton::clicked, this, &TFormFind::Button_HledejClick);
}

void TFormFind::createEveryCatalogChoice() {
  // The rows of the design are full at every size the layout rule allows, and the result areas
  // take all below them. The pattern field is far wider than its 20 characters ever need, even
  // at the smallest size: the choice of where to search sits at its right end, inside it, and
  // the text stops short of it. It takes no keyboard focus, so Tab goes as designed and a click
  // on it leaves the focus where Enter searches.
  CheckBox2 = new QCheckBox(QStringLiteral("Ve všech CD"), Edit1);
  CheckBox2->setObjectName("CheckBox2");
  CheckBox2->setFocusPolicy(Qt::NoFocus);
  CheckBox2->setCursor(Qt::ArrowCursor);
  CheckBox2->setToolTip(QStringLiteral("Hledat ve všech katalozích seznamu CD, ne jen v otevřeném (Alt+V)"));
  CheckBox2->adjustSize();
  placeCheckBox2();
  // Out of the Tab order, it is reached from the keyboard by its own key.
  auto *toggleEveryCatalog = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_V), this);
  connect(toggleEveryCatalog, &QShortcut::activated, this, [this] {
    if (CheckBox2->isEnabled()) CheckBox2->toggle();
  });
}

// The mode, the limit and the number of hits.
void TFormFind::createSecondRow() {
  CheckBox1 = new QCheckBox(QStringLiteral("Včetně ikonek (velmi pomalé)"), this);
  CheckBox1->setObjectName("CheckBox1");
  CheckBox1->setGeometry(10, 34, 228, 21);
  // Also a change made in code switches the result areas, as the check box's click did.
  connect(CheckBox1, &QCheckBox::toggled, this, &TFormFind::CheckBox1Click);

  Edit3 = makeEdit(this, "Edit3", QStringLiteral("500"), {230, 34, 73, 24});
  UpDown1 = new ui::UpDown(Edit3, this);
  UpDown1->setObjectName("UpDown1");
  UpDown1->setRange(1, kHighestLimit);
  UpDown1->setIncrement(100);
  UpDown1->setPosition(500);
  // Attached at the field's right edge, as high as the field.
  UpDown1->setGeometry(Edit3->geometry().right() + 1, Edit3->y(), 18, Edit3->height());

  Label2 = makeLabel(this, "Label2", QStringLiteral("Max."), {0, 37});
  Label3 = makeLabel(this, "Label3", QStringLiteral("Nalezeno"), {346, 37});
  Edit4 = makeEdit(this, "Edit4", QString(), {413, 34, 74, 24});
  Edit4->setReadOnly(true);
  fitSecondRow();
}

// The row was laid out for a face narrower than most desktops' sans-serif. The check box's
// caption and "Max." take the width their texts need, in the dialog's font; the limit field,
// which "Max." labels from its left, gives up the room they need beyond the design from its left
// edge, keeping its right edge with the spinner, while the highest limit still fits in it; beyond
// that the field and the spinner move right, into the gap before "Nalezeno".
void TFormFind::fitSecondRow() {
  constexpr int kGap = 4;
  CheckBox1->resize(CheckBox1->sizeHint().width(), CheckBox1->height());
  Label2->adjustSize();
  Label2->move(CheckBox1->geometry().right() + 1 + kGap, 37);
  const int left = std::max(Edit3->x(), Label2->geometry().right() + 1 + kGap);
  const int right = Edit3->geometry().right();
  const int highestLimit = fieldWidthFor(Edit3, ui::formatGrouped(kHighestLimit, QLocale()));
  const int shift = std::max(0, left + highestLimit - 1 - right);
  Edit3->setGeometry(left, Edit3->y(), right + shift + 1 - left, Edit3->height());
  UpDown1->move(UpDown1->x() + shift, UpDown1->y());
  // "Nalezeno" and its field keep their place while the gap before them allows.
  const int push = std::max(0, UpDown1->geometry().right() + 1 + 2 * kGap - Label3->x());
  Label3->move(Label3->x() + push, Label3->y());
  Edit4->move(Edit4->x() + push, Edit4->y());
}

void TFormFind::createResultAreas() {
  ListView1 = new ui::ListControl(this);
  ListView1->setObjectName("ListView1");
  ListView1->setGeometry(0, 69, 400, 197);
  ListView1->setPictures(&ui::ImageListSmall());
  ListView1->setColumns({{QStringLiteral("CD"), 50, 0, Qt::AlignLeft},
                         {QStringLiteral("Adresář"), 150, 0, Qt::AlignLeft, catalog::kImageDirectory},
                         {QStringLiteral("Soubor"), 100, 0, Qt::AlignLeft},
                         {QStringLiteral("Velikost"), 50, 0, Qt::AlignRight},
                         {QStringLiteral("Datum"), 40, 0, Qt::AlignLeft},
                         {QStringLiteral("Atribut"), 30, 0, Qt::AlignLeft},
                         {QString::fromUtf8("Umístění"), 80, 0, Qt::AlignLeft}});
  ListView1->setColumnHidden(kLocationColumn, true);
  ListView1->setViewStyle(ui::ViewStyle::Report);
  ListView1->setGridLines(true);
  // The window's size grips lie in the result areas' corners between their scroll bars.
  ListView1->showSizeGripInCorner();
  ListView1->setListFont(ui::designFont(14));
  ListView1->hide();
  // The jump may open another catalog, whose file may have gone meanwhile.
  ui::connectGuarded(ListView1, &ui::ListControl::doubleClicked, this, &TFormFind::ListView1DblClick);
  ui::connectGuarded(ListView1, &ui::ListControl::keyPressed, this, &TFormFind::ListView1KeyPress);
  addSaveHitsEntry();

  // Up to 30000 hit lines: a view that lays out only the lines in sight.
  Memo1 = new ui::TextLinesView(this);
  Memo1->setObjectName("Memo1");
  Memo1->setGeometry(0, 64, 228, 109);
  ui::putSizeGripInCorner(Memo1);  // both scroll bars shown, as designed
}

void TFormFind::setTabOrders() {
  QWidget *order[] = {ListView1, Edit1, Button_Hledej, Edit2, CheckBox1, Memo1, Edit3, Edit4, UpDown1};
  for (std::size_t i = 0; i + 1 < std::size(order); ++i) setTabOrder(order[i], order[i + 1]);
}

void TFormFind::FormActivate() { setWindowTitle(QStringLiteral("Vyhledávání")); }

void TFormFind::FormClose() {
  setWindowTitle(QStringLiteral("Zavírá se formulář ..."));
  hideProgress();
  clearResults();
  Edit4->clear();
}

void TFormFind::FormResize() {
  // W and H are taken afresh at every step, since step 1 may change them.
  const auto outerWidth = [this] { return width() + kFrameWidth; };
  const auto outerHeight = [this] { return height() + kFrameHeight; };
  if (outerWidth() < 300) resize(300 - kFrameWidth, height());
  if (outerHeight() < 150) resize(width(), 150 - kFrameHeight);
  ListView1->resize(outerWidth() - 8, ListView1->height());
  Memo1->resize(outerWidth() - 8, Memo1->height());
  ListView1->resize(ListView1->width(), outerHeight() - 88);
  Memo1->resize(Memo1->width(), outerHeight() - 84);
  Edit1->resize(outerWidth() - 62, Edit1->height());
  placeCheckBox2();
  Button_Hledej->move(outerWidth() - 58, Button_Hledej->y());
  // Placed by the rule, the designed width would reach past the right edge of the window.
  Button_Hledej->resize(std::min(kButtonWidth, width() - Button_Hledej->x()), Button_Hledej->height());
  Edit4->resize(std::max(m_countWidth, width() - Edit4->x()), Edit4->height());
  filterRow->fit(Memo1, ListView1);
  update();
}

void TFormFind::Edit1KeyPress(int key) {
  if (key == 13) Button_HledejClick();
}

void TFormFind::CheckBox1Click() {
  ListView1->setVisible(CheckBox1->isChecked());
  Memo1->setVisible(!CheckBox1->isChecked());
}

void TFormFind::ListView1KeyPress(int key) {
  if (key == 13) ListView1DblClick();
}

void TFormFind::done(int result) {
  // Closing stops a shelf search: its workers are waited for before the results go.
  if (shelfSearchRunning()) {
    m_shelfRunner->stop();
    m_shelfRunner->finish();
  }
  FormClose();
  QDialog::done(result);
}

bool TFormFind::event(QEvent *event) {
  if (event->type() == QEvent::WindowActivate) FormActivate();
  return QDialog::event(event);
}

bool TFormFind::eventFilter(QObject *watched, QEvent *event) {
  if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
  const int key = static_cast<QKeyEvent *>(event)->key();
  if (key != Qt::Key_Return && key != Qt::Key_Enter) return QDialog::eventFilter(watched, event);
  // Enter in the pattern field searches; on the focused button it presses the button.
  if (watched == Edit1) Edit1KeyPress(13);
  if (watched == Button_Hledej) Button_HledejClick();
  return true;
}

void TFormFind::showEvent(QShowEvent *event) {
  QDialog::showEvent(event);
  // The caption must read "Vyhledávání" from the first painted frame on, also where the desktop
  // activates the window only later.
  if (!event->spontaneous()) FormActivate();
}

void TFormFind::resizeEvent(QResizeEvent *event) {
  QDialog::resizeEvent(event);
  FormResize();
}

void TFormFind::clearResults() {
  ListView1->clear();
  Memo1->clear();
  m_resultsFromShelf = false;
}

void TFormFind::placeCheckBox2() {
  constexpr int kInset = 4;
  const QSize size = CheckBox2->size();
  CheckBox2->move(Edit1->width() - size.width() - kInset, (Edit1->height() - size.height()) / 2);
  Edit1->setTextMargins(0, 0, size.width() + 2 * kInset, 0);
}

int TFormFind::memoLineCount() const { return Memo1->lineCount(); }

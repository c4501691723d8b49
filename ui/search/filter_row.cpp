/*
 * Keeps the row of search filters, turns its fields into SearchFilterSettings and places the row
 * by hand, without a Qt layout. Toggling the button shows or hides the row and emits
 * shownChanged(), on which the dialog is to lay itself out and call fit(). settings() reads the
 * controls afresh on each call, and active(), statusMark() and description() rest on it.
 * fieldsReadable() is the check to make before a search, since settings() by itself passes over a
 * size or date it cannot read. The toggle's checked state, not the row's visibility, decides
 * whether the filter counts.
 */
#include "ui/search/filter_row.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>
#include <QToolButton>

#include <algorithm>
#include <optional>

#include "catalog/images.h"
#include "catalog/size_line.h"
#include "ui/controls/text_codec.h"

namespace ui {

namespace {

constexpr int kLinePitch = 24;  // the row's fields are 22 high, a line 24
constexpr int kFieldHeight = 22;
constexpr int kGroupGap = 8;
constexpr int kInnerGap = 3;
constexpr int kPatternLength = 20;  // as the pattern field

const QString kSizeTip = QStringLiteral(
    "Velikost v bajtech, nebo s k, M, G (násobky 1024), např. 700k nebo 1,5M; obě meze se počítají. "
    "Katalog uchovává jen dolních 32 bitů velikosti: soubory od 4 GiB výš se od menších nerozliší.");
const QString kDateTip = QStringLiteral(
    "Datum jako d.m.rrrr (nebo rrrr-mm-dd, m/d/rr či v zápisu prostředí); celé dny, oba se počítají. "
    "Položka, jejíž datum nelze přečíst, filtrem data neprojde.");

// settings() and unreadableField() both read sizes and dates through this, so they judge the same
// bytes; blanks around a value do not count.
std::string typedBytes(const QLineEdit *field) { return encodeTyped(field->text().trimmed()); }

}  // namespace

FilterRow::FilterRow(QWidget *dialog) : QWidget(dialog) {
  setObjectName("FilterRow");
  createControls();
  hide();
}

void FilterRow::createControls() {
  // The toggle is a child of the dialog, not of the row, or hiding the row would hide it too.
  ToolButton_Filtr = new QToolButton(parentWidget());
  ToolButton_Filtr->setObjectName("ToolButton_Filtr");
  ToolButton_Filtr->setText(QStringLiteral("Filtr"));
  ToolButton_Filtr->setCheckable(true);
  // As "Ve všech CD": out of the designed Tab order, reached by its own key.
  ToolButton_Filtr->setFocusPolicy(Qt::NoFocus);
  ToolButton_Filtr->setToolTip(QStringLiteral("Zúžit hledání: bez, velikost, datum, typ (Alt+F)"));
  connect(ToolButton_Filtr, &QToolButton::toggled, this, &FilterRow::setShown);
  // toggle() works on a disabled button as well, so the key has to ask isEnabled() first.
  auto *shortcut = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_F), parentWidget());
  connect(shortcut, &QShortcut::activated, this, [this] {
    if (ToolButton_Filtr->isEnabled()) ToolButton_Filtr->toggle();
  });

  EditBez = makeField("EditBez", 72, QStringLiteral("Jména, která odpovídají tomuto vzoru, se vynechají"));
  EditBez->setMaxLength(kPatternLength);
  EditSizeFrom = makeField("EditSizeFrom", 44, kSizeTip);
  EditSizeTo = makeField("EditSizeTo", 44, kSizeTip);
  EditDateFrom = makeField("EditDateFrom", 76, kDateTip);
  EditDateTo = makeField("EditDateTo", 76, kDateTip);

  ComboType = new QComboBox(this);
  ComboType->setObjectName("ComboType");
  ComboType->setToolTip(QStringLiteral("Jen soubory jednoho typu (podle obrázku)"));
  // This entry holds index 0, so picture group n sits at n + 1; settings() takes the 1 off again.
  ComboType->addItem(QStringLiteral("vše"));
  for (const catalog::PictureGroup &group : catalog::pictureGroups())
    ComboType->addItem(QString::fromUtf8(group.czech.data(), qsizetype(group.czech.size())));
  ComboType->resize(ComboType->sizeHint().width(), kFieldHeight);

  CheckFiles = new QCheckBox(QStringLiteral("jen soubory"), this);
  CheckFiles->setObjectName("CheckFiles");
  CheckDirs = new QCheckBox(QStringLiteral("jen adresáře"), this);
  CheckDirs->setObjectName("CheckDirs");
  for (QCheckBox *box : {CheckFiles, CheckDirs}) box->resize(box->sizeHint().width(), kFieldHeight);
  // The two exclude each other; neither checked takes both kinds.
  connect(CheckFiles, &QCheckBox::toggled, this, [this](bool on) {
    // Unchecking the other box fires its toggled(false), which does nothing here, so the two
    // handlers do not chase each other.
    if (on) CheckDirs->setChecked(false);
  });
  connect(CheckDirs, &QCheckBox::toggled, this, [this](bool on) {
    if (on) CheckFiles->setChecked(false);
  });

  LabelProblem = makeLabel(QString());
  LabelProblem->setObjectName("LabelProblem");
  LabelProblem->setStyleSheet(QStringLiteral("color: #b00000"));
  LabelProblem->hide();
  for (QLineEdit *field : {EditSizeFrom, EditSizeTo, EditDateFrom, EditDateTo})
    connect(field, &QLineEdit::textEdited, this, [this] { sayProblem(QString()); });

  // LabelProblem has to stay first in its group: layOut() knows the group by its front widget and
  // skips it while the label is empty.
  m_groups = {{makeLabel(QStringLiteral("bez")), EditBez},
              {makeLabel(QStringLiteral("velikost")), EditSizeFrom, makeLabel(QStringLiteral("–")), EditSizeTo},
              {ComboType},
              {makeLabel(QStringLiteral("datum")), EditDateFrom, makeLabel(QStringLiteral("–")), EditDateTo},
              {CheckFiles},
              {CheckDirs},
              {LabelProblem}};
}

QLineEdit *FilterRow::makeField(const char *name, int width, const QString &toolTip) {
  auto *field = new QLineEdit(this);
  field->setObjectName(name);
  field->setToolTip(toolTip);
  field->resize(width, kFieldHeight);
  return field;
}

// The width is measured once, from the text given here; a later change of text needs a new resize,
// as in sayProblem(), because layOut() goes by width().
QLabel *FilterRow::makeLabel(const QString &text) {
  auto *label = new QLabel(text, this);
  label->resize(label->sizeHint().width(), kFieldHeight);
  return label;
}

void FilterRow::placeToggle(const QWidget *after, QWidget *label, QLineEdit *field) {
  // The gap before "Nalezeno" takes the toggle, in the dialog's face, its caption whole. Where
  // the gap is narrower, "Nalezeno" moves right, and its field gives up that much of its width,
  // keeping its right edge, as long as the largest number of hits still fits in it.
  constexpr int kGap = 4, kPadding = 6;
  // A desktop may give tool buttons a smaller face of their own.
  ToolButton_Filtr->setFont(parentWidget()->font());
  const QFontMetrics metrics(ToolButton_Filtr->font());
  const int left = after->geometry().right() + 1 + kGap;
  const int width = metrics.horizontalAdvance(ToolButton_Filtr->text()) + 2 * kPadding;
  ToolButton_Filtr->setGeometry(left, after->y(), width, after->height());
  // right() is the last pixel inside, hence the + 1. A toggle ending at 199 needs the label at
  // 204, so a label at 190 is pushed by 14. Called again with nothing else changed, the push is 0
  // and nothing moves twice.
  const int push = std::max(0, ToolButton_Filtr->geometry().right() + 1 + kGap - label->x());
  if (push == 0) return;
  label->move(label->x() + push, label->y());
  const int narrowest = field->fontMetrics().horizontalAdvance(QStringLiteral("30000")) + 2 * kPadding;
  const int fieldLeft = field->x() + push;
  // With a field from 100 to 159, a push of 14 and a narrowest width of 50, the left edge goes to
  // 114 and the right one to 163, as 159 would leave only 46.
  const int fieldRight = std::max(field->geometry().right(), fieldLeft + narrowest - 1);
  field->setGeometry(fieldLeft, field->y(), fieldRight + 1 - fieldLeft, field->height());
}

int FilterRow::layOut(int width, bool place) {
  // The row keeps off the window's edges as the controls above it do.
  constexpr int kMargin = 6;
  int x = kMargin, line = 0;
  for (const std::vector<QWidget *> &group : m_groups) {
    if (group.front() == LabelProblem && LabelProblem->text().isEmpty()) continue;
    // Each widget adds its gap, so starting at minus one gap leaves gaps only between them: widths
    // 20 and 72 make 95.
    int groupWidth = -kInnerGap;
    for (const QWidget *widget : group) groupWidth += widget->width() + kInnerGap;
    // A group at the start of a line stays there even if it is too wide, so no empty line is made.
    if (x > kMargin && x + groupWidth > width - kMargin) {
      x = kMargin;
      ++line;
    }
    for (QWidget *widget : group) {
      if (place) widget->move(x, 1 + line * kLinePitch);
      x += widget->width() + kInnerGap;
    }
    x += kGroupGap - kInnerGap;
  }
  return (line + 1) * kLinePitch;
}

void FilterRow::fit(QWidget *textArea, QWidget *list) {
  // The first call takes the tops as designed, so neither area may have been moved down before it.
  if (m_designedTextTop < 0) {
    m_designedTextTop = textArea->y();
    m_designedListTop = list->y();
  }
  // The row's height is taken off the areas' present height, so the layout rule has to size them
  // anew before each call; otherwise two calls with a row 48 high would take 96.
  int taken = 0;
  // isHidden() is false once the row was asked to show, even if the dialog is not on screen yet;
  // isVisible() would wait for the dialog.
  if (!isHidden()) {
    taken = layOut(parentWidget()->width());
    setGeometry(0, m_designedTextTop, parentWidget()->width(), taken);
    raise();
  }
  // The layout rule has sized the areas to the designed tops; the row takes its height of them.
  textArea->setGeometry(0, m_designedTextTop + taken, textArea->width(), std::max(0, textArea->height() - taken));
  list->setGeometry(0, m_designedListTop + taken, list->width(), std::max(0, list->height() - taken));
}

void FilterRow::setShown(bool shown) {
  // The window keeps its size: the row takes its height from the result areas.
  setVisible(shown);
  if (shown) EditBez->setFocus();
  emit shownChanged();
}

catalog::SearchFilterSettings FilterRow::settings() const {
  catalog::SearchFilterSettings settings;
  if (!ToolButton_Filtr->isChecked()) return settings;
  // The pattern is taken as typed, blanks included, unlike the trimmed sizes and dates.
  if (const std::string bez = encodeTyped(EditBez->text()); !bez.empty()) settings.excluded.push_back(bez);
  settings.minSize = catalog::sizeFromText(typedBytes(EditSizeFrom));
  settings.maxSize = catalog::sizeFromText(typedBytes(EditSizeTo));
  const platform::DateParser dates(platform::LocaleFormats::fromLocale());
  settings.from = catalog::dayStartOfText(dates, typedBytes(EditDateFrom));
  settings.before = catalog::dayAfterText(dates, typedBytes(EditDateTo));
  if (ComboType->currentIndex() > 0) settings.addImage(catalog::pictureGroups()[ComboType->currentIndex() - 1].image);
  if (CheckFiles->isChecked()) settings.kind = catalog::EntryKind::Files;
  if (CheckDirs->isChecked()) settings.kind = catalog::EntryKind::Directories;
  return settings;
}

QLineEdit *FilterRow::unreadableField() const {
  if (!ToolButton_Filtr->isChecked()) return nullptr;
  // Checked in the order of the row, so the first bad field from the left is found; an empty field
  // sets no limit and is no fault.
  for (QLineEdit *field : {EditSizeFrom, EditSizeTo})
    if (!field->text().trimmed().isEmpty() && !catalog::sizeFromText(typedBytes(field))) return field;
  const platform::DateParser dates(platform::LocaleFormats::fromLocale());
  for (QLineEdit *field : {EditDateFrom, EditDateTo})
    if (!field->text().trimmed().isEmpty() && !dates.parse(typedBytes(field))) return field;
  return nullptr;
}

bool FilterRow::fieldsReadable() {
  QLineEdit *field = unreadableField();
  if (field == nullptr) {
    sayProblem(QString());
    return true;
  }
  const bool size = field == EditSizeFrom || field == EditSizeTo;
  sayProblem((size ? QStringLiteral("Velikost „%1“ nelze přečíst") : QStringLiteral("Datum „%1“ nelze přečíst"))
                 .arg(field->text().trimmed()));
  field->setFocus();
  field->selectAll();
  return false;
}

void FilterRow::sayProblem(const QString &text) {
  // Each keystroke in a size or date field comes here with an empty text; without this return each
  // would make the dialog lay itself out.
  if (LabelProblem->text() == text) return;
  LabelProblem->setText(text);
  LabelProblem->resize(LabelProblem->sizeHint().width(), kFieldHeight);
  LabelProblem->setVisible(!text.isEmpty());
  // The words may take a line of their own: the dialog lays itself out again.
  emit shownChanged();
}

void FilterRow::setChangeable(bool changeable) {
  setEnabled(changeable);
  // The toggle needs its own call, since disabling the row reaches only the row's children.
  ToolButton_Filtr->setEnabled(changeable);
}

QString FilterRow::mark() { return QStringLiteral(" (filtr)"); }

QString FilterRow::statusMark() const { return active() ? mark() : QString(); }

QString FilterRow::description() const {
  if (!active()) return QString();
  QStringList parts;
  if (!EditBez->text().isEmpty()) parts << QStringLiteral("bez ") + EditBez->text();
  // One of the three cases holds unless both fields are empty, which adds nothing: "700k" alone in
  // the first field gives "velikost od 700k", "1M" and "5M" give "velikost 1M – 5M".
  const auto range = [&](const QString &what, const QLineEdit *fromField, const QLineEdit *toField) {
    const QString from = fromField->text().trimmed(), to = toField->text().trimmed();
    if (!from.isEmpty() && !to.isEmpty()) parts << what + QStringLiteral(" %1 – %2").arg(from, to);
    if (!from.isEmpty() && to.isEmpty()) parts << what + QStringLiteral(" od ") + from;
    if (from.isEmpty() && !to.isEmpty()) parts << what + QStringLiteral(" do ") + to;
  };
  range(QStringLiteral("velikost"), EditSizeFrom, EditSizeTo);
  range(QStringLiteral("datum"), EditDateFrom, EditDateTo);
  if (ComboType->currentIndex() > 0) parts << ComboType->currentText();
  if (CheckFiles->isChecked()) parts << CheckFiles->text();
  if (CheckDirs->isChecked()) parts << CheckDirs->text();
  return QStringLiteral("Filtr: ") + parts.join(QStringLiteral(", "));
}

}  // namespace ui

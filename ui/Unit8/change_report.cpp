/*
 * Shows the differences found in a catalog as a table that sorts and filters by kind of change,
 * and lets the user save them, bring back the previous version or jump to an entry in the main
 * window. showReport takes over a diff and fills the source model from it; the view sees that
 * model only through a proxy. Rows refer to their changes by index into m_diff, so the diff and
 * the rows have to be replaced together. The same dialog can take one report after another, as
 * showReport also resets the filter and the restore button.
 */
#include "ui/Unit8/change_report.h"

#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include "catalog/catalog_update.h"
#include "catalog/diff_report.h"
#include "catalog/size_line.h"
#include "platform/file_ops.h"
#include "platform/locale_formats.h"
#include "platform/text_file.h"
#include "ui/Unit1/main_window.h"
#include "ui/controls/error_box.h"
#include "ui/controls/text_codec.h"

TFormChanges *FormChanges = nullptr;

namespace {

// Roles in use run to Qt::UserRole + 3: kChangeRole + 1 holds the number of the kind for the
// filter. A new role must start above that.
constexpr int kSortRole = Qt::UserRole + 1;
constexpr int kChangeRole = Qt::UserRole + 2;  // the change's index in the report, on the first column

// The item has no owner until appendRow hands it to the model. The sort key is kept apart from the
// text, so numbers and times need not sort as they are spelled.
QStandardItem *cell(const QString &text, const QVariant &sortKey) {
  auto *item = new QStandardItem(text);
  item->setEditable(false);
  item->setData(sortKey, kSortRole);
  return item;
}

QStandardItem *sizeCell(const std::string &sizeLine) {
  const std::optional<std::uint32_t> size = catalog::sizeFromLine(sizeLine);
  auto *item = cell(QString::fromStdString(sizeLine), size ? QVariant(qulonglong(*size)) : QVariant(-1));
  item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return item;
}

// Dates sort as times where they read as such, else as texts after them.
QStandardItem *dateCell(const std::string &date, const platform::DateParser &dates) {
  // An empty date gets the key -1. Texts that do not parse all share INT64_MAX, so in ascending
  // order they follow the parsed dates.
  const std::optional<std::time_t> t = dates.parse(date);
  return cell(ui::decodeForDisplay(date),
              t ? QVariant(qlonglong(*t)) : QVariant(date.empty() ? qlonglong(-1) : qlonglong(INT64_MAX)));
}

QStandardItem *textCell(const std::string &utf8) {
  const QString text = QString::fromStdString(utf8);
  return cell(text, text);
}

}  // namespace

TFormChanges::TFormChanges(QWidget *parent) : QDialog(parent) {
  setObjectName("FormChanges");
  resize(720, 440);

  LabelSummary = new QLabel(this);
  LabelSummary->setObjectName("LabelSummary");
  LabelSummary->setWordWrap(true);
  LabelSummary->setTextInteractionFlags(Qt::TextSelectableByMouse);

  ComboBoxKind = new QComboBox(this);
  ComboBoxKind->setObjectName("ComboBoxKind");
  // The item data is what setKindFilter receives: -1 for no filter, otherwise the number of the
  // kind.
  ComboBoxKind->addItem(QStringLiteral("vše"), -1);
  for (const catalog::ChangeKind kind :
       {catalog::ChangeKind::kAdded, catalog::ChangeKind::kRemoved, catalog::ChangeKind::kChanged,
        catalog::ChangeKind::kMoved, catalog::ChangeKind::kAttributes})
    ComboBoxKind->addItem(QString::fromStdString(std::string(catalog::changeKindCaption(kind))), int(kind));
  // Connected only after the items are in: adding the first one changes the current index, which
  // would call setKindFilter before m_proxy is created.
  connect(ComboBoxKind, &QComboBox::currentIndexChanged, this,
          [this](int index) { setKindFilter(ComboBoxKind->itemData(index).toInt()); });

  m_model = new QStandardItemModel(0, kColumns, this);
  m_model->setHorizontalHeaderLabels({QStringLiteral("Druh"), QStringLiteral("Cesta"), QStringLiteral("Velikost před"),
                                      QStringLiteral("Velikost po"), QStringLiteral("Datum před"),
                                      QStringLiteral("Datum po"), QStringLiteral("Původní cesta")});
  m_proxy = new QSortFilterProxyModel(this);
  m_proxy->setSourceModel(m_model);
  m_proxy->setSortRole(kSortRole);
  m_proxy->setFilterKeyColumn(kKind);
  // The filter compares the number of the kind, not the caption, so changing a caption's wording
  // does not affect it.
  m_proxy->setFilterRole(kChangeRole + 1);

  ListChanges = new QTableView(this);
  ListChanges->setObjectName("ListChanges");
  ListChanges->setModel(m_proxy);
  // Enabling sorting sorts at once by the header's current section, so the sortByColumn(-1) call
  // has to come after this.
  ListChanges->setSortingEnabled(true);
  ListChanges->setSelectionBehavior(QAbstractItemView::SelectRows);
  ListChanges->setSelectionMode(QAbstractItemView::SingleSelection);
  ListChanges->setEditTriggers(QAbstractItemView::NoEditTriggers);
  ListChanges->verticalHeader()->hide();
  ListChanges->verticalHeader()->setDefaultSectionSize(ListChanges->fontMetrics().height() + 4);
  ListChanges->setWordWrap(false);
  ListChanges->horizontalHeader()->setStretchLastSection(true);
  ListChanges->sortByColumn(-1, Qt::AscendingOrder);  // the report's own order until a header is clicked
  ui::connectGuarded(ListChanges, &QTableView::doubleClicked, this,
                     [this](const QModelIndex &index) { openChange(index.row()); });

  ButtonSave = new QPushButton(QStringLiteral("Uložit zprávu ..."), this);
  ButtonSave->setObjectName("ButtonSave");
  ui::connectGuarded(ButtonSave, &QPushButton::clicked, this, &TFormChanges::ButtonSaveClick);
  ButtonRestore = new QPushButton(QStringLiteral("Vrátit předchozí verzi"), this);
  ButtonRestore->setObjectName("ButtonRestore");
  ui::connectGuarded(ButtonRestore, &QPushButton::clicked, this, &TFormChanges::ButtonRestoreClick);
  ButtonClose = new QPushButton(QStringLiteral("Zavřít"), this);
  ButtonClose->setObjectName("ButtonClose");
  connect(ButtonClose, &QPushButton::clicked, this, &QDialog::close);
  // Push buttons in a dialog are auto-default, so without this Enter could press one of them.
  for (QPushButton *button : {ButtonSave, ButtonRestore, ButtonClose}) button->setAutoDefault(false);

  auto *filterRow = new QHBoxLayout;
  filterRow->addWidget(new QLabel(QStringLiteral("Zobrazit:"), this));
  filterRow->addWidget(ComboBoxKind);
  filterRow->addStretch();
  auto *buttons = new QHBoxLayout;
  buttons->addWidget(ButtonSave);
  buttons->addWidget(ButtonRestore);
  buttons->addStretch();
  buttons->addWidget(ButtonClose);
  auto *layout = new QVBoxLayout(this);
  layout->addWidget(LabelSummary);
  layout->addLayout(filterRow);
  layout->addWidget(ListChanges, 1);
  layout->addLayout(buttons);
}

void TFormChanges::showReport(const std::string &catalogName, catalog::CatalogDiff diff) {
  m_catalogName = catalogName;
  m_diff = std::move(diff);
  setWindowTitle(QStringLiteral("Změny v katalogu %1").arg(ui::decodeForDisplay(catalogName)));
  QStringList summary;
  for (const std::string &line : catalog::diffSummaryLines(m_diff)) summary << QString::fromStdString(line);
  LabelSummary->setText(summary.join('\n'));
  // Both the state and the caption are set again, because a restore during an earlier report
  // leaves the button disabled with another text.
  ButtonRestore->setEnabled(catalog::hasPreviousVersion(catalogName));
  ButtonRestore->setText(QStringLiteral("Vrátit předchozí verzi"));
  fillList();
  ComboBoxKind->setCurrentIndex(0);
  // The combo box signals only a change of index; if it already stood at 0, the call above does
  // nothing, so the filter is cleared here directly.
  setKindFilter(-1);
}

void TFormChanges::fillList() {
  // removeRows deletes the old items but keeps the columns and their header labels, which clear()
  // would drop.
  m_model->removeRows(0, m_model->rowCount());
  const platform::DateParser dates(platform::LocaleFormats::fromLocale());
  for (std::size_t i = 0; i < m_diff.changes.size(); ++i) {
    const catalog::Change &c = m_diff.changes[i];
    // The order of the cells must match the header labels set in the constructor, and the caption
    // cell must stay at kKind, where the filter and openChange look.
    QList<QStandardItem *> row = {
        textCell(std::string(catalog::changeKindCaption(c.kind))),
        textCell(catalog::displayReportPath(c.path())),
        sizeCell(c.before.size),
        sizeCell(c.after.size),
        dateCell(c.before.date, dates),
        dateCell(c.after.date, dates),
        textCell(c.kind == catalog::ChangeKind::kMoved ? catalog::displayReportPath(c.before.path) : std::string()),
    };
    row[kKind]->setData(qulonglong(i), kChangeRole);
    row[kKind]->setData(QString::number(int(c.kind)), kChangeRole + 1);
    m_model->appendRow(row);
  }
  ListChanges->resizeColumnsToContents();
}

void TFormChanges::setKindFilter(int kind) {
  // An empty pattern lets every row through. The anchors demand the whole number: kind 2 gives
  // "^2$", which matches "2" but not "12".
  m_proxy->setFilterRegularExpression(kind < 0 ? QString() : QStringLiteral("^%1$").arg(kind));
}

// Writes from m_diff rather than from the table, so the filter and the sorting on screen do not
// affect the file.
void TFormChanges::saveReport(const std::string &path) const {
  platform::replaceTextFile(path, [&](platform::TextWriter &out) {
    catalog::writeDiffCsv(m_diff, [&](const std::string &line) { out.writeLine(line); });
  });
}

void TFormChanges::ButtonSaveClick() {
  const QString path = QFileDialog::getSaveFileName(
      this, QStringLiteral("Uložit zprávu"), ui::decodeForDisplay(m_catalogName) + QStringLiteral(" - změny.csv"),
      QStringLiteral("CSV (*.csv)"));
  // A cancelled file dialog returns an empty path, and nothing is written.
  if (!path.isEmpty()) saveReport(QFile::encodeName(path).toStdString());
}

// The file is restored first: if that throws, the button stays usable and the main window is not
// told of a replacement. Afterwards the button stays disabled until the next showReport; the list
// itself is not refilled.
void TFormChanges::ButtonRestoreClick() {
  catalog::restorePreviousVersion(m_catalogName);
  ButtonRestore->setEnabled(false);
  ButtonRestore->setText(QStringLiteral("Předchozí verze vrácena"));
  if (Form1) Form1->catalogFileReplaced(m_catalogName);
}

// Takes a row as the view counts it, after sorting and filtering. The change is found through the
// index stored in the kKind cell, whichever column was double-clicked.
void TFormChanges::openChange(int proxyRow) {
  const QModelIndex index = m_proxy->index(proxyRow, kKind);
  if (!index.isValid() || Form1 == nullptr) return;
  const catalog::Change &c = m_diff.changes[m_proxy->data(index, kChangeRole).toULongLong()];
  // The report's path joins the names by "/"; the catalog's folders end each with a backslash.
  const std::string &path = c.path();
  // For "a/b/c.txt" the directory becomes "a\b\" and the name "c.txt". Without a slash the
  // directory is empty and the whole path is the name.
  const std::size_t slash = path.rfind('/');
  std::string directory = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  for (char &ch : directory)
    if (ch == '/') ch = '\\';
  const std::string name = path.substr(slash == std::string::npos ? 0 : slash + 1);
  // A removed entry is described by its before side, any other by its after side. A directory is
  // looked up by its name in brackets, so "Foto" is passed as "[Foto]".
  const bool isDirectory = c.kind == catalog::ChangeKind::kRemoved ? c.before.directory : c.after.directory;
  Form1->showHit(directory, isDirectory ? "[" + name + "]" : name, &m_catalogName);
}

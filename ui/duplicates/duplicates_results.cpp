// What a duplicate search found: the groups with their copies, the table of catalogs, the status
// line, and the report saved as CSV.
#include <QFileDialog>
#include <QFont>
#include <QHeaderView>
#include <QScrollBar>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>

#include <algorithm>

#include "catalog/disc_card_shelf.h"
#include "catalog/duplicates_report.h"
#include "catalog/output_file.h"
#include "catalog/images.h"
#include "platform/file_ops.h"
#include "platform/text_file.h"
#include "ui/duplicates/duplicates_window.h"
#include "ui/controls/image_list.h"
#include "ui/controls/text_codec.h"

namespace {

// The groups shown at most; the saved report holds them all.
constexpr std::size_t kMaxGroupsShown = 20000;

// Groups the digits the Czech way whatever the default locale is, so 1048576 reads as 1 048 576 B.
// The cast picks one overload of toString on every platform.
QString bytesText(std::uint64_t bytes) { return QLocale(QLocale::Czech).toString(qulonglong(bytes)) + " B"; }

// The plain number is kept under UserRole beside the shown text, which may carry digit grouping
// and a unit. The item belongs to nobody until setItem hands it to the table.
QTableWidgetItem *numberItem(std::uint64_t value, const QString &text) {
  auto *item = new QTableWidgetItem(text);
  item->setData(Qt::UserRole, qulonglong(value));
  item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return item;
}

}  // namespace

// Expects m_result and m_scope to come from the same run, as endRun sets them: every catalog
// number in the result is a position in m_scope. Both views are filled anew, so nothing of an
// earlier result stays.
void TFormDupes::showResult() {
  fillGroups();
  fillCatalogTable();
  LabelStatus->setText(statusText());
  QStringList unreadable, notCompared;
  for (const std::size_t c : m_result->unreadableCatalogs()) unreadable << ui::decodeForDisplay(m_scope[c]);
  // Each catalog the content key could not compare, with its reason.
  for (const std::size_t c : m_result->catalogsNotCompared())
    notCompared << ui::decodeForDisplay(m_scope[c]) + QStringLiteral(": ") +
                       QString::fromStdString(m_result->catalogs[c].notCompared);
  QStringList tip;
  if (!unreadable.isEmpty()) tip << QString::fromUtf8("Nečitelné katalogy:\n") + unreadable.join('\n');
  if (!notCompared.isEmpty()) tip << QString::fromUtf8("Neporovnané katalogy:\n") + notCompared.join('\n');
  // With both lists empty the tip is an empty string, which removes the tip left by an earlier
  // run.
  LabelStatus->setToolTip(tip.join(QStringLiteral("\n\n")));
  // A run that finds no group disables the button again, even if an earlier one had enabled it.
  ButtonSave->setEnabled(!m_result->groups.empty());
}

// Builds a tree of two levels: a header for each group and a row below it for each copy. Column 0
// keeps the position of the group or copy in m_result under UserRole, and TreeGroupsDblClick finds
// the copy again by those two numbers, so the tree must be refilled whenever m_result changes.
void TFormDupes::fillGroups() {
  TreeGroups->clear();
  // Where each catalog's disc is kept, from its card: a column of its own, shown when any has one.
  QStringList locations;
  // One entry for each catalog in the order of m_scope, empty ones included, so that copy.catalog
  // can index the list below. The card is looked up once for each catalog here, not for each copy.
  for (const std::string &name : m_scope) locations << QString::fromStdString(catalog::cardLocationOf(name));
  TreeGroups->setColumnHidden(kLocationColumn, std::all_of(locations.begin(), locations.end(),
                                                           [](const QString &l) { return l.isEmpty(); }));
  QList<QTreeWidgetItem *> items;
  // The groups shown are the first ones in their original order, so the numbers stored in the rows
  // stay valid positions in the full result.
  const std::size_t shown = std::min(m_result->groups.size(), kMaxGroupsShown);
  for (std::size_t g = 0; g < shown; ++g) {
    const catalog::DuplicateGroup &group = m_result->groups[g];
    // The first copy lends the header its name and size; front() needs a group with at least one
    // copy.
    const catalog::DuplicateCopy &first = *group.copies.front();
    // Made without a parent, so that all headers enter the tree in one call after the loop. The
    // tree owns them, and their rows with them, from then on.
    auto *header = new QTreeWidgetItem;
    header->setText(0, ui::decodeForDisplay(m_result->nameOf(first)));
    header->setText(1, QString::fromUtf8("kopií: %1").arg(group.copies.size()));
    header->setText(3, bytesText(first.size));
    header->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
    header->setData(0, Qt::UserRole, int(g));
    QFont bold = header->font(0);
    bold.setBold(true);
    header->setFont(0, bold);
    for (std::size_t c = 0; c < group.copies.size(); ++c) {
      const catalog::DuplicateCopy &copy = *group.copies[c];
      auto *row = new QTreeWidgetItem(header);
      row->setIcon(0, ui::ImageListSmall().icon(catalog::EntryImageIndex(copy.attr.view(), m_result->nameOf(copy))));
      row->setText(0, ui::decodeForDisplay(m_result->nameOf(copy)));
      row->setText(1, ui::decodeForDisplay(m_scope[copy.catalog]));
      row->setText(2, ui::decodePathForDisplay(m_result->folderOf(copy)));
      row->setText(3, bytesText(copy.size));
      row->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
      row->setText(4, ui::decodeForDisplay(copy.date.view()));
      row->setText(5, ui::decodeForDisplay(copy.attr.view()));
      // Set even while the column is hidden; an empty text is harmless there.
      row->setText(kLocationColumn, locations[qsizetype(copy.catalog)]);
      row->setData(0, Qt::UserRole, int(c));
    }
    items << header;
  }
  TreeGroups->addTopLevelItems(items);
  TreeGroups->expandAll();
  TreeGroups->scrollToTop();
}

void TFormDupes::fillCatalogTable() {
  // With sorting on, a table may move a row as soon as one of its cells is set, and the next
  // setItem would then hit another row. The rows keep the order that safestToLoseFirst gives.
  TableCatalogs->setSortingEnabled(false);
  TableCatalogs->setRowCount(0);
  for (const std::size_t c : m_result->safestToLoseFirst()) {
    const catalog::CatalogCoverage &coverage = m_result->catalogs[c];
    // Catalogs that were not read or not compared get no row, so a row number is not a catalog
    // number; hence the row is taken from rowCount below.
    if (coverage.unreadable || !coverage.notCompared.empty()) continue;
    const int row = TableCatalogs->rowCount();
    TableCatalogs->insertRow(row);
    auto *name =
        new QTableWidgetItem(ui::ImageListSmall().icon(catalog::kImageCatalog), ui::decodeForDisplay(m_scope[c]));
    TableCatalogs->setItem(row, 0, name);
    TableCatalogs->setItem(row, 1, numberItem(coverage.files, QString::number(coverage.files)));
    TableCatalogs->setItem(row, 2, numberItem(coverage.filesElsewhere, QString::number(coverage.filesElsewhere)));
    TableCatalogs->setItem(row, 3, numberItem(coverage.filesOnlyHere(), QString::number(coverage.filesOnlyHere())));
    TableCatalogs->setItem(row, 4, numberItem(coverage.bytesOnlyHere(), bytesText(coverage.bytesOnlyHere())));
  }
  TableCatalogs->resizeColumnsToContents();
  TableCatalogs->resizeRowsToContents();
  // The number columns keep the widths just fitted to their contents, while the name column takes
  // whatever room is left.
  TableCatalogs->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
  keepCatalogNamesReadable();
}

// The table is never narrower than its numbers and its catalogs' names need, the longest names
// up to a bound, beyond which they are shortened in the middle: the window's minimum counts it.
void TFormDupes::keepCatalogNamesReadable() {
  // The bound for a name. With an average character of 7 pixels it is 224: a name that needs 150
  // counts as 150, one that needs 300 counts as 224.
  const int longestName = TableCatalogs->fontMetrics().averageCharWidth() * 32;
  QHeaderView *header = TableCatalogs->horizontalHeader();
  // Starting from the caption's width gives an empty table a sensible minimum too.
  int width = std::min(header->sectionSizeHint(0), longestName);
  for (int row = 0; row < TableCatalogs->rowCount(); ++row)
    width = std::max(width, std::min(TableCatalogs->sizeHintForIndex(TableCatalogs->model()->index(row, 0)).width(),
                                     longestName));
  // These are the fitted widths, so resizeColumnsToContents must have run before. Column 0 is left
  // out because its current width tells the room it was given, not the room it needs.
  for (int column = 1; column < TableCatalogs->columnCount(); ++column) width += TableCatalogs->columnWidth(column);
  // The scroll bar is counted whether or not it is in sight, so its appearance does not squeeze
  // the columns.
  TableCatalogs->setMinimumWidth(width + 2 * TableCatalogs->frameWidth() +
                                 TableCatalogs->verticalScrollBar()->sizeHint().width());
}

namespace {

// The catalogs that the content key could not compare, the first few by name.
QString notComparedText(const catalog::DuplicateResult &result, const std::vector<std::string> &scope) {
  // With seven catalogs skipped, five are named and "a 2 dalších" follows; with five or fewer, all
  // are named. The text starts with a space because statusText appends it to other sentences.
  constexpr std::size_t kNamed = 5;
  const std::vector<std::size_t> skipped = result.catalogsNotCompared();
  if (skipped.empty()) return {};
  QStringList names;
  for (std::size_t i = 0; i < std::min(kNamed, skipped.size()); ++i)
    names << QString::fromUtf8("„%1“").arg(ui::decodeForDisplay(scope[skipped[i]]));
  if (skipped.size() > kNamed) names << QString::fromUtf8("a %1 dalších").arg(skipped.size() - kNamed);
  return QString::fromUtf8(" Neporovnáno (nemají čitelné kontrolní součty): %1.").arg(names.join(QStringLiteral(", ")));
}

}  // namespace

// Starts with the totals and appends a sentence for each condition that holds, each with its own
// leading space.
QString TFormDupes::statusText() const {
  const catalog::DuplicateResult &r = *m_result;
  QString text = QString::fromUtf8("Skupin: %1, kopií: %2, souborů jen jednou: %3, lze uvolnit %4.")
                     .arg(r.groups.size())
                     .arg(r.copies)
                     .arg(r.filesOnce)
                     .arg(bytesText(r.freeableBytes));
  // Exactly 20000 groups are all shown and need no notice; it appears from 20001 on.
  if (r.groups.size() > kMaxGroupsShown)
    text += QString::fromUtf8(" Zobrazeno prvních %1 skupin, uloží se všechny.").arg(kMaxGroupsShown);
  if (r.stopped) text += QString::fromUtf8(" Zastaveno: jen skupiny z přečtené části.");
  const std::size_t unreadable = r.unreadableCatalogs().size();
  if (unreadable != 0) text += QString::fromUtf8(" Nečitelných katalogů: %1 (vynechány).").arg(unreadable);
  text += notComparedText(r, m_scope);
  // The content key compares the full sizes of the checksums.
  if (r.key != catalog::DuplicateKey::kContent)
    text += QString::fromUtf8(" Velikosti od 4 GiB se nerozliší (katalog zná jen dolních 32 bitů).");
  return text;
}

// Saves from m_result, not from the tree, so groups beyond the display limit are written too.
// While a new run is under way this is still the last finished result, with the scope that belongs
// to it.
void TFormDupes::ButtonSaveClick() {
  if (m_result == nullptr) return;
  const QString file =
      QFileDialog::getSaveFileName(this, QString::fromUtf8("Uložit duplicity"), QStringLiteral("duplicity.csv"),
                                   QString::fromUtf8("CSV (*.csv);;Všechny soubory (*)"));
  // An empty name means that the user cancelled the dialog.
  if (file.isEmpty()) return;
  // The rows are formatted one by one and each finished line goes straight to the writer, so the
  // report is not first gathered in memory here.
  catalog::replaceOutputTextFile(file.toStdString(), [this](platform::TextWriter &out) {
    catalog::RowWriter rows(catalog::RowForm::kCsv);
    catalog::writeDuplicateRows(*m_result, m_scope, rows, [&](const std::string &line) { out.writeLine(line); });
  });
}

/*
 * Builds the properties dialog once and fills it for one catalog at a time. The constructor lays
 * out a facts label above three pages (the disc card, the totals by group, the largest files) and
 * leaves both tables without rows. showFacts() then sets the texts and rows from the CatalogFacts
 * it is given, while the card section reads its own data by the catalog's name. The group table
 * relies on position: row n shows facts.groups[n], and the same n picks its picture and name, so
 * the groups must come in the order of pictureGroups() with the rest last.
 */
#include "ui/properties/catalog_properties.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "catalog/images.h"
#include "ui/controls/image_list.h"
#include "ui/controls/row_keys.h"
#include "ui/controls/text_codec.h"
#include "ui/properties/card_section.h"

namespace {

// Bytes in full, and from a KiB on in the unit a reader takes in at a glance.
QString bytesText(std::uint64_t bytes) {
  const QLocale czech(QLocale::Czech);
  const QString exact = czech.toString(qulonglong(bytes)) + QStringLiteral(" B");
  return bytes < 1024 ? exact : exact + " (" + czech.formattedDataSize(qint64(bytes)) + ")";
}

QTableWidget *makeTable(QWidget *parent, const char *name, const QStringList &columns) {
  auto *table = new QTableWidget(0, int(columns.size()), parent);
  table->setObjectName(name);
  table->setHorizontalHeaderLabels(columns);
  table->verticalHeader()->hide();
  // The row height follows the font, and showFacts() multiplies it by the row count to size the
  // group table.
  table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 4);
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table->setSelectionBehavior(QAbstractItemView::SelectRows);
  table->setSelectionMode(QAbstractItemView::SingleSelection);
  ui::moveByRowsOnHomeEnd(table);
  table->horizontalHeader()->setStretchLastSection(true);
  return table;
}

QTableWidgetItem *numberItem(const QString &text) {
  auto *item = new QTableWidgetItem(text);
  item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return item;
}

// The picture of the group at `index` of CatalogFacts::groups: the picture groups, then the rest.
int groupImage(std::size_t index) {
  // An index past the end is the group of the rest: with 7 picture groups, 0 to 6 take their own
  // image and 7 takes kImageFile.
  return index < catalog::pictureGroups().size() ? catalog::pictureGroups()[index].image : catalog::kImageFile;
}

QString dateText(const std::optional<catalog::DatedEntry> &entry) {
  return entry ? ui::decodeForDisplay(entry->date) : QString();
}

QString groupName(int image) {
  // An image that no picture group has falls out of the loop and gets the name for the rest.
  for (const catalog::PictureGroup &group : catalog::pictureGroups())
    if (group.image == image) return QString::fromUtf8(group.czech.data(), qsizetype(group.czech.size()));
  return QStringLiteral("ostatní");
}

}  // namespace

TFormProperties::TFormProperties(QWidget *parent) : QDialog(parent) {
  setObjectName("FormProperties");
  resize(560, 600);
  LabelFacts = new QLabel(this);
  LabelFacts->setObjectName("LabelFacts");
  LabelFacts->setTextInteractionFlags(Qt::TextSelectableByMouse);
  Card = new CardSection(this);
  ListGroups =
      makeTable(this, "ListGroups", {QStringLiteral("Druh"), QStringLiteral("Souborů"), QStringLiteral("Velikost")});
  ListLargest = makeTable(this, "ListLargest", {QStringLiteral("Velikost"), QStringLiteral("Soubor")});
  auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  buttons->button(QDialogButtonBox::Close)->setText(QStringLiteral("Zavřít"));
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // The disc card and what the catalog holds, each a page: the window fits a small screen.
  auto *pages = new QTabWidget(this);
  pages->setObjectName("PropertiesPages");
  auto *groups = new QWidget(pages);
  auto *groupsLayout = new QVBoxLayout(groups);
  // showFacts() fixes the table's height; the stretch takes what is left of the page, so the table
  // stays at the top.
  groupsLayout->addWidget(ListGroups);
  groupsLayout->addStretch(1);
  pages->addTab(Card, QStringLiteral("Karta disku"));
  pages->addTab(groups, QStringLiteral("Podle druhu"));
  pages->addTab(ListLargest, QStringLiteral("Největší soubory"));
  auto *layout = new QVBoxLayout(this);
  layout->addWidget(LabelFacts);
  layout->addWidget(pages, 1);
  layout->addWidget(buttons);
}

void TFormProperties::showFacts(const std::string &catalogName, const catalog::CatalogFacts &facts) {
  setWindowTitle(QStringLiteral("Vlastnosti katalogu %1").arg(ui::decodeForDisplay(catalogName)));
  Card->showCard(catalogName);
  const QLocale czech(QLocale::Czech);
  // Without the checksums' full sizes the catalog knows a size's low 32 bits only.
  const QString sizesNote = facts.filesWithoutFullSize > 0
                                ? QStringLiteral("\nVelikosti 4 GiB a více katalog neodliší: zná jen zbytek po dělení 4 GiB.")
                                : QString();
  // The arg() call with many strings fills the places in one pass, so a description that holds
  // "%2" is shown as it is. The note is added after it; by the remainder it speaks of, a 5 GiB
  // file counts as 1 GiB.
  LabelFacts->setText(QStringLiteral("Popis: %1\nMajitel: %2\nSouborů: %3\nSložek: %4\nCelková velikost: %5\n"
                                     "Nejstarší datum: %6\nNejnovější datum: %7")
                          .arg(ui::decodeForDisplay(facts.description), ui::decodeForDisplay(facts.owner),
                               czech.toString(qulonglong(facts.files)), czech.toString(qulonglong(facts.directories)),
                               bytesText(facts.totalBytes), dateText(facts.oldest), dateText(facts.newest)) +
                      sizesNote);
  // Setting the count drops surplus rows of an earlier catalog, and setItem() replaces and deletes
  // the old item of a cell, so the dialog can be filled again.
  ListGroups->setRowCount(int(facts.groups.size()));
  for (int row = 0; row < int(facts.groups.size()); ++row) {
    const catalog::GroupFacts &group = facts.groups[std::size_t(row)];
    const int image = groupImage(std::size_t(row));
    ListGroups->setItem(row, 0, new QTableWidgetItem(ui::ImageListSmall().icon(image), groupName(image)));
    ListGroups->setItem(row, 1, numberItem(czech.toString(qulonglong(group.files))));
    ListGroups->setItem(row, 2, numberItem(bytesText(group.bytes)));
  }
  ListLargest->setRowCount(int(facts.largest.size()));
  for (int row = 0; row < int(facts.largest.size()); ++row) {
    const catalog::LargeFile &file = facts.largest[std::size_t(row)];
    ListLargest->setItem(row, 0, numberItem(bytesText(file.size)));
    // Path and name are joined with nothing between them, so the path has to bring its own closing
    // separator.
    ListLargest->setItem(row, 1, new QTableWidgetItem(ui::decodePathForDisplay(file.path + file.name)));
  }
  // The height set next is header, rows and both frame edges: a header of 24, 8 rows of 20 and a
  // frame of 1 make 24 + 160 + 2 = 186.
  ListGroups->resizeColumnsToContents();
  // Every group in sight: a handful of rows, no scrolling.
  ListGroups->setFixedHeight(ListGroups->horizontalHeader()->height() +
                             ListGroups->verticalHeader()->defaultSectionSize() * ListGroups->rowCount() +
                             2 * ListGroups->frameWidth());
  ListLargest->resizeColumnsToContents();
}

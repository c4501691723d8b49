/*
 * Lets the user choose catalogs and criteria, searches them for duplicate files in the background,
 * and shows the groups beside a table of catalogs. ButtonFindClick starts a run with a copy of the
 * chosen names and the query; when it ends, endRun replaces m_result and m_scope together and
 * showResult refills both views. Catalog numbers in a result are positions in m_scope, so the two
 * must never be changed separately. The previous result stays usable until then. Closing the
 * window stops a run and waits for it.
 */
#include "ui/duplicates/duplicates_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "catalog/size_line.h"
#include "ui/main_window/main_window.h"
#include "ui/controls/background_runner.h"
#include "ui/controls/error_box.h"
#include "ui/controls/image_list.h"
#include "ui/controls/row_keys.h"
#include "ui/controls/text_codec.h"

TFormDupes *FormDupes = nullptr;

namespace {

// The buddy makes the letter after & in the text a shortcut to the field: with "&Klíč:", Alt+K
// moves the focus to ComboKey. The field must therefore exist before its label.
QLabel *labelFor(QWidget *field, const char *text, QWidget *parent) {
  auto *label = new QLabel(QString::fromUtf8(text), parent);
  label->setBuddy(field);
  return label;
}

}  // namespace

// The controls come first because the runner's handlers write to them. The catalog list stays
// empty here; showEvent fills it.
TFormDupes::TFormDupes(QWidget *parent) : QDialog(parent) {
  setObjectName("FormDupes");
  setWindowTitle(QString::fromUtf8("Duplicity"));
  setWindowIcon(ui::duplicatesIcon());
  setWindowFlag(Qt::WindowMaximizeButtonHint);
  setSizeGripEnabled(true);
  createControls();
  createRunner();
  resize(1040, 640);
}

TFormDupes::~TFormDupes() = default;  // the runner stops a run and waits for it

// Stacks the query row, the two result views in a splitter, and the status line with the save
// button. Qt parents own all the widgets, so none is deleted by hand.
void TFormDupes::createControls() {
  auto *layout = new QVBoxLayout(this);
  layout->addWidget(createQueryRow());

  TreeGroups = new QTreeWidget(this);
  TreeGroups->setObjectName("TreeGroups");
  TreeGroups->setHeaderLabels({QString::fromUtf8("Soubor"), QString::fromUtf8("CD"), QString::fromUtf8("Cesta"),
                               QString::fromUtf8("Velikost"), QString::fromUtf8("Datum"),
                               QString::fromUtf8("Atributy"), QString::fromUtf8("Umístění")});
  TreeGroups->setRootIsDecorated(true);
  TreeGroups->setUniformRowHeights(true);
  TreeGroups->setAlternatingRowColors(true);
  // Otherwise the last visible column would stretch over the leftover width; which one is last
  // depends on whether fillGroups hides the location column.
  TreeGroups->header()->setStretchLastSection(false);
  TreeGroups->setColumnWidth(0, 260);
  TreeGroups->setColumnWidth(1, 130);
  TreeGroups->setColumnWidth(2, 110);
  TreeGroups->setColumnWidth(3, 110);
  ui::connectGuarded(TreeGroups, &QTreeWidget::itemDoubleClicked, this, &TFormDupes::TreeGroupsDblClick);

  TableCatalogs = new QTableWidget(0, 5, this);
  TableCatalogs->setObjectName("TableCatalogs");
  TableCatalogs->setHorizontalHeaderLabels({QString::fromUtf8("CD"), QString::fromUtf8("Souborů"),
                                            QString::fromUtf8("Jinde"), QString::fromUtf8("Jen zde"),
                                            QString::fromUtf8("Bajtů jen zde")});
  TableCatalogs->verticalHeader()->hide();
  TableCatalogs->setWordWrap(false);
  // A name too long for its column loses its middle, so its beginning and end, where similar names
  // often differ, stay readable.
  TableCatalogs->setTextElideMode(Qt::ElideMiddle);
  TableCatalogs->setEditTriggers(QAbstractItemView::NoEditTriggers);
  TableCatalogs->setSelectionBehavior(QAbstractItemView::SelectRows);
  ui::moveByRowsOnHomeEnd(TableCatalogs);
  TableCatalogs->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
  TableCatalogs->setToolTip(
      QString::fromUtf8("Katalogy poličky: kolik jejich souborů je i na jiném CD a kolik jen na nich.\n"
                        "Nahoře jsou CD, jejichž každý soubor je ještě jinde."));

  auto *splitter = new QSplitter(Qt::Horizontal, this);
  splitter->setObjectName("SplitterDupes");
  splitter->addWidget(TreeGroups);
  splitter->addWidget(TableCatalogs);
  // As the window widens, the tree gets the larger share of the new room.
  splitter->setStretchFactor(0, 5);
  splitter->setStretchFactor(1, 3);
  layout->addWidget(splitter, 1);

  auto *bottom = new QHBoxLayout;
  LabelStatus = new QLabel(this);
  LabelStatus->setObjectName("LabelStatus");
  LabelStatus->setWordWrap(true);
  ButtonSave = new QPushButton(QString::fromUtf8("Uložit ..."), this);
  ButtonSave->setObjectName("ButtonSave");
  // Nothing can be saved yet; showResult enables the button once a result has groups.
  ButtonSave->setEnabled(false);
  ui::connectGuarded(ButtonSave, &QPushButton::clicked, this, &TFormDupes::ButtonSaveClick);
  bottom->addWidget(LabelStatus, 1);
  bottom->addWidget(ButtonSave);
  layout->addLayout(bottom);
}

QWidget *TFormDupes::createQueryRow() {
  auto *row = new QWidget(this);
  auto *grid = new QHBoxLayout(row);
  grid->setContentsMargins(0, 0, 0, 0);

  auto *scope = new QVBoxLayout;
  RadioShelf = new QRadioButton(QString::fromUtf8("Celá polička"), row);
  RadioShelf->setObjectName("RadioShelf");
  // The two radio buttons exclude each other because they share the parent row. The whole shelf is
  // the initial choice, so the list below starts disabled: toggled reports only later changes and
  // would not set that first state.
  RadioShelf->setChecked(true);
  RadioTicked = new QRadioButton(QString::fromUtf8("Zaškrtnutá CD:"), row);
  RadioTicked->setObjectName("RadioTicked");
  ListCatalogs = new QListWidget(row);
  ListCatalogs->setObjectName("ListCatalogs");
  ListCatalogs->setEnabled(false);
  ListCatalogs->setMaximumHeight(90);
  connect(RadioTicked, &QRadioButton::toggled, ListCatalogs, &QWidget::setEnabled);
  scope->addWidget(RadioShelf);
  scope->addWidget(RadioTicked);
  scope->addWidget(ListCatalogs);
  grid->addLayout(scope, 2);

  auto *fields = new QGridLayout;
  ComboKey = new QComboBox(row);
  ComboKey->setObjectName("ComboKey");
  // The items follow the order of duplicateKeyChoices(), and query() uses the current index to
  // look up the key in that same list. Sorting the box or inserting an item of its own would
  // select the wrong key.
  for (const catalog::DuplicateKeyChoice &choice : catalog::duplicateKeyChoices())
    ComboKey->addItem(QString::fromUtf8(choice.caption.data(), qsizetype(choice.caption.size())));
  // The units are powers of 1024, so the initial limit is 1048576 bytes.
  EditMinSize = new QLineEdit(QStringLiteral("1M"), row);
  EditMinSize->setObjectName("EditMinSize");
  EditMinSize->setToolTip(
      QString::fromUtf8("Bajty, nebo s k, M, G (mocniny 1024). Katalog zná jen dolních 32 bitů "
                        "velikosti: soubory od 4 GiB se nerozliší od menších."));
  EditPattern = new QLineEdit(row);
  EditPattern->setObjectName("EditPattern");
  // Only a hint: the field's text stays empty, and query() then passes on an empty pattern.
  EditPattern->setPlaceholderText(QString::fromUtf8("*.*"));
  CheckBetween = new QCheckBox(QString::fromUtf8("Jen mezi různými CD"), row);
  CheckBetween->setObjectName("CheckBetween");
  CheckBetween->setChecked(true);
  CheckArchives = new QCheckBox(QString::fromUtf8("Obsah archivů"), row);
  CheckArchives->setObjectName("CheckArchives");
  CheckArchives->setToolTip(QString::fromUtf8("Porovnat i položky archivů (zip, 7z, rar, iso, cab) jako soubory"));
  fields->addWidget(labelFor(ComboKey, "&Klíč:", row), 0, 0);
  fields->addWidget(ComboKey, 0, 1);
  fields->addWidget(labelFor(EditMinSize, "&Nejmenší velikost:", row), 1, 0);
  fields->addWidget(EditMinSize, 1, 1);
  fields->addWidget(labelFor(EditPattern, "&Vzor jména:", row), 2, 0);
  fields->addWidget(EditPattern, 2, 1);
  fields->addWidget(CheckBetween, 3, 1);
  fields->addWidget(CheckArchives, 4, 1);
  grid->addLayout(fields, 3);

  auto *run = new QVBoxLayout;
  ButtonFind = new QPushButton(QString::fromUtf8("Najdi"), row);
  ButtonFind->setObjectName("ButtonFind");
  // Enter in a text field presses this button, and so also stops a search that is running.
  ButtonFind->setDefault(true);
  ui::connectGuarded(ButtonFind, &QPushButton::clicked, this, &TFormDupes::ButtonFindClick);
  LabelProgress = new QLabel(row);
  LabelProgress->setObjectName("LabelProgress");
  run->addWidget(ButtonFind);
  run->addWidget(LabelProgress);
  run->addStretch(1);
  grid->addLayout(run, 1);
  return row;
}

// The shelf may have changed while the window was hidden, so the list is filled again before each
// show. During a run it is left as it was when the run started.
void TFormDupes::showEvent(QShowEvent *event) {
  if (!running()) fillCatalogList();
  QDialog::showEvent(event);
}

// The shelf's catalogs, ticked as they were when the list was filled last.
void TFormDupes::fillCatalogList() {
  // The ticks must be gathered before clear() deletes the items. They are matched by the catalog's
  // name as stored under UserRole, not by the decoded text on display. A catalog new to the shelf
  // comes unticked, and one that has left it loses its tick for good.
  std::vector<std::string> ticked;
  for (int i = 0; i < ListCatalogs->count(); ++i)
    if (ListCatalogs->item(i)->checkState() == Qt::Checked)
      ticked.push_back(ListCatalogs->item(i)->data(Qt::UserRole).toByteArray().toStdString());
  ListCatalogs->clear();
  for (const std::string &name : Form1->shelfCatalogNames()) {
    if (name.empty()) continue;
    auto *item = new QListWidgetItem(ui::decodeForDisplay(name), ListCatalogs);
    item->setData(Qt::UserRole, QByteArray::fromStdString(name));
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    // The state is set even when unticked: an item without any check state shows no box to tick.
    item->setCheckState(std::find(ticked.begin(), ticked.end(), name) != ticked.end() ? Qt::Checked : Qt::Unchecked);
  }
}

// The order of the names matters: the search numbers the catalogs by their position here. The list
// is empty when RadioTicked is chosen and nothing is ticked.
std::vector<std::string> TFormDupes::chosenCatalogs() const {
  std::vector<std::string> names;
  for (int i = 0; i < ListCatalogs->count(); ++i) {
    const QListWidgetItem *item = ListCatalogs->item(i);
    // With the whole shelf chosen the ticks are ignored but kept for later.
    if (RadioShelf->isChecked() || item->checkState() == Qt::Checked)
      names.push_back(item->data(Qt::UserRole).toByteArray().toStdString());
  }
  return names;
}

// Reads the fields into a query and throws if the minimum size is not valid. startRun calls it
// before it changes anything, so a bad size leaves the window as it was.
catalog::DuplicateQuery TFormDupes::query() const {
  catalog::DuplicateQuery query;
  // A box with no current item reports -1, which is taken as the first choice.
  query.key = catalog::duplicateKeyChoices()[std::size_t(std::max(0, ComboKey->currentIndex()))].key;
  const std::string minSize = ui::encodeTyped(EditMinSize->text().trimmed());
  // An empty field means no lower limit, a size of 0. Text that cannot be read gives no value at
  // all, which keeps it apart from a typed 0.
  const std::optional<std::uint64_t> size = minSize.empty() ? std::uint64_t(0) : catalog::sizeFromText(minSize);
  if (!size) throw platform::IoError(platform::kInvalidNumericInput);
  query.minSize = *size;
  // Taken as typed, spaces included, while the size above is trimmed.
  query.pattern = ui::encodeTyped(EditPattern->text());
  query.betweenCatalogsOnly = CheckBetween->isChecked();
  query.archives = CheckArchives->isChecked();
  return query;
}

// One button both starts and stops. Stopping does not reset the caption here; that happens when
// the runner reports the end of the run, or its failure.
void TFormDupes::ButtonFindClick() {
  if (running()) {
    m_runner->stop();
    return;
  }
  startRun();
}

void TFormDupes::done(int result) {
  // A run in progress ends with the window; its result is not wanted.
  if (running()) {
    // The stop request has to come before the wait, or closing would last as long as the whole
    // search.
    m_runner->stop();
    waitForRun();
  }
  QDialog::done(result);
}

// Jumps to the copy in the main window. The numbers stored by fillGroups are valid because the
// tree is refilled right after m_result is replaced; during a new run they still refer to the old
// result.
void TFormDupes::TreeGroupsDblClick(QTreeWidgetItem *item, int) {
  if (m_result == nullptr || item == nullptr || item->parent() == nullptr) return;  // a group's own row
  const int group = item->parent()->data(0, Qt::UserRole).toInt();
  const int copy = item->data(0, Qt::UserRole).toInt();
  const catalog::DuplicateCopy &found = *m_result->groups[std::size_t(group)].copies[std::size_t(copy)];
  // A local copy whose address is passed on, so the pointer is valid only for the duration of the
  // call.
  const std::string catalogName = m_scope[found.catalog];
  // A catalog gone meanwhile ends the jump with the error box.
  Form1->showHit(m_result->folderOf(found), std::string(m_result->nameOf(found)), &catalogName);
}

/*
 * Shows one catalog update's changes in a sortable, filterable table, saves them as CSV and swaps
 * the previous version of the catalog back in. The dialog owns the report, and the table model
 * only points into it, so each cell is computed from the report when the view or the proxy asks
 * for it. A new report enters through showReport, which stores it, decides whether restoring is
 * possible, resets the model and then drops the filter left from the report before. Opening a row
 * and restoring a version leave the dialog as signals that carry the catalog's name.
 */
#include "ui/change_report/change_report.h"

#include <QAbstractTableModel>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

#include "catalog/catalog_update.h"
#include "catalog/diff_report.h"
#include "catalog/output_file.h"
#include "catalog/size_line.h"
#include "platform/file_ops.h"
#include "platform/io_error.h"
#include "platform/locale_formats.h"
#include "platform/text_file.h"
#include "ui/controls/error_box.h"
#include "ui/controls/report_table.h"
#include "ui/controls/row_keys.h"
#include "ui/controls/text_codec.h"

// Null until createWindows makes the dialog, and null again after destroyWindows. The main window
// owns the object as its Qt parent.
TFormChanges *FormChanges = nullptr;

namespace {

constexpr int kSortRole = ui::ReportTable::kSortRole;
constexpr int kKindRole = ui::ReportTable::kKindRole;  // the change's kind as a number, for the filter
// Must differ from the two roles shared with ReportTable, because data() tells the three apart by
// number alone.
constexpr int kChangeRole = Qt::UserRole + 3;          // the change's index in the report

}  // namespace

// The report's changes as rows, read from the report itself when shown: a catalog emptied by
// its update lists every entry, and no row is built before it is seen.
class ChangeTableModel : public QAbstractTableModel {
 public:
  explicit ChangeTableModel(QObject *parent) : QAbstractTableModel(parent) {}

  // Keeps the pointer without copying, so the report must stay at its address while the table
  // shows it. Call it again whenever the report's contents are replaced: the reset is what makes
  // the proxy and the view drop rows counted from the old list.
  void setReport(const catalog::CatalogDiff *diff) {
    beginResetModel();
    m_diff = diff;
    // Made anew for each report, and dereferenced by dateValue without a check. That holds because
    // rowCount is 0 until a report has been set, so no cell is asked for earlier.
    m_dates.emplace(platform::LocaleFormats::fromLocale());
    endResetModel();
  }
  int rowCount(const QModelIndex &parent = {}) const override {
    // A table's cells have no children, so a valid parent gets 0 rows, as Qt expects of a flat
    // model.
    return parent.isValid() || !m_diff ? 0 : int(m_diff->changes.size());
  }
  int columnCount(const QModelIndex &parent = {}) const override {
    return parent.isValid() ? 0 : TFormChanges::kColumns;
  }
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    // Indexed by column number, so the captions must keep the order and the count of
    // TFormChanges::Column.
    static const char *const kCaptions[] = {"Druh",          "Cesta",       "Velikost před", "Velikost po", "Datum před",
                                            "Datum po",      "Atribut před", "Atribut po",    "Původní cesta"};
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    return QString::fromUtf8(kCaptions[section]);
  }
  QVariant data(const QModelIndex &index, int role) const override {
    const catalog::Change &c = m_diff->changes[std::size_t(index.row())];
    // The same number that the constructor pairs with each caption for setKinds, here as text.
    if (role == kKindRole) return QString::number(int(c.kind));
    // The row in the report, whatever the proxy's order. openChange reads it to get from a clicked
    // row back to its change.
    if (role == kChangeRole) return index.row();
    const bool size = index.column() == TFormChanges::kOldSize || index.column() == TFormChanges::kNewSize;
    if (role == Qt::TextAlignmentRole && size) return int(Qt::AlignRight | Qt::AlignVCenter);
    // A path shortened in the middle to its column's width is whole in the tooltip.
    const bool path = index.column() == TFormChanges::kPath || index.column() == TFormChanges::kOldPath;
    if (role == Qt::ToolTipRole && path) return data(index, Qt::DisplayRole);
    if (role != Qt::DisplayRole && role != kSortRole) return {};
    const bool sort = role == kSortRole;
    switch (index.column()) {
      case TFormChanges::kKind:
        return QString::fromUtf8(catalog::changeKindCaption(c.kind).data(),
                                 qsizetype(catalog::changeKindCaption(c.kind).size()));
      case TFormChanges::kPath:
        // A removed entry exists only on the before side. Every other kind is listed under its
        // path after the update, and a moved one has its earlier path in the last column.
        return windowPath(c.kind == catalog::ChangeKind::kRemoved ? c.before : c.after);
      case TFormChanges::kOldSize:
        return sizeValue(c.before.size, sort);
      case TFormChanges::kNewSize:
        return sizeValue(c.after.size, sort);
      case TFormChanges::kOldDate:
        return dateValue(c.before.date, sort);
      case TFormChanges::kNewDate:
        return dateValue(c.after.date, sort);
      case TFormChanges::kOldAttr:
        return attributesShown(c) ? ui::decodeForDisplay(c.before.attr) : QString();
      case TFormChanges::kNewAttr:
        return attributesShown(c) ? ui::decodeForDisplay(c.after.attr) : QString();
      case TFormChanges::kOldPath:
        return c.kind == catalog::ChangeKind::kMoved ? windowPath(c.before) : QString();
    }
    return {};
  }

 private:
  // A path as the main window writes one: folders each followed by a backslash, a folder's own
  // path too. The report's file and its command line join the names by "/".
  static QString windowPath(const catalog::DiffSide &side) {
    // Works on a copy, as the report keeps "/" for its CSV. The folder "A/B" becomes "A\B\" and
    // the file "A/x.txt" becomes "A\x.txt".
    std::string path = side.path;
    std::replace(path.begin(), path.end(), '/', '\\');
    if (side.directory) path += '\\';
    return ui::decodePathForDisplay(path);
  }
  // The letters of both sides where they differ: always for a change of kind "atributy".
  static bool attributesShown(const catalog::Change &c) {
    return c.kind != catalog::ChangeKind::kAdded && c.kind != catalog::ChangeKind::kRemoved &&
           c.before.attr != c.after.attr;
  }
  // Sizes sort as numbers, an empty one (a folder, no side) first.
  static QVariant sizeValue(const std::string &line, bool sort) {
    if (!sort) return QString::fromStdString(line);
    const std::optional<std::uint32_t> size = catalog::sizeFromLine(line);
    // Widened to 64 bits so that -1 stays below a real size of 0 and the largest 32-bit size stays
    // positive.
    return size ? qlonglong(*size) : qlonglong(-1);
  }
  // Dates sort as times where they read as such, other texts after them.
  QVariant dateValue(const std::string &date, bool sort) const {
    if (!sort) return ui::decodeForDisplay(date);
    if (date.empty()) return qlonglong(-1);
    const std::optional<std::time_t> t = m_dates->parse(date);
    // For sorting, an empty date gives -1, a readable one its time in seconds, and an unreadable
    // one the largest value, which puts it last in ascending order.
    return t ? qlonglong(*t) : qlonglong(INT64_MAX);
  }

  const catalog::CatalogDiff *m_diff = nullptr;
  std::optional<platform::DateParser> m_dates;
};

TFormChanges::TFormChanges(QWidget *parent) : QDialog(parent) {
  setObjectName("FormChanges");
  resize(720, 440);

  auto *report = new ui::ReportTable(this, "ListChanges", kKind);
  LabelSummary = report->summary;
  ComboBoxKind = report->kindChoice;
  ListChanges = report->list;
  m_report = report;
  m_proxy = report->proxy;
  std::vector<std::pair<QString, int>> kinds;
  for (const catalog::ChangeKind kind :
       {catalog::ChangeKind::kAdded, catalog::ChangeKind::kRemoved, catalog::ChangeKind::kChanged,
        catalog::ChangeKind::kMoved, catalog::ChangeKind::kAttributes})
    kinds.emplace_back(QString::fromStdString(std::string(catalog::changeKindCaption(kind))), int(kind));
  report->setKinds(kinds);
  m_model = new ChangeTableModel(this);
  report->setModel(m_model);
  // The row passed on is the view's, already sorted and filtered. openChange translates it through
  // the proxy.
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
  // Closing only hides the dialog, so the one instance keeps its report and can be shown again.
  connect(ButtonClose, &QPushButton::clicked, this, &QDialog::close);
  // Push buttons in a QDialog are auto-default, so Enter pressed elsewhere in the dialog could
  // otherwise trigger saving or restoring.
  for (QPushButton *button : {ButtonSave, ButtonRestore, ButtonClose}) button->setAutoDefault(false);

  auto *buttons = new QHBoxLayout;
  buttons->addWidget(ButtonSave);
  buttons->addWidget(ButtonRestore);
  buttons->addStretch();
  buttons->addWidget(ButtonClose);
  auto *layout = new QVBoxLayout(this);
  layout->addWidget(report, 1);
  layout->addLayout(buttons);
}

// The three members are set first because the steps below read them. The model already points at
// m_diff, so fillList's reset has to follow the assignment before the table reads rows again.
void TFormChanges::showReport(const std::string &catalogName, catalog::CatalogDiff diff, bool replaced) {
  m_catalogName = catalogName;
  m_diff = std::move(diff);
  m_replaced = replaced;
  setWindowTitle(QStringLiteral("Změny v katalogu %1").arg(ui::decodeForDisplay(catalogName)));
  QStringList summary;
  for (const std::string &line : catalog::diffSummaryLines(m_diff)) summary << QString::fromStdString(line);
  LabelSummary->setText(summary.join('\n'));
  showRestoreState();
  fillList();
  m_report->showAllKinds();
}

// The button restores only the version the report shows as before, and says what it holds
// (its counts and its newest date) before it is pressed; otherwise it says why not.
void TFormChanges::showRestoreState() {
  // Undoes the caption that ButtonRestoreClick leaves after a successful restore.
  ButtonRestore->setText(QStringLiteral("Vrátit předchozí verzi"));
  QString why;
  if (!m_replaced) {
    why = QStringLiteral("Čtení nic nezměnilo: katalog i jeho záloha zůstaly, jak byly.");
  } else {
    try {
      const catalog::CatalogFacts backup = catalog::readPreviousVersion(m_catalogName);
      // The backup is recognised by its counts of files and folders. If the report's before side
      // had 120 files and 8 folders and the backup now has 121 and 8, the button is disabled with
      // the reason as its tooltip.
      if (backup.files != m_diff.before.files || backup.directories != m_diff.before.directories)
        why = QStringLiteral("Předchozí verze, kterou zpráva ukazuje, už v záloze není.");
      else
        ButtonRestore->setToolTip(QStringLiteral("Vrátí verzi s %1 soubory a %2 složkami%3.")
                                      .arg(backup.files)
                                      .arg(backup.directories)
                                      .arg(backup.newest ? QStringLiteral(", nejnovější položka z ") +
                                                               ui::decodeForDisplay(backup.newest->date)
                                                         : QString()));
    } catch (const platform::IoError &e) {
      // A backup that cannot be read does not stop the report from being shown. The error's text
      // becomes the reason for the disabled button.
      why = QString::fromUtf8(e.what());
    }
  }
  // An empty reason means that restoring is possible.
  ButtonRestore->setEnabled(why.isEmpty());
  if (!why.isEmpty()) ButtonRestore->setToolTip(why);
}

// Saving, restoring and opening a change all use the stored name, so it must follow a rename. A
// rename of some other catalog is ignored.
void TFormChanges::catalogRenamed(const std::string &from, const std::string &to) {
  if (m_catalogName != from) return;
  m_catalogName = to;
  setWindowTitle(QStringLiteral("Změny v katalogu %1").arg(ui::decodeForDisplay(to)));
  // A disabled button is left alone, so that the caption after a finished restore is not reset.
  if (ButtonRestore->isEnabled()) showRestoreState();
}

// The columns are first fitted to their contents and then capped. In the other order the fitting
// would undo the cap.
void TFormChanges::fillList() {
  m_model->setReport(&m_diff);
  ListChanges->resizeColumnsToContents();
  boundPathColumns();
}

// A path of up to 255 characters would push the sizes and dates out of the window: the path
// columns take at most about 28 characters, the longer paths shortened in the middle.
void TFormChanges::boundPathColumns() {
  // With an average character width of 7 pixels the cap is 196: a path column fitted to 500
  // shrinks to 196, and one of 120 keeps its width.
  const int widest = ListChanges->fontMetrics().averageCharWidth() * 28;
  for (const int column : {kPath, kOldPath})
    ListChanges->setColumnWidth(column, std::min(ListChanges->columnWidth(column), widest));
}

void TFormChanges::setKindFilter(int kind) { m_report->setKindFilter(kind); }

// Writes from the report itself, not from the table, so the kind filter and the sort order do not
// affect the file.
void TFormChanges::saveReport(const std::string &path) const {
  catalog::replaceOutputTextFile(path, [&](platform::TextWriter &out) {
    catalog::writeDiffCsv(m_diff, [&](const std::string &line) { out.writeLine(line); });
  });
}

void TFormChanges::ButtonSaveClick() {
  const QString path = QFileDialog::getSaveFileName(
      this, QStringLiteral("Uložit zprávu"), ui::decodeForDisplay(m_catalogName) + QStringLiteral(" - změny.csv"),
      QStringLiteral("CSV (*.csv)"));
  // The path is empty when the user cancels. Otherwise it is converted to the file system's own
  // byte encoding, which saveReport expects.
  if (!path.isEmpty()) saveReport(QFile::encodeName(path).toStdString());
}

// The report's before facts go along as the version expected in the backup. If the restore throws,
// the lines after it do not run: the button stays enabled and nobody is told of a restored
// catalog.
void TFormChanges::ButtonRestoreClick() {
  catalog::restorePreviousVersion(m_catalogName, &m_diff.before);
  ButtonRestore->setEnabled(false);
  ButtonRestore->setText(QStringLiteral("Předchozí verze vrácena"));
  emit catalogRestored(m_catalogName);
}

void TFormChanges::openChange(int proxyRow) {
  const QModelIndex index = m_proxy->index(proxyRow, kKind);
  // A row that the proxy does not have yields an invalid index, and nothing is opened.
  if (!index.isValid()) return;
  const catalog::Change &c = m_diff.changes[std::size_t(m_proxy->data(index, kChangeRole).toInt())];
  // The report's path joins the names by "/"; the catalog's folders end each with a backslash.
  const std::string &path = c.path();
  // For "A/B/x.txt" the last slash is at 3, giving the directory "A\B\" and the name "x.txt". A
  // path without a slash lies at the top: the directory is empty and the whole path is the name.
  const std::size_t slash = path.rfind('/');
  std::string directory = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  for (char &ch : directory)
    if (ch == '/') ch = '\\';
  const std::string name = path.substr(slash == std::string::npos ? 0 : slash + 1);
  // Read from the side that exists for this kind, as for the path column. The folder "A/B" is sent
  // as the directory "A\" and the name "[B]".
  const bool isDirectory = c.kind == catalog::ChangeKind::kRemoved ? c.before.directory : c.after.directory;
  emit entryWanted(directory, isDirectory ? "[" + name + "]" : name, m_catalogName);
}

/*
 * Rows pass from the caller's model through one proxy, which sorts and filters them, to the table
 * view. Picking an entry in the combo box turns the number stored with it into the proxy's filter,
 * and clicking a header sets the proxy's sort. The constructor wires all this before a model is
 * given.
 */
#include "ui/controls/report_table.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QVBoxLayout>

#include "ui/controls/row_keys.h"

namespace ui {

ReportTable::ReportTable(QWidget *parent, const char *listName, int kindColumn) : QWidget(parent) {
  summary = new QLabel(this);
  summary->setObjectName("LabelSummary");
  // Short lines, each whole at every size: the window is never narrower than the longest.
  summary->setTextInteractionFlags(Qt::TextSelectableByMouse);

  kindChoice = new QComboBox(this);
  kindChoice->setObjectName("ComboBoxKind");
  kindChoice->addItem(QStringLiteral("vše"), -1);
  // Connected only after the first entry is in: adding it already changes the current index, and
  // the handler would then use proxy while it is still null.
  connect(kindChoice, &QComboBox::currentIndexChanged, this,
          [this](int index) { setKindFilter(kindChoice->itemData(index).toInt()); });

  proxy = new QSortFilterProxyModel(this);
  proxy->setSortRole(kSortRole);
  proxy->setFilterKeyColumn(kindColumn);
  proxy->setFilterRole(kKindRole);

  list = new QTableView(this);
  list->setObjectName(listName);
  list->setModel(proxy);
  // This sorts at once by the header's current section, which sortByColumn(-1) below undoes.
  list->setSortingEnabled(true);
  list->setSelectionBehavior(QAbstractItemView::SelectRows);
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  moveByRowsOnHomeEnd(list);
  list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list->verticalHeader()->hide();
  list->verticalHeader()->setDefaultSectionSize(list->fontMetrics().height() + 4);
  list->setWordWrap(false);
  list->setTextElideMode(Qt::ElideMiddle);
  list->horizontalHeader()->setStretchLastSection(true);
  list->horizontalHeader()->setResizeContentsPrecision(200);  // widths from the first rows
  list->sortByColumn(-1, Qt::AscendingOrder);                 // the report's own order until a header is clicked

  auto *filterRow = new QHBoxLayout;
  filterRow->addWidget(new QLabel(QStringLiteral("Zobrazit:"), this));
  filterRow->addWidget(kindChoice);
  filterRow->addStretch();
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(summary);
  layout->addLayout(filterRow);
  layout->addWidget(list, 1);
}

void ReportTable::setKinds(const std::vector<std::pair<QString, int>> &kinds) {
  for (const auto &[caption, kind] : kinds) kindChoice->addItem(caption, kind);
}

void ReportTable::setModel(QAbstractItemModel *model) { proxy->setSourceModel(model); }

void ReportTable::setKindFilter(int kind) {
  // The kind is matched as text, so the anchors matter: kind 1 gives "^1$", which rejects 10 and
  // 21. An empty pattern lets every row through.
  proxy->setFilterRegularExpression(kind < 0 ? QString() : QStringLiteral("^%1$").arg(kind));
}

void ReportTable::showAllKinds() {
  kindChoice->setCurrentIndex(0);
  // If the first entry is already current, the line above sends no signal, and a filter set
  // directly through setKindFilter would stay.
  setKindFilter(-1);
}

}  // namespace ui

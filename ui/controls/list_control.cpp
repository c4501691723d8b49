#include "ui/controls/list_control.h"

#include <QHelpEvent>
#include <QToolTip>

#include "ui/controls/icon_cell_delegate.h"
#include "ui/controls/image_list.h"
#include "ui/controls/list_model.h"
#include "ui/controls/row_keys.h"
#include "ui/controls/size_grip_corner.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QListView>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <numeric>
#include <utility>

namespace ui {
namespace {

constexpr int kSmallPicture = 16;
constexpr int kLargePicture = 32;

// The list view measures only the longest captions for its column width: with a proportional
// font the widest caption is nearly always among them, and measuring every row would cost more
// than the listing itself on large directories.
constexpr size_t kMeasuredCaptions = 64;

bool isPrintable(QChar c) { return c.unicode() >= 0x20 && c.unicode() != 0x7F; }

// Column headings shortened with an ellipsis when they do not fit, as the desktop's list
// headings are; Qt 6.4's header with the Fusion style would cut such a heading off instead.
class ElidingHeader : public QHeaderView {
 public:
  using QHeaderView::QHeaderView;

 protected:
  void initStyleOptionForIndex(QStyleOptionHeader *option, int logicalIndex) const override {
    QHeaderView::initStyleOptionForIndex(option, logicalIndex);
    const int margin = style()->pixelMetric(QStyle::PM_HeaderMargin, option, this);
    int room = sectionSize(logicalIndex) - 2 * margin;
    if (!option->icon.isNull()) room -= style()->pixelMetric(QStyle::PM_SmallIconSize, option, this) + margin;
    option->text = fontMetrics().elidedText(option->text, Qt::ElideRight, std::max(room, 0));
  }
};

}  // namespace

ListControl::ListControl(QWidget *parent)
    : QWidget(parent),
      m_model(new ListModel(this)),
      m_selection(new QItemSelectionModel(m_model, this)),
      m_stack(new QStackedWidget(this)),
      m_iconView(new QListView(m_stack)),
      m_detailsView(new QTableView(m_stack)) {
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(m_stack);
  m_stack->addWidget(m_iconView);
  m_stack->addWidget(m_detailsView);
  m_iconView->setObjectName(QStringLiteral("iconView"));
  m_detailsView->setObjectName(QStringLiteral("detailsView"));

  configureView(m_iconView);
  configureView(m_detailsView);
  // Every row has the same height and every cell of an icon view the same size, so that the
  // views lay out a large list without asking each row for its size.
  m_iconView->setUniformItemSizes(true);
  m_iconView->setItemDelegate(new IconCellDelegate(m_iconView));
  m_iconView->setLayoutMode(QListView::SinglePass);

  // Rows are the items: Home and End go to the first and the last one, as in the icon views.
  moveByRowsOnHomeEnd(m_detailsView);
  m_detailsView->setShowGrid(false);
  m_detailsView->setWordWrap(false);
  m_detailsView->setCornerButtonEnabled(false);
  m_detailsView->setSortingEnabled(false);
  m_detailsView->setIconSize(QSize(kSmallPicture, kSmallPicture));
  m_detailsView->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  QHeaderView *rows = m_detailsView->verticalHeader();
  rows->hide();
  rows->setSectionResizeMode(QHeaderView::Fixed);
  m_detailsView->setHorizontalHeader(new ElidingHeader(Qt::Horizontal, m_detailsView));
  QHeaderView *header = m_detailsView->horizontalHeader();
  header->setSectionsClickable(false);
  header->setSectionsMovable(false);
  header->setHighlightSections(false);
  header->setStretchLastSection(false);
  header->setSectionResizeMode(QHeaderView::Interactive);
  header->setMinimumSectionSize(0);  // the columns' own minimum widths apply instead
  header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  connect(header, &QHeaderView::sectionResized, this,
          [this](int column, int, int newSize) { onSectionResized(column, newSize); });

  applyHeaderFont();
  applyRowMetrics();
  setViewStyle(ViewStyle::Report);
}

ListControl::~ListControl() = default;

void ListControl::configureView(QAbstractItemView *view) {
  view->setModel(m_model);
  QItemSelectionModel *own = view->selectionModel();
  view->setSelectionModel(m_selection);
  if (own != m_selection) delete own;
  view->setSelectionMode(QAbstractItemView::SingleSelection);
  view->setSelectionBehavior(QAbstractItemView::SelectRows);
  view->setEditTriggers(QAbstractItemView::NoEditTriggers);
  view->setTabKeyNavigation(false);
  view->setDragEnabled(false);
  view->setTextElideMode(Qt::ElideRight);
  view->installEventFilter(this);
  view->viewport()->installEventFilter(this);
}

void ListControl::setColumns(const std::vector<ListColumn> &columns) {
  m_minWidths.clear();
  m_widths.clear();
  for (const ListColumn &column : columns) {
    m_minWidths.push_back(column.minWidth);
    m_widths.push_back(column.width);
  }
  m_applyingWidths = true;
  m_model->setColumns(columns);
  m_applyingWidths = false;
  applyColumnWidths();
}

void ListControl::setPictures(const ImageList *pictures) { m_model->setPictures(pictures); }

void ListRows::reserve(size_t rows, size_t textBytes) {
  m_rows.reserve(rows);
  m_fields.reserve(rows * 6);
  m_text.reserve(textBytes);
}

// `place`: 0 the caption, 1 the first sub-item... of the row being added, the last of m_rows.
void ListRows::addField(std::string_view text, std::uint32_t place) {
  if (m_rows.size() >= 2) {
    const Row &before = m_rows[m_rows.size() - 2];
    if (place < before.fields) {
      const Field same = m_fields[before.firstField + place];
      if (field(before.firstField + place) == text) {
        m_fields.push_back(same);
        return;
      }
    }
  }
  m_fields.push_back({std::uint32_t(m_text.size()), std::uint32_t(text.size())});
  m_text.append(text);
}

void ListRows::add(std::string_view caption, std::initializer_list<std::string_view> subItems, int image,
                   std::int64_t tag) {
  m_rows.push_back({std::uint32_t(m_fields.size()), std::uint32_t(1 + subItems.size()), image, tag});
  std::uint32_t place = 0;
  addField(caption, place++);
  for (const std::string_view item : subItems) addField(item, place++);
}

void ListRows::add(const ListRow &row) {
  m_rows.push_back({std::uint32_t(m_fields.size()), std::uint32_t(1 + row.subItems.size()), row.image, row.tag});
  std::uint32_t place = 0;
  addField(row.caption, place++);
  for (const std::string &item : row.subItems) addField(item, place++);
}

ListRow ListRows::row(size_t index) const {
  ListRow copy{std::string(caption(index)), {}, image(index), tag(index)};
  for (size_t i = 0; i < subItemCount(index); ++i) copy.subItems.emplace_back(subItem(index, i));
  return copy;
}

void ListControl::setRows(const std::vector<ListRow> &rows) {
  ListRows flat;
  size_t textBytes = 0;
  for (const ListRow &row : rows) {
    textBytes += row.caption.size();
    for (const std::string &item : row.subItems) textBytes += item.size();
  }
  flat.reserve(rows.size(), textBytes);
  for (const ListRow &row : rows) flat.add(row);
  setRows(std::move(flat));
}

void ListControl::setRows(ListRows rows) {
  m_applyingWidths = true;
  m_model->setRows(std::move(rows));
  m_applyingWidths = false;
  applyColumnWidths();
  if (m_style == ViewStyle::List) applyIconViewStyle();
  // New rows are seen from their start: a view keeps its scrolling through a reset, which left a
  // new listing or a new search scrolled sideways, its first column half out of sight.
  for (QAbstractItemView *view : views()) {
    view->horizontalScrollBar()->setValue(view->horizontalScrollBar()->minimum());
    view->verticalScrollBar()->setValue(view->verticalScrollBar()->minimum());
  }
}

void ListControl::clear() { setRows(ListRows()); }

int ListControl::rowCount() const { return m_model->size(); }

ListRow ListControl::row(int index) const { return m_model->row(index); }

int ListControl::selectedRow() const {
  const QModelIndexList selected = m_selection->selectedRows();
  return selected.isEmpty() ? -1 : selected.first().row();
}

void ListControl::setSelectedRow(int index) {
  if (index < 0 || index >= m_model->size()) {
    m_selection->clearSelection();
    return;
  }
  // Also the current row, so that the keys move on from it; but the views, which scroll to a
  // new current row, stay where they are.
  const bool iconScroll = m_iconView->hasAutoScroll(), detailsScroll = m_detailsView->hasAutoScroll();
  m_iconView->setAutoScroll(false);
  m_detailsView->setAutoScroll(false);
  m_selection->setCurrentIndex(m_model->index(index, 0),
                               QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  m_iconView->setAutoScroll(iconScroll);
  m_detailsView->setAutoScroll(detailsScroll);
}

void ListControl::setViewStyle(ViewStyle style) {
  const bool hadFocus = currentView()->hasFocus();
  m_style = style;
  if (style != ViewStyle::Report) applyIconViewStyle();
  m_stack->setCurrentWidget(currentView());
  setFocusProxy(currentView());
  if (hadFocus) currentView()->setFocus();
}

ViewStyle ListControl::viewStyle() const { return m_style; }

// Large icons: pictures above wrapped captions in rows of equal cells. Small icons: pictures
// beside captions, in rows of equal cells. List: the same in columns as wide as the widest
// caption, filled from top to bottom.
void ListControl::applyIconViewStyle() {
  struct Arrangement {
    QListView::ViewMode mode;
    QListView::Flow flow;
    int picture;
    bool wordWrap;
    QSize cell;
    IconCellDelegate::Placement placement;
  };
  const QFontMetrics metrics(m_iconView->font());
  const int rowHeight = std::max(metrics.height(), kSmallPicture) + 4;
  const auto arrangement = [&]() -> Arrangement {
    switch (m_style) {
      case ViewStyle::Icon:
        // The grid and the cells are the same size, so the cells tile the view from its top
        // left corner and the margins inside a cell keep neighbouring captions apart.
        return {QListView::IconMode,
                QListView::LeftToRight,
                kLargePicture,
                true,
                IconCellDelegate::largeCellSize(m_iconView->font(), kLargePicture),
                IconCellDelegate::Placement::PictureAbove};
      case ViewStyle::SmallIcon:
        return {QListView::ListMode,
                QListView::LeftToRight,
                kSmallPicture,
                false,
                QSize(kSmallPicture + 10 + metrics.averageCharWidth() * 16, rowHeight),
                IconCellDelegate::Placement::PictureBeside};
      case ViewStyle::List:
      case ViewStyle::Report:
        break;
    }
    return {QListView::ListMode,
            QListView::TopToBottom,
            kSmallPicture,
            false,
            QSize(std::clamp(kSmallPicture + 14 + widestCaption(), 60, 400), rowHeight),
            IconCellDelegate::Placement::PictureBeside};
  }();
  m_iconView->setViewMode(arrangement.mode);
  m_iconView->setFlow(arrangement.flow);
  m_iconView->setIconSize(QSize(arrangement.picture, arrangement.picture));
  m_iconView->setWordWrap(arrangement.wordWrap);
  m_iconView->setGridSize(arrangement.cell);
  static_cast<IconCellDelegate *>(m_iconView->itemDelegate())->setCell(arrangement.cell, arrangement.placement);
  m_iconView->setMovement(QListView::Static);
  m_iconView->setWrapping(true);
  m_iconView->setResizeMode(QListView::Adjust);
}

int ListControl::widestCaption() const {
  const int count = m_model->size();
  std::vector<int> order(static_cast<size_t>(count));
  std::iota(order.begin(), order.end(), 0);
  const auto longer = [this](int a, int b) {
    return m_model->displayCaption(a).size() > m_model->displayCaption(b).size();
  };
  const size_t measured = std::min(order.size(), kMeasuredCaptions);
  std::nth_element(order.begin(), order.begin() + qsizetype(measured), order.end(), longer);
  const QFontMetrics metrics(m_iconView->font());
  int widest = 0;
  for (size_t i = 0; i < measured; ++i)
    widest = std::max(widest, metrics.horizontalAdvance(m_model->displayCaption(order[i]).toString()));
  return widest;
}

void ListControl::applyRowMetrics() {
  const QFontMetrics metrics(m_detailsView->font());
  m_detailsView->verticalHeader()->setMinimumSectionSize(1);
  m_detailsView->verticalHeader()->setDefaultSectionSize(std::max(metrics.height(), kSmallPicture) + 4);
  if (m_style != ViewStyle::Report) applyIconViewStyle();
}

void ListControl::setGridLines(bool on) { m_detailsView->setShowGrid(on); }

bool ListControl::gridLines() const { return m_detailsView->showGrid(); }

void ListControl::showSizeGripInCorner() {
  for (QAbstractItemView *view : views()) putSizeGripInCorner(view);
}

std::array<QAbstractItemView *, 2> ListControl::views() const { return {m_iconView, m_detailsView}; }

int ListControl::columnCount() const { return int(m_widths.size()); }

int ListControl::columnWidth(int column) const {
  if (column < 0 || column >= columnCount()) return 0;
  return m_widths[size_t(column)];
}

void ListControl::setColumnWidth(int column, int width) {
  if (column < 0 || column >= columnCount()) return;
  m_widths[size_t(column)] = width;
  applyColumnWidths();
}

// The header shows a width that is below the column's minimum (a negative one included) at the
// minimum, while columnWidth() keeps reporting the width as it was set.
void ListControl::applyColumnWidths() {
  m_applyingWidths = true;
  QHeaderView *header = m_detailsView->horizontalHeader();
  for (size_t i = 0; i < m_widths.size(); ++i)
    header->resizeSection(int(i), std::max({m_widths[i], m_minWidths[i], 0}));
  m_applyingWidths = false;
}

void ListControl::onSectionResized(int column, int newSize) {
  if (m_applyingWidths || column < 0 || column >= columnCount()) return;
  const int minWidth = m_minWidths[size_t(column)];
  m_widths[size_t(column)] = std::max(newSize, minWidth);
  if (newSize >= minWidth) return;
  m_applyingWidths = true;
  m_detailsView->horizontalHeader()->resizeSection(column, minWidth);
  m_applyingWidths = false;
}

void ListControl::setListFont(const QFont &font) {
  m_iconView->setFont(font);
  m_detailsView->setFont(font);
  applyRowMetrics();
}

// The headings stay in the window's font whatever font the rows have: in the rows' large bold
// font the headings of the narrow columns would show little more than their ellipsis. Every
// property is fixed on the header, so the rows' font set on the table cannot seep into it.
void ListControl::applyHeaderFont() {
  QFont own = font();
  own.setResolveMask(QFont::AllPropertiesResolved);
  m_detailsView->horizontalHeader()->setFont(own);
}

void ListControl::changeEvent(QEvent *event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::FontChange) applyHeaderFont();
}

QFont ListControl::listFont() const { return m_detailsView->font(); }

void ListControl::setListTextColor(const QColor &color) {
  for (QAbstractItemView *view : views()) {
    QPalette palette = view->palette();
    palette.setColor(QPalette::Text, color);
    view->setPalette(palette);
  }
}

QColor ListControl::listTextColor() const { return m_detailsView->palette().color(QPalette::Text); }

QAbstractItemView *ListControl::currentView() const {
  if (m_style == ViewStyle::Report) return m_detailsView;
  return m_iconView;
}

void ListControl::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  emit resized();
}

void ListControl::setColumnHidden(int column, bool hidden) { m_detailsView->setColumnHidden(column, hidden); }

bool ListControl::isColumnHidden(int column) const { return m_detailsView->isColumnHidden(column); }

bool ListControl::eventFilter(QObject *watched, QEvent *event) {
  const bool onView = watched == m_iconView || watched == m_detailsView;
  const bool onViewport = watched == m_iconView->viewport() || watched == m_detailsView->viewport();
  if (onView && event->type() == QEvent::KeyPress) {
    const auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      emit keyPressed(13);
      return true;
    }
    if (key->key() == Qt::Key_Backspace) {
      emit keyPressed(8);
      return true;
    }
    const QString text = key->text();
    if (!text.isEmpty() && isPrintable(text.front())) emit keyPressed(text.front().unicode());
    return false;
  }
  if (onViewport && event->type() == QEvent::ToolTip && m_rowToolTip) {
    const auto *help = static_cast<QHelpEvent *>(event);
    auto *view = static_cast<QAbstractItemView *>(watched->parent());
    const QModelIndex index = view->indexAt(help->pos());
    const QString tip = index.isValid() ? m_rowToolTip(index.row()) : QString();
    if (tip.isEmpty())
      QToolTip::hideText();
    else
      QToolTip::showText(help->globalPos(), tip, view->viewport());
    return true;
  }
  if (onViewport && event->type() == QEvent::MouseButtonDblClick) {
    const auto *mouse = static_cast<QMouseEvent *>(event);
    if (mouse->button() != Qt::LeftButton) return false;
    // The row under the pointer is the selected one when the owner hears of the double click,
    // also where the press before it did not reach the list.
    auto *view = static_cast<QAbstractItemView *>(watched->parent());
    const QModelIndex index = view->indexAt(mouse->position().toPoint());
    setSelectedRow(index.isValid() ? index.row() : -1);
    emit doubleClicked();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace ui

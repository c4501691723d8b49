// One list control for every list of the program: four view styles over one model.
#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

#include <array>
#include <functional>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

class QAbstractItemView;
class QListView;
class QTableView;
class QStackedWidget;
class QItemSelectionModel;

namespace ui {

class ImageList;
class ListModel;

// One row: caption and sub-items as the original bytes (decoded only for display), a picture
// index into the image lists, and a tag the owner of the list gives it meaning.
struct ListRow {
  std::string caption;
  std::vector<std::string> subItems;
  int image = -1;
  std::int64_t tag = 0;
};

// The rows of one rebuild, flat: every caption and sub-item in one byte buffer, so that a list of
// thousands of rows costs a few allocations, not several per row. A text that the row before has
// in the same place (the catalog, the directory of search hits) is kept once.
class ListRows {
 public:
  void reserve(size_t rows, size_t textBytes);
  void add(std::string_view caption, std::initializer_list<std::string_view> subItems, int image = -1,
           std::int64_t tag = 0);
  void add(const ListRow &row);

  size_t size() const { return m_rows.size(); }
  bool empty() const { return m_rows.empty(); }
  std::string_view caption(size_t row) const { return field(m_rows[row].firstField); }
  size_t subItemCount(size_t row) const { return m_rows[row].fields - 1; }
  std::string_view subItem(size_t row, size_t item) const { return field(m_rows[row].firstField + 1 + item); }
  int image(size_t row) const { return m_rows[row].image; }
  std::int64_t tag(size_t row) const { return m_rows[row].tag; }
  ListRow row(size_t row) const;  // a copy, for the few rows a command looks at

 private:
  struct Row {
    std::uint32_t firstField;  // the caption; the sub-items follow
    std::uint32_t fields;
    int image;
    std::int64_t tag;
  };
  struct Field {
    std::uint32_t start;  // in m_text
    std::uint32_t length;
  };
  void addField(std::string_view text, std::uint32_t place);
  std::string_view field(size_t f) const { return std::string_view(m_text).substr(m_fields[f].start, m_fields[f].length); }

  std::string m_text;
  std::vector<Field> m_fields;
  std::vector<Row> m_rows;
};

enum class ViewStyle : int { Icon = 0, SmallIcon = 1, List = 2, Report = 3 };

struct ListColumn {
  QString caption;
  int width = 50;
  int minWidth = 0;
  Qt::Alignment alignment = Qt::AlignLeft;
  int headerImage = -1;  // index into the small image list, -1 for none
};

// Rows are kept in ascending caption order (compareCaptions). setRows() replaces all rows in one
// model reset and sorts once; equal captions keep the order in which they were given. One row at
// most is selected, whole rows, captions cannot be edited. Large icons, small icons and list
// show caption and picture; the details view shows the columns.
class ListControl : public QWidget {
  Q_OBJECT

 public:
  explicit ListControl(QWidget *parent = nullptr);
  ~ListControl() override;

  void setColumns(const std::vector<ListColumn> &columns);
  // The pictures of the rows; every view draws them at its own icon size.
  void setPictures(const ImageList *pictures);

  void setRows(const std::vector<ListRow> &rows);
  void setRows(ListRows rows);
  void clear();
  int rowCount() const;
  ListRow row(int index) const;  // in the displayed (sorted) order

  int selectedRow() const;  // -1 when no row is selected
  // Marks a row as selected (-1: none) without scrolling to it or moving the keyboard focus.
  void setSelectedRow(int index);

  void setViewStyle(ViewStyle style);
  ViewStyle viewStyle() const;
  void setGridLines(bool on);
  bool gridLines() const;
  // Both scroll bars always shown, with a size grip for the window in the corner between them:
  // a grip of the window's own would cover the lower arrow of the vertical bar.
  void showSizeGripInCorner();

  int columnCount() const;
  // Hides a column of the details view (or shows it again).
  void setColumnHidden(int column, bool hidden);
  bool isColumnHidden(int column) const;
  int columnWidth(int column) const;
  void setColumnWidth(int column, int width);  // applied as given, negative included

  void setListFont(const QFont &font);  // the font (and its colour) of the rows
  QFont listFont() const;
  void setListTextColor(const QColor &color);  // the colour a font selection brings along
  QColor listTextColor() const;

  // The tooltip of a row (in the displayed order), asked for when the pointer rests on it; an
  // empty text shows none.
  void setRowToolTip(std::function<QString(int row)> tip) { m_rowToolTip = std::move(tip); }
  QString rowToolTip(int row) const { return m_rowToolTip ? m_rowToolTip(row) : QString(); }

  // The view that shows the rows now (for focus and tests).
  QAbstractItemView *currentView() const;

 signals:
  void doubleClicked();
  // A character key typed while the list has the focus: 13 for Enter, 8 for Backspace, or the
  // typed character. Enter and Backspace are consumed; other keys also go to the list itself.
  void keyPressed(int character);
  void resized();

 protected:
  void resizeEvent(QResizeEvent *event) override;
  void changeEvent(QEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  void configureView(QAbstractItemView *view);
  std::array<QAbstractItemView *, 2> views() const;  // the icon view and the details view
  void applyIconViewStyle();
  void applyRowMetrics();
  void applyHeaderFont();
  void applyColumnWidths();
  void onSectionResized(int column, int newSize);
  int widestCaption() const;

  ListModel *m_model;
  QItemSelectionModel *m_selection;
  QStackedWidget *m_stack;
  QListView *m_iconView;  // large icons, small icons and list
  QTableView *m_detailsView;
  ViewStyle m_style = ViewStyle::Report;
  std::vector<int> m_minWidths;
  std::vector<int> m_widths;      // as last set by the program or by dragging a divider
  bool m_applyingWidths = false;  // the header is being resized by the control itself
  std::function<QString(int row)> m_rowToolTip;
};

}  // namespace ui

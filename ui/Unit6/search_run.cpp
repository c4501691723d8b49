// The search command, the search itself and the jump from a hit to its directory.
#include <QAbstractItemView>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QStringList>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Unit1/main_window.h"
#include "Unit6/search_dialog.h"
#include "Unit6/up_down.h"
#include "catalog/images.h"
#include "catalog/records.h"
#include "catalog/search_walk.h"
#include "controls/display_cut.h"
#include "controls/list_control.h"
#include "controls/text_codec.h"
#include "controls/text_lines_view.h"

namespace {

constexpr char kSeparator[] = " \\\\ ";  // blank, two backslashes, blank

// The catalog whose name the hits carry: the shelf's selected row, else the catalog opened last.
std::string hitCatalogName() {
  std::string name;
  if (Form1 == nullptr) return name;
  if (Form1->selectedCatalog(name)) return name;
  return Form1->openCatalogName();
}

// Text for a hit line, cut as every shown text is. Names may hold line-feed bytes; shown as they
// are, they would split one hit into two lines once the text is copied.
QString displayText(std::string_view bytes) {
  QString text = ui::decodePathCutForDisplay(bytes);
  for (QChar &c : text) {
    if (c == u'\n' || c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
      c = QChar::ReplacementCharacter;
  }
  return text;
}

// The hits of one search, collected and handed to the result area in one go when the search
// ends: a sorted list that takes thousands of rows one by one would sort over and over.
class HitCollector {
 public:
  HitCollector(std::string catalogName, bool pictures) : m_catalogName(std::move(catalogName)), m_pictures(pictures) {}

  void add(const catalog::TRec &r, const std::string &trackedPath) {
    if (m_pictures) {
      m_rows.push_back({m_catalogName,
                        {trackedPath, r.Name, r.Size.str(), r.Date.str(), r.Attr.str()},
                        catalog::EntryImageIndex(r.Attr.view(), r.Name)});
      return;
    }
    // The path changes only at directory and end records: its text is decoded once for all
    // the hits in one directory.
    if (m_linePrefix.isNull() || trackedPath != m_prefixPath) {
      m_prefixPath = trackedPath;
      m_linePrefix = displayText(m_catalogName + kSeparator + trackedPath);
    }
    m_lines.push_back(m_linePrefix + displayText(r.Name));
  }
  std::size_t rowCount() const { return m_rows.size(); }
  std::size_t lineCount() const { return m_lines.size(); }
  std::vector<ui::ListRow> &rows() { return m_rows; }
  QStringList &lines() { return m_lines; }

 private:
  std::string m_catalogName;
  bool m_pictures;
  std::vector<ui::ListRow> m_rows;
  QStringList m_lines;
  std::string m_prefixPath;  // the tracked path whose line prefix is m_linePrefix
  QString m_linePrefix;      // the catalog name, the separator and the path, as shown
};

// The progress field follows every record, but writing a text field costs more than examining
// a record, and painting it far more. Nothing can look at the field while the search holds the
// thread except its own repaint, so the field takes the latest text right before each repaint:
// after the first record, then at most every 20 ms of search time, and once at the end, where
// it stays on the last index. Even the clock costs more than a record: it is read only every
// few hundred records.
class ProgressField {
 public:
  explicit ProgressField(QLineEdit *field) : m_field(field) { m_clock.start(); }

  void set(std::int32_t next) {
    m_next = next;
    if (++m_sinceClock < kRecordsPerClockRead && m_paintedAt >= 0) return;
    m_sinceClock = 0;
    if (m_clock.elapsed() - m_paintedAt >= kPaintInterval) paint();
  }
  void paint() {
    m_field->setText(QStringLiteral("Test č.: ") + QString::number(m_next));
    m_field->repaint();
    m_paintedAt = m_clock.elapsed();
  }

 private:
  static constexpr qint64 kPaintInterval = 20;  // milliseconds
  static constexpr int kRecordsPerClockRead = 256;
  QLineEdit *m_field;  // non-owning
  QElapsedTimer m_clock;
  qint64 m_paintedAt = -kPaintInterval;  // the first record paints at once
  int m_sinceClock = 0;
  std::int32_t m_next = 0;  // the record examined next
};

}  // namespace

void TFormFind::Hledane() {
  catalog::SearchWalk walk;
  clearResults();
  if (!walk.inRange()) return;  // nothing to examine: the progress text stays as it was

  // The pattern, the limit, the mode and the catalog name cannot change while the search holds
  // the thread, so each is read once.
  const std::optional<std::string> windows1250 = ui::encodeWindows1250(Edit1->text());
  catalog::SearchPattern pattern(ui::encodeTyped(Edit1->text()), windows1250);
  const std::size_t limit = static_cast<std::size_t>(UpDown1->position());
  HitCollector hits(hitCatalogName(), CheckBox1->isChecked());
  ProgressField progress(Edit2);
  while (walk.inRange()) {
    if (walk.matches(pattern)) hits.add(walk.record(), walk.trackedPath());
    walk.advance();
    progress.set(walk.index());
    if (hits.rowCount() >= limit || hits.lineCount() >= limit) break;
  }
  progress.paint();

  if (hits.rowCount() > 0) ListView1->setRows(std::move(hits.rows()));
  if (hits.lineCount() > 0) Memo1->setLines(std::move(hits.lines()));
}

void TFormFind::Button_HledejClick() {
  const bool pictures = CheckBox1->isChecked();
  CheckBox1->hide();
  int found = 0;
  if (pictures) {
    ListView1->hide();
    Edit2->show();
    // The search holds the thread until it ends: the big label and the progress field must be
    // on the screen now.
    repaint();
    Hledane();
    Edit2->hide();
    found = ListView1->rowCount();
  } else {
    Hledane();
    found = memoLineCount();
  }
  Edit4->setText(QString::number(found));
  if (pictures) ListView1->show();
  CheckBox1->show();
  repaint();
}

void TFormFind::ListView1DblClick() {
  Edit4->clear();
  const int selected = ListView1->selectedRow();
  if (selected < 0) return;
  // Copies: the rows are cleared when the dialog closes.
  const std::string directory = ListView1->row(selected).subItems.at(0);
  const std::string name = ListView1->row(selected).subItems.at(1);

  Form1->Edit1.setBytes(directory);
  catalog::CurrentPath = Form1->Edit1.bytes;
  Form1->VypisAdresar();
  ui::ListControl *browse = Form1->ListView1;
  for (int i = 0; i < browse->rowCount(); ++i) {
    if (browse->row(i).caption != name) continue;
    browse->setSelectedRow(i);
    // In sight as well: the hit may lie far below the rows the list shows. The list was just
    // refilled; its scroll range is laid out first, or the scroll would stop at the top.
    QAbstractItemView *view = browse->currentView();
    view->doItemsLayout();
    view->scrollTo(view->model()->index(i, 0));
    break;
  }
  done(QDialog::Rejected);
}

// The search command, the search itself and the jump from a hit to its directory.
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/archive_index.h"
#include "catalog/records.h"
#include "catalog/search_walk.h"
#include "catalog/shelf_search.h"
#include "ui/main_window/main_window.h"
#include "ui/search/filter_row.h"
#include "ui/search/hit_collector.h"
#include "ui/search/search_dialog.h"
#include "ui/controls/background_runner.h"
#include "ui/controls/list_control.h"
#include "ui/controls/paint_changes.h"
#include "ui/controls/text_codec.h"
#include "ui/controls/text_lines_view.h"
#include "ui/controls/up_down.h"

namespace {

// The catalog whose name the hits carry; none without the main window.
std::string hitCatalogName() { return Form1 == nullptr ? std::string() : Form1->hitCatalogName(); }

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
  // Below a folder inside an archive there are only members to examine.
  catalog::ArchiveIndex &archives = catalog::OpenArchives();
  const bool insideArchive = archives.placeOf(catalog::CurrentPath).has_value();
  if (!walk.inRange() && !insideArchive) return;  // nothing to examine: the progress text stays as it was

  // The pattern, the limit, the mode and the catalog name cannot change while the search holds
  // the thread, so each is read once.
  catalog::SearchQuery pattern(ui::encodeTyped(Edit1->text()), filterRow->settings());
  const std::size_t limit = static_cast<std::size_t>(UpDown1->position());
  const std::string catalogName = hitCatalogName();
  ui::HitCollector hits(CheckBox1->isChecked());
  ProgressField progress(Edit2);
  while (walk.inRange()) {
    if (walk.matches(pattern)) {
      const catalog::TRec &r = walk.record();
      hits.add(catalogName, walk.trackedPath(), r.Name, r.Size.view(), r.Date.view(), r.Attr.view());
    }
    walk.advance(pattern);
    progress.set(walk.index());
    if (hits.rowCount() >= limit || hits.lineCount() >= limit) break;
  }
  progress.paint();
  // The members of the archives in the searched range, after its records, as the search of the
  // whole shelf finds them.
  const auto underLimit = [&] { return hits.rowCount() < limit && hits.lineCount() < limit; };
  if (underLimit())
    archives.search(pattern, catalog::CurrentPath, [&](const catalog::MemberHit &hit) {
      hits.add(catalogName, hit.parentPath, hit.name, hit.size, hit.date, hit.attr);
      return underLimit();
    });

  ListView1->setColumnHidden(kLocationColumn, !hits.anyLocation());
  if (hits.rowCount() > 0) ListView1->setRows(std::move(hits.rows()));
  if (hits.lineCount() > 0) Memo1->setSource(hits.lines());
}

void TFormFind::Button_HledejClick() {
  // While a shelf search runs, the button reads "Zastav".
  if (shelfSearchRunning()) {
    m_shelfRunner->stop();
    return;
  }
  if (!filterRow->fieldsReadable()) {
    // The hits of an earlier search would look like this one's.
    clearResults();
    Edit4->clear();
    Edit4->setToolTip(QString());
    return;
  }
  hideProgress();  // what a stopped search said
  if (CheckBox2->isChecked()) {
    startShelfSearch();
    return;
  }
  const bool pictures = CheckBox1->isChecked();
  CheckBox1->hide();
  int found = 0;
  if (pictures) {
    ListView1->hide();
    Edit2->show();
    // The search holds the thread until it ends: the big label and the progress field must be
    // on the screen now.
    ui::paintChangesNow(this);
    Hledane();
    Edit2->hide();
    found = ListView1->rowCount();
  } else {
    Hledane();
    found = memoLineCount();
  }
  Edit4->setText(QString::number(found) + filterRow->statusMark());
  Edit4->setToolTip(filterRow->description());
  if (pictures) ListView1->show();
  CheckBox1->show();
  ui::paintChangesNow(this);
}

void TFormFind::ListView1DblClick() {
  Edit4->clear();
  const int selected = ListView1->selectedRow();
  if (selected < 0) return;
  // Copies: the rows are cleared when the dialog closes.
  const std::string directory = ListView1->row(selected).subItems.at(0);
  const std::string name = ListView1->row(selected).subItems.at(1);
  // A hit of the shelf search may lie in another catalog than the one loaded: that one is
  // opened first, as from the shelf. A catalog gone meanwhile ends the jump with the error box.
  const std::string catalogName = ListView1->row(selected).caption;
  Form1->showHit(directory, name, m_resultsFromShelf ? &catalogName : nullptr);
  done(QDialog::Rejected);
}

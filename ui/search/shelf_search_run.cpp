// The search over every catalog of the shelf: started, fed into the result areas while the
// dialog answers, stopped by the button or by closing, and ended.
#include <QCheckBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "catalog/records.h"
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

// How often the dialog takes the hits that have reached their place: often enough that the
// first ones are painted at once, seldom enough that the result areas are not rebuilt for nothing.
constexpr std::chrono::milliseconds kTakeInterval(15);

// The catalogs the shelf lists, in its order; none without the main window.
std::vector<std::string> shelfCatalogs() {
  return Form1 == nullptr ? std::vector<std::string>() : Form1->shelfCatalogNames();
}

// "2 CD nečitelná", with the Czech plural of the count.
QString unreadableText(std::size_t count) {
  const char *word = count == 1 ? "nečitelné" : count < 5 ? "nečitelná" : "nečitelných";
  return QStringLiteral("%1 CD %2").arg(count).arg(QString::fromUtf8(word));
}

// "2 CD prohledána jen zčásti", with the Czech agreement of the count.
QString partlyText(std::size_t count) {
  const char *word = count >= 2 && count < 5 ? "prohledána" : "prohledáno";
  return QStringLiteral("%1 CD %2 jen zčásti (prvních %3 záznamů, jako po otevření)")
      .arg(count)
      .arg(QString::fromUtf8(word))
      .arg(catalog::kRecordCapacity);
}

// The names of catalogs as the shelf shows them, joined.
QString shownNames(const std::vector<std::string> &names) {
  QStringList shown;
  for (const std::string &name : names) shown << ui::decodeForDisplay(name);
  return shown.join(u", ");
}

// The "CD" column was made for one catalog's name repeated on every row; hits of several
// catalogs are told apart by it, so it is widened, once, to the longest name among them.
void widenCatalogColumn(ui::ListControl *list, const ui::ListRows &rows) {
  constexpr int kPictureAndPadding = 32;  // the row's small picture and the cell's margins
  constexpr int kWidest = 240;
  const QFontMetrics metrics(list->listFont());
  int wanted = 0;
  for (std::size_t row = 0; row < rows.size(); ++row) {
    if (row > 0 && rows.caption(row) == rows.caption(row - 1)) continue;  // one catalog's rows come together
    wanted = std::max(wanted, metrics.horizontalAdvance(ui::decodeForDisplay(rows.caption(row))) + kPictureAndPadding);
  }
  wanted = std::min(wanted, kWidest);
  if (wanted > list->columnWidth(0)) list->setColumnWidth(0, wanted);
}

}  // namespace

struct TFormFind::ShelfFeed {
  std::mutex lock;
  std::vector<catalog::ShelfHit> hits;  // not yet taken by the dialog
  catalog::ShelfSearchProgress progress;

  void add(std::vector<catalog::ShelfHit> &more, const catalog::ShelfSearchProgress &now) {
    const std::lock_guard<std::mutex> guard(lock);
    hits.insert(hits.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
    progress = now;
  }
  catalog::ShelfSearchProgress take(std::vector<catalog::ShelfHit> &into) {
    const std::lock_guard<std::mutex> guard(lock);
    into.swap(hits);
    return progress;
  }
};

void TFormFind::createShelfRunner() {
  m_shelfRunner = std::make_unique<ui::BackgroundRunner>(nullptr, kTakeInterval);
  connect(m_shelfRunner.get(), &ui::BackgroundRunner::progressed, this, &TFormFind::takeShelfHits);
  connect(m_shelfRunner.get(), &ui::BackgroundRunner::finished, this, &TFormFind::endShelfSearch);
  connect(m_shelfRunner.get(), &ui::BackgroundRunner::failed, this, &TFormFind::endShelfSearch);
}

bool TFormFind::shelfSearchRunning() const { return m_shelfRunner->running(); }

void TFormFind::startShelfSearch() {
  const bool pictures = CheckBox1->isChecked();
  clearResults();
  Edit4->clear();
  Edit4->setToolTip(QString());
  m_resultsFromShelf = true;
  // The choices stay as they are until the search ends; the button stops it.
  CheckBox1->hide();
  CheckBox2->setEnabled(false);
  filterRow->setChangeable(false);
  Button_Hledej->setText(QStringLiteral("Zastav"));
  if (pictures) ListView1->hide();
  Edit2->setGeometry(kProgressBounds.x(), kProgressBounds.y(),
                     std::max(kProgressBounds.width(), width() - kProgressBounds.x() - 24), kProgressBounds.height());
  Edit2->raise();
  Edit2->show();

  m_shelfHits = std::make_unique<ui::HitCollector>(pictures);
  if (!pictures) Memo1->setSource(m_shelfHits->lines());  // lines are shown as they come
  m_shelfSearch =
      std::make_unique<catalog::ShelfSearch>(shelfCatalogs(), ui::encodeTyped(Edit1->text()),
                                             static_cast<std::size_t>(UpDown1->position()), 0, filterRow->settings());
  m_shelfFeed = std::make_shared<ShelfFeed>();
  showShelfProgress(0, 0);
  // The runner hands on what the search's workers have put in order, as they do.
  catalog::ShelfSearch *search = m_shelfSearch.get();
  m_shelfRunner->start(
      [search, feed = m_shelfFeed](ui::JobControl &control) {
        for (;;) {
          std::vector<catalog::ShelfHit> hits;
          const catalog::ShelfSearchProgress progress = search->awaitTake(hits);
          feed->add(hits, progress);
          control.reportProgress();
          if (progress.finished) return std::any();
        }
      },
      [search] { search->stop(); });
}

catalog::ShelfSearchProgress TFormFind::collectShelfHits() {
  std::vector<catalog::ShelfHit> hits;
  const catalog::ShelfSearchProgress progress = m_shelfFeed->take(hits);
  const auto add = [&](std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i) {
      const catalog::FileHit &hit = hits[i].hit;
      m_shelfHits->add(m_shelfSearch->catalogName(hits[i].catalog), hit.trackedPath, hit.name, hit.size.view(),
                       hit.date.view(), hit.attr.view());
    }
  };
  // Rows wait for the end, as the list is hidden meanwhile.
  if (m_shelfHits->pictures()) {
    add(0, hits.size());
    return progress;
  }
  // Lines are shown as they come. The first of them are on the screen before the rest, which may
  // be thousands, is added: a screenful, painted at once.
  std::size_t added = 0;
  if (Memo1->lineCount() == 0 && hits.size() > std::size_t(Memo1->linesInView())) {
    added = std::size_t(Memo1->linesInView());
    add(0, added);
    Memo1->linesAdded(0);
    Memo1->viewport()->repaint();
  }
  const int shownLines = Memo1->lineCount();
  add(added, hits.size());
  Memo1->linesAdded(shownLines);
  return progress;
}

void TFormFind::takeShelfHits() {
  const catalog::ShelfSearchProgress progress = collectShelfHits();
  showShelfProgress(progress.catalogsDone, progress.hits);
}

void TFormFind::showShelfProgress(std::size_t catalogsDone, std::size_t hits) {
  const std::size_t count = m_shelfSearch->catalogCount();
  const std::size_t reading = std::min(catalogsDone, count == 0 ? 0 : count - 1);
  const QString name = count == 0 ? QString() : ui::decodeForDisplay(m_shelfSearch->catalogName(reading));
  // The counts first: a long catalog name may run past the field's end.
  Edit2->setText(
      QStringLiteral("CD %1 z %2, nalezeno %3: %4").arg(count == 0 ? 0 : reading + 1).arg(count).arg(hits).arg(name));
  Edit2->setCursorPosition(0);
}

void TFormFind::endShelfSearch() {
  m_shelfSearch->wait();
  const catalog::ShelfSearchProgress progress = collectShelfHits();
  if (m_shelfHits->pictures()) {
    widenCatalogColumn(ListView1, m_shelfHits->rows());
    ListView1->setColumnHidden(kLocationColumn, !m_shelfHits->anyLocation());
    if (m_shelfHits->rowCount() > 0) ListView1->setRows(std::move(m_shelfHits->rows()));
    ListView1->show();
  }

  // The number of hits as always. Catalogs that could not be read are counted behind it with a
  // warning sign, and those longer than the record table, searched as far as opening them would
  // load them, with a word, short enough for the field's designed width; the tooltip says it in
  // words and names them.
  QString found = QString::number(progress.hits) + filterRow->statusMark();
  QStringList told;
  const std::vector<std::string> unreadable = m_shelfSearch->unreadableCatalogs();
  if (!unreadable.empty()) {
    found += QStringLiteral(" (%1 ⚠)").arg(unreadable.size());
    told << unreadableText(unreadable.size()) + QStringLiteral(": ") + shownNames(unreadable);
  }
  const std::vector<std::string> partly = m_shelfSearch->partlySearchedCatalogs();
  if (!partly.empty()) {
    found += QStringLiteral(" (%1 zčásti)").arg(partly.size());
    told << partlyText(partly.size()) + QStringLiteral(": ") + shownNames(partly);
  }
  Edit4->setText(found);
  Edit4->setCursorPosition(0);
  Edit4->setToolTip(told.isEmpty() ? filterRow->description() : told.join(u'\n'));

  if (progress.stopped)
    showStopped(progress.catalogsDone, m_shelfSearch->catalogCount());
  else
    hideProgress();
  m_shelfSearch.reset();
  m_shelfFeed.reset();
  m_shelfHits.reset();
  Button_Hledej->setText(QStringLiteral("Najdi"));
  CheckBox2->setEnabled(true);
  filterRow->setChangeable(true);
  CheckBox1->show();
  ui::paintChangesNow(this);
}

// "Zastaveno po 3 z 300 CD": the catalogs whose hits are shown, the last one perhaps in part, of
// all the search was to read. Without it a stopped search would look like a finished one.
void TFormFind::showStopped(std::size_t catalogsDone, std::size_t catalogCount) {
  Edit2->setText(QStringLiteral("Zastaveno po %1 z %2 CD").arg(catalogsDone).arg(catalogCount));
  Edit2->setCursorPosition(0);
  Edit2->raise();
  Edit2->show();
}

void TFormFind::hideProgress() {
  Edit2->hide();
  Edit2->setGeometry(kProgressBounds);
}

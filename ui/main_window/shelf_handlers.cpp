// The shelf: the catalogs of the working directory, opening and deleting them.
#include <QLabel>

#include <optional>

#include "catalog/catalog_files.h"
#include "catalog/disc_card.h"
#include "catalog/images.h"
#include "catalog/records.h"
#include "catalog/shelf.h"
#include "platform/io_error.h"
#include "ui/main_window/main_window.h"
#include "ui/delete_confirmation/delete_confirmation.h"
#include "ui/controls/error_box.h"
#include "ui/controls/list_control.h"
#include "ui/controls/text_codec.h"

// Every catalog gets its row. One that cannot be read keeps an empty description and owner;
// the first such catalog is reported once, after the shelf is complete, so that one bad file
// neither hides the catalogs behind it nor brings up a box for each.
void TForm1::NactiSoubory() {
  if (const std::optional<UnreadableCatalog> unreadable = fillShelf()) reportUnreadable(*unreadable);
}

std::optional<UnreadableCatalog> TForm1::fillShelf() {
  std::vector<ui::ListRow> rows;
  std::optional<UnreadableCatalog> firstUnreadable;
  catalog::forEachCatalogFile(".", [&](const std::string &fileName) {
    rows.push_back({catalog::catalogNameOf(fileName), {"", ""}, catalog::kImageCatalog, 0});
    try {
      auto [description, owner] = catalog::ReadCatalogHeader(fileName);
      rows.back().subItems = {std::move(description), std::move(owner)};
    } catch (const platform::IoError &error) {
      if (!firstUnreadable) firstUnreadable = UnreadableCatalog{rows.back().caption, error};
    }
  });
  // A directory without catalogs still shows one row, with an empty caption.
  if (rows.empty()) rows.push_back({"", {}, catalog::kImageCatalog, 0});
  ListView2->setRows(std::move(rows));
  return firstUnreadable;
}

QString TForm1::shelfToolTip(int row) const {
  const ui::ListRow shelfRow = ListView2->row(row);
  if (shelfRow.caption.empty()) return {};
  // Read when asked: a card edited since the shelf was filled shows as it is now.
  const catalog::DiscCard card =
      catalog::readDiscCard(catalog::CatalogFiles(shelfRow.caption).member(catalog::kDiscCardEnding)).card;
  const auto value = [&](std::string_view key) { return QString::fromStdString(card.value(key)); };
  QStringList lines;
  const QString description = shelfRow.subItems.empty() ? QString() : ui::decodeForDisplay(shelfRow.subItems[0]);
  if (!description.isEmpty()) lines << QStringLiteral("Popis: ") + description;
  if (!value(catalog::card_key::kLocation).isEmpty())
    lines << QStringLiteral("Umístění: ") + value(catalog::card_key::kLocation);
  const QString lentTo = value(catalog::card_key::kLentTo);
  if (!lentTo.isEmpty()) {
    const QString since = value(catalog::card_key::kLentSince);
    lines << QStringLiteral("Půjčeno: ") + lentTo + (since.isEmpty() ? QString() : QStringLiteral(" od ") + since);
    lines << QStringLiteral("Disk je půjčen.");
  }
  return lines.join('\n');
}

void TForm1::reportUnreadable(const UnreadableCatalog &catalog) {
  ui::showErrorBox(this, QString::fromUtf8(catalog.error.what()), ui::decodeForDisplay(catalog.name));
}

bool TForm1::selectedCatalog(std::string &caption) const {
  const int selected = ListView2->selectedRow();
  if (selected < 0) return false;
  caption = ListView2->row(selected).caption;
  return true;
}

void TForm1::ListView2DblClick() {
  std::string caption;
  if (!selectedCatalog(caption)) return;
  if (!caption.empty()) NactiCD(caption);
  setTitleFor(caption);
  m_panel0.setBytes(caption);
  m_panel1.setBytes(catalog::CurrentPath);
}

void TForm1::ListView2KeyPress(int key) {
  if (key == 13) ListView2DblClick();
}

void TForm1::ListView2Resize() { m_panel0.label->setFixedWidth(ListView2->width()); }

void TForm1::Odstranit1Click() {
  std::string caption;
  if (selectedCatalog(caption) && !caption.empty()) {
    DeleteConfirmed = false;
    Form7->exec();
    // A deletion that fails is not reported: the refill shows the catalog again.
    if (DeleteConfirmed) catalog::DeleteCatalog(caption);
  }
  NactiSoubory();
}

// What the search dialog asks of the main window: the catalog names for its hits, and showing
// a hit, in another catalog of the shelf as well.
#include <QAbstractItemView>

#include "catalog/records.h"
#include "catalog/shelf.h"
#include "platform/io_error.h"
#include "platform/text_file.h"
#include "ui/main_window/main_window.h"
#include "ui/controls/list_control.h"

namespace {

// Selects a row and brings it into sight. A list just refilled lays out its scroll range first,
// or the scroll would stop at the top.
void selectInSight(ui::ListControl *list, int row) {
  list->setSelectedRow(row);
  QAbstractItemView *view = list->currentView();
  view->doItemsLayout();
  view->scrollTo(view->model()->index(row, 0));
}

}  // namespace

std::string TForm1::hitCatalogName() const {
  std::string name;
  if (selectedCatalog(name)) return name;
  return openCatalogName();
}

std::vector<std::string> TForm1::shelfCatalogNames() const {
  std::vector<std::string> names;
  for (int i = 0; i < ListView2->rowCount(); ++i) {
    const std::string &caption = ListView2->row(i).caption;
    if (!caption.empty()) names.push_back(caption);
  }
  return names;
}

void TForm1::openShelfCatalog(const std::string &caption) {
  // Tried first: a load empties the table before it opens the file, so a catalog deleted since
  // the shelf was filled would leave no catalog open. This way it changes nothing.
  { platform::TextReader probe(catalog::catalogFileName(caption), 4096); }
  int row = -1;
  for (int i = 0; i < ListView2->rowCount() && row < 0; ++i)
    if (!caption.empty() && ListView2->row(i).caption == caption) row = i;
  if (row < 0) throw platform::IoError(platform::kFileNotFound);
  selectInSight(ListView2, row);
  ListView2DblClick();
}

void TForm1::showHit(const std::string &directory, const std::string &name, const std::string *inCatalog) {
  if (inCatalog != nullptr && *inCatalog != openCatalogName()) openShelfCatalog(*inCatalog);
  Edit1.setBytes(directory);
  catalog::CurrentPath = Edit1.bytes;
  VypisAdresar();
  for (int i = 0; i < ListView1->rowCount(); ++i) {
    if (ListView1->row(i).caption != name) continue;
    selectInSight(ListView1, i);
    break;
  }
}

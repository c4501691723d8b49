// Opening a catalog by its name, as the shelf's open action opens the selected row's.
#include <QAbstractItemView>

#include "Unit1/main_window.h"
#include "catalog/shelf.h"
#include "controls/list_control.h"
#include "platform/io_error.h"
#include "platform/text_file.h"

void TForm1::openShelfCatalog(const std::string &caption) {
  // Tried first: a load empties the table before it opens the file, so a catalog deleted since
  // the shelf was filled would leave no catalog open. This way it changes nothing.
  { platform::TextReader probe(catalog::catalogFileName(caption), 4096); }
  int row = -1;
  for (int i = 0; i < ListView2->rowCount() && row < 0; ++i)
    if (!caption.empty() && ListView2->row(i).caption == caption) row = i;
  if (row < 0) throw platform::IoError(platform::kFileNotFound);
  ListView2->setSelectedRow(row);
  QAbstractItemView *view = ListView2->currentView();
  view->scrollTo(view->model()->index(row, 0));
  ListView2DblClick();
}

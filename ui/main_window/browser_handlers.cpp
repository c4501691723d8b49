// Opening a catalog and moving through its directories in the browse list.

#include "catalog/browser.h"
#include "catalog/images.h"
#include "catalog/loader.h"
#include "catalog/records.h"
#include "catalog/shelf.h"
#include "ui/main_window/main_window.h"
#include "ui/controls/error_box.h"
#include "ui/controls/list_control.h"

namespace {

// The parent row is the row a listing adds first as the parent, whatever its caption: a
// directory named " .. " has the same caption and must still be entered, not taken for it.
constexpr std::int64_t kParentRowTag = -1;
const char kParentCaption[] = "[ .. ]";

ui::ListRow parentRow() { return {kParentCaption, {"<DIR>"}, catalog::kImageParent, kParentRowTag}; }

ui::ListRow entryRow(std::int32_t index) {
  const catalog::TRec &r = catalog::Records[index];
  return {r.Name, {r.Size.str(), r.Date.str(), r.Attr.str()}, catalog::EntryImageIndex(r.Attr.view(), r.Name), index};
}

}  // namespace

void TForm1::NactiCD(const std::string &catalogName) {
  const catalog::LoadOutcome outcome = catalog::LoadCatalog(catalog::catalogFileName(catalogName));
  catalog::CurrentPath.clear();
  Edit1.setBytes(catalog::CurrentPath);
  setTitleFor(catalogName);
  VypisAdresar();
  if (outcome.truncated)
    ui::showInformationBox(this,
                           QString::fromUtf8("Katalog je větší, než program pojme: načteno je jen prvních %1 záznamů.")
                               .arg(catalog::kRecordCapacity));
}

void TForm1::VypisAdresar() {
  const std::vector<std::int32_t> indices = catalog::listCurrentDirectory();
  std::vector<ui::ListRow> rows;
  rows.reserve(indices.size() + 1);
  rows.push_back(parentRow());
  for (std::int32_t index : indices) rows.push_back(entryRow(index));
  ListView1->setRows(std::move(rows));
  setTitleFor(m_panel0.bytes);
  m_panel1.setBytes(catalog::CurrentPath);
}

void TForm1::goUp() {
  catalog::CutLastDir(catalog::CurrentPath);
  Edit1.setBytes(catalog::CurrentPath);
  VypisAdresar();
}

void TForm1::ListView1DblClick() {
  const int selected = ListView1->selectedRow();
  if (selected < 0) return;
  const ui::ListRow &row = ListView1->row(selected);
  if (row.tag == kParentRowTag) {
    goUp();
    return;
  }
  const std::string &caption = row.caption;
  if (caption.empty() || caption.front() != '[') return;  // a file row: nothing changes
  // The caption less its outer brackets; a file named "[x].txt" is taken for a directory too.
  catalog::AppendDir(catalog::CurrentPath, caption);
  Edit1.setBytes(catalog::CurrentPath);
  VypisAdresar();
}

void TForm1::ListView1KeyPress(int key) {
  if (key == 13) ListView1DblClick();
  if (key == 8) goUp();
}

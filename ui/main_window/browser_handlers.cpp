// Opening a catalog and moving through its directories in the browse list.

#include "catalog/archive_index.h"
#include "catalog/archive_members.h"
#include "catalog/browser.h"
#include "catalog/catalog_files.h"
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

// Whether the row of a file in the listing of CurrentPath is an archive that opens like a folder.
bool opensAsArchive(const std::string &caption) { return catalog::OpenArchives().opens(catalog::CurrentPath + caption); }

ui::ListRow entryRow(std::int32_t index) {
  const catalog::TRec &r = catalog::Records[index];
  const int image = !catalog::isDirectory(r) && opensAsArchive(r.Name) ? catalog::kImageArchiveOpens
                                                                       : catalog::EntryImageIndex(r.Attr.view(), r.Name);
  return {r.Name, {r.Size.str(), r.Date.str(), r.Attr.str()}, image, index};
}

// A row of a folder inside an archive: no record of the table stands behind it.
constexpr std::int64_t kMemberRowTag = 0;

ui::ListRow memberRow(catalog::ArchiveRow &r) {
  const int image = catalog::EntryImageIndex(r.attr, r.name);
  return {std::move(r.name), {std::move(r.size), std::move(r.date), std::move(r.attr)}, image, kMemberRowTag};
}

// The rows of the listing of CurrentPath, the parent row first: a folder of the record table,
// or one inside an archive.
std::vector<ui::ListRow> currentRows() {
  std::vector<ui::ListRow> rows;
  rows.push_back(parentRow());
  if (const auto place = catalog::OpenArchives().placeOf(catalog::CurrentPath)) {
    std::vector<catalog::ArchiveRow> members = catalog::OpenArchives().list(*place);
    rows.reserve(members.size() + 1);
    for (catalog::ArchiveRow &member : members) rows.push_back(memberRow(member));
    return rows;
  }
  const std::vector<std::int32_t> indices = catalog::listCurrentDirectory();
  rows.reserve(indices.size() + 1);
  for (std::int32_t index : indices) rows.push_back(entryRow(index));
  return rows;
}

}  // namespace

void TForm1::NactiCD(const std::string &catalogName) {
  const catalog::LoadOutcome outcome = catalog::LoadCatalog(catalog::catalogFileName(catalogName));
  catalog::OpenArchives().load(catalog::CatalogFiles(catalogName).member(catalog::kArchiveContentsEnding));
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
  ListView1->setRows(currentRows());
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
  if (!caption.empty() && caption.front() != '[' && opensAsArchive(caption)) {
    // An archive opens as a folder: "SW\pack.zip!\".
    catalog::CurrentPath = catalog::archiveStepOf(catalog::CurrentPath + caption);
    Edit1.setBytes(catalog::CurrentPath);
    VypisAdresar();
    return;
  }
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

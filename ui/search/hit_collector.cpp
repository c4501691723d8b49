#include "ui/search/hit_collector.h"

#include "catalog/images.h"

namespace ui {

void HitCollector::add(std::string_view catalogName, std::string_view trackedPath, std::string_view name,
                       std::string_view size, std::string_view date, std::string_view attr) {
  if (m_pictures)
    m_rows.add(catalogName, {trackedPath, name, size, date, attr}, catalog::EntryImageIndex(attr, name));
  else
    m_lines->add(catalogName, trackedPath, name);
}

}  // namespace ui

/*
 * Passes each hit on as a picture row or a text line, with its disc's location looked up once per
 * run of one catalog's hits.
 */
#include "ui/search/hit_collector.h"

#include "catalog/disc_card_shelf.h"
#include "catalog/images.h"

namespace ui {

void HitCollector::add(std::string_view catalogName, std::string_view trackedPath, std::string_view name,
                       std::string_view size, std::string_view date, std::string_view attr) {
  // A catalog's hits come together: its card is read once for them.
  if (!m_cardRead || catalogName != m_locationOf) {
    // Without the flag a first hit with an empty catalog name would match the still empty
    // m_locationOf.
    m_cardRead = true;
    m_locationOf = catalogName;
    m_location = catalog::cardLocationOf(catalogName);
    m_anyLocation = m_anyLocation || !m_location.empty();
  }
  if (m_pictures)
    m_rows.add(catalogName, {trackedPath, name, size, date, attr, m_location}, catalog::EntryImageIndex(attr, name));
  else
    m_lines->add(catalogName, trackedPath, name, m_location);
}

}  // namespace ui

#include "catalog/catalog_stream.h"

namespace catalog {

void CatalogStream::open(const std::string &fileName) {
  m_name.clear();
  m_trackedPath.clear();
  m_index = 0;
  m_openListings = 0;
  m_ended = true;  // stays so when the file cannot be opened or read
  m_in.open(fileName);
  if (!m_in.eof()) m_in.readLineView(m_spill);  // the description
  if (!m_in.eof()) m_in.readLineView(m_spill);  // the owner
  m_ended = false;
}

bool CatalogStream::next() {
  if (m_index > 0) trackEntry(m_name, isDirectory(), m_trackedPath);
  if (m_ended || m_in.eof()) {
    m_ended = true;
    return false;
  }
  const std::string_view line = m_in.readLineView(m_spill);
  if (m_index == kRecordCapacity) {  // the loader keeps the first records that fit the table
    m_ended = true;
    return false;
  }
  ++m_index;
  if (line.empty()) {  // the end record of the innermost open listing
    m_name.clear();
    m_size = std::string_view();
    m_date = std::string_view();
    m_attr = "    ";
    if (m_openListings == 0)
      m_ended = true;  // the root's: nothing behind it is read
    else
      --m_openListings;
    return true;
  }
  // A copy: the next read may reuse the reader's block under the view.
  m_name.assign(line);
  // Size, date and attributes are read without an end test: past the end they come out empty.
  m_size = m_in.readLineView(m_spill);
  m_date = m_in.readLineView(m_spill);
  m_attr = m_in.readLineView(m_spill);
  if (isDirectory()) {
    m_size = "<DIR>";
    m_name.insert(m_name.begin(), '[');
    m_name.push_back(']');
    ++m_openListings;  // its listing follows at once
  }
  return true;
}

}  // namespace catalog

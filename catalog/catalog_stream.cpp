#include "catalog/catalog_stream.h"

namespace catalog {

void CatalogStream::open(const std::string &fileName) {
  m_name.clear();
  m_record = {};
  m_trackedPath.clear();
  m_index = 0;
  m_in.open(fileName);
}

bool CatalogStream::next() {
  if (m_index > 0) trackEntry(m_name, isDirectory(), m_trackedPath);
  // The loader keeps the first records that fit the table: the record after them is not read.
  if (m_index == kRecordCapacity || !m_in.next(m_record)) {
    m_in.close();
    return false;
  }
  ++m_index;
  // The table's form of the name: a directory's in brackets.
  if (m_record.directory) {
    m_name.assign(1, '[').append(m_record.name).push_back(']');
  } else {
    m_name.assign(m_record.name);
  }
  return true;
}

}  // namespace catalog

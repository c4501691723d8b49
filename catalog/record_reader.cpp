#include "catalog/record_reader.h"

namespace catalog {

void RecordReader::open(const std::string &fileName, std::size_t headerKept, std::size_t blockSize) {
  m_description.clear();
  m_owner.clear();
  m_openListings = 0;
  m_ended = true;  // stays so when the file cannot be opened or read
  m_in.open(fileName, blockSize);
  // No end test: past the end of the file a line reads as empty text.
  m_in.readLineCut(m_description, headerKept);
  m_in.readLineCut(m_owner, headerKept);
  m_ended = false;
}

void RecordReader::close() noexcept {
  m_in.close();
  m_ended = true;
}

template <std::size_t N>
void RecordReader::readField(FixedText<N> &field) {
  const std::string_view line = m_in.readLineView(m_spill, kMaxKeptLineBytes);
  if (m_in.holdsBytes(line, N))
    field.assignWithin(line);
  else
    field = line;
}

bool RecordReader::next(CatalogRecord &record) {
  if (m_ended || m_in.eof()) {
    m_ended = true;
    return false;
  }
  const std::string_view first = m_in.readLineView(m_spill, kMaxKeptLineBytes);
  if (first.empty()) {  // the end record of the innermost open listing
    record.end = true;
    record.directory = false;
    record.name = {};
    record.size = std::string_view();
    record.date = std::string_view();
    record.attr = "    ";
    if (m_openListings == 0)
      m_ended = true;  // the root's: nothing behind it is read
    else
      --m_openListings;
    return true;
  }
  m_in.pin(first);  // the next lines may be read over it
  record.end = false;
  // Size, date and attributes are read without an end test: past the end they come out empty.
  readField(record.size);
  readField(record.date);
  readField(record.attr);
  record.directory = !record.attr.empty() && record.attr.front() == 'd';
  if (record.directory) {
    record.storedSize = record.size;
    record.size = "<DIR>";
    ++m_openListings;  // its listing follows at once
  }
  record.name = m_in.pinned();
  return true;
}

}  // namespace catalog

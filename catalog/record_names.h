// The one byte buffer that holds the names of every record of the table.
//
// A load writes its names one after another from the start of the buffer, in record order, and
// keeps the buffer's memory for the next load: no allocation per record, none at all once the
// buffer has grown to the largest catalog. The table is never cleared, so the records above the
// new RecordCount must keep their names from earlier loads: they lie, in record order, behind
// the names being written (the "tail"). When the new names are about to run into the tail, the
// tail moves further up, with room to spare, and its records learn their new place when the load
// ends.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "catalog/records.h"

namespace catalog {

class NameStore {
 public:
  // The loader's side. beginLoad() before the first record; then for each record in order from
  // 1, setName() or setEmptyName(), and bracketName() for a directory; endLoad() at the end of
  // the load, also after an error, with the final RecordCount.
  //
  // expectedBytes is the size of the catalog file, or 0 when it is not known. A catalog's names,
  // brackets and all, never take more bytes than its file (each name line is followed by at
  // least one line end, a directory's entry by four), so the buffer is made that large at once,
  // instead of growing (and copying) several times; endLoad() gives back what the load left
  // unused. Pages of the buffer that no name reaches are never touched.
  void beginLoad(std::size_t expectedBytes = 0);
  inline void setName(std::int32_t index, std::string_view name);
  inline void setEmptyName(std::int32_t index);
  void bracketName(std::int32_t index);  // the name set last becomes "[" + name + "]"
  void endLoad(std::int32_t recordCount);

  // A name assigned by hand, outside a load: stored behind everything.
  void assign(RecordName &name, std::string_view text);

  std::size_t capacity() const { return m_capacity; }

  // The bytes from the name of record `first` to the end of the name of record `last`, which
  // hold every name of the records between (and nothing else, after a load): for looking
  // through many names at once. Nothing while names assigned by hand lie out of record order.
  std::optional<std::string_view> namesOf(std::int32_t first, std::int32_t last) const;
  // Whether no directory name of the latest load holds a backslash: then every directory's
  // listing, end record included, leaves a tracked path as it found it.
  bool directoryNamesWithoutBackslash() const { return !m_backslashInDirectoryName; }

 private:
  inline void reserveForName(std::int32_t index, std::size_t length);
  inline std::size_t tailStart(std::int32_t firstTailRecord) const;
  static std::uint32_t checkedOffset(std::size_t offset);
  void moveTail(std::int32_t firstTailRecord, std::size_t needed);
  void grow(std::size_t needed);
  void resize(std::size_t capacity);
  void putInRecordOrder();

  // Memory of malloc, so that the buffer grows and shrinks by realloc: a large one is remapped,
  // not copied.
  struct FreeBytes {
    void operator()(char *bytes) const { std::free(bytes); }
  };
  std::unique_ptr<char, FreeBytes> m_bytes;
  std::size_t m_capacity = 0;
  std::size_t m_used = 0;        // bytes in use, up to the end of the tail
  std::int32_t m_highWater = 0;  // the highest record whose name holds bytes
  bool m_inRecordOrder = true;   // names of records 1..m_highWater ascend without overlap
  bool m_backslashInDirectoryName = false;
  // While a load runs:
  std::size_t m_write = 0;      // where the next name goes
  std::size_t m_tailShift = 0;  // how far the tail has moved since the load began
  std::int32_t m_oldHighWater = 0;
};

extern NameStore RecordNames;

// Called for every record of a load, so defined here to be inlined.

inline std::uint32_t NameStore::checkedOffset(std::size_t offset) {
  // A name buffer past 4 GiB would take a catalog of far more than the table holds.
  if (offset > std::numeric_limits<std::uint32_t>::max()) throw std::length_error("catalog names too long");
  return static_cast<std::uint32_t>(offset);
}

inline std::size_t NameStore::tailStart(std::int32_t firstTailRecord) const {
  if (firstTailRecord > m_oldHighWater) return std::numeric_limits<std::size_t>::max();  // no tail
  return Records[firstTailRecord].Name.m_offset + m_tailShift;
}

// Room for a name and the two brackets it may get, neither into the tail nor past the buffer.
inline void NameStore::reserveForName(std::int32_t index, std::size_t length) {
  const std::size_t needed = m_write + length + 2;
  if (needed > tailStart(index + 1))
    moveTail(index + 1, needed);
  else if (needed > m_capacity)
    grow(needed);
}

inline void NameStore::setName(std::int32_t index, std::string_view name) {
  reserveForName(index, name.size());
  std::memcpy(m_bytes.get() + m_write, name.data(), name.size());
  RecordName &stored = Records[index].Name;
  stored.m_offset = checkedOffset(m_write);
  stored.m_length = static_cast<std::uint32_t>(name.size());
  m_write += name.size();
  m_used = std::max(m_used, m_write);
}

inline void NameStore::setEmptyName(std::int32_t index) {
  RecordName &stored = Records[index].Name;
  stored.m_offset = checkedOffset(m_write);
  stored.m_length = 0;
}

}  // namespace catalog

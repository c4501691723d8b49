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

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "catalog/records.h"

namespace catalog {

class NameStore {
 public:
  // The loader's side. beginLoad() before the first record; then for each record in order from
  // 1, setName() or setEmptyName(), and bracketName() for a directory; endLoad() at the end of
  // the load, also after an error, with the final RecordCount.
  void beginLoad();
  void setName(std::int32_t index, std::string_view name);
  void setEmptyName(std::int32_t index);
  void bracketName(std::int32_t index);  // the name set last becomes "[" + name + "]"
  void endLoad(std::int32_t recordCount);

  // A name assigned by hand, outside a load: stored behind everything.
  void assign(RecordName &name, std::string_view text);

  std::size_t capacity() const { return m_capacity; }
  // Gives the buffer's memory back (the table's names become empty): a fresh start for measuring.
  void release();

 private:
  void reserveForName(std::int32_t index, std::size_t length);
  void moveTail(std::int32_t firstTailRecord, std::size_t needed);
  void grow(std::size_t needed);
  void putInRecordOrder();
  std::size_t tailStart(std::int32_t firstTailRecord) const;

  std::unique_ptr<char[]> m_bytes;
  std::size_t m_capacity = 0;
  std::size_t m_used = 0;          // bytes in use, up to the end of the tail
  std::int32_t m_highWater = 0;    // the highest record whose name holds bytes
  bool m_inRecordOrder = true;     // names of records 1..m_highWater ascend without overlap
  // While a load runs:
  std::size_t m_write = 0;         // where the next name goes
  std::size_t m_tailShift = 0;     // how far the tail has moved since the load began
  std::int32_t m_oldHighWater = 0;
};

extern NameStore RecordNames;

}  // namespace catalog

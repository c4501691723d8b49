#include "catalog/record_names.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <ostream>
#include <stdexcept>
#include <string>

#include "platform/memory.h"

namespace catalog {

namespace detail {
const char *g_nameBytes = nullptr;
}  // namespace detail

NameStore RecordNames;

namespace {

constexpr std::size_t kFirstCapacity = 1 << 20;
constexpr std::size_t kTailRoom = 64 << 10;
// A catalog file of more bytes than this holds mostly other bytes than names (a huge description,
// records past the table's end): its load starts from this and grows.
constexpr std::size_t kMostPresized = 64 << 20;

}  // namespace

RecordName &RecordName::operator=(std::string_view text) {
  RecordNames.assign(*this, text);
  return *this;
}

std::ostream &operator<<(std::ostream &out, const RecordName &name) { return out << name.view(); }

void NameStore::beginLoad(std::size_t expectedBytes) {
  if (!m_inRecordOrder) putInRecordOrder();
  m_oldHighWater = m_highWater;
  m_write = 0;
  m_tailShift = 0;
  m_backslashInDirectoryName = false;
  const std::size_t presized = std::min(expectedBytes, kMostPresized);
  if (presized > m_capacity) resize(presized);
}

void NameStore::bracketName(std::int32_t index) {
  RecordName &stored = Records[index].Name;
  char *name = m_bytes.get() + stored.m_offset;
  if (std::memchr(name, '\\', stored.m_length) != nullptr) m_backslashInDirectoryName = true;
  std::memmove(name + 1, name, stored.m_length);  // reserveForName kept two bytes for this
  name[0] = '[';
  name[stored.m_length + 1] = ']';
  stored.m_length += 2;
  m_write += 2;
  m_used = std::max(m_used, m_write);
}

void NameStore::endLoad(std::int32_t recordCount) {
  if (recordCount < m_oldHighWater) {
    if (m_tailShift != 0) {
      for (std::int32_t i = recordCount + 1; i <= m_oldHighWater; ++i)
        Records[i].Name.m_offset = checkedOffset(Records[i].Name.m_offset + m_tailShift);
    }
  } else {
    m_used = m_write;  // no tail left
  }
  m_highWater = std::max(recordCount, m_oldHighWater);
  m_tailShift = 0;
  m_inRecordOrder = true;
  if (m_capacity - m_used > kTailRoom) resize(m_used);  // the unused end given back
}

std::optional<std::string_view> NameStore::namesOf(std::int32_t first, std::int32_t last) const {
  if (!m_inRecordOrder) return std::nullopt;
  last = std::min(last, m_highWater);  // the records above have no name
  if (first > last) return std::string_view();
  const RecordName &from = Records[first].Name, &to = Records[last].Name;
  return std::string_view(m_bytes.get() + from.m_offset, to.m_offset + to.m_length - from.m_offset);
}

void NameStore::assign(RecordName &name, std::string_view text) {
  const std::string copy(text);  // `text` may lie in the buffer, which may move
  grow(m_used + copy.size());
  std::memcpy(m_bytes.get() + m_used, copy.data(), copy.size());
  name.m_offset = checkedOffset(m_used);
  name.m_length = static_cast<std::uint32_t>(copy.size());
  m_used += copy.size();
  m_inRecordOrder = false;
}

// Moves the names of records firstTailRecord..m_oldHighWater up, leaving room that grows with
// the load, so that a catalog of longer names moves the tail only a few times.
void NameStore::moveTail(std::int32_t firstTailRecord, std::size_t needed) {
  const std::size_t start = tailStart(firstTailRecord);
  const std::size_t length = m_used - start;
  const std::size_t newStart = needed + std::max(kTailRoom, needed / 4);
  grow(newStart + length);
  std::memmove(m_bytes.get() + newStart, m_bytes.get() + start, length);
  m_tailShift += newStart - start;
  m_used = newStart + length;
}

void NameStore::grow(std::size_t needed) {
  if (needed <= m_capacity) return;
  resize(std::max({needed, m_capacity + m_capacity / 2, kFirstCapacity}));
}

// The bytes in use stay; capacity is at least m_used.
void NameStore::resize(std::size_t capacity) {
  char *bytes = static_cast<char *>(std::realloc(m_bytes.get(), std::max<std::size_t>(capacity, 1)));
  if (bytes == nullptr) throw std::bad_alloc();
  (void)m_bytes.release();  // realloc freed or kept it
  m_bytes.reset(bytes);
  // A catalog's names fill megabytes at once: large pages save most of the page faults.
  if (capacity > m_capacity) platform::preferLargePages(bytes, capacity);
  m_capacity = capacity;
  detail::g_nameBytes = m_bytes.get();
}

// After names assigned by hand: every name copied, in record order, into a buffer of its own.
void NameStore::putInRecordOrder() {
  std::size_t total = 0;
  for (std::int32_t i = 1; i <= kRecordCapacity; ++i) total += Records[i].Name.size();
  const std::size_t capacity = std::max(total, kFirstCapacity);
  std::unique_ptr<char, FreeBytes> bytes(static_cast<char *>(std::malloc(capacity)));
  if (bytes == nullptr) throw std::bad_alloc();
  std::size_t at = 0;
  m_highWater = 0;
  for (std::int32_t i = 1; i <= kRecordCapacity; ++i) {
    RecordName &name = Records[i].Name;
    if (!name.empty()) std::memcpy(bytes.get() + at, name.data(), name.size());
    name.m_offset = checkedOffset(at);
    at += name.size();
    if (!name.empty()) m_highWater = i;
  }
  m_bytes = std::move(bytes);
  m_capacity = capacity;
  m_used = at;
  detail::g_nameBytes = m_bytes.get();
  m_inRecordOrder = true;
}

}  // namespace catalog

// The record table of the open catalog, the browser's position in it, and the path walk.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>

namespace catalog {

// A text of at most N bytes; assigning a longer one keeps its first N bytes, silently.
template <std::size_t N>
class FixedText {
 public:
  FixedText() = default;
  FixedText(std::string_view text) { assign(text); }  // NOLINT: assignment from text is the point
  FixedText &operator=(std::string_view text) {
    assign(text);
    return *this;
  }
  void assign(std::string_view text) {
    m_length = static_cast<std::uint8_t>(text.size() < N ? text.size() : N);
    text.copy(m_bytes, m_length);
  }
  // The same from a text followed by enough readable bytes to make N (a line inside a larger
  // block): a copy of a fixed size costs less than one of the text's own length.
  void assignWithin(std::string_view text) {
    m_length = static_cast<std::uint8_t>(text.size() < N ? text.size() : N);
    std::memcpy(m_bytes, text.data(), N);
  }
  std::string_view view() const { return {m_bytes, m_length}; }
  std::string str() const { return std::string(view()); }
  bool empty() const { return m_length == 0; }
  std::size_t size() const { return m_length; }
  char front() const { return m_bytes[0]; }
  static constexpr std::size_t capacity() { return N; }
  friend bool operator==(const FixedText &a, std::string_view b) { return a.view() == b; }

 private:
  char m_bytes[N] = {};
  std::uint8_t m_length = 0;
};

namespace detail {
// Start of the bytes of all record names (see record_names.h); moves only while a load runs or a
// name is assigned.
extern const char *g_nameBytes;
}  // namespace detail

// A record's name: where its bytes lie in the one name buffer of the table, so that a load does
// no allocation per record. Readers see a byte view; a view is valid until the next load.
class RecordName {
 public:
  RecordName() = default;
  // Stores a copy of `text` behind every name in the buffer: for filling the table by hand. The
  // next load keeps such names only for records of the table; any other copy of a name, like
  // every view of one, is valid until the next load.
  RecordName &operator=(std::string_view text);

  std::string_view view() const { return {detail::g_nameBytes + m_offset, m_length}; }
  operator std::string_view() const { return view(); }          // NOLINT: a name reads as its bytes
  operator std::string() const { return std::string(view()); }  // NOLINT
  std::string str() const { return std::string(view()); }
  bool empty() const { return m_length == 0; }
  std::size_t size() const { return m_length; }
  const char *data() const { return detail::g_nameBytes + m_offset; }
  char front() const { return data()[0]; }
  char back() const { return data()[m_length - 1]; }
  std::string substr(std::size_t pos, std::size_t count = std::string::npos) const {
    return std::string(view().substr(pos, count));
  }
  friend bool operator==(const RecordName &a, std::string_view b) { return a.view() == b; }
  friend bool operator==(const RecordName &a, const RecordName &b) { return a.view() == b.view(); }
  friend std::string operator+(std::string a, const RecordName &b) { return a.append(b.view()); }

 private:
  friend class NameStore;
  std::uint32_t m_offset = 0;  // first byte in the name buffer
  std::uint32_t m_length = 0;
};

std::ostream &operator<<(std::ostream &out, const RecordName &name);

struct TRec {
  RecordName Name;        // the entry's name; a directory's in "[" and "]"; empty in an end record
  FixedText<11> Size;     // the size line, or "<DIR>" for a directory
  FixedText<19> Date;     // the date-time line
  FixedText<5> Attr;      // the attribute letters; four blanks in an end record
  std::int32_t Next = 0;  // index of the record after this entry and its whole subtree
};

// The directory test: an Attr that is not empty and begins with the letter d.
inline bool isDirectory(const TRec &r) { return !r.Attr.empty() && r.Attr.front() == 'd'; }
inline bool isEndRecord(const TRec &r) { return r.Name.empty(); }

constexpr std::int32_t kRecordCapacity = 80000;

// 80000 records indexed 1 to 80000, allocated once; never cleared between loads.
class RecordTable {
 public:
  RecordTable() : m_records(new TRec[kRecordCapacity]) {}
  // Records are numbered from 1; an index outside the table is a fault of the caller's walk.
  TRec &operator[](std::int32_t index) {
    assert(index >= 1 && index <= kRecordCapacity);
    return m_records[index - 1];
  }
  const TRec &operator[](std::int32_t index) const {
    assert(index >= 1 && index <= kRecordCapacity);
    return m_records[index - 1];
  }
  static constexpr std::int32_t capacity() { return kRecordCapacity; }

 private:
  std::unique_ptr<TRec[]> m_records;
};

extern RecordTable Records;
extern std::int32_t RecordCount;  // records filled by the latest load; the last one's index
extern std::string CurrentPath;   // the browser's directory: "" or "DIR\SUB\" (bytes)

struct Location {
  std::int32_t start;       // first record of the listing of CurrentPath, or 1 when not found
  std::string TrackedPath;  // the path the walk reached when it stopped
};

// The walk from record 1 to the listing of CurrentPath (one pass, one comparison per record).
Location LocateDirectory();

// The tracking step that the walk and the search apply to every record they pass.
inline void trackRecord(const TRec &r, std::string &trackedPath);

// Moves a path one level up: "DIR\SUB\" -> "DIR\", "DIR\" -> "", "DIR\SUB" -> "DIR\".
void CutLastDir(std::string &path);

// Moves a path one level down into a directory given by its stored name: the name less its
// outer brackets, then a backslash ("DIR\" and "[SUB]" -> "DIR\SUB\").
inline void AppendDir(std::string &path, std::string_view bracketedName) {
  path.append(bracketedName, 1, bracketedName.size() >= 2 ? bracketedName.size() - 2 : 0);
  path.push_back('\\');
}

// The same step for a record held outside the table: its stored name (a directory's in
// brackets, empty for an end record) and whether it is a directory record.
inline void trackEntry(std::string_view storedName, bool directory, std::string &trackedPath) {
  if (directory) AppendDir(trackedPath, storedName);
  if (storedName.empty()) CutLastDir(trackedPath);
}

inline void trackRecord(const TRec &r, std::string &trackedPath) {
  trackEntry(r.Name.view(), isDirectory(r), trackedPath);
}

}  // namespace catalog

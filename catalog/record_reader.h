// The one reader of catalog records: the file's lines, split by the catalog reading rules, as
// header, entries and end records.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "catalog/records.h"
#include "platform/text_file.h"

namespace catalog {

// The bytes kept of any one line of a catalog. No real name comes near it (a file system takes
// 255 bytes or characters); the rest of a longer line, such as the zeros a crash leaves behind,
// is read past and never held, so that no file can take a reader's memory.
inline constexpr std::size_t kMaxKeptLineBytes = 64 * 1024;

// One record as the file gives it. The views are valid until the reader's next call.
struct CatalogRecord {
  bool end = false;        // an end record: the empty line that closes a listing
  bool directory = false;  // an entry whose attribute line begins with "d"; its listing follows
  std::string_view name;   // as stored, without brackets; empty for an end record
  FixedText<11> size;      // the size line, or "<DIR>" for a directory; empty for an end record
  FixedText<11> storedSize;  // a directory's size line as stored (only a directory's)
  FixedText<19> date;
  FixedText<5> attr;  // four blanks in an end record, as the record table holds it
};

// Reads a catalog file record by record, in file order:
//  - line 1 is the description and line 2 the owner;
//  - then a listing: entries of four lines (name, size, date, attributes), each directory's
//    entry followed at once by its own listing, every listing closed by an empty line;
//  - the root listing's empty line ends the records: nothing behind it is read;
//  - the end of the data ends the records, also in the middle of an entry, whose missing lines
//    read as empty; listings left open then get no end records.
// Content is never rejected. It holds one block of the file and the current record, never the
// catalog. Opening and reading throw platform::IoError.
class RecordReader {
 public:
  RecordReader() = default;
  RecordReader(const RecordReader &) = delete;
  RecordReader &operator=(const RecordReader &) = delete;

  // Opens a catalog and reads its two header lines, keeping `headerKept` bytes of each.
  // A reader that opens file after file keeps its buffers.
  void open(const std::string &fileName, std::size_t headerKept = 0,
            std::size_t blockSize = platform::TextReader::kWholeFileBlock);
  void close() noexcept;

  const std::string &description() const { return m_description; }
  const std::string &owner() const { return m_owner; }

  // Reads the next record into `record`; false when the records have ended.
  bool next(CatalogRecord &record);

 private:
  // Reads a size, date or attribute line into its field.
  template <std::size_t N>
  void readField(FixedText<N> &field);

  platform::TextReader m_in;
  std::string m_spill;  // a line that runs across reader blocks
  std::string m_description;
  std::string m_owner;
  std::int32_t m_openListings = 0;
  bool m_ended = true;  // the root's end record has been read, or the data ended
};

}  // namespace catalog

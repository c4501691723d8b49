// Line-oriented text files: the catalog reading rules, and a buffered CR LF writer.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/unique_fd.h"

namespace platform {

class FileReplacement;

namespace detail {
inline constexpr char kCr = '\r';
inline constexpr char kLf = '\n';
}  // namespace detail

// Reads a file line by line by the catalog rules:
//  - a CR ends a line; an LF right after it belongs to the line end; a lone CR ends a line too;
//  - an LF that follows no CR is an ordinary character of the line;
//  - a byte 0x1A ends the data: nothing behind it is ever read;
//  - the end of the data ends the last line when no line end follows;
//  - reading at the end of the data gives an empty line and is no error.
// The file is read in large blocks; each line costs one append to the caller's string.
// Every failure (open, read) throws IoError. The file is closed by close() or the destructor.
class TextReader {
 public:
  // Blocks of this size suit a whole file; a reader of a few lines wants smaller ones.
  static constexpr std::size_t kWholeFileBlock = 256 * 1024;

  TextReader() = default;
  explicit TextReader(const std::string &path, std::size_t blockSize = kWholeFileBlock) { open(path, blockSize); }
  ~TextReader();
  TextReader(const TextReader &) = delete;
  TextReader &operator=(const TextReader &) = delete;

  // A reader that opens file after file keeps its block: no new allocation or zero-filling.
  void open(const std::string &path, std::size_t blockSize = kWholeFileBlock);
  void close() noexcept;

  // True once nothing but the end of the data (or a byte 0x1A) is left to read.
  bool eof() { return (m_pendingLf || m_pos >= m_end) && eofAcross(); }
  // Replaces `line` with the next line, without its line end.
  void readLine(std::string &line);
  std::string readLine() {
    std::string line;
    readLine(line);
    return line;
  }
  // The first `keep` bytes of the next line, without copying them where the line lies whole in
  // the current block: the view is valid until the next read or end-of-file test. A line that
  // runs across blocks is gathered in `spill`, and the view shows that. The rest of a longer
  // line is read past, block by block, and never held: a line of gigabytes costs no more than
  // `keep`.
  inline std::string_view readLineView(std::string &spill, std::size_t keep = SIZE_MAX);
  // The same into `line`.
  void readLineCut(std::string &line, std::size_t keep);

  // Keeps a line that readLineView gave valid through the reads that follow, until the next
  // pin: where a block is about to be read over it, or it lies in a spill that the next lines
  // may reuse, it is copied first. Most lines are never copied.
  void pin(std::string_view line) {
    if (inBlock(line))
      m_pinned = line;
    else
      pinCopy(line);
  }
  std::string_view pinned() const { return m_pinned; }
  // Whether `count` bytes from the start of a line that readLineView gave lie in the block, to
  // be read (not handed out) until the next read.
  bool holdsBytes(std::string_view line, std::size_t count) const {
    return inBlock(line) && count <= static_cast<std::size_t>(m_buffer.data() + m_buffer.size() - line.data());
  }

 private:
  std::string_view readLineViewAcross(std::string &spill, std::size_t keep);
  bool eofAcross();
  void pinCopy(std::string_view line);
  bool fill();           // reads the next block; false at the end of the file or at a 0x1A
  void skipPendingLf();  // an LF right after the last line's CR belongs to that line end
  // Lists the places of the block's CRs, in order, in one pass over the block when it is read,
  // so that no line costs a search of its own. False when the block holds a 0x1A.
  bool indexLineEnds();
  // The first CR of the block at or after `from`, or m_end. The lines are read in order, so the
  // list is walked forward only: a line read after the one before it takes the next place.
  std::size_t lineEndFrom(std::size_t from) {
    while (m_nextLineEnd < m_lineEndCount && m_lineEndAt[m_nextLineEnd] < from) ++m_nextLineEnd;
    return m_nextLineEnd < m_lineEndCount ? m_lineEndAt[m_nextLineEnd] : m_end;
  }
  bool inBlock(std::string_view line) const {
    return !m_buffer.empty() && line.data() >= m_buffer.data() && line.data() < m_buffer.data() + m_buffer.size();
  }

  UniqueFd m_fd;
  std::vector<char> m_buffer;
  std::size_t m_pos = 0;     // next unread byte in m_buffer
  std::size_t m_end = 0;     // bytes of m_buffer that hold data
  bool m_sawEnd = false;     // the file (or its 0x1A) is exhausted
  bool m_pendingLf = false;  // the last line ended with a CR; an LF next is still part of it
  std::unique_ptr<std::uint32_t[]> m_lineEndAt;  // the places of the block's CRs, in order
  std::size_t m_lineEndRoom = 0;
  std::size_t m_lineEndCount = 0;
  std::size_t m_nextLineEnd = 0;  // the first listed CR that may lie at or after m_pos
  std::string_view m_pinned;
  std::string m_pinnedCopy;
};

// Called for every line of a catalog, so defined here to be inlined: a line that lies whole in
// the block, with the byte after its CR there too.
inline std::string_view TextReader::readLineView(std::string &spill, std::size_t keep) {
  if (!m_pendingLf) {
    const std::size_t cr = lineEndFrom(m_pos);
    if (cr + 1 < m_end) {
      ++m_nextLineEnd;
      const char *const from = m_buffer.data() + m_pos;
      const std::size_t length = cr - m_pos;
      m_pos = cr + 1 + (m_buffer[cr + 1] == detail::kLf ? 1 : 0);
      return {from, std::min(length, keep)};
    }
  }
  return readLineViewAcross(spill, keep);
}

// Creates or replaces a file and writes lines, each followed by CR LF, through a large buffer.
// Every failure (create, write, close) throws IoError; the bytes already written stay in the file.
// A writer made over a FileReplacement writes into its temporary file instead: close() then
// only flushes, and the replacement's commit() puts the file in place.
class TextWriter {
 public:
  TextWriter() = default;
  explicit TextWriter(const std::string &path) { create(path); }
  explicit TextWriter(FileReplacement &file);
  ~TextWriter();  // closes without reporting; call close() to learn of a failed final write
  TextWriter(const TextWriter &) = delete;
  TextWriter &operator=(const TextWriter &) = delete;

  void create(const std::string &path);
  void writeLine(std::string_view line);
  void close();  // flushes the buffer and closes the file

 private:
  void flush();

  UniqueFd m_owned;  // the file create() made; empty when writing into a FileReplacement
  int m_fd = -1;     // where the lines go
  std::string m_buffer;
};

// Reads a file into lines for the settings file's rules: CR LF, a lone LF and a lone CR all end
// a line. Reading stops after `maxLines` lines, and at a line longer than `maxLineLength`,
// which is not kept: so a file of one endless line, or of millions of lines, costs no more than
// the lines asked for. Throws IoError when the file cannot be opened or read.
std::vector<std::string> readAllLines(const std::string &path, std::size_t maxLines = SIZE_MAX,
                                      std::size_t maxLineLength = SIZE_MAX);

// The file's bytes as they are, at most `maxBytes` of them, at the start of `buffer`, which
// keeps its size so that reading file after file neither allocates nor clears again. `length`
// becomes the number of bytes read. True when they are the whole file. Throws IoError when the
// file cannot be opened or read.
bool readFileBytes(const std::string &path, std::size_t maxBytes, std::string &buffer, std::size_t &length);

}  // namespace platform

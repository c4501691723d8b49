#include "platform/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/fd_io.h"
#include "platform/file_ops.h"
#include "platform/io_error.h"

namespace platform {

namespace {

// Large blocks keep the system calls few: a catalog of 80000 records is a few megabytes.
constexpr std::size_t kBlockSize = TextReader::kWholeFileBlock;

using detail::kCr;
using detail::kLf;
constexpr char kEndOfData = 0x1A;  // Ctrl-Z: nothing behind it belongs to the text

}  // namespace

// --- TextReader ---------------------------------------------------------------------------

TextReader::~TextReader() { close(); }

void TextReader::open(const std::string &path, std::size_t blockSize) {
  close();
  m_fd = openForReading(path);
  // The places of a block's CRs are kept in 32 bits.
  m_buffer.resize(std::min<std::size_t>(blockSize, UINT32_MAX));
  m_pos = m_end = 0;
  m_lineEndCount = m_nextLineEnd = 0;
  m_sawEnd = false;
  m_pendingLf = false;
}

void TextReader::close() noexcept {
  m_fd.reset();
  m_pinned = {};
  m_pos = m_end = 0;
  m_lineEndCount = m_nextLineEnd = 0;
  m_sawEnd = true;
  m_pendingLf = false;
}

bool TextReader::fill() {
  if (m_sawEnd || !m_fd.valid()) return false;
  if (inBlock(m_pinned)) pinCopy(m_pinned);  // the block is read over: the pinned line moves out first
  m_pos = 0;
  m_lineEndCount = m_nextLineEnd = 0;
  m_end = readSome(m_fd.get(), m_buffer.data(), m_buffer.size());
  if (m_end == 0) {
    m_sawEnd = true;
    return false;
  }
  // A 0x1A ends the data here: the bytes behind it are never handed out, and no more is read.
  // The pass that finds the line ends looks out for it too.
  if (!indexLineEnds()) {
    const void *stop = std::memchr(m_buffer.data(), kEndOfData, m_end);
    m_end = static_cast<std::size_t>(static_cast<const char *>(stop) - m_buffer.data());
    m_sawEnd = true;
    indexLineEnds();
  }
  return m_end > 0;
}

namespace {

// std::popcount is a library call where the processor's own instruction may be missing.
std::size_t countOnes(std::uint64_t x) {
  x -= (x >> 1) & 0x5555555555555555ULL;
  x = (x & 0x3333333333333333ULL) + ((x >> 2) & 0x3333333333333333ULL);
  x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
  return static_cast<std::size_t>((x * 0x0101010101010101ULL) >> 56);
}

// Appends the places of the CRs that `bits` marks, of the 64 bytes from `base`, to `places`.
// Every word writes four places, or eight, whatever it holds, and the count then moves on by
// the CRs it holds: a loop that stopped at each word's last CR would guess its end wrong at
// almost every word. The places written past a word's CRs are overwritten by the next word's,
// or never read; room is left for them behind the last one.
constexpr std::size_t kListSlack = 8;
std::size_t listWord(std::uint64_t bits, std::size_t base, std::uint32_t *places, std::size_t count) {
  const std::size_t found = countOnes(bits);
  std::uint32_t *out = places + count;
  // The top bit keeps the lowest-bit count defined, and free of a test, once the bits run out.
  const auto take = [&] {
    *out++ = static_cast<std::uint32_t>(base + static_cast<std::size_t>(__builtin_ctzll(bits | std::uint64_t(1) << 63)));
    bits &= bits - 1;
  };
  take(), take(), take(), take();
  if (found > 4) {
    take(), take(), take(), take();
    while (bits != 0) take();
  }
  return count + found;
}

}  // namespace

bool TextReader::indexLineEnds() {
  if (m_lineEndRoom < m_end + kListSlack) {
    // Left uninitialised: only the places of this block's CRs are ever read.
    m_lineEndAt.reset(new std::uint32_t[m_end + kListSlack]);
    m_lineEndRoom = m_end + kListSlack;
  }
  std::uint32_t *const places = m_lineEndAt.get();
  std::size_t count = 0;
  const char *const bytes = m_buffer.data();
  std::size_t start = 0;
  bool endOfData = false;
#if defined(__SSE2__)
  const __m128i cr = _mm_set1_epi8(kCr), stop = _mm_set1_epi8(kEndOfData);
  __m128i stops = _mm_setzero_si128();
  const auto crBits = [&](const char *at) {
    const __m128i sixteen = _mm_loadu_si128(reinterpret_cast<const __m128i *>(at));
    stops = _mm_or_si128(stops, _mm_cmpeq_epi8(sixteen, stop));
    return static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(sixteen, cr))));
  };
  for (; start + 64 <= m_end; start += 64) {
    const char *const chunk = bytes + start;
    const std::uint64_t bits =
        crBits(chunk) | crBits(chunk + 16) << 16 | crBits(chunk + 32) << 32 | crBits(chunk + 48) << 48;
    count = listWord(bits, start, places, count);
  }
  endOfData = _mm_movemask_epi8(stops) != 0;
#endif
  for (; start < m_end; start += 64) {  // the rest, and every word where SSE2 is missing
    std::uint64_t bits = 0;
    const std::size_t end = std::min(start + 64, m_end);
    for (std::size_t i = start; i < end; ++i) {
      bits |= std::uint64_t(bytes[i] == kCr) << (i - start);
      endOfData = endOfData || bytes[i] == kEndOfData;
    }
    count = listWord(bits, start, places, count);
  }
  m_lineEndCount = count;
  m_nextLineEnd = 0;
  return !endOfData;
}

void TextReader::skipPendingLf() {
  if (!m_pendingLf) return;
  m_pendingLf = false;
  // Looked at only now, so that the line just handed out stays in the buffer until the next read.
  if ((m_pos < m_end || fill()) && m_buffer[m_pos] == kLf) ++m_pos;
}

bool TextReader::eofAcross() {
  if (m_pendingLf) skipPendingLf();
  return m_pos >= m_end && !fill();
}

void TextReader::pinCopy(std::string_view line) {
  m_pinnedCopy.assign(line);
  m_pinned = m_pinnedCopy;
}

std::string_view TextReader::readLineViewAcross(std::string &spill, std::size_t keep) {
  if (m_pendingLf) skipPendingLf();
  if (m_pos >= m_end && !fill()) return {};  // reading at the end gives an empty line
  const char *from = m_buffer.data() + m_pos;
  if (const std::size_t cr = lineEndFrom(m_pos); cr < m_end) {  // the whole line lies in this block
    const std::size_t length = cr - m_pos;
    m_pos = cr + 1;
    // An LF in this block is taken at once; one in the next block waits for the next read.
    if (m_pos == m_end)
      m_pendingLf = true;
    else if (m_buffer[m_pos] == kLf)
      ++m_pos;
    return {from, std::min(length, keep)};
  }
  // The line goes on in the next blocks, or ends with the data: only its first `keep` bytes are
  // gathered, the rest is passed over block by block.
  spill.assign(from, std::min(m_end - m_pos, keep));
  m_pos = m_end;
  while (fill()) {
    const std::size_t length = lineEndFrom(0);  // m_end where the line goes on
    if (spill.size() < keep) spill.append(m_buffer.data(), std::min(length, keep - spill.size()));
    if (length < m_end) {
      m_pos = length + 1;
      m_pendingLf = true;
      return spill;
    }
    m_pos = m_end;
  }
  return spill;
}

void TextReader::readLineCut(std::string &line, std::size_t keep) {
  const std::string_view view = readLineView(line, keep);
  if (view.data() != line.data()) line.assign(view);
}

void TextReader::readLine(std::string &line) { readLineCut(line, SIZE_MAX); }

// --- TextWriter ---------------------------------------------------------------------------

TextWriter::TextWriter(FileReplacement &file) : m_fd(file.fd()) { m_buffer.reserve(kBlockSize + 2); }

TextWriter::~TextWriter() {
  if (m_fd < 0) return;
  // Best effort: what the buffer holds goes into the file, so an operation that ends early
  // leaves everything it wrote; a failure here has nobody left to report to.
  try {
    flush();
  } catch (const IoError &) {
  }
}

void TextWriter::create(const std::string &path) {
  if (m_fd >= 0) close();
  m_owned.reset(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
  if (!m_owned.valid()) throw IoError::fromOpen(path, errno);
  m_fd = m_owned.get();
  m_buffer.clear();
  m_buffer.reserve(kBlockSize + 2);
}

void TextWriter::writeLine(std::string_view line) {
  assert(m_fd >= 0 && "writeLine on a closed TextWriter");
  m_buffer.append(line);
  m_buffer.append("\r\n", 2);
  if (m_buffer.size() >= kBlockSize) flush();
}

void TextWriter::flush() {
  if (m_buffer.empty()) return;
  // The buffer is given up whether or not the write succeeds: after a failure (a full disk)
  // the same bytes must not be tried again on close.
  std::string pending;
  pending.swap(m_buffer);
  m_buffer.reserve(kBlockSize + 2);
  writeAll(m_fd, pending.data(), pending.size());
}

void TextWriter::close() {
  if (m_fd < 0) return;
  try {
    flush();
  } catch (...) {
    m_fd = -1;
    m_owned.reset();
    throw;
  }
  m_fd = -1;
  m_owned.close();
}

// --- readFileBytes ---------------------------------------------------------------------------

bool readFileBytes(const std::string &path, std::size_t maxBytes, std::string &buffer, std::size_t &length) {
  const UniqueFd fd = openForReading(path);
  std::size_t filled = 0;
  // One byte more than asked for tells a longer file from one of exactly maxBytes.
  while (filled <= maxBytes) {
    if (filled == buffer.size()) buffer.resize(std::min(maxBytes + 1, std::max<std::size_t>(2 * filled, kBlockSize)));
    const std::size_t got = readSome(fd.get(), buffer.data() + filled, buffer.size() - filled);
    if (got == 0) break;
    filled += got;
  }
  length = std::min(filled, maxBytes);
  return filled <= maxBytes;
}

// --- readAllLines -------------------------------------------------------------------------

std::vector<std::string> readAllLines(const std::string &path, std::size_t maxLines, std::size_t maxLineLength) {
  const UniqueFd fd = openForReading(path);
  // CR LF, a lone CR and a lone LF each end one line; a last line without a line end is a line
  // too, so an empty file has no lines and "a\r\nb" has two.
  std::vector<std::string> lines;
  std::string line;
  bool lfEndsLastLine = false;  // the block before ended in a CR, so an LF first belongs to it
  std::vector<char> block(kBlockSize);
  while (lines.size() < maxLines) {
    const std::size_t got = readSome(fd.get(), block.data(), block.size());
    if (got == 0) break;
    const char *at = block.data();
    const char *const end = at + got;
    if (lfEndsLastLine && *at == kLf) ++at;
    lfEndsLastLine = false;
    while (at < end) {
      const char *stop = std::find_if(at, end, [](char c) { return c == kCr || c == kLf; });
      if (line.size() + static_cast<std::size_t>(stop - at) > maxLineLength) return lines;
      line.append(at, stop);
      if (stop == end) break;
      lines.push_back(std::move(line));
      line.clear();
      if (lines.size() == maxLines) return lines;
      at = stop + 1;
      if (*stop == kCr) {
        if (at == end)
          lfEndsLastLine = true;
        else if (*at == kLf)
          ++at;
      }
    }
  }
  if (!line.empty() && lines.size() < maxLines) lines.push_back(std::move(line));
  return lines;
}

}  // namespace platform

/*
 * Moves file bytes in large blocks both ways, with gzip as an optional layer. On the way out,
 * GzipSink deflates into its own buffer and passes each piece to the sink below it, while FdSink
 * gathers blocks and can check the disk's room before writing them. finish() must come last and
 * travels down the same chain, as only then do the held-back bytes leave; replaceFileBytes commits
 * after it. On the way in, ByteSource refills one raw block at a time and copies or inflates from
 * it, as the first two bytes decided.
 */
#include "platform/byte_stream.h"

#include <sys/statvfs.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>

#include "platform/fd_io.h"
#include "platform/file_ops.h"
#include "platform/io_error.h"

namespace platform {

namespace {

constexpr std::size_t kBlock = 256 * 1024;

// gzip framing around deflate: zlib's window bits plus 16.
constexpr int kGzipWindowBits = 15 + 16;

}  // namespace

// --- FdSink ---------------------------------------------------------------------------------

namespace {

bool systemRoom(int fd, FileSystemRoom &room) {
  struct statvfs fs;
  if (::fstatvfs(fd, &fs) != 0) return false;
  room.available = std::uint64_t(fs.f_bavail) * fs.f_frsize;
  room.total = std::uint64_t(fs.f_blocks) * fs.f_frsize;
  return true;
}

std::atomic<RoomProbe> g_roomProbe{&systemRoom};

}  // namespace

// A 50 GiB file system keeps 0.5 GiB; 1 % of 200 GiB would be 2 GiB, so that one keeps 1 GiB.
std::uint64_t keptRoom(const FileSystemRoom &room) { return std::min<std::uint64_t>(room.total / 100, 1ull << 30); }

void setRoomProbe(RoomProbe probe) { g_roomProbe = probe != nullptr ? probe : &systemRoom; }

FdSink::FdSink(int fd, Room room) : m_fd(fd), m_room(room) { m_buffer.reserve(kBlock); }

void FdSink::write(std::string_view bytes) {
  m_buffer.append(bytes);
  if (m_buffer.size() >= kBlock) writeBlock();
}

void FdSink::finish() { writeBlock(); }

void FdSink::writeBlock() {
  FileSystemRoom room;
  // The block must fit beside a reserve that grows with the output. With a keptRoom of 1 GiB and
  // 10 MiB written so far, a 256 KiB block needs 10.25 MiB available; the first block needs only
  // its own size. An empty buffer, which finish() may find, skips the check.
  if (m_room == kKeepRoom && !m_buffer.empty() && g_roomProbe.load()(m_fd, room) &&
      room.available < m_buffer.size() + std::min(keptRoom(room), m_written))
    throw IoError(kDiskFull);
  writeAll(m_fd, m_buffer.data(), m_buffer.size());
  m_written += m_buffer.size();
  m_buffer.clear();
}

// --- GzipSink -------------------------------------------------------------------------------

struct GzipSink::State {
  z_stream stream{};
  std::vector<unsigned char> out = std::vector<unsigned char>(kBlock);
  bool finished = false;
};

GzipSink::GzipSink(ByteSink &out) : m_out(out), m_state(std::make_unique<State>()) {
  if (deflateInit2(&m_state->stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kGzipWindowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK)
    throw IoError::fromErrno(ENOMEM);
}

GzipSink::~GzipSink() { deflateEnd(&m_state->stream); }

void GzipSink::deflateInto(int flush) {
  z_stream &s = m_state->stream;
  // A full output buffer may mean that zlib holds more, so the loop runs until a pass leaves
  // space. By then the input is consumed, and write() can return without zlib needing the caller's
  // bytes again.
  do {
    s.next_out = m_state->out.data();
    s.avail_out = static_cast<uInt>(m_state->out.size());
    deflate(&s, flush);  // cannot fail with valid buffers
    const std::size_t made = m_state->out.size() - s.avail_out;
    m_out.write(std::string_view(reinterpret_cast<const char *>(m_state->out.data()), made));
  } while (s.avail_out == 0);
}

void GzipSink::write(std::string_view bytes) {
  z_stream &s = m_state->stream;
  s.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(bytes.data()));
  s.avail_in = static_cast<uInt>(bytes.size());
  deflateInto(Z_NO_FLUSH);
}

void GzipSink::finish() {
  if (m_state->finished) return;
  m_state->stream.avail_in = 0;
  deflateInto(Z_FINISH);
  m_state->finished = true;
  m_out.finish();
}

void replaceFileBytes(const std::string &target, bool gzip, const std::function<void(ByteSink &)> &writeBytes,
                      FileReplacement::Protection protection) {
  FileReplacement file(target, protection);
  FdSink plain(file.fd(), FdSink::kKeepRoom);
  if (gzip) {
    GzipSink packed(plain);
    writeBytes(packed);
    packed.finish();
  } else {
    writeBytes(plain);
    plain.finish();
  }
  file.commit();
}

// --- ByteSource -----------------------------------------------------------------------------

struct ByteSource::Inflate {
  z_stream stream{};
  bool memberEnded = false;
};

namespace {

// Every failure of reading an input is about that file.
UniqueFd openInput(const std::string &path) {
  try {
    return openForReading(path);
  } catch (const IoError &e) {
    throw e.about(path);
  }
}

}  // namespace

// The block read for the gzip test stays in m_raw, so the first read() starts with those same
// bytes. A file of fewer than two bytes counts as plain.
ByteSource::ByteSource(const std::string &path) : m_path(path), m_fd(openInput(path)), m_raw(kBlock) {
  fillRaw();
  if (m_rawEnd >= 2 && static_cast<unsigned char>(m_raw[0]) == 0x1F && static_cast<unsigned char>(m_raw[1]) == 0x8B) {
    m_inflate = std::make_unique<Inflate>();
    if (inflateInit2(&m_inflate->stream, kGzipWindowBits) != Z_OK) throw IoError::fromErrno(ENOMEM);
  }
}

ByteSource::~ByteSource() {
  if (m_inflate) inflateEnd(&m_inflate->stream);
}

std::size_t ByteSource::fillRaw() {
  m_rawPos = 0;
  m_rawEnd = m_rawEof ? 0 : readSome(m_fd.get(), m_raw.data(), m_raw.size());
  if (m_rawEnd == 0) m_rawEof = true;
  return m_rawEnd;
}

std::size_t ByteSource::read(char *into, std::size_t size) {
  try {
    return readBytes(into, size);
  } catch (const IoError &e) {
    throw e.about(m_path);
  }
}

std::size_t ByteSource::readBytes(char *into, std::size_t size) {
  if (!m_inflate) {
    if (m_rawPos == m_rawEnd && fillRaw() == 0) return 0;
    const std::size_t n = std::min(size, m_rawEnd - m_rawPos);
    std::memcpy(into, m_raw.data() + m_rawPos, n);
    m_rawPos += n;
    return n;
  }
  z_stream &s = m_inflate->stream;
  s.next_out = reinterpret_cast<Bytef *>(into);
  s.avail_out = static_cast<uInt>(size);
  // Goes on until at least one byte comes out: a gzip header or an empty member yields none, and
  // returning 0 would tell the caller that the data has ended.
  while (s.avail_out == size) {
    if (m_rawPos == m_rawEnd) fillRaw();
    const bool noMoreInput = m_rawPos == m_rawEnd;
    if (noMoreInput && m_inflate->memberEnded) break;  // the end, after a whole member
    if (m_inflate->memberEnded) {                       // another member follows (as `cat a.gz b.gz` makes)
      inflateReset(&s);
      m_inflate->memberEnded = false;
    }
    s.next_in = reinterpret_cast<Bytef *>(m_raw.data() + m_rawPos);
    s.avail_in = static_cast<uInt>(m_rawEnd - m_rawPos);
    // Without more input, inflate still hands out what it holds; once it has nothing, the
    // member was cut off before its end (inside the data or its trailer, whose check is then
    // never made).
    const int result = inflate(&s, Z_NO_FLUSH);
    // What inflate left unread belongs to whatever follows: with m_rawEnd at 1000 and 200 bytes
    // left, the next member begins at 800.
    m_rawPos = m_rawEnd - s.avail_in;
    // Z_BUF_ERROR means only that no progress was possible, so it is tolerated while input was
    // still there.
    if (result == Z_STREAM_END)
      m_inflate->memberEnded = true;
    else if (result != Z_OK && !(result == Z_BUF_ERROR && !noMoreInput))
      throw IoError::fromErrno(EBADMSG);
  }
  return size - s.avail_out;
}

}  // namespace platform

// Byte streams for files of other tools' formats: a buffered writer over a descriptor, gzip
// compression on the way out, and a reader that unpacks a gzip file as it reads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_ops.h"
#include "platform/unique_fd.h"

namespace platform {

// Where an export's bytes go. finish() writes what is still held back; a sink that is not
// finished may leave its last bytes unwritten. Failures throw IoError.
class ByteSink {
 public:
  virtual ~ByteSink() = default;
  virtual void write(std::string_view bytes) = 0;
  virtual void finish() = 0;
};

// Bytes to a descriptor (not owned), through a large buffer. With kKeepRoom, each block is
// written only while the file system keeps room beside it, as much as was written already up to
// keptRoom: an output that grows beyond what the disk can spare stops with "Disk full" before it
// fills the disk for every other program, while a small one may take the last megabytes.
class FdSink : public ByteSink {
 public:
  enum Room { kAnyRoom, kKeepRoom };
  explicit FdSink(int fd, Room room = kAnyRoom);
  void write(std::string_view bytes) override;
  void finish() override;

 private:
  void writeBlock();
  int m_fd;
  Room m_room;
  std::uint64_t m_written = 0;
  std::string m_buffer;
};

// The room of a file system: the bytes free to the user, and its whole size.
struct FileSystemRoom {
  std::uint64_t available = 0;
  std::uint64_t total = 0;
};
// What a kKeepRoom sink leaves free: 1 % of the file system, at most 1 GiB.
std::uint64_t keptRoom(const FileSystemRoom &room);
// How a sink asks for the room of its descriptor's file system (fstatvfs); a test puts another
// probe in its place (nullptr: the system's again). No answer: no check.
using RoomProbe = bool (*)(int fd, FileSystemRoom &room);
void setRoomProbe(RoomProbe probe);

// The gzip form of the bytes, into another sink.
class GzipSink : public ByteSink {
 public:
  explicit GzipSink(ByteSink &out);
  ~GzipSink() override;
  void write(std::string_view bytes) override;
  void finish() override;

 private:
  struct State;
  void deflateInto(int flush);
  ByteSink &m_out;
  std::unique_ptr<State> m_state;
};

// Writes `target` anew through FileReplacement: `writeBytes` fills the sink (gzip-compressed
// when `gzip`), and the old file is replaced only when everything is on the disk; a failure
// leaves it as it was. The new file keeps room on its disk as a kKeepRoom sink does.
void replaceFileBytes(const std::string &target, bool gzip, const std::function<void(ByteSink &)> &writeBytes,
                      FileReplacement::Protection protection = FileReplacement::kReplaceAny);

// Reads a file's bytes in blocks; a file that begins as gzip does (1F 8B) is unpacked on the
// way, member after member. Failures throw IoError about() the file; damaged gzip data throws
// IoError too ("I/O error" with the code EBADMSG's number): a wrong check sum, and data cut off
// anywhere before a member's end, its 8-byte trailer included, once the bytes before the cut
// are read.
class ByteSource {
 public:
  explicit ByteSource(const std::string &path);
  ~ByteSource();
  ByteSource(const ByteSource &) = delete;
  ByteSource &operator=(const ByteSource &) = delete;

  // Up to `size` bytes into `into`; 0 at the end of the (unpacked) data.
  std::size_t read(char *into, std::size_t size);
  bool compressed() const { return m_inflate != nullptr; }

 private:
  struct Inflate;
  std::size_t readBytes(char *into, std::size_t size);
  std::size_t fillRaw();
  std::string m_path;
  UniqueFd m_fd;
  std::vector<char> m_raw;
  std::size_t m_rawPos = 0;
  std::size_t m_rawEnd = 0;
  bool m_rawEof = false;
  std::unique_ptr<Inflate> m_inflate;
};

}  // namespace platform

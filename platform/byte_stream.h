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

// Bytes to a descriptor (not owned), through a large buffer.
class FdSink : public ByteSink {
 public:
  explicit FdSink(int fd);
  void write(std::string_view bytes) override;
  void finish() override;

 private:
  int m_fd;
  std::string m_buffer;
};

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
// leaves it as it was.
void replaceFileBytes(const std::string &target, bool gzip, const std::function<void(ByteSink &)> &writeBytes,
                      FileReplacement::Protection protection = FileReplacement::kReplaceAny);

// Reads a file's bytes in blocks; a file that begins as gzip does (1F 8B) is unpacked on the
// way, member after member. Failures throw IoError; damaged gzip data throws IoError too
// ("I/O error" with the code EBADMSG's number). Cut-off gzip data ends where it was cut: what
// reads it finds its content incomplete.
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
  std::size_t fillRaw();
  UniqueFd m_fd;
  std::vector<char> m_raw;
  std::size_t m_rawPos = 0;
  std::size_t m_rawEnd = 0;
  bool m_rawEof = false;
  std::unique_ptr<Inflate> m_inflate;
};

}  // namespace platform

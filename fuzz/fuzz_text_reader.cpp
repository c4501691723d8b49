// The catalog text reader on any bytes: the lines it gives, each put back with the line end it
// consumed, are exactly the bytes before the first 0x1A, and reading past them stays harmless;
// lines read cut to their first bytes are the same lines, shorter.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "platform/text_file.h"

namespace {

// The reader takes the file in blocks of this size. An input whose first byte is odd is put
// behind a long line that ends just before a block boundary, so that a CR LF split by the
// boundary, or a 0x1A at the start of a block, is reached too.
constexpr std::size_t kReaderBlock = 256 * 1024;

std::string placed(std::string_view input) {
  if (input.empty() || (static_cast<unsigned char>(input[0]) & 1) == 0) return std::string(input);
  const std::size_t before = static_cast<unsigned char>(input[0]) >> 1;  // 0 to 127 bytes short of the boundary
  std::string bytes(kReaderBlock - before, 'x');
  bytes.append(input.substr(1));
  return bytes;
}

// Steps over the line end behind a line: a CR, and an LF right after it.
void skipLineEnd(std::string_view text, std::size_t &pos) {
  fuzz::check(text[pos] == '\r', "a line ends only at a CR");
  ++pos;
  if (pos < text.size() && text[pos] == '\n') ++pos;
}

// Lines read cut to `keep` bytes are the whole lines' first bytes, line for line, whatever is
// passed over behind the cut.
void checkCutLines(const std::string &path, std::size_t keep) {
  platform::TextReader whole(path), cut(path);
  std::string line, shortLine;
  while (!whole.eof()) {
    fuzz::check(!cut.eof(), "a cut read ends where a whole read ends");
    whole.readLine(line);
    cut.readLineCut(shortLine, keep);
    fuzz::check(shortLine == line.substr(0, keep), "a cut line is the whole line's first bytes");
  }
  fuzz::check(cut.eof(), "a cut read ends where a whole read ends");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  static fuzz::InputFile file;
  const std::string bytes = placed(std::string_view(reinterpret_cast<const char *>(data), size));
  file.assign(bytes);
  const std::string_view text = std::string_view(bytes).substr(0, bytes.find('\x1a'));

  platform::TextReader in(file.path());
  std::string line;
  std::size_t pos = 0;
  while (!in.eof()) {
    fuzz::check(pos < text.size(), "eof() is false only while data is left");
    in.readLine(line);
    fuzz::check(line.find('\r') == std::string::npos, "no line holds a CR");
    fuzz::check(text.substr(pos, line.size()) == line, "a line is the bytes it was read from");
    pos += line.size();
    if (pos < text.size()) skipLineEnd(text, pos);
  }
  fuzz::check(pos == text.size(), "the lines cover the data up to the first 0x1A");

  for (int i = 0; i < 2; ++i) {
    in.readLine(line);
    fuzz::check(line.empty() && in.eof(), "reading at the end gives empty lines and stays at the end");
  }
  checkCutLines(file.path(), bytes.size() % 97);
  return 0;
}

// A streaming JSON reader: tokens one at a time from a byte source, nesting checked on an
// explicit stack, so that neither the size nor the depth of a document costs the call stack.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/byte_stream.h"

namespace catalog {

// A document that is no JSON, or not the JSON that was expected; `offset` is the byte where
// it broke, counted from 0 in the (unpacked) data.
class JsonError : public std::runtime_error {
 public:
  JsonError(std::uint64_t offset, const std::string &what);
  std::uint64_t offset() const { return m_offset; }
  const std::string &reason() const { return m_reason; }

 private:
  std::uint64_t m_offset;
  std::string m_reason;
};

class JsonReader {
 public:
  enum class Token {
    kBeginArray,
    kEndArray,
    kBeginObject,
    kEndObject,
    kKey,
    kString,
    kNumber,
    kTrue,
    kFalse,
    kNull,
    kEnd
  };

  explicit JsonReader(platform::ByteSource &in);

  // The next token. A key's or a string's bytes (escapes resolved, \u to UTF-8) and a
  // number's text are in text(). kEnd once the one top-level value has ended and only blanks
  // follow. Throws JsonError.
  Token next();
  const std::string &text() const { return m_text; }
  // Where the last token began.
  std::uint64_t tokenOffset() const { return m_tokenOffset; }
  // Containers open around the reader's position.
  std::size_t depth() const { return m_stack.size(); }

  // Reads past the rest of a value whose first token was `first` (nothing more for a scalar).
  void skipValue(Token first);

  [[noreturn]] void fail(const std::string &what) const;

 private:
  int peekByte();
  int getByte();
  void skipBlanks();
  void readString();
  void readNumber(int first);
  void readWord(const char *rest);
  void appendCodePoint(std::uint32_t cp);
  std::uint32_t readHex4();
  Token afterValue(Token token);

  platform::ByteSource &m_in;
  std::vector<char> m_buffer;
  std::size_t m_pos = 0;
  std::size_t m_end = 0;
  std::uint64_t m_consumed = 0;  // bytes before m_buffer[0]
  std::uint64_t m_tokenOffset = 0;
  std::string m_text;
  // The open containers: true for an object. What may come next in the innermost one.
  std::vector<bool> m_stack;
  enum class Expect { kValue, kFirstValueOrEnd, kCommaOrEnd, kKeyOrEnd, kKey, kColon, kDone };
  Expect m_expect = Expect::kValue;
};

}  // namespace catalog

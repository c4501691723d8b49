/*
 * Splits JSON into tokens on demand. next() is a state machine whose state lasts between calls:
 * m_expect says what may follow, m_stack which containers are open, so nesting errors show up at
 * the byte where they occur. Bytes come through peekByte and getByte from one block that is
 * refilled in place; readString also scans that block directly. Keys, strings and numbers share
 * m_text, so a caller must copy text() before asking for the next such token.
 */
#include "catalog/json_reader.h"

#include <cstdio>

namespace catalog {

namespace {

constexpr std::size_t kBlock = 256 * 1024;

// A name or a string value longer than this is no file system's: a damaged or hostile file
// must not take the memory.
constexpr std::size_t kMaxString = 64 * 1024;

// A negative value is peekByte's sign for the end of the data. Bytes outside printable ASCII are
// shown in hex, so one byte of a longer UTF-8 character does not garble the message.
std::string quoted(int c) {
  if (c < 0) return "konec souboru";
  if (c >= 0x20 && c < 0x7F) return std::string("„") + static_cast<char>(c) + "“";
  char text[16];
  std::snprintf(text, sizeof text, "bajt 0x%02X", c);
  return text;
}

}  // namespace

JsonError::JsonError(std::uint64_t offset, const std::string &what)
    : std::runtime_error("bajt " + std::to_string(offset) + ": " + what), m_offset(offset), m_reason(what) {}

JsonReader::JsonReader(platform::ByteSource &in) : m_in(in), m_buffer(kBlock) {}

// The offset is that of the next unread byte; code that has already consumed the offending byte
// steps m_pos back first where the message should point at it.
void JsonReader::fail(const std::string &what) const { throw JsonError(m_consumed + m_pos, what); }

int JsonReader::peekByte() {
  if (m_pos == m_end) {
    // The spent block moves into m_consumed as m_pos returns to 0, so m_consumed + m_pos, the
    // absolute offset, is the same before and after a refill.
    m_consumed += m_end;
    m_pos = 0;
    m_end = m_in.read(m_buffer.data(), m_buffer.size());
    if (m_end == 0) return -1;
  }
  // Through unsigned char, so that the byte 0xFF is 255 and not the -1 that means the end.
  return static_cast<unsigned char>(m_buffer[m_pos]);
}

int JsonReader::getByte() {
  const int c = peekByte();
  if (c >= 0) ++m_pos;
  return c;
}

void JsonReader::skipBlanks() {
  for (int c = peekByte(); c == ' ' || c == '\t' || c == '\n' || c == '\r'; c = peekByte()) ++m_pos;
}

JsonReader::Token JsonReader::next() {
  for (;;) {
    skipBlanks();
    // Taken again on each round, so a token's offset does not include the comma or colon before
    // it.
    m_tokenOffset = m_consumed + m_pos;
    const int c = peekByte();
    switch (m_expect) {
      case Expect::kDone:
        if (c >= 0) fail("za koncem dat ještě " + quoted(c));
        return Token::kEnd;
      case Expect::kColon:
        if (c != ':') fail("čekal jsem „:“, je tu " + quoted(c));
        ++m_pos;
        m_expect = Expect::kValue;
        continue;
      case Expect::kCommaOrEnd:
        if (c == ',') {
          ++m_pos;
          // Not the "OrEnd" states: after a comma a closing bracket is an error, so [1,] and
          // {"a":1,} are refused.
          m_expect = m_stack.back() ? Expect::kKey : Expect::kValue;
          continue;
        }
        if (c == (m_stack.back() ? '}' : ']')) break;
        fail(std::string("čekal jsem „,“ nebo „") + (m_stack.back() ? "}" : "]") + "“, je tu " + quoted(c));
      case Expect::kKey:
      case Expect::kKeyOrEnd:
        if (c == '}' && m_expect == Expect::kKeyOrEnd) break;
        if (c != '"') fail("čekal jsem klíč v uvozovkách, je tu " + quoted(c));
        ++m_pos;
        readString();
        m_expect = Expect::kColon;
        return Token::kKey;
      case Expect::kValue:
      case Expect::kFirstValueOrEnd:
        // "]" passes only directly after "[", for an empty array. With the checks above, a closing
        // bracket that gets past this switch fits the innermost open container, so the code below
        // pops without looking.
        if (c == '}' || (c == ']' && m_expect == Expect::kValue)) fail("čekal jsem hodnotu, je tu " + quoted(c));
        break;
    }
    // Ends of containers, and values.
    ++m_pos;
    switch (c) {
      case ']':
      case '}': {
        // Popped before afterValue, which must see the parent: in {"a":[1]} the "]" leaves the
        // object open, and the "}" then empties the stack, so only blanks may follow.
        m_stack.pop_back();
        return afterValue(c == ']' ? Token::kEndArray : Token::kEndObject);
      }
      case '[':
        m_stack.push_back(false);
        m_expect = Expect::kFirstValueOrEnd;
        return Token::kBeginArray;
      case '{':
        m_stack.push_back(true);
        m_expect = Expect::kKeyOrEnd;
        return Token::kBeginObject;
      case '"':
        readString();
        return afterValue(Token::kString);
      case 't':
        readWord("rue");
        return afterValue(Token::kTrue);
      case 'f':
        readWord("alse");
        return afterValue(Token::kFalse);
      case 'n':
        readWord("ull");
        return afterValue(Token::kNull);
      default:
        if (c == '-' || (c >= '0' && c <= '9')) {
          readNumber(c);
          return afterValue(Token::kNumber);
        }
        // Takes back the step made before the switch, so that the error points at the offending
        // byte or at the end of the data.
        --m_pos;
        fail(c < 0 ? "soubor končí uprostřed dat" : "čekal jsem hodnotu, je tu " + quoted(c));
    }
  }
}

JsonReader::Token JsonReader::afterValue(Token token) {
  m_expect = m_stack.empty() ? Expect::kDone : Expect::kCommaOrEnd;
  return token;
}

void JsonReader::readWord(const char *rest) {
  // What follows the word is not looked at here: in [truex] the token true is returned, and the
  // next call fails at the x.
  for (; *rest != '\0'; ++rest) {
    const int c = getByte();
    if (c != *rest) fail("nečekané " + quoted(c));
  }
}

void JsonReader::readNumber(int first) {
  m_text.assign(1, static_cast<char>(first));
  auto digits = [&] {
    std::size_t n = 0;
    for (int c = peekByte(); c >= '0' && c <= '9'; c = peekByte(), ++n) {
      m_text += static_cast<char>(c);
      ++m_pos;
    }
    return n;
  };
  if (first == '-') {
    if (digits() == 0) fail("číslo bez číslic");
  } else if (first != '0') {
    digits();
  }
  if (peekByte() == '.') {
    m_text += '.';
    ++m_pos;
    if (digits() == 0) fail("číslo bez číslic za tečkou");
  }
  if (const int c = peekByte(); c == 'e' || c == 'E') {
    m_text += 'e';
    ++m_pos;
    if (const int sign = peekByte(); sign == '+' || sign == '-') {
      m_text += static_cast<char>(sign);
      ++m_pos;
    }
    if (digits() == 0) fail("číslo bez číslic v exponentu");
  }
  if (m_text.size() > 64) fail("příliš dlouhé číslo");
}

std::uint32_t JsonReader::readHex4() {
  std::uint32_t value = 0;
  for (int i = 0; i < 4; ++i) {
    const int c = getByte();
    value <<= 4;
    if (c >= '0' && c <= '9')
      value |= static_cast<std::uint32_t>(c - '0');
    else if (c >= 'a' && c <= 'f')
      value |= static_cast<std::uint32_t>(c - 'a' + 10);
    else if (c >= 'A' && c <= 'F')
      value |= static_cast<std::uint32_t>(c - 'A' + 10);
    else
      fail("\\u bez čtyř šestnáctkových číslic");
  }
  return value;
}

void JsonReader::appendCodePoint(std::uint32_t cp) {
  if (cp < 0x80) {
    m_text += static_cast<char>(cp);
  } else if (cp < 0x800) {
    // For U+0161: 0xC0 | 5 and 0x80 | 0x21, the bytes C5 A1.
    m_text += static_cast<char>(0xC0 | (cp >> 6));
    m_text += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    m_text += static_cast<char>(0xE0 | (cp >> 12));
    m_text += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    m_text += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    m_text += static_cast<char>(0xF0 | (cp >> 18));
    m_text += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    m_text += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    m_text += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Bytes other than the quote, the backslash and control characters are taken as they are:
// ncdu writes a name that is no UTF-8 with its own bytes.
void JsonReader::readString() {
  m_text.clear();
  for (;;) {
    // The common run of plain bytes, taken from the block at once.
    std::size_t from = m_pos;
    while (m_pos < m_end) {
      const auto b = static_cast<unsigned char>(m_buffer[m_pos]);
      if (b == '"' || b == '\\' || b < 0x20) break;
      ++m_pos;
    }
    // Must come before getByte, which may refill the block and overwrite the run.
    m_text.append(m_buffer.data() + from, m_pos - from);
    // Checked on every round, before the closing quote is accepted, so a string can pass the limit
    // by little more than one block before it is refused.
    if (m_text.size() > kMaxString) fail("příliš dlouhý řetězec");
    const int c = getByte();
    if (c == '"') return;
    if (c < 0) fail("soubor končí uprostřed řetězce");
    if (c < 0x20) {
      --m_pos;
      fail("řídicí znak v řetězci");
    }
    if (c != '\\') {
      // Reached when the run stopped at the block's end: getByte has refilled the block and
      // returned its first byte, and the next round goes on from there.
      m_text += static_cast<char>(c);
      continue;
    }
    const int e = getByte();
    switch (e) {
      case '"':
      case '\\':
      case '/':
        m_text += static_cast<char>(e);
        break;
      case 'b':
        m_text += '\b';
        break;
      case 'f':
        m_text += '\f';
        break;
      case 'n':
        m_text += '\n';
        break;
      case 'r':
        m_text += '\r';
        break;
      case 't':
        m_text += '\t';
        break;
      case 'u': {
        std::uint32_t cp = readHex4();
        if (cp >= 0xD800 && cp < 0xDC00) {  // a surrogate pair
          if (getByte() != '\\' || getByte() != 'u') fail("osamělá náhradní polovina \\u");
          const std::uint32_t low = readHex4();
          if (low < 0xDC00 || low >= 0xE000) fail("osamělá náhradní polovina \\u");
          cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
        } else if (cp >= 0xDC00 && cp < 0xE000) {
          fail("osamělá náhradní polovina \\u");
        }
        appendCodePoint(cp);
        break;
      }
      default:
        fail("neznámá úniková sekvence " + quoted(e));
    }
  }
}

void JsonReader::skipValue(Token first) {
  if (first != Token::kBeginArray && first != Token::kBeginObject) return;
  // next() has already pushed the container that `first` opened, so the loop ends with the token
  // that closes it. Call this directly after reading `first`; a document cut off inside makes
  // next() throw, which ends the loop too.
  const std::size_t level = depth();
  while (depth() >= level) next();
}

}  // namespace catalog

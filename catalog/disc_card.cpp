/*
 * Holds a disc's card as an ordered list of lines, so that a card read, changed and written back
 * keeps what it does not understand. Parsing splits the text into key lines and comment lines and
 * gathers problems instead of failing; setting a value alters one line of that list or inserts
 * one; the text is then rebuilt from the list in the same order. Values are unescaped in memory
 * and escaped only in the text. The functions at the end read and write the card's file and
 * compare a card with a volume by UUID, or by label and capacity.
 */
#include "catalog/disc_card.h"

#include <algorithm>
#include <array>

#include "catalog/catalog_files.h"
#include "catalog/name_encoding.h"
#include "catalog/plain_numbers.h"
#include "platform/fd_io.h"
#include "platform/file_ops.h"
#include "platform/io_error.h"
#include "platform/locale_formats.h"

namespace catalog {

namespace {

namespace key = card_key;

// Written into new cards and into cards lacking the version line. Parsing reports another version
// but keeps its line, so a rewrite does not relabel the card.
constexpr std::string_view kCardVersion = "1";

// The keys of a new card, in their order; a key put onto a card that lacks it follows this order.
constexpr std::array<std::string_view, 18> kKeyOrder = {
    key::kVersion, key::kLabel,   key::kUuid,    key::kFsType,   key::kModel,     key::kSerial,
    key::kCapacity, key::kFree,   key::kScanned, key::kScanSeconds, key::kSource, key::kFolder, key::kProgram,
    key::kLocation, key::kLentTo, key::kLentSince, key::kNote,   key::kTags};

// -1 stands for a key outside the order, which includes the empty key of comment lines; set()
// relies on it to pass over them.
std::ptrdiff_t orderOf(std::string_view k) {
  const auto it = std::find(kKeyOrder.begin(), kKeyOrder.end(), k);
  return it == kKeyOrder.end() ? -1 : it - kKeyOrder.begin();
}

constexpr char kHex[] = "0123456789ABCDEF";

// The value as a line holds it: the backslash and line ends escaped, and every byte that is not
// part of well-formed UTF-8 as \xHH, so that the card stays UTF-8 whatever the bytes.
std::string escaped(std::string_view value) {
  std::string out;
  std::size_t pos = 0;
  while (pos < value.size()) {
    const char c = value[pos];
    // Doubling the backslash keeps a value holding a real backslash followed by "n" from being
    // read back as a line end.
    if (c == '\\') {
      out += "\\\\";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (static_cast<unsigned char>(c) < 0x80) {
      out += c;
    } else {
      // The sequence its first byte begins, when well-formed; else this byte escaped.
      const auto lead = static_cast<unsigned char>(c);
      // Only a guess from the lead byte, so a stray continuation byte also gets 2; IsValidUtf8
      // then decides. The Windows-1250 byte E9 followed by "t" gives 3, fails the check and is
      // written as \xE9, and the loop goes on at the "t".
      const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
      // substr() cuts short at the end of the value, so the size is compared too before pos moves
      // on by the full length.
      if (IsValidUtf8(value.substr(pos, length)) && value.substr(pos, length).size() == length) {
        out.append(value.substr(pos, length));
        pos += length;
        continue;
      }
      const auto byte = static_cast<unsigned char>(c);
      out += "\\x";
      out += kHex[byte >> 4];
      out += kHex[byte & 0xF];
    }
    ++pos;
  }
  return out;
}

// The bytes of a value as written; an escape the card does not know stays as it stands, since a
// person may well type a lone backslash.
std::string unescaped(std::string_view text) {
  std::string out;
  for (std::size_t pos = 0; pos < text.size(); ++pos) {
    // A backslash at the very end has nothing to escape and stands for itself.
    if (text[pos] != '\\' || pos + 1 == text.size()) {
      out += text[pos];
      continue;
    }
    const char next = text[pos + 1];
    if (next == '\\' || next == 'n' || next == 'r') {
      out += next == 'n' ? '\n' : next == 'r' ? '\r' : '\\';
      ++pos;
    } else if (next == 'x' && pos + 3 < text.size() && hexDigitValue(text[pos + 2]) >= 0 &&
               hexDigitValue(text[pos + 3]) >= 0) {
      // For \xE9 this is 14 * 16 + 9 = 233. The three characters after the backslash are skipped
      // here, the backslash itself by the loop.
      out += static_cast<char>(hexDigitValue(text[pos + 2]) * 16 + hexDigitValue(text[pos + 3]));
      pos += 3;
    } else {
      // Only the backslash is put out; the character after it is handled on the next turn.
      // "C:\temp" thus reads unchanged, and a rewrite stores it as "C:\\temp", which reads the
      // same.
      out += '\\';
    }
  }
  return out;
}


std::string numberText(const std::optional<std::uint64_t> &n) { return n ? std::to_string(*n) : std::string(); }

// Three decimals in whole-number arithmetic, zeros included: 12005 gives "12.005" and 12300 gives
// "12.300".
std::string secondsText(const std::optional<std::uint64_t> &milliseconds) {
  if (!milliseconds) return {};
  std::string text = std::to_string(*milliseconds / 1000) + ".";
  text += static_cast<char>('0' + *milliseconds / 100 % 10);
  text += static_cast<char>('0' + *milliseconds / 10 % 10);
  text += static_cast<char>('0' + *milliseconds % 10);
  return text;
}

// Accepts what secondsText writes and shorter forms typed by hand, such as "12" or "12.3".
std::optional<std::uint64_t> millisecondsOf(std::string_view text) {
  const std::size_t dot = text.find('.');
  const auto whole = wholeNumber<std::uint64_t>(text.substr(0, dot));
  if (!whole) return std::nullopt;
  if (dot == std::string_view::npos) return *whole * 1000;
  std::string fraction(text.substr(dot + 1));
  if (fraction.empty() || fraction.size() > 3 || !wholeNumber<std::uint64_t>(fraction)) return std::nullopt;
  // Padding on the right turns the digits into thousandths: "3" becomes "300", so 12.3 gives
  // 12300, while "05" becomes "050", or 50 ms.
  fraction.resize(3, '0');
  return *whole * 1000 + *wholeNumber<std::uint64_t>(fraction);
}

std::string lineNamed(std::size_t number, std::string_view what) {
  return "řádek " + std::to_string(number) + ": " + std::string(what);
}

}  // namespace

const std::vector<UserCardField> &cardFactFields() {
  static const std::vector<UserCardField> kFields = {
      {key::kLabel, "Jmenovka"},         {key::kUuid, "UUID"},
      {key::kFsType, "Systém souborů"},  {key::kModel, "Model"},
      {key::kSerial, "Sériové číslo"},   {key::kCapacity, "Kapacita"},
      {key::kFree, "Volné místo"},   {key::kScanned, "Načteno"},
      {key::kScanSeconds, "Délka čtení"}, {key::kSource, "Načtená složka"},
      {key::kFolder, "Složka svazku"},    {key::kProgram, "Verze programu"},
  };
  return kFields;
}

const std::vector<UserCardField> &userCardFields() {
  static const std::vector<UserCardField> kFields = {
      {key::kLocation, "Umístění"}, {key::kLentTo, "Půjčeno"},  {key::kLentSince, "Půjčeno od"},
      {key::kNote, "Poznámka"},     {key::kTags, "Štítky"},
  };
  return kFields;
}

// The pointer leads into a static list, so it stays valid after the call and the caller must not
// free it.
const UserCardField *userCardField(std::string_view k) {
  const auto &fields = userCardFields();
  const auto it = std::find_if(fields.begin(), fields.end(), [&](const UserCardField &f) { return f.key == k; });
  return it == fields.end() ? nullptr : &*it;
}

DiscCard::DiscCard() {
  m_lines.push_back({std::string(key::kVersion), std::string(kCardVersion)});
  m_lines.push_back({"", "# Karta disku programu Diskarta: údaje o svazku zapisuje každé načtení a aktualizace,"});
  m_lines.push_back({"", "# location, lent-to, lent-since, note a tags jsou uživatele a zůstávají."});
  // Starts at 1 because the version line, first in the order, is already in place above the
  // comments.
  for (std::size_t i = 1; i < kKeyOrder.size(); ++i) m_lines.push_back({std::string(kKeyOrder[i]), ""});
}

// A missing key and an empty value look alike here; has() tells them apart.
std::string DiscCard::value(std::string_view k) const {
  const auto it = std::find_if(m_lines.begin(), m_lines.end(), [&](const Line &l) { return l.key == k; });
  return it == m_lines.end() ? std::string() : it->text;
}

bool DiscCard::has(std::string_view k) const {
  return std::any_of(m_lines.begin(), m_lines.end(), [&](const Line &l) { return l.key == k; });
}

void DiscCard::set(std::string_view k, std::string_view v) {
  const auto it = std::find_if(m_lines.begin(), m_lines.end(), [&](const Line &l) { return l.key == k; });
  if (it != m_lines.end()) {
    it->text = v;
    return;
  }
  // After the last line whose key comes earlier in a new card's order.
  const std::ptrdiff_t order = orderOf(k);
  auto at = m_lines.end();
  if (order >= 0) {
    // Searched from the end. With label and capacity present and uuid being set, capacity (6) is
    // not below uuid (2) but label (1) is, so uuid lands between them.
    const auto earlier = std::find_if(m_lines.rbegin(), m_lines.rend(), [&](const Line &l) {
      const std::ptrdiff_t o = orderOf(l.key);
      return o >= 0 && o < order;
    });
    // base() of a reverse iterator points one past the line found, which is where insert() must
    // put the new one.
    if (earlier != m_lines.rend()) at = earlier.base();
  }
  m_lines.insert(at, Line{std::string(k), std::string(v)});
}

// Unknown facts are written as empty values too, so that nothing from an earlier scan remains
// beside the new facts.
void DiscCard::setFacts(const DiscFacts &f) {
  set(key::kLabel, f.label);
  set(key::kUuid, f.uuid);
  set(key::kFsType, f.fsType);
  set(key::kModel, f.model);
  set(key::kSerial, f.serial);
  set(key::kCapacity, numberText(f.capacity));
  set(key::kFree, numberText(f.freeBytes));
  set(key::kScanned, f.scanned ? platform::isoUtcTime(*f.scanned) : std::string());
  set(key::kScanSeconds, secondsText(f.scanMilliseconds));
  set(key::kSource, f.source);
  set(key::kFolder, f.folder);
  set(key::kProgram, f.programVersion);
}

DiscFacts DiscCard::facts() const {
  DiscFacts f;
  f.label = value(key::kLabel);
  f.uuid = value(key::kUuid);
  f.fsType = value(key::kFsType);
  f.model = value(key::kModel);
  f.serial = value(key::kSerial);
  f.capacity = wholeNumber<std::uint64_t>(value(key::kCapacity));
  f.freeBytes = wholeNumber<std::uint64_t>(value(key::kFree));
  f.scanned = platform::parseIsoUtcTime(value(key::kScanned));
  f.scanMilliseconds = millisecondsOf(value(key::kScanSeconds));
  f.source = value(key::kSource);
  f.folder = value(key::kFolder);
  f.programVersion = value(key::kProgram);
  return f;
}

std::string DiscCard::text() const {
  std::string out;
  for (const Line &line : m_lines) {
    // Comments go out unescaped because parse() stores them without unescaping; otherwise their
    // backslashes would double at each rewrite.
    if (line.key.empty())
      out += line.text;
    else
      out += line.key + "=" + escaped(line.text);
    out += '\n';
  }
  return out;
}

DiscCard::Reading DiscCard::parse(std::string_view text) {
  std::vector<Line> lines;
  std::vector<std::string> problems;
  std::size_t number = 0;
  bool versionSeen = false;
  std::size_t pos = 0;
  while (pos < text.size()) {
    ++number;
    const std::size_t end = text.find('\n', pos);
    std::string_view line = text.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
    pos = end == std::string_view::npos ? text.size() : end + 1;
    // A last line without LF is reported as cut off, yet is still read like the others.
    if (end == std::string_view::npos) problems.push_back(lineNamed(number, "karta je useknutá uprostřed řádku"));
    if (line.ends_with('\r')) line.remove_suffix(1);  // written by an editor of CR LF lines
    std::string bytes(line);
    // Checked before unescaping, so a byte written as \xHH does not make the line count as badly
    // encoded.
    if (!IsValidUtf8(bytes)) {
      problems.push_back(lineNamed(number, "text není v UTF-8; čten jako Windows-1250"));
      bytes = displayUtf8(bytes);
    }
    // A blank line gives npos, which substr() would answer with an exception; min() turns it into
    // an empty view.
    const std::string_view trimmed = std::string_view(bytes).substr(std::min(bytes.find_first_not_of(" \t"), bytes.size()));
    if (trimmed.empty() || trimmed.starts_with('#')) {
      lines.push_back({"", bytes});
      continue;
    }
    // Only the first "=" divides the line: "note=a=b" has the value "a=b".
    const std::size_t eq = bytes.find('=');
    if (eq == std::string::npos || eq == 0) {
      problems.push_back(lineNamed(number, eq == 0 ? "chybí klíč před „=“" : "chybí „=“"));
      // With "# " in front, the next reading after a rewrite takes the line for a comment and does
      // not report it again.
      lines.push_back({"", "# " + bytes});
      continue;
    }
    Line read{bytes.substr(0, eq), unescaped(std::string_view(bytes).substr(eq + 1))};
    const bool twice = std::any_of(lines.begin(), lines.end(), [&](const Line &l) { return l.key == read.key; });
    if (twice) {
      problems.push_back(lineNamed(number, "klíč „" + read.key + "“ podruhé; platí první"));
      lines.push_back({"", "# " + bytes});
      continue;
    }
    if (read.key == key::kVersion) {
      versionSeen = true;
      if (read.text != kCardVersion)
        problems.push_back(lineNamed(number, "neznámá verze karty „" + read.text + "“"));
    }
    lines.push_back(std::move(read));
  }
  // An empty text gets this one message and not the one on the missing version line as well.
  if (number == 0) problems.push_back(lineNamed(1, "karta je prázdná"));
  if (!versionSeen) {
    if (number != 0) problems.push_back(lineNamed(1, "chybí řádek „diskarta-card=1“"));
    lines.insert(lines.begin(), Line{std::string(key::kVersion), std::string(kCardVersion)});
  }
  return {DiscCard(std::move(lines)), std::move(problems)};
}

std::string discCardFileFor(std::string_view name) { return CatalogFiles(name).member(kDiscCardEnding); }

DiscCardFile readDiscCard(const std::string &path) {
  DiscCardFile file;
  std::string text;
  try {
    const platform::UniqueFd fd = platform::openForReading(path);
    char block[1 << 14];
    while (const std::size_t got = platform::readSome(fd.get(), block, sizeof block)) text.append(block, got);
  } catch (const platform::IoError &e) {
    // A missing card is normal and passes silently. After any other failure exists stays false
    // too, but a problem is given, and text read before the failure is dropped rather than parsed
    // as a cut-off card.
    if (e.code() != platform::kFileNotFound)
      file.problems.push_back("Kartu disku „" + displayUtf8(path) + "“ nelze přečíst: " + e.what());
    return file;
  }
  file.exists = true;
  DiscCard::Reading reading = DiscCard::parse(text);
  file.card = std::move(reading.card);
  for (const std::string &problem : reading.problems)
    file.problems.push_back("Karta disku „" + displayUtf8(path) + "“ je poškozená, " + problem);
  return file;
}

// Only fills the replacement file; committing it is left to the caller.
void writeDiscCard(platform::FileReplacement &file, const DiscCard &card) {
  const std::string text = card.text();
  platform::writeAll(file.fd(), text.data(), text.size());
}

namespace {

// Ignores the case of ASCII letters only. The sizes are compared first because std::equal reads as
// many characters of b as a has.
bool sameUuid(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
           return lower(x) == lower(y);
         });
}

}  // namespace

bool cardMatchesVolume(const DiscCard &card, const VolumeIdentity &volume) {
  if (!card.value(key::kFolder).empty()) return false;  // a folder's catalog does not hold the disc
  const std::string uuid = card.value(key::kUuid);
  // Two known UUIDs settle it alone: when they differ, an equal label and capacity do not count.
  if (!uuid.empty() && !volume.uuid.empty()) return sameUuid(uuid, volume.uuid);
  const std::string label = card.value(key::kLabel);
  const auto capacity = wholeNumber<std::uint64_t>(card.value(key::kCapacity));
  return !label.empty() && label == volume.label && capacity && volume.capacity && *capacity == *volume.capacity;
}

// Not the opposite of cardMatchesVolume: when either UUID is missing this is false, meaning
// undecided. The card's folder plays no part here.
bool cardNamesOtherVolume(const DiscCard &card, std::string_view volumeUuid) {
  const std::string uuid = card.value(key::kUuid);
  return !uuid.empty() && !volumeUuid.empty() && !sameUuid(uuid, volumeUuid);
}

}  // namespace catalog

/*
 * Turns a list of file checksums into the text of a catalog's side file and back. A readable file
 * takes two lines, a stamp of size and times and then a digest line in the form of sha256sum; an
 * unreadable one takes a message line and a line of numbers with its path. Reading is one pass,
 * forEachChecksum, which hands on entry after entry; parseChecksumFile collects them and refuses a
 * path given twice. The calls that take a path read the whole file into a buffer first and add the
 * file's name to an error of the text.
 */
#include "catalog/checksum_file.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <utility>

#include "catalog/catalog_files.h"
#include "catalog/name_encoding.h"
#include "platform/byte_stream.h"
#include "platform/file_ops.h"

namespace catalog {

namespace {

// The reader compares the first line with this whole text, so changing any byte of it makes the
// files already written unreadable.
constexpr std::string_view kHeader = "# diskarta sha256 1";
constexpr std::string_view kStampMark = "#= ";
constexpr std::string_view kUnreadableMark = "#! ";
constexpr std::string_view kMessageMark = "#? ";

// The bytes that coreutils escapes in a name, and that make it begin the line with a backslash.
bool needsEscape(std::string_view path) { return path.find_first_of("\\\n\r") != std::string_view::npos; }

// Also used for error messages, so that a line break inside one cannot start a new line of the
// file; unescaped() is the inverse.
std::string escaped(std::string_view path) {
  std::string out;
  out.reserve(path.size() + 4);
  for (char c : path) {
    if (c == '\\') out += "\\\\";
    else if (c == '\n') out += "\\n";
    else if (c == '\r') out += "\\r";
    else out += c;
  }
  return out;
}

[[noreturn]] void damaged(std::size_t line, const std::string &what) {
  throw ChecksumFileError("řádek " + std::to_string(line) + ": " + what);
}

std::string unescaped(std::string_view text, std::size_t line) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      out += text[i];
      continue;
    }
    // A backslash that ends the text gives NUL here, which matches none of the three escapes and
    // so counts as damage.
    const char next = i + 1 < text.size() ? text[++i] : '\0';
    if (next == '\\') out += '\\';
    else if (next == 'n') out += '\n';
    else if (next == 'r') out += '\r';
    else damaged(line, "chybná úniková sekvence v názvu");
  }
  return out;
}

// Decimal numbers, each followed by one blank; `text` keeps what follows them.
bool takeNumbers(std::string_view &text, std::uint64_t *numbers, std::size_t count) {
  // From "12 7 x" with count 2 come 12 and 7, and "x" stays in `text`. A sign, a second blank or a
  // number past 64 bits fails; `text` and `numbers` may then be partly changed.
  for (std::size_t i = 0; i < count; ++i) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), numbers[i]);
    if (error != std::errc() || end == text.data()) return false;
    text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    if (text.empty() || text[0] != ' ') return false;
    text.remove_prefix(1);
  }
  return true;
}

std::string numbersLine(std::string_view mark, std::initializer_list<std::uint64_t> numbers) {
  std::string line(mark);
  // The last number gets its blank too: the stamp line turns that one into its line end, the
  // unreadable line keeps it before the path's own blank.
  for (std::uint64_t n : numbers) line += std::to_string(n) + ' ';
  return line;
}

// The reader takes unsigned numbers only, so a time before 1970 is stored as 0 and comes back as
// 0.
std::uint64_t asNumber(std::time_t t) { return static_cast<std::uint64_t>(t < 0 ? 0 : t); }

// Throws for the first line, in the file's order, whose path an earlier line has: the files
// sorted by path, each run of one path names its second line. No copy of a path is made.
void checkNoPathTwice(const std::vector<FileChecksum> &files, const std::vector<std::size_t> &lines) {
  std::vector<std::size_t> order(files.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  // Equal paths are ordered by index, so that the second of a run is the earliest repetition in
  // the file.
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    const int c = files[a].path.compare(files[b].path);
    return c != 0 ? c < 0 : a < b;
  });
  std::size_t first = files.size();
  // For the paths a, b, b, a the order is 0, 3, 1, 2: the run of a offers 3, the run of b offers
  // 2, and the smaller, the third file, is named. files.size() stands for no repetition.
  for (std::size_t i = 1; i < order.size(); ++i)
    if (files[order[i]].path == files[order[i - 1]].path &&
        (i < 2 || files[order[i - 2]].path != files[order[i]].path) && (first == files.size() || order[i] < first))
      first = order[i];
  if (first != files.size()) damaged(lines[first], "soubor „" + displayUtf8(files[first].path) + "“ je uveden podruhé");
}

}  // namespace

std::string checksumFileText(const std::vector<FileChecksum> &files) {
  std::string text(kHeader);
  text += '\n';
  for (const FileChecksum &f : files) {
    if (!f.readable) {
      // The message goes first because the reader holds it until the next unreadable line takes
      // it.
      text += std::string(kMessageMark) + escaped(f.errorMessage) + '\n';
      text += numbersLine(kUnreadableMark, {f.size, asNumber(f.mtime), asNumber(f.hashed), f.errorOffset});
      // This path is escaped without a leading backslash as a sign, since the reader unescapes it
      // in every case. The blank added here makes two after the last number, as the reader
      // demands.
      text += ' ' + escaped(f.path) + '\n';
      continue;
    }
    text += numbersLine(kStampMark, {f.size, asNumber(f.mtime), asNumber(f.hashed)});
    // The blank after the third number becomes the line end, as in "#= 5 100 200".
    text.back() = '\n';
    const bool escape = needsEscape(f.path);
    if (escape) text += '\\';
    text += hexOf(f.digest) + "  " + (escape ? escaped(f.path) : f.path) + '\n';
  }
  return text;
}

// The views in an entry point into `text` or into the two local strings, so they hold only during
// the call of `each`. Entries before a damaged line have been handed on by the time it throws.
void forEachChecksum(std::string_view text, const std::function<void(const ChecksumEntry &)> &each) {
  ChecksumEntry entry;
  std::string path, message;  // unescaped, where the line escapes them
  bool stampPending = false;
  std::size_t lineNumber = 0;
  while (!text.empty()) {
    ++lineNumber;
    const std::size_t end = text.find('\n');
    // Every line, the last one too, must end with a line feed; a file cut in the middle of a line
    // is noticed by this.
    if (end == std::string_view::npos) damaged(lineNumber, "soubor je useknutý");
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end + 1);
    entry.line = lineNumber;
    if (lineNumber == 1) {
      if (line != kHeader) damaged(1, "není to soubor kontrolních součtů Diskarty");
    } else if (stampPending) {
      // The line after a stamp is read as a digest line whatever it begins with, so this case
      // stands before those of the marks.
      const bool escapedPath = !line.empty() && line[0] == '\\';
      if (escapedPath) line.remove_prefix(1);
      // The first pair of blanks must follow exactly 64 digits; further pairs belong to the path,
      // which may hold blanks.
      const std::size_t gap = line.find("  ");
      if (gap != 64 || !parseHex(line.substr(0, gap), entry.digest))
        damaged(lineNumber, "kontrolní součet nemá 64 šestnáctkových číslic");
      entry.path = line.substr(gap + 2);
      if (escapedPath) entry.path = path = unescaped(entry.path, lineNumber);
      entry.readable = true;
      entry.errorMessage = {};
      entry.errorOffset = 0;
      each(entry);
      stampPending = false;
    } else if (line.starts_with(kStampMark)) {
      // Three numbers, the last ending the line.
      std::string_view rest = line.substr(kStampMark.size());
      std::uint64_t n[3];
      const bool firstTwo = takeNumbers(rest, n, 2);
      // No blank follows the third number, so takeNumbers would refuse it; it is read here and
      // must reach the end of the line.
      const auto [last, error] = std::from_chars(rest.data(), rest.data() + rest.size(), n[2]);
      if (!firstTwo || error != std::errc() || rest.empty() || last != rest.data() + rest.size())
        damaged(lineNumber, "chybný řádek s velikostí a datem");
      entry.size = n[0];
      entry.mtime = static_cast<std::time_t>(n[1]);
      entry.hashed = static_cast<std::time_t>(n[2]);
      stampPending = true;
    } else if (line.starts_with(kMessageMark)) {
      message = unescaped(line.substr(kMessageMark.size()), lineNumber);
    } else if (line.starts_with(kUnreadableMark)) {
      std::string_view rest = line.substr(kUnreadableMark.size());
      std::uint64_t n[4];
      if (!takeNumbers(rest, n, 4) || rest.empty() || rest[0] != ' ')
        damaged(lineNumber, "chybný řádek nečitelného souboru");
      entry.size = n[0];
      entry.mtime = static_cast<std::time_t>(n[1]);
      entry.hashed = static_cast<std::time_t>(n[2]);
      entry.errorOffset = n[3];
      entry.path = path = unescaped(rest.substr(1), lineNumber);
      // The digest still holds that of the readable file before, so a receiver must look at
      // `readable` before using it.
      entry.readable = false;
      entry.errorMessage = message;
      each(entry);
      // Cleared only after the call, since entry.errorMessage looks into this string; an
      // unreadable file without a message line then gets an empty text, not its predecessor's.
      message.clear();
    } else if (!line.starts_with("#")) {
      // Other lines that begin with "#" are passed over.
      damaged(lineNumber, "řádek bez velikosti a data souboru");
    }
  }
  if (lineNumber == 0) damaged(1, "soubor je prázdný");
  // The last line was a stamp, so the file ends on a whole line but lacks the digest that belongs
  // to it.
  if (stampPending) damaged(lineNumber, "soubor je useknutý");
}

std::vector<FileChecksum> parseChecksumFile(std::string_view text) {
  std::vector<FileChecksum> files;
  std::vector<std::size_t> lines;  // of each file, to name the line of a path given twice
  forEachChecksum(text, [&](const ChecksumEntry &e) {
    lines.push_back(e.line);
    FileChecksum f;
    // Path and message are copied, because the entry's views change with the next line.
    f.path = std::string(e.path);
    f.size = e.size;
    f.mtime = e.mtime;
    f.hashed = e.hashed;
    f.readable = e.readable;
    if (e.readable) f.digest = e.digest;
    f.errorMessage = std::string(e.errorMessage);
    f.errorOffset = e.errorOffset;
    files.push_back(std::move(f));
  });
  // Needs all the paths at once, so the check is made here and not in forEachChecksum, which hands
  // on a repeated path like any other.
  checkNoPathTwice(files, lines);
  return files;
}

std::string escapedLineText(std::string_view text) { return escaped(text); }

bool takeLineNumbers(std::string_view &text, std::uint64_t *numbers, std::size_t count) {
  return takeNumbers(text, numbers, count);
}

std::string sideFileText(const std::string &path) {
  std::string text;
  readSideFileInto(path, text);
  return text;
}

void readSideFileInto(const std::string &path, std::string &text) {
  text.clear();
  platform::ByteSource source(path);
  // The size is only a hint that spares regrowing; the loop reads until the source gives 0 bytes,
  // whatever the size said.
  text.reserve(platform::fileSizeOrZero(path));
  char block[1 << 16];
  while (const std::size_t got = source.read(block, sizeof block)) text.append(block, got);
}

std::string unescapedLineText(std::string_view text, std::size_t lineNumber) { return unescaped(text, lineNumber); }

std::string checksumFileFor(std::string_view name) { return CatalogFiles(name).member(kChecksumEnding); }

void writeChecksumFile(const std::string &path, const std::vector<FileChecksum> &files) {
  platform::FileReplacement file(path);
  writeChecksumsInto(file, files);
  // Reached only when the whole text was written; an exception before it skips the commit.
  file.commit();
}

// Leaves the commit to the caller, who can so put the file in place together with others.
void writeChecksumsInto(platform::FileReplacement &file, const std::vector<FileChecksum> &files) {
  platform::FdSink out(file.fd(), platform::FdSink::kKeepRoom);
  out.write(checksumFileText(files));
  out.finish();
}

// Hands the side file's text to `read`; a damaged file's message names the file too.
static void readAsChecksumFile(const std::string &path, const std::function<void(std::string_view)> &read) {
  // Thousands of side files are read by one duplicates search: each thread keeps its text's
  // room from file to file rather than take and fault in fresh pages for each.
  thread_local std::string text;
  // Outside the try, so an error of reading passes on as it is. The text is shared by all calls on
  // this thread: `read` must not come back here, or the views it is using would be overwritten.
  readSideFileInto(path, text);
  try {
    read(text);
  } catch (const ChecksumFileError &e) {
    throw ChecksumFileError("Soubor kontrolních součtů „" + displayUtf8(path) + "“ je poškozený: " + e.what());
  }
}

std::vector<FileChecksum> readChecksumFile(const std::string &path) {
  std::vector<FileChecksum> files;
  // The parsed files own their strings, so they outlive the shared buffer.
  readAsChecksumFile(path, [&](std::string_view text) { files = parseChecksumFile(text); });
  return files;
}

void forEachChecksumIn(const std::string &path, const std::function<void(const ChecksumEntry &)> &each) {
  readAsChecksumFile(path, [&](std::string_view text) { forEachChecksum(text, each); });
}

}  // namespace catalog

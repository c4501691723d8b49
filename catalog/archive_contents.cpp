/*
 * Stores records of archives and their members as tab-separated text, one per line under a version
 * line, and reads them back. Writing escapes each path so that a tab or line break inside it can't
 * pass for a separator; reading splits at the tabs first and undoes the escapes afterwards. The
 * writer puts down the version line when constructed, and the reader demands the same line before
 * it hands out records. Its parsed and raw-text reads advance the same input, so a line taken by
 * one is gone for the other.
 */
#include "catalog/archive_contents.h"

#include <stdexcept>
#include <vector>

#include "catalog/plain_numbers.h"
#include "platform/file_ops.h"

namespace catalog {
namespace {

constexpr std::string_view kVersionLine = "diskarta-archives 1";

struct StateName {
  ArchiveState state;
  std::string_view text;
};
// Serves both directions, so a state added here can be written and read back; one left out is
// written as "unreadable".
constexpr StateName kStateNames[] = {
    {ArchiveState::Listed, "listed"}, {ArchiveState::Capped, "capped"}, {ArchiveState::Unreadable, "unreadable"}};

std::string_view nameOf(ArchiveState state) {
  for (const StateName &n : kStateNames)
    if (n.state == state) return n.text;
  return "unreadable";
}

std::optional<ArchiveState> stateNamed(std::string_view text) {
  for (const StateName &n : kStateNames)
    if (n.text == text) return n.state;
  return std::nullopt;
}

// Empty fields are kept: "m\tx\t5\t\tf" gives five, the fourth empty. The views point into the
// given line, which must outlive them.
std::vector<std::string_view> fieldsOf(std::string_view line) {
  std::vector<std::string_view> fields;
  for (std::size_t start = 0;;) {
    const std::size_t tab = line.find('\t', start);
    fields.push_back(line.substr(start, tab - start));
    if (tab == std::string_view::npos) return fields;
    start = tab + 1;
  }
}

std::optional<ArchiveContentsLine> parseLine(std::string_view text) {
  const std::vector<std::string_view> fields = fieldsOf(text);
  // Fields after the fifth are ignored.
  if (fields.size() < 5 || fields[0].size() != 1) return std::nullopt;
  ArchiveContentsLine line;
  if (fields[0] == "a")
    line.kind = ArchiveContentsLine::Archive;
  else if (fields[0] == "m")
    line.kind = ArchiveContentsLine::Member;
  else
    return std::nullopt;
  const auto path = unescapeArchivePath(fields[1]);
  const auto size = wholeNumber<std::uint64_t>(fields[2]);
  if (!path || !size) return std::nullopt;
  line.path = *path;
  line.size = *size;
  // An empty field means the time is unknown, which differs from "0", a real time.
  if (!fields[3].empty()) {
    const auto mtime = wholeNumber<std::int64_t>(fields[3]);
    if (!mtime) return std::nullopt;
    line.mtime = std::time_t(*mtime);
  }
  if (line.kind == ArchiveContentsLine::Archive) {
    const auto state = stateNamed(fields[4]);
    if (!state) return std::nullopt;
    line.state = *state;
  } else {
    if (fields[4] != "d" && fields[4] != "f") return std::nullopt;
    line.isDirectory = fields[4] == "d";
  }
  return line;
}

}  // namespace

std::string escapeArchivePath(std::string_view bytes) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text;
  text.reserve(bytes.size());
  for (const char c : bytes) {
    // Where char is signed, bytes from 0x80 up would compare below 0x20; as unsigned they pass
    // through unchanged, whatever the name's encoding.
    const auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '\\': text += "\\\\"; break;
      case '\t': text += "\\t"; break;
      case '\r': text += "\\r"; break;
      case '\n': text += "\\n"; break;
      default:
        if (byte < 0x20 || byte == 0x7F) {
          text += "\\x";
          // High digit first: byte 0x1F becomes "\x1f".
          text += kHex[byte >> 4];
          text += kHex[byte & 15];
        } else {
          text += c;
        }
    }
  }
  return text;
}

// Strict inverse of escapeArchivePath: an unknown escape, a cut-off one or a bad hex digit fails
// the whole path.
std::optional<std::string> unescapeArchivePath(std::string_view text) {
  std::string bytes;
  bytes.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      bytes += text[i];
      continue;
    }
    if (++i == text.size()) return std::nullopt;
    switch (text[i]) {
      case '\\': bytes += '\\'; break;
      case 't': bytes += '\t'; break;
      case 'r': bytes += '\r'; break;
      case 'n': bytes += '\n'; break;
      case 'x': {
        if (i + 2 >= text.size()) return std::nullopt;
        const int high = hexDigitValue(text[i + 1]);
        const int low = hexDigitValue(text[i + 2]);
        if (high < 0 || low < 0) return std::nullopt;
        bytes += char(high * 16 + low);
        // Skips both digits; the loop's own step then leaves the last one behind.
        i += 2;
        break;
      }
      default: return std::nullopt;
    }
  }
  return bytes;
}

ArchiveContentsWriter::ArchiveContentsWriter(platform::TextWriter &out) : m_out(out) { m_out.writeLine(kVersionLine); }

void ArchiveContentsWriter::write(const ArchiveContentsLine &line) {
  m_text.assign(line.kind == ArchiveContentsLine::Archive ? "a\t" : "m\t");
  m_text += escapeArchivePath(line.path);
  m_text += '\t';
  m_text += std::to_string(line.size);
  m_text += '\t';
  if (line.mtime) m_text += std::to_string(std::int64_t(*line.mtime));
  m_text += '\t';
  if (line.kind == ArchiveContentsLine::Archive)
    m_text += nameOf(line.state);
  else
    m_text += line.isDirectory ? 'd' : 'f';
  m_out.writeLine(m_text);
}

ArchiveContentsReader::ArchiveContentsReader(const std::string &path) : m_in(path, 64 * 1024) {
  if (m_in.eof() || m_in.readLine() != kVersionLine)
    throw std::runtime_error("not a list of archive contents this program reads");
}

// Lines that don't parse, blank ones included, are skipped silently; on false the caller's line is
// left unchanged.
bool ArchiveContentsReader::next(ArchiveContentsLine &line) {
  while (!m_in.eof()) {
    m_in.readLine(m_text);
    if (auto parsed = parseLine(m_text)) {
      line = std::move(*parsed);
      return true;
    }
  }
  return false;
}

bool ArchiveContentsReader::nextText(std::string_view &text) {
  if (m_in.eof()) return false;
  text = m_in.readLineView(m_text);
  return true;
}

std::optional<ArchiveContentsLine> parseArchiveContentsLine(std::string_view text) { return parseLine(text); }

// A missing file counts as zero throughout, as does one whose version line differs, because the
// reader throws before the first record. Capped archives are counted together with fully listed
// ones.
ArchiveContentsCounts countArchiveContents(const std::string &path) {
  ArchiveContentsCounts counts;
  if (!platform::nameIsTaken(path)) return counts;
  try {
    ArchiveContentsReader reader(path);
    ArchiveContentsLine line;
    while (reader.next(line)) {
      if (line.kind == ArchiveContentsLine::Member)
        ++counts.members;
      else if (line.state == ArchiveState::Unreadable)
        ++counts.unreadable;
      else
        ++counts.archives;
    }
  } catch (const std::runtime_error &) {
    // another version's file: nothing this program can count
  }
  return counts;
}

}  // namespace catalog

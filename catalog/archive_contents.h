// The side file of what a catalog's archives hold (NAME.cd.archives): a text read and written a
// line at a time, so that neither a scan nor a reader ever holds it whole.
//
//   diskarta-archives 1
//   a <TAB> PATH <TAB> SIZE <TAB> MTIME <TAB> STATE      an archive of the disc
//   m <TAB> PATH <TAB> SIZE <TAB> MTIME <TAB> KIND       one of its members, after its archive
//
// An archive's PATH is its place on the disc, a member's its place inside the archive, both with
// "/" between the steps and their bytes as stored, where a backslash, TAB, CR, LF and every other
// control byte are written as \\, \t, \r, \n and \xHH. SIZE is the whole size in bytes; MTIME
// the last write in seconds since 1970 (UTC), empty where the archive keeps no date. STATE is
// "listed", "capped" (only the first members are there) or "unreadable" (no members follow);
// KIND is "d" for a folder and "f" for anything else. Lines end with CR LF. A reader skips a line
// it does not know, so that later versions can add kinds of line.
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

#include "platform/text_file.h"

namespace catalog {

inline constexpr std::string_view kArchiveContentsEnding = ".archives";

enum class ArchiveState { Listed, Capped, Unreadable };

struct ArchiveContentsLine {
  enum Kind { Archive, Member } kind = Archive;
  std::string path;
  std::uint64_t size = 0;
  std::optional<std::time_t> mtime;
  ArchiveState state = ArchiveState::Listed;  // of an archive
  bool isDirectory = false;                    // of a member
};

// Writes the version line first, then the lines as they come.
class ArchiveContentsWriter {
 public:
  explicit ArchiveContentsWriter(platform::TextWriter &out);
  void write(const ArchiveContentsLine &line);

 private:
  platform::TextWriter &m_out;
  std::string m_text;
};

// Reads the lines back in their order. Throws IoError where the file cannot be read, and
// std::runtime_error where its first line is no version this program reads.
class ArchiveContentsReader {
 public:
  explicit ArchiveContentsReader(const std::string &path);
  // The next line; false at the end.
  bool next(ArchiveContentsLine &line);
  // The next line's text as stored, not yet read into its fields (parseArchiveContentsLine),
  // valid until the next call; false at the end. For a reader that reads only some lines.
  bool nextText(std::string_view &text);

 private:
  platform::TextReader m_in;
  std::string m_text;
};

// The fields of one line's text; nullopt for a line this program does not know.
std::optional<ArchiveContentsLine> parseArchiveContentsLine(std::string_view text);

// What a side file holds in all; a file that is missing or of another version holds nothing.
struct ArchiveContentsCounts {
  std::uint64_t archives = 0;  // listed, wholly or up to the cap
  std::uint64_t unreadable = 0;
  std::uint64_t members = 0;
};
ArchiveContentsCounts countArchiveContents(const std::string &path);

// A path's bytes in the side file's form and back; unescape gives nullopt for a broken escape.
std::string escapeArchivePath(std::string_view bytes);
std::optional<std::string> unescapeArchivePath(std::string_view text);

}  // namespace catalog

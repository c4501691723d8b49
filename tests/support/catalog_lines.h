// Catalog files as the tests write and read them: lines ended by CR LF, an entry's four lines,
// whole files of bytes, and a catalog's listings read back independently of the loader. The
// library tests and the window tests both use it, so it needs nothing but C++ and POSIX.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace testsupport {

using Lines = std::vector<std::string>;

// Every line followed by `end`. Catalogs and the settings file end theirs with CR LF; the other
// ends are there to show what a reader makes of a file written elsewhere.
inline std::string joinLines(const Lines &lines, std::string_view end) {
  std::string text;
  for (const std::string &line : lines) text.append(line).append(end);
  return text;
}

inline std::string crlf(const Lines &lines) { return joinLines(lines, "\r\n"); }

// One list of lines from its parts: the two header lines, entries, the empty line that closes
// a listing.
inline Lines concat(const std::vector<Lines> &parts) {
  Lines all;
  for (const Lines &part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// A file's four lines: name, size, last-write date, attributes.
inline Lines fileEntry(std::string name, std::string size = "7", std::string date = "1.1.2000") {
  return {std::move(name), std::move(size), std::move(date), " -a--"};
}

// A directory's four lines; its own listing follows them, closed by an empty line.
inline Lines dirEntry(std::string name, std::string date = "2.2.2002 10:00:00") {
  return {std::move(name), "0", std::move(date), "d----"};
}

// A test that cannot set up its files stops with what failed and why.
inline void require(bool ok, const std::string &what) {
  if (!ok) throw std::runtime_error(what + ": " + std::strerror(errno));
}

// The whole file becomes `content`, with exactly `mode` whatever the umask, so that a test that
// locks a file knows what it locked.
inline void writeFile(const std::string &path, const std::string &content, mode_t mode = 0644) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
  require(fd >= 0, "create " + path);
  const bool ok = ::write(fd, content.data(), content.size()) == static_cast<ssize_t>(content.size());
  ::close(fd);
  require(ok && ::chmod(path.c_str(), mode) == 0, "write " + path);
}

inline std::string readFile(const std::string &path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  require(fd >= 0, "open " + path);
  std::string data;
  char buffer[65536];
  ssize_t got;
  while ((got = ::read(fd, buffer, sizeof buffer)) > 0) data.append(buffer, static_cast<std::size_t>(got));
  ::close(fd);
  return data;
}

// A catalog file of these lines, each ended by CR LF, as the scanner writes one.
inline void writeCatalog(const std::string &path, const Lines &lines) { writeFile(path, crlf(lines)); }

// The lines of a catalog file, split at CR LF exactly. A file that does not end with CR LF
// gets the last line "<no CR LF at the end>", so that a comparison shows it.
inline Lines catalogLines(const std::string &path) {
  const std::string data = readFile(path);
  Lines lines;
  std::size_t pos = 0;
  while (pos < data.size()) {
    const std::size_t end = data.find("\r\n", pos);
    if (end == std::string::npos) {
      lines.push_back("<no CR LF at the end>");
      break;
    }
    lines.push_back(data.substr(pos, end - pos));
    pos = end + 2;
  }
  return lines;
}

// One entry of a catalog as its four lines give it.
struct Listed {
  std::string name, size, date, attr;
  friend bool operator<(const Listed &a, const Listed &b) { return a.name < b.name; }
  friend bool operator==(const Listed &a, const Listed &b) {
    return a.name == b.name && a.size == b.size && a.date == b.date && a.attr == b.attr;
  }
};

// The listings of a catalog (lines after the two header lines), by catalog path ("" for the
// root, "A\B\" below), each sorted by name, since a listing keeps the file system's order.
// Read independently of the loader; throws on a malformed structure.
inline std::map<std::string, std::vector<Listed>> listingsOf(const Lines &lines) {
  std::map<std::string, std::vector<Listed>> listings;
  std::vector<std::string> open{""};
  listings[""];
  std::size_t i = 2;
  while (!open.empty()) {
    if (i >= lines.size()) throw std::runtime_error("catalog ends inside a listing");
    if (lines[i].empty()) {
      std::sort(listings[open.back()].begin(), listings[open.back()].end());
      open.pop_back();
      ++i;
      continue;
    }
    if (i + 4 > lines.size()) throw std::runtime_error("catalog ends inside an entry");
    const Listed entry{lines[i], lines[i + 1], lines[i + 2], lines[i + 3]};
    listings[open.back()].push_back(entry);
    i += 4;
    if (!entry.attr.empty() && entry.attr[0] == 'd') {
      open.push_back(open.back() + entry.name + "\\");
      listings[open.back()];
    }
  }
  if (i != lines.size()) throw std::runtime_error("lines after the root's closing line");
  return listings;
}

}  // namespace testsupport

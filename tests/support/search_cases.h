// The catalogs and typed patterns on which every all-catalog search is tried: names in both
// encodings, damaged files, long names and a file past the record table's capacity.
#pragma once

#include <string>
#include <vector>

#include "catalog/records.h"
#include "tests/support/catalog_lines.h"

namespace testsupport {

struct TypedPattern {
  const char *utf8;
  const char *windows1250;  // nullptr: the text has no Windows-1250 form
};

// An entry's lines with texts longer than the table's fixed fields, which a hit must cut alike.
inline std::string entry(const std::string &name, bool directory = false) {
  return crlf({name, directory ? "0" : "123456789012345", "24.12.1999 13:45:02 odp.", directory ? "dxxxxxx" : " -a--"});
}

inline const std::string kHeader = crlf({"Popis", "Majitel"});
// Both encodings in one catalog, as one written on Windows and extended on Linux.
inline const std::string kMixed = kHeader + entry("\xC5\xBD\xC4\x8F\xC3\xA1r backup", true) +
                                  entry("P\xF8ihl\xE1\x9Aky", true) + entry("\x8Elu\x9Dou\xE8k\xFD k\xF9\xF2.txt") +
                                  "\r\n" + entry("\xC5\xBDlut\xC3\xBD k\xC5\xAF\xC5\x88.txt") + "\r\n" +
                                  entry("[x]", true) + "\r\n" + entry("P\xF8ihl\xE1\x9Aka.doc") + "\r\n";

inline const TypedPattern kPatterns[] = {
    {"*.*", "*.*"},
    {"[", "["},
    {"k\xC5\xAF\xC5\x88", "k\xF9\xF2"},                          // kůň
    {"*p\xC5\x99ihl*\xC3\xA1\xC5\xA1k", "*p\xF8ihl*\xE1\x9Ak"},  // *přihl*ášk
    {"TXT", "TXT"},
    {"\xE2\x82\xAC", nullptr},  // €, which Windows-1250 has, taken here as missing
    {"*", "*"},
};

inline std::string longName(std::size_t bytes) { return std::string(bytes, 'x') + ".txt"; }

struct FileCase {
  const char *what;
  std::string content;
};

inline std::vector<FileCase> fileCases() {
  std::string full = kHeader;
  // More records than the table holds: the load keeps the first 80000, the search never the last.
  // The names about the table's end are the only ones with TXT in them.
  for (int i = 0; i < catalog::kRecordCapacity + 5; ++i)
    full += entry(
        (i < catalog::kRecordCapacity - 10 ? "f" + std::to_string(i) + ".dat" : "end" + std::to_string(i) + ".txt"));
  return {
      {"both encodings", kMixed},
      {"cut right after a name line", kHeader + entry("A", true) + entry("a.txt") + "b.txt\r\n"},
      {"cut inside a subdirectory's listing", kHeader + entry("A", true) + entry("B", true) + entry("c.txt")},
      {"a 0x1A in the middle", kHeader + entry("a.txt") + "\x1A" + entry("b.txt") + "\r\n"},
      {"LF line ends only", joinLines({"Popis", "Majitel", "a.txt", "1", "d", " -a--", ""}, "\n")},
      {"CR line ends only", joinLines({"Popis", "Majitel", "a.txt", "1", "d", " -a--", ""}, "\r")},
      {"no header", entry("a.txt") + entry("b.txt") + entry("D", true) + entry("c.txt") + "\r\n\r\n"},
      {"lines after the root's end", kHeader + entry("a.txt") + "\r\n" + entry("never.txt") + "\r\n"},
      {"empty file", ""},
      {"header only", kHeader},
      {"an empty disc", kHeader + "\r\n"},
      {"names across reader blocks", kHeader + entry(longName(300000)) + entry("D", true) + entry(longName(600000)) +
                                         "\r\n" + entry("z.txt") + "\r\n"},
      {"a file of the table's size and more", full + "\r\n"},
  };
}

}  // namespace testsupport

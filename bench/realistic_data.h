// Benchmark input that looks like real discs, of two kinds (see Disc): nested photo and music
// folders and a system-like tree with names of 20 to 60 bytes; or archives of long names five or
// six folders deep. Czech letters in UTF-8 and about one name in twenty in Windows-1250 bytes,
// realistic sizes and dates. The same seed gives the same data on every run and machine.
//
// Three forms of the same kind of data: a tree on disk (sparse files of the stated sizes), the
// text of a catalog file, and a shelf folder of full-size catalogs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bench {

// One entry of a generated tree, in depth-first order: a directory's entries follow it at once,
// one level deeper; the listing ends where the next entry of a lower depth (or the end) comes.
struct RealisticEntry {
  std::string name;  // bytes as a disc would give them; never empty, no '/' and no CR or LF
  bool directory = false;
  bool readOnly = false;
  std::int64_t size = 0;   // bytes; 0 for a directory
  std::int64_t mtime = 0;  // seconds since the epoch, even
  int depth = 0;           // 0 for the entries of the root
};

// Records that a catalog of these entries loads into: one per file, two per directory (its
// entry and its listing's end record) and one for the root's end record.
std::int32_t catalogRecordCount(const std::vector<RealisticEntry> &tree);

// The two kinds of disc. ShortNames: photo folders, music albums and a system-like tree in
// roughly equal parts, names of 20 to 60 bytes, folders up to 16 levels deep. LongNames: archives
// whose every file lies five or six folders deep, file names of 30 to 80 bytes (55 on average),
// folder names of 46 to 80, so that a file's path is some 360 bytes; Czech letters in UTF-8, about
// one name in twenty in Windows-1250.
enum class Disc { ShortNames, LongNames };

// A tree that loads into exactly `records` records (at least 1).
std::vector<RealisticEntry> realisticTree(std::int32_t records, std::uint32_t seed = 20240601,
                                          Disc disc = Disc::ShortNames);

// The number of entries of a tree; and a tree with about `entries` entries (for trees on disk).
std::vector<RealisticEntry> realisticTreeOfEntries(std::int32_t entries, std::uint32_t seed = 20240601);

// Creates the tree below `root`, which must exist: directories, and sparse files of the stated
// sizes and times. Returns false (after printing the failing path) when something cannot be
// created.
bool writeTree(const std::string &root, const std::vector<RealisticEntry> &tree);

// The catalog file text of the tree: description, owner, then the listings, every line ended by
// CR LF, dates as the scanner writes them with a Czech locale (d.m.yyyy h:mm:ss).
std::string catalogText(const std::vector<RealisticEntry> &tree, const std::string &description,
                        const std::string &owner);

// Catalog text of exactly `records` records (see realisticTree).
std::string realisticCatalogText(std::int32_t records, std::uint32_t seed = 20240601, Disc disc = Disc::ShortNames);

// Records of a full-size catalog: a disc of a few thousand files, some 300 to 400 KB of text,
// more than any block a reader of the two header lines might take in one go.
constexpr std::int32_t kFullCatalogRecords = 5000;

// Writes `count` full-size catalogs (`records` records each) into `dir`, which must exist: names
// of 20 to 60 bytes ending in ".cd" (Czech, some in Windows-1250), each with its own description
// and owner lines. Bodies are drawn from a few distinct trees, so that writing thousands stays
// quick. Returns the file names (without the directory), or an empty list on a write failure.
std::vector<std::string> writeShelf(const std::string &dir, int count, std::int32_t records = kFullCatalogRecords,
                                    std::uint32_t seed = 20240601, Disc disc = Disc::ShortNames);

// Writes "Disk 1.cd" ... "Disk COUNT.cd" of `records` records each into the working directory,
// every tenth the backup of the disc before it (the same text), the others of seeds from 5000
// on; returns their names. Aborts when a file cannot be written.
std::vector<std::string> writeShelfWithBackups(int count, std::int32_t records);

// The floor of a search that reads files on every core: each of `paths` read once into a block
// of 256 KiB, by one thread per core. Returns the bytes read.
std::size_t readFilesOnEveryCore(const std::vector<std::string> &paths);

// A realistic name alone: UTF-8 Czech words, 20 to 60 bytes (for dialogs, descriptions).
std::string realisticName(std::uint32_t seed);

// The Windows-1250 bytes of a UTF-8 text of Czech letters (other non-ASCII letters become '?').
std::string toWindows1250(const std::string &utf8);

}  // namespace bench

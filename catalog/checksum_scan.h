// Checksums of a disc's files: gathered beside a walk, hashed after it, written beside the
// catalog; and a scan that writes a catalog together with its checksums.
#pragma once

#include <string>
#include <vector>

#include "catalog/archive_scan.h"
#include "catalog/catalog_update.h"
#include "catalog/checksum_file.h"
#include "catalog/content_hasher.h"
#include "platform/tree_walk.h"

namespace catalog {

// A file (not a directory) that a walk found: its path relative to the disc's root joined by
// "/", and where to read it.
struct DiscFile {
  std::string relative;
  platform::PlacedFile placed;
  std::uint64_t size = 0;  // the whole size and the last write, as the walk saw them
  std::time_t mtime = 0;
};

// Gathers the files of a walk. The walk keeps only each file's name and folder; the paths are
// joined when the files are first asked for, which an update that changed nothing never does.
class DiscFileCollector : public platform::TreeReceiver {
 public:
  void beginListing(std::string_view directory) override;
  void entry(const platform::DirEntry &entry) override;
  void endListing() override;

  std::vector<DiscFile> &files();

 private:
  struct Folder {
    std::string relative, native;
  };
  struct Seen {
    std::size_t nameStart;  // in m_names
    std::uint32_t nameSize;
    std::uint32_t folder;  // in m_folders
    std::uint64_t ino, size;
    std::time_t mtime;
  };
  std::vector<Folder> m_folders;      // every listing walked
  std::vector<std::uint32_t> m_open;  // the open listings, innermost last
  std::vector<Seen> m_seen;
  std::string m_names;                // the files' names one after another
  std::vector<DiscFile> m_files;      // made from m_seen when first asked for
  bool m_made = false;
  std::string m_lastDirectory;        // the name of the directory entry whose listing comes next
};

// Hashes the files; each finished, plain one gets its checksum (or its read failure) in the
// order of `files`. `cancelled` tells whether the observer ended the run.
std::vector<FileChecksum> hashDiscFiles(const std::vector<DiscFile> &files, unsigned threads, HashObserver *observer,
                                        bool &cancelled);

// The checksums of the files of a new version of a catalog: a file whose path, size and date are
// those of its checksum in `previous` keeps it without being read (unless `rehash`); the others
// are hashed. In the order of `files`.
std::vector<FileChecksum> carryOverChecksums(const std::vector<DiscFile> &files,
                                             const std::vector<FileChecksum> &previous, bool rehash, unsigned threads,
                                             HashObserver *observer, bool &cancelled);

// What an update asks of the checksums.
struct ChecksumUpdate {
  bool checksums = false;  // give a catalog without checksums its checksums
  bool rehash = false;     // read every file again
  unsigned threads = 1;
  bool otherDisc = false;  // go on onto a volume whose UUID is not the one the catalog's card knows
};

// Updates the catalog `name` from the disc at `root` as updateCatalog does, its disc card with the
// facts of the volume (ScanCard; OtherDiscError before anything is read when the card knows
// another volume, unless `wanted.otherDisc`), and, when the catalog
// had checksums (or `wanted.checksums`), writes those of the new version: a file whose path, size
// and date are unchanged keeps its checksum without being read. The old side file is read before
// anything changes: one that cannot be read throws ChecksumFileError, and nothing changes.
// `hashingCancelled` tells whether the hash observer stopped the reading of contents: the
// catalog is updated then, with the checksums read by then. A scan that finds no change leaves
// the checksums as they are, unless `wanted.rehash`.
// The archives are listed as `archives` asks, but as deep as the version before listed them
// (unless asked for none): an archive whose place, size and date are unchanged keeps its
// listing without being read; `summary`, given, tells what came of it.
std::optional<UpdateOutcome> updateCatalogWithChecksums(const std::string &name, std::string_view description,
                                                        std::string_view owner, const std::string &root,
                                                        const ChecksumUpdate &wanted,
                                                        platform::WalkObserver *walkObserver,
                                                        HashObserver *hashObserver,
                                                        const ConfirmEmptyScan &confirmEmptyScan,
                                                        bool &hashingCancelled, const ArchiveScanOptions &archives = {},
                                                        ArchiveScanSummary *summary = nullptr);

enum class ChecksumScanEnd { kComplete, kWalkCancelled, kHashingCancelled };

// Writes the catalog of `root` as CreateFolderCatalog does with its side file of checksums,
// hashed in the medium's order once the walk is whole; the catalog waits for them, and the two
// take their places in one step. A cancel during the walk leaves everything as it was; during
// hashing the new version takes its place with what was hashed by then. Throws
// platform::IoError.
ChecksumScanEnd createCatalogWithChecksums(const std::string &root, const std::string &name,
                                           const std::string &description, const std::string &owner,
                                           platform::WalkObserver *walkObserver, HashObserver *hashObserver,
                                           unsigned threads, const ArchiveScanOptions &archives = {},
                                           ArchiveScanSummary *summary = nullptr);

}  // namespace catalog

// The family of files that one catalog is kept in: the catalog NAME.cd, the side files beside it
// (NAME.cd + an ending each), the previous version of each (+ ".bak"), the names a new backup
// waits under while a new version is put in place (+ ".bak.new") and the lock of the writers.
// Only the catalog itself ends in ".cd", so the shelf lists nothing else.
#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_lock.h"
#include "platform/io_error.h"

namespace platform {
class FileReplacement;
}  // namespace platform

namespace catalog {

// The endings of the side files, each kept beside the catalog as NAME.cd + ending and moved,
// backed up, restored and removed with it. A new side file adds its ending here.
std::span<const std::string_view> sideFileEndings();

// The ending of catalog files.
inline constexpr std::string_view kCatalogEnding = ".cd";

// What a writer does when another holds a catalog's lock: called with the catalog's name and the
// holder's process id (0 when unknown); true waits, false refuses. The process's one setting: by
// default a writer refuses (a window must not hang); the command line waits and says so.
using WhenCatalogBusy = std::function<bool(const std::string &name, long holderPid)>;
void setWhenCatalogBusy(WhenCatalogBusy whenBusy);

// One side file of a new version, complete in its replacement, whose target is the member of
// its ending.
struct NewSideFile {
  std::string_view ending;
  platform::FileReplacement *file;
};

class CatalogFiles {
 public:
  // `name` is the catalog's name, which may lead into another directory (a caller's own path).
  // `sideEndings` is sideFileEndings() but for tests of the family's rules.
  explicit CatalogFiles(std::string_view name, std::span<const std::string_view> sideEndings = sideFileEndings());

  const std::string &name() const { return m_name; }
  // NAME.cd
  std::string catalog() const { return member(""); }
  // NAME.cd.bak, the previous version of the catalog.
  std::string backup() const { return backupOf(""); }
  // The lock file of the writers of this family.
  std::string lockFile() const { return member(".lock"); }

  // The endings of the family's members of one version: "" (the catalog) first, then each side
  // file's.
  std::span<const std::string_view> memberEndings() const { return m_endings; }
  std::string member(std::string_view ending) const;
  std::string backupOf(std::string_view ending) const { return member(ending) + ".bak"; }
  std::string pendingOf(std::string_view ending) const { return member(ending) + ".bak.new"; }

  // Whether the catalog has a previous version to go back to.
  bool hasBackup() const;

  // The lock that every writer of the family holds while it writes, which a second writer waits
  // for or is refused (setWhenCatalogBusy). Taking it completes or undoes what a killed writer
  // left half done, and removes the temporaries of killed writers. Throws platform::IoError.
  platform::FileLock lock() const;

  // The operations below expect the caller to hold lock(); each leaves, at any moment a kill may
  // come, a state that the next lock() completes or undoes, and never loses a version.

  // Removes the catalog and the rest of its family, which nothing could reach once the catalog is
  // gone. False (and nothing removed) when the catalog could not be removed.
  bool remove() const;

  // Gives the family the name `to`, whose lock the caller holds too, and which is not checked
  // here. A catalog file that already has the new name is never replaced: false, and nothing
  // changes. Each other member follows where its new name is free. Throws platform::IoError.
  bool renameTo(std::string_view to, platform::FileLock &targetLock) const;

  // Puts a new version in place: the complete catalog `catalog` and the side files `sides` (a
  // member that the new version lacks is gone from it). The current version, if there is one,
  // becomes the backup, in place of the backup before. Throws platform::IoError: before the new
  // catalog is in place, everything is as it was; after, BackupNotKept.
  void replaceVersion(platform::FileLock &lock, platform::FileReplacement &catalog,
                      std::span<const NewSideFile> sides = {}) const;

  // Thrown by replaceVersion when the new version is in place but the one before it could not
  // become the backup: it waits under its pending names, and the next lock() tries again.
  struct BackupNotKept : platform::IoError {
    explicit BackupNotKept(const platform::IoError &cause) : platform::IoError(cause) {}
  };

  // The backup becomes the current version and the current one the backup. Throws
  // platform::IoError, "File not found" without a backup.
  void restoreBackup(platform::FileLock &lock) const;

  // The longest family name beyond NAME itself, for the limit on names.
  std::size_t longestEnding() const;

 private:
  bool versionReplaced() const;
  void keepReplacedAsBackup(const std::vector<std::string_view> &replacedSides) const;
  void undoReplacement(const std::vector<std::string_view> &replacedSides) const;
  void completeOrUndo(const std::string &note) const;
  void completeRename(std::string_view fromBaseName) const;
  std::vector<std::string_view> sidesOfNote(std::string_view note) const;
  std::string pendingCatalog() const { return pendingOf(""); }

  std::string m_name;
  std::span<const std::string_view> m_sideEndings;
  std::vector<std::string_view> m_endings;
};

// Whether a file name is a catalog's (ends in exactly ".cd"): what the shelf lists.
bool isCatalogFileName(std::string_view fileName);

// Whether a file name is that of any member of some catalog's family: the catalog, a side file,
// the backup or pending backup of either, or the lock.
bool isCatalogFamilyFileName(std::string_view fileName, std::span<const std::string_view> sideEndings = sideFileEndings());

}  // namespace catalog

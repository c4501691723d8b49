// The family of files that one catalog is kept in: the catalog NAME.cd, the side files beside it
// (NAME.cd + an ending each), the previous version of each (+ ".bak"), the names a new backup
// waits under while a new version is put in place (+ ".bak.new") and the lock of the writers.
// Only the catalog itself ends in ".cd", so the shelf lists nothing else.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace catalog {

// The endings of the side files, each kept beside the catalog as NAME.cd + ending and moved,
// backed up, restored and removed with it. A new side file adds its ending here.
std::span<const std::string_view> sideFileEndings();

// The ending of catalog files.
inline constexpr std::string_view kCatalogEnding = ".cd";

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

  // Removes the catalog and the rest of its family, which nothing could reach once the catalog is
  // gone. False (and nothing removed) when the catalog could not be removed.
  bool remove() const;

  // Gives the family the name `to`, which is not checked here. A catalog file that already has
  // the new name is never replaced: false, and nothing changes. Each other member follows where
  // its new name is free. Throws platform::IoError.
  bool renameTo(std::string_view to) const;

  // Swaps each member with its backup, so that the previous version is the current one (and the
  // newer one the backup). Throws platform::IoError, "File not found" without a backup.
  void restoreBackup() const;

  // After a new version of the catalog has become its current one (and the old one its backup):
  // each side file, which tells of the old version, becomes the backup's side file, and a side
  // backup left from an older version is removed. Throws platform::IoError.
  void moveSideFilesToBackup() const;

  // The longest family name beyond NAME itself, for the limit on names.
  std::size_t longestEnding() const;

 private:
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

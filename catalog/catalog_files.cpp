#include "catalog/catalog_files.h"

#include <algorithm>
#include <cerrno>
#include <memory>

#include "catalog/archive_contents.h"
#include "catalog/checksum_file.h"
#include "catalog/disc_card.h"
#include "catalog/verify_state.h"
#include "platform/file_lock.h"
#include "platform/file_ops.h"
#include "platform/io_error.h"

namespace catalog {

namespace {

// The longest addition to a member's name: its pending backup's.
constexpr std::string_view kLongestVersionEnding = ".bak.new";

}  // namespace

std::span<const std::string_view> sideFileEndings() {
  // One line each, beginning with a dot; the catalog's own ".cd" comes before it.
  static const std::vector<std::string_view> kEndings = {
      kChecksumEnding,
      kArchiveContentsEnding,
      kVerifyStateEnding,
      kDiscCardEnding,
  };
  return kEndings;
}

// Exactly the lower-case ending that catalog files are created with. The file system here tells
// letter case apart, so X.CD is another file than X.cd: it is not listed, since opening and
// deleting, which append ".cd" to the caption, could not reach it.
bool isCatalogFileName(std::string_view fileName) { return fileName.ends_with(kCatalogEnding); }

bool isCatalogFamilyFileName(std::string_view fileName, std::span<const std::string_view> sideEndings) {
  // The family of the empty name holds exactly the endings of every family's files.
  const CatalogFiles endings("", sideEndings);
  if (fileName.ends_with(endings.lockFile())) return true;
  return std::any_of(endings.memberEndings().begin(), endings.memberEndings().end(), [&](std::string_view ending) {
    return fileName.ends_with(endings.member(ending)) || fileName.ends_with(endings.backupOf(ending)) ||
           fileName.ends_with(endings.pendingOf(ending));
  });
}

CatalogFiles::CatalogFiles(std::string_view name, std::span<const std::string_view> sideEndings)
    : m_name(name), m_sideEndings(sideEndings) {
  m_endings.reserve(sideEndings.size() + 1);
  m_endings.push_back("");
  m_endings.insert(m_endings.end(), sideEndings.begin(), sideEndings.end());
}

std::string CatalogFiles::member(std::string_view ending) const {
  std::string file = m_name;
  file += kCatalogEnding;
  file += ending;
  return file;
}

bool CatalogFiles::hasBackup() const { return platform::nameIsTaken(backup()); }

namespace {

WhenCatalogBusy &whenBusySetting() {
  static WhenCatalogBusy setting = [](const std::string &, long) { return false; };
  return setting;
}

// The lock file's note of what its holder is in the middle of: a new version put in place (with
// the endings of the side files that the version before it had), or a rename (from which name).
constexpr std::string_view kVersionNote = "version";
constexpr std::string_view kRenameNote = "rename-from ";

std::string baseNameOf(const std::string &path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

void removeIfThere(const std::string &path) {
  if (!platform::removeFile(path) && errno != ENOENT) platform::throwErrno();
}

}  // namespace

void setWhenCatalogBusy(WhenCatalogBusy whenBusy) { whenBusySetting() = std::move(whenBusy); }

platform::FileLock CatalogFiles::lock() const {
  platform::FileLock held(lockFile(), [this](long holder) { return whenBusySetting()(m_name, holder); });
  const std::string &note = held.leftNote();
  if (note.starts_with(kRenameNote))
    completeRename(std::string_view(note).substr(kRenameNote.size()));
  else
    completeOrUndo(note);
  held.note("");
  for (std::string_view ending : m_endings)
    for (const std::string &file : {member(ending), backupOf(ending), pendingOf(ending)})
      platform::removeLeftoverTemporaries(file);
  return held;
}

std::vector<std::string_view> CatalogFiles::sidesOfNote(std::string_view note) const {
  std::vector<std::string_view> sides;
  while (!note.empty()) {
    const std::size_t space = note.find(' ');
    const std::string_view word = note.substr(0, space);
    note = space == std::string_view::npos ? std::string_view() : note.substr(space + 1);
    const auto known = std::find(m_sideEndings.begin(), m_sideEndings.end(), word);
    if (known != m_sideEndings.end()) sides.push_back(*known);
  }
  return sides;
}

bool CatalogFiles::versionReplaced() const {
  return platform::nameIsTaken(catalog()) && !platform::sameFile(catalog(), pendingCatalog());
}

// The version before the new one, under its pending names, becomes the backup: the catalog's
// pending name goes last, so that while it is there the next lock() can do this again.
void CatalogFiles::keepReplacedAsBackup(const std::vector<std::string_view> &replacedSides) const {
  const auto replaced = [&](std::string_view ending) {
    return std::find(replacedSides.begin(), replacedSides.end(), ending) != replacedSides.end();
  };
  for (std::string_view ending : m_sideEndings)
    if (!replaced(ending)) removeIfThere(backupOf(ending));
  for (std::string_view ending : replacedSides)
    if (platform::nameIsTaken(pendingOf(ending))) platform::renameReplacing(pendingOf(ending), backupOf(ending));
  platform::renameReplacing(pendingCatalog(), backup());
}

// The new version had not reached the catalog's name: the side files go back to the version
// before it, which its pending names hold.
void CatalogFiles::undoReplacement(const std::vector<std::string_view> &replacedSides) const {
  for (std::string_view ending : m_sideEndings) {
    if (std::find(replacedSides.begin(), replacedSides.end(), ending) == replacedSides.end())
      removeIfThere(member(ending));
    else if (platform::nameIsTaken(pendingOf(ending)))  // not yet moved back by an earlier try
      platform::renameReplacing(pendingOf(ending), member(ending));
  }
  if (platform::nameIsTaken(catalog()))
    removeIfThere(pendingCatalog());
  else
    platform::renameNoReplace(pendingCatalog(), catalog());
}

void CatalogFiles::completeOrUndo(const std::string &note) const {
  // A pending catalog without a note is the one-file family of an earlier version of the program.
  if (platform::nameIsTaken(pendingCatalog())) {
    const std::vector<std::string_view> sides = sidesOfNote(note);
    if (versionReplaced())
      keepReplacedAsBackup(sides);
    else
      undoReplacement(sides);
  }
  // Without the catalog's pending name, the others are second names made before it.
  for (std::string_view ending : m_sideEndings) removeIfThere(pendingOf(ending));
}

void CatalogFiles::replaceVersion(platform::FileLock &lock, platform::FileReplacement &newCatalog,
                                  std::span<const NewSideFile> sides) const {
  const bool hadCatalog = platform::nameIsTaken(catalog());
  std::string note(kVersionNote);
  std::vector<std::string_view> replacedSides;
  for (std::string_view ending : m_sideEndings)
    if (hadCatalog && platform::nameIsTaken(member(ending))) {
      note += " ";
      note += ending;
      replacedSides.push_back(ending);
    }
  try {
    if (hadCatalog) {
      lock.note(note);
      for (std::string_view ending : replacedSides) platform::keepSecondName(member(ending), pendingOf(ending));
      // Last: while the catalog's pending name is there, all the version's second names are.
      platform::keepSecondName(catalog(), pendingCatalog());
    }
    for (std::string_view ending : m_sideEndings) {
      const auto side = std::find_if(sides.begin(), sides.end(), [&](const NewSideFile &f) { return f.ending == ending; });
      if (side != sides.end())
        side->file->commit();
      else
        removeIfThere(member(ending));
    }
    newCatalog.commit();  // the new version is in place
  } catch (...) {
    completeOrUndo(note);
    lock.note("");
    throw;
  }
  if (!hadCatalog) return;
  try {
    keepReplacedAsBackup(replacedSides);
    lock.note("");
  } catch (const platform::IoError &e) {
    throw BackupNotKept(e);
  }
}

void CatalogFiles::restoreBackup(platform::FileLock &lock) const {
  if (!hasBackup()) throw platform::IoError(platform::kFileNotFound);
  platform::FileReplacement previous(catalog(), backup());
  std::vector<std::unique_ptr<platform::FileReplacement>> sideFiles;
  std::vector<NewSideFile> sides;
  for (std::string_view ending : m_sideEndings)
    if (platform::nameIsTaken(backupOf(ending))) {
      sideFiles.push_back(std::make_unique<platform::FileReplacement>(member(ending), backupOf(ending)));
      sides.push_back({ending, sideFiles.back().get()});
    }
  replaceVersion(lock, previous, sides);
}

bool CatalogFiles::remove() const {
  if (!platform::removeFile(catalog())) return false;
  for (std::string_view ending : m_endings) {
    if (!ending.empty()) (void)platform::removeFile(member(ending));  // there may be none
    (void)platform::removeFile(backupOf(ending));
  }
  return true;
}

namespace {

// Gives each member but the catalog its new name where that is free; what cannot stays under
// the old name.
void followRename(const CatalogFiles &from, const CatalogFiles &to) {
  const auto follow = [](const std::string &oldName, const std::string &newName) {
    if (!platform::nameIsTaken(oldName) || platform::nameIsTaken(newName)) return;
    try {
      platform::renameNoReplace(oldName, newName);
    } catch (const platform::IoError &) {
    }
  };
  for (std::string_view ending : from.memberEndings()) {
    if (!ending.empty()) follow(from.member(ending), to.member(ending));
    follow(from.backupOf(ending), to.backupOf(ending));
  }
}

}  // namespace

bool CatalogFiles::renameTo(std::string_view to, platform::FileLock &targetLock) const {
  const CatalogFiles target(to, m_sideEndings);
  // Noted beside the new name, which the next writer of the catalog takes: a kill after the
  // catalog's own rename leaves the rest for it to move.
  targetLock.note(std::string(kRenameNote) + baseNameOf(m_name));
  try {
    platform::renameNoReplace(catalog(), target.catalog());
  } catch (const platform::IoError &) {
    targetLock.note("");
    if (platform::nameIsTaken(target.catalog())) return false;
    throw;
  }
  followRename(*this, target);
  targetLock.note("");
  return true;
}

void CatalogFiles::completeRename(std::string_view fromBaseName) const {
  const std::size_t slash = m_name.rfind('/');
  const CatalogFiles from(m_name.substr(0, slash == std::string::npos ? 0 : slash + 1) + std::string(fromBaseName),
                          m_sideEndings);
  // Only a rename that moved the catalog itself has a rest to move.
  if (platform::nameIsTaken(catalog()) && !platform::nameIsTaken(from.catalog())) followRename(from, *this);
}

std::size_t CatalogFiles::longestEnding() const {
  std::size_t longest = 0;
  for (std::string_view ending : m_endings) longest = std::max(longest, ending.size());
  return kCatalogEnding.size() + longest + kLongestVersionEnding.size();
}

}  // namespace catalog

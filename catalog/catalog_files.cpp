#include "catalog/catalog_files.h"

#include <algorithm>

#include "catalog/archive_contents.h"
#include "catalog/checksum_file.h"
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

bool CatalogFiles::remove() const {
  if (!platform::removeFile(catalog())) return false;
  for (std::string_view ending : m_endings) {
    if (!ending.empty()) (void)platform::removeFile(member(ending));  // there may be none
    (void)platform::removeFile(backupOf(ending));
  }
  return true;
}

bool CatalogFiles::renameTo(std::string_view to) const {
  const CatalogFiles target(to, m_sideEndings);
  try {
    platform::renameNoReplace(catalog(), target.catalog());
  } catch (const platform::IoError &) {
    if (platform::nameIsTaken(target.catalog())) return false;
    throw;
  }
  // The rest follows where it can; what cannot stays under the old name, the catalog is renamed.
  const auto follow = [](const std::string &from, const std::string &newName) {
    if (!platform::nameIsTaken(from) || platform::nameIsTaken(newName)) return;
    try {
      platform::renameNoReplace(from, newName);
    } catch (const platform::IoError &) {
    }
  };
  for (std::string_view ending : m_endings) {
    if (!ending.empty()) follow(member(ending), target.member(ending));
    follow(backupOf(ending), target.backupOf(ending));
  }
  return true;
}

void CatalogFiles::restoreBackup() const {
  if (!hasBackup()) throw platform::IoError(platform::kFileNotFound);
  // The side files first: the catalog's own swap, last, is what makes the restore happen.
  for (auto ending = m_endings.rbegin(); ending != m_endings.rend(); ++ending) {
    const std::string current = member(*ending), previous = backupOf(*ending);
    const bool hasCurrent = platform::nameIsTaken(current), hasPrevious = platform::nameIsTaken(previous);
    if (hasCurrent && hasPrevious)
      platform::exchangeFiles(current, previous);
    else if (hasCurrent)
      platform::renameNoReplace(current, previous);
    else if (hasPrevious)
      platform::renameNoReplace(previous, current);
  }
}

void CatalogFiles::moveSideFilesToBackup() const {
  for (std::string_view ending : m_sideEndings) {
    if (platform::nameIsTaken(member(ending)))
      platform::renameReplacing(member(ending), backupOf(ending));
    else
      (void)platform::removeFile(backupOf(ending));  // there may be none
  }
}

std::size_t CatalogFiles::longestEnding() const {
  std::size_t longest = 0;
  for (std::string_view ending : m_endings) longest = std::max(longest, ending.size());
  return kCatalogEnding.size() + longest + kLongestVersionEnding.size();
}

}  // namespace catalog

// The members of a catalog's archives in the catalog's own forms: one conversion of the side
// file's lines for every place that shows or searches them (the browser, the searches).
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "catalog/archive_contents.h"
#include "catalog/tree_sink.h"
#include "platform/locale_formats.h"

namespace catalog {

// A path of the side file ("a/b", "/" between the steps) in the catalog's form ("a\\b"), each
// step made safe as a stored name is.
std::string catalogPathOf(std::string_view sidePath);

// The folder step of an archive at a catalog path: "SW\pack.zip" -> "SW\pack.zip!\".
std::string archiveStepOf(std::string_view archiveCatalogPath);

// The attribute letters of a folder inside an archive.
std::string memberFolderAttr();

// Turns member lines into entries: each in the folder of its archive's place with "!" after
// the archive's name ("SW\pack.zip!\docs\"), its size's low 32 bits as a signed number and its
// date in the catalog's forms, a folder's size "0", attributes "-a---" or "da---".
class ArchiveMemberForm {
 public:
  explicit ArchiveMemberForm(platform::LocaleFormats formats = platform::LocaleFormats::fromLocale());

  // The archive whose members come next, by its side-file path.
  void beginArchive(std::string_view sidePath) { m_archive = archiveStepOf(catalogPathOf(sidePath)); }
  // The archive the same way, by its catalog path ("SW\pack.zip").
  void beginArchiveAt(std::string_view catalogPath) { m_archive = archiveStepOf(catalogPath); }
  // A member as an entry; its views are valid until the next call.
  const TreeEntry &entryOf(const ArchiveContentsLine &member);

 private:
  platform::DateFormatter m_dates;
  const std::string m_fileAttr;
  const std::string m_folderAttr;
  std::string m_archive, m_parent, m_name, m_date, m_size;
  TreeEntry m_entry;
};

// Every member of the catalog `catalogName`'s archives whose members are known, as entries, in
// the side file's order: files and folders alike, as the browser has them, each with its
// archive's catalog path ("SW\\pack.zip"). A side file that is missing, cannot be read or is of
// another version gives what was read of it, nothing at first. `visit` returning false stops.
void forEachArchiveMember(const std::string &catalogName,
                          const std::function<bool(const TreeEntry &, std::string_view archive)> &visit);

}  // namespace catalog

/*
 * Rewrites the members of a side file as catalog entries, one line at a time. The path helpers
 * turn "/" steps into "\" steps, and the form joins them to the prefix of the current archive.
 * That prefix must be set before an archive's first member is converted, since a member line does
 * not name its archive. The loop at the end drives reader and form over a whole side file.
 */
#include "catalog/archive_members.h"

#include <cstdint>

#include "catalog/catalog_files.h"
#include "catalog/catalog_writer.h"
#include "platform/dir_enum.h"
#include "platform/file_ops.h"

namespace catalog {

std::string catalogPathOf(std::string_view sidePath) {
  std::string out;
  for (std::size_t start = 0;;) {
    const std::size_t slash = sidePath.find('/', start);
    // At the last step `slash` is npos, and the huge count it gives is cut by substr to the rest
    // of the path.
    out += storedEntryName(sidePath.substr(start, slash - start));
    if (slash == std::string_view::npos) return out;
    out += '\\';
    start = slash + 1;
  }
}

std::string archiveStepOf(std::string_view archiveCatalogPath) { return std::string(archiveCatalogPath) + "!\\"; }

std::string memberFolderAttr() { return AttrToStr(platform::kAttrArchive | platform::kAttrDirectory); }

ArchiveMemberForm::ArchiveMemberForm(platform::LocaleFormats formats)
    : m_dates(formats), m_fileAttr(AttrToStr(platform::kAttrArchive)), m_folderAttr(memberFolderAttr()) {}

const TreeEntry &ArchiveMemberForm::entryOf(const ArchiveContentsLine &member) {
  const std::string &path = member.path;
  const std::size_t slash = path.rfind('/');
  m_parent = m_archive;
  if (slash != std::string::npos)
    m_parent.append(catalogPathOf(std::string_view(path).substr(0, slash))).push_back('\\');
  m_name = storedEntryName(std::string_view(path).substr(slash == std::string::npos ? 0 : slash + 1));
  m_date = member.mtime ? m_dates.format(*member.mtime) : std::string();
  // The narrowing keeps the low 32 bits: 3,000,000,000 bytes come out as "-1294967296".
  m_size = std::to_string(static_cast<std::int32_t>(static_cast<std::uint32_t>(member.size)));
  // The entry only points into the strings filled above, so they get their final values first.
  m_entry = TreeEntry();
  m_entry.name = m_name;
  m_entry.sizeLine = member.isDirectory ? std::string_view("0") : std::string_view(m_size);
  m_entry.date = m_date;
  m_entry.attr = member.isDirectory ? m_folderAttr : m_fileAttr;
  m_entry.directory = member.isDirectory;
  m_entry.parentPath = m_parent;
  return m_entry;
}

void forEachArchiveMember(const std::string &catalogName,
                          const std::function<bool(const TreeEntry &, std::string_view archive)> &visit) {
  const std::string sideFile = CatalogFiles(catalogName).member(kArchiveContentsEnding);
  if (!platform::nameIsTaken(sideFile)) return;
  try {
    ArchiveContentsReader reader(sideFile);
    ArchiveMemberForm form;
    ArchiveContentsLine line;
    std::string archive;
    bool taking = false;  // the lines follow an archive whose members are known
    while (reader.next(line)) {
      if (line.kind == ArchiveContentsLine::Archive) {
        // Members after an unreadable archive, or before any archive line, are passed over.
        taking = line.state != ArchiveState::Unreadable;
        archive = catalogPathOf(line.path);
        form.beginArchiveAt(archive);
      } else if (taking && !visit(form.entryOf(line), archive)) {
        return;
      }
    }
  } catch (const std::runtime_error &) {
    // Members that cannot be read are as members not known.
  }
}

}  // namespace catalog

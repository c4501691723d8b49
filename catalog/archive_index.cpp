#include "catalog/archive_index.h"

#include <stdexcept>
#include <utility>

#include "catalog/archive_members.h"
#include "platform/archive_listing.h"
#include "platform/file_ops.h"
#include "platform/io_error.h"

namespace catalog {

ArchiveIndex &OpenArchives() {
  static ArchiveIndex index;
  return index;
}

void ArchiveIndex::clear() {
  m_sideFile.clear();
  m_archives.clear();
  m_byPath.clear();
  // The buffers keep their room for the next catalog, as the record table's names do.
  m_text.clear();
  m_memberStart.clear();
}

void ArchiveIndex::load(const std::string &sideFile) {
  clear();
  m_sideFile = sideFile;
}

ArchiveIndex &ArchiveIndex::read() {
  if (!m_sideFile.empty()) readSideFile();
  return *this;
}

void ArchiveIndex::readSideFile() {
  const std::string sideFile = std::exchange(m_sideFile, std::string());
  if (!platform::nameIsTaken(sideFile)) return;
  try {
    ArchiveContentsReader reader(sideFile);
    // Room for every member's line at once: the text is most of the file, some 100 bytes a line.
    const std::uint64_t bytes = platform::fileSizeOrZero(sideFile);
    m_text.reserve(bytes);
    m_memberStart.reserve(bytes / 64);
    std::string_view text;
    m_memberStart.push_back(0);
    bool taking = false;  // the lines follow an archive whose members are known
    while (reader.nextText(text)) {
      // Members are kept as they are: most archives of a catalog are never opened.
      if (text.starts_with("m\t")) {
        if (!taking) continue;
        m_text.append(text);
        m_memberStart.push_back(m_text.size());
        m_archives.back().endMember = memberCount();
        continue;
      }
      const std::optional<ArchiveContentsLine> line = parseArchiveContentsLine(text);
      if (!line || line->kind != ArchiveContentsLine::Archive) continue;
      taking = line->state != ArchiveState::Unreadable;
      if (!taking) continue;
      Archive archive{catalogPathOf(line->path), memberCount(), memberCount()};
      m_byPath.emplace(archive.path, m_archives.size());
      m_archives.push_back(std::move(archive));
    }
  } catch (const platform::IoError &) {
    clear();
  } catch (const std::runtime_error &) {
    clear();  // another version's file
  }
  if (m_memberStart.empty()) m_memberStart.push_back(0);
}

bool ArchiveIndex::opens(std::string_view catalogPath) {
  const std::size_t slash = catalogPath.rfind('\\');
  const std::string_view name = catalogPath.substr(slash == std::string_view::npos ? 0 : slash + 1);
  if (platform::archiveReadingOf(name) == platform::ArchiveReading::None) return false;
  return read().find(catalogPath) != nullptr;
}

const ArchiveIndex::Archive *ArchiveIndex::find(std::string_view catalogPath) const {
  const auto found = m_byPath.find(catalogPath);
  return found == m_byPath.end() ? nullptr : &m_archives[found->second];
}

std::optional<ArchiveIndex::Place> ArchiveIndex::placeOf(std::string_view catalogPath) {
  for (std::size_t bang = catalogPath.find("!\\"); bang != std::string_view::npos;
       bang = catalogPath.find("!\\", bang + 1)) {
    const std::string_view archive = catalogPath.substr(0, bang);
    if (opens(archive)) return Place{archive, catalogPath.substr(bang + 2)};
  }
  return std::nullopt;
}

template <typename Visit>
void ArchiveIndex::forEachMemberOf(const Archive &archive, Visit &&visit) const {
  ArchiveMemberForm form;
  form.beginArchiveAt(archive.path);
  for (std::size_t member = archive.firstMember; member < archive.endMember; ++member) {
    const std::optional<ArchiveContentsLine> line = parseArchiveContentsLine(memberText(member));
    if (line && line->kind == ArchiveContentsLine::Member && !visit(form.entryOf(*line))) return;
  }
}

std::vector<ArchiveRow> ArchiveIndex::list(const Place &place) {
  std::vector<ArchiveRow> rows;
  const Archive *archive = read().find(place.archive);
  if (archive == nullptr) return rows;
  const std::string folder = archiveStepOf(place.archive) + std::string(place.inside);
  std::map<std::string, std::size_t, std::less<>> folders;  // by name: their rows
  const auto folderRow = [&](std::string_view name) -> ArchiveRow & {
    auto [at, added] = folders.try_emplace(std::string(name), rows.size());
    if (added) rows.push_back({"[" + std::string(name) + "]", "<DIR>", "", ""});
    return rows[at->second];
  };
  forEachMemberOf(*archive, [&](const TreeEntry &entry) {
    if (!entry.parentPath.starts_with(folder)) return true;
    const std::string_view below = entry.parentPath.substr(folder.size());
    if (!below.empty()) {
      // Deeper down: its first step is a folder of this one.
      ArchiveRow &row = folderRow(below.substr(0, below.find('\\')));
      if (row.attr.empty()) row.attr = memberFolderAttr();
    } else if (entry.name.empty()) {
      // a name of no bytes leads nowhere
    } else if (entry.directory) {
      ArchiveRow &row = folderRow(entry.name);
      row.date = entry.date;
      row.attr = entry.attr;
    } else {
      rows.push_back({std::string(entry.name), std::string(entry.sizeLine), std::string(entry.date),
                      std::string(entry.attr)});
    }
    return true;
  });
  return rows;
}

void ArchiveIndex::forEachMember(std::string_view below, const std::function<bool(const TreeEntry &)> &visit) {
  visitMembers(below, nullptr, visit);
}

void ArchiveIndex::visitMembers(std::string_view below, const SearchPattern *pattern,
                                const std::function<bool(const TreeEntry &)> &visit) {
  bool goOn = true;
  for (const Archive &archive : read().m_archives) {
    const std::string step = archiveStepOf(archive.path);
    // Wholly below, partly (the search starts inside this archive), or elsewhere.
    const bool whole = step.starts_with(below);
    if (!whole && !below.starts_with(step)) continue;
    // Most archives hold no name a search looks for: their lines are looked through together
    // first. A line with an escape holds a name whose shown form differs from its bytes.
    const std::string_view text = archiveText(archive);
    if (pattern != nullptr && !pattern->mayMatchIn(text) && text.find('\\') == std::string_view::npos) continue;
    forEachMemberOf(archive, [&](const TreeEntry &entry) {
      if (!whole && !entry.parentPath.starts_with(below)) return true;
      return goOn = visit(entry);
    });
    if (!goOn) return;
  }
}

void ArchiveIndex::search(SearchQuery &query, std::string_view below,
                          const std::function<bool(const MemberHit &)> &hit) {
  std::string tableName;
  visitMembers(below, &query.pattern(), [&](const TreeEntry &entry) {
    std::string_view name = entry.name;
    if (entry.directory) {
      tableName.assign(1, '[').append(entry.name).push_back(']');
      name = tableName;
    }
    if (!query.matches(name, entry.sizeLine, entry.date, entry.attr)) return true;
    return hit({entry.parentPath, name, entry.directory ? std::string_view("<DIR>") : entry.sizeLine, entry.date,
                entry.attr});
  });
}

}  // namespace catalog

// What the open catalog's archives hold, for browsing into them and searching their members:
// the side file of archive contents read once, when the catalog's first archive is asked for
// (an opening costs nothing more), each member's line kept as stored and read into its fields
// only when its archive is listed or searched.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/archive_contents.h"
#include "catalog/search_filter.h"
#include "catalog/tree_sink.h"

namespace catalog {

// One row of a folder inside an archive, in the record table's forms: a folder's name in
// brackets and its size "<DIR>".
struct ArchiveRow {
  std::string name;
  std::string size;
  std::string date;
  std::string attr;
};

// A member that a search found, in the forms of a hit of the record table.
struct MemberHit {
  std::string_view parentPath;  // "SW\pack.zip!\docs\"
  std::string_view name;        // a folder's in brackets
  std::string_view size;        // "<DIR>" for a folder
  std::string_view date;
  std::string_view attr;
};

class ArchiveIndex {
 public:
  // The side file to read once it is needed; one that is missing, cannot be read or is of
  // another version leaves the index empty, as a catalog without archives.
  void load(const std::string &sideFile);
  void clear();
  // The catalog was renamed: a side file not yet read is read under its new name.
  void follow(const std::string &sideFile) {
    if (!m_sideFile.empty()) m_sideFile = sideFile;
  }

  std::size_t archiveCount() { return read().m_archives.size(); }
  std::size_t memberCount() { return read().m_memberStart.empty() ? 0 : m_memberStart.size() - 1; }

  // Whether the file at a catalog path ("SW\pack.zip") is an archive whose members are known.
  // A name with no archive's ending is answered without reading the side file.
  bool opens(std::string_view catalogPath);

  // A catalog path that leads into an archive ("SW\pack.zip!\docs\"): the archive's catalog
  // path ("SW\pack.zip") and the folder inside it ("" or "docs\"), views into `catalogPath`.
  struct Place {
    std::string_view archive;
    std::string_view inside;
  };
  std::optional<Place> placeOf(std::string_view catalogPath);

  // The entries of one folder inside an archive. A folder that only its members' paths name
  // (a zip made without folder entries) is listed too, undated.
  std::vector<ArchiveRow> list(const Place &place);

  // Every member whose listing lies at or below the catalog path `below` ("" for all), as
  // entries in the side file's order; `visit` returning false stops.
  void forEachMember(std::string_view below, const std::function<bool(const TreeEntry &)> &visit);

  // The members at or below `below` that pass the query as the search of the record table tests
  // a record, in the side file's order; `hit` returning false stops.
  void search(SearchQuery &query, std::string_view below, const std::function<bool(const MemberHit &)> &hit);

 private:
  struct Archive {
    std::string path;  // catalog path
    std::size_t firstMember = 0, endMember = 0;
  };
  ArchiveIndex &read();  // the side file, the first time
  void readSideFile();
  const Archive *find(std::string_view catalogPath) const;
  std::string_view archiveText(const Archive &archive) const {
    return std::string_view(m_text).substr(m_memberStart[archive.firstMember],
                                           m_memberStart[archive.endMember] - m_memberStart[archive.firstMember]);
  }
  std::string_view memberText(std::size_t member) const {
    return std::string_view(m_text).substr(m_memberStart[member], m_memberStart[member + 1] - m_memberStart[member]);
  }
  template <typename Visit>
  void forEachMemberOf(const Archive &archive, Visit &&visit) const;
  void visitMembers(std::string_view below, const SearchPattern *pattern,
                    const std::function<bool(const TreeEntry &)> &visit);

  std::string m_sideFile;  // still to read; empty once read

  std::vector<Archive> m_archives;
  std::map<std::string, std::size_t, std::less<>> m_byPath;
  std::string m_text;                     // the members' lines back to back
  std::vector<std::size_t> m_memberStart;  // where each begins in m_text, then the end
};

// The index of the catalog the record table holds.
ArchiveIndex &OpenArchives();

}  // namespace catalog

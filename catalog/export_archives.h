// The members of a catalog's archives inside an export of it, for the formats that show them as
// folders (ncdu, CSV).
#pragma once

#include <map>
#include <string>
#include <vector>

#include "catalog/archive_contents.h"
#include "catalog/archive_members.h"
#include "catalog/tree_sink.h"

namespace catalog {

// Passes a catalog's tree on to `out` and, right after each archive whose members the side file
// `sideFile` knows, a folder named as the archive's step ("pack.zip!", dated as the archive)
// that holds them: their folders, those the listing only implies too, and their files, in name
// order. A side file that is missing or of another version adds nothing.
class ArchiveMembersInExport : public TreeSink {
 public:
  ArchiveMembersInExport(TreeSink &out, const std::string &sideFile);

  void begin(const TreeHeader &header) override { m_out.begin(header); }
  void entry(const TreeEntry &entry) override;
  void endListing() override { m_out.endListing(); }
  void finish() override { m_out.finish(); }

 private:
  void writeMembers(const TreeEntry &archive, const std::vector<ArchiveContentsLine> &members);

  TreeSink &m_out;
  std::map<std::string, std::vector<ArchiveContentsLine>> m_members;  // by the archive's catalog path
  ArchiveMemberForm m_form;
};

}  // namespace catalog

/*
 * Adds the archive members recorded in a side file to a tree while it streams to another sink. The
 * constructor loads the members, keyed by their archive's path; entry() passes each entry on and,
 * for a file with recorded members, writes a folder holding them straight after it. The listings
 * opened for that folder and its subfolders are ended here too, so the receiving sink sees
 * balanced listings.
 */
#include "catalog/export_archives.h"

#include <stdexcept>

#include "platform/file_ops.h"

namespace catalog {

namespace {

// The steps of a member's path; empty steps ("/abs", "a//b") are none.
std::vector<std::string> stepsOf(const std::string &path) {
  std::vector<std::string> steps;
  for (std::size_t start = 0; start <= path.size();) {
    std::size_t slash = path.find('/', start);
    // With no slash left, start becomes path.size() + 1 below, which ends the loop after the last
    // step.
    if (slash == std::string::npos) slash = path.size();
    if (slash > start) steps.push_back(path.substr(start, slash - start));
    start = slash + 1;
  }
  return steps;
}

std::string joined(const std::vector<std::string> &steps, std::size_t count) {
  std::string path;
  for (std::size_t i = 0; i < count; ++i) path.append(i ? "/" : "").append(steps[i]);
  return path;
}

}  // namespace

ArchiveMembersInExport::ArchiveMembersInExport(TreeSink &out, const std::string &sideFile) : m_out(out) {
  if (!platform::nameIsTaken(sideFile)) return;
  try {
    ArchiveContentsReader reader(sideFile);
    // Member lines belong to the last archive line read; those before the first archive line are
    // skipped.
    std::vector<ArchiveContentsLine> *members = nullptr;
    for (ArchiveContentsLine line; reader.next(line);) {
      if (line.kind == ArchiveContentsLine::Archive)
        members = &m_members[catalogPathOf(line.path)];
      else if (members)
        members->push_back(std::move(line));
    }
  } catch (const std::runtime_error &) {
    // An error halfway also drops the members already read, so the export never shows part of a
    // side file.
    m_members.clear();
  }
}

void ArchiveMembersInExport::entry(const TreeEntry &entry) {
  m_out.entry(entry);
  if (entry.directory) return;
  const auto found = m_members.find(std::string(entry.parentPath) + std::string(entry.name));
  if (found == m_members.end() || found->second.empty()) return;
  writeMembers(entry, found->second);
  // Frees the list once written; a later entry with the same path gets no second folder.
  m_members.erase(found);
}

void ArchiveMembersInExport::writeMembers(const TreeEntry &archive, const std::vector<ArchiveContentsLine> &members) {
  // Every member by its steps, and every folder above one: the map's order is a tree's, each
  // folder before what it holds.
  std::map<std::vector<std::string>, ArchiveContentsLine> tree;
  for (const ArchiveContentsLine &member : members) {
    std::vector<std::string> steps = stepsOf(member.path);
    if (steps.empty()) continue;
    for (std::size_t depth = 1; depth < steps.size(); ++depth) {
      ArchiveContentsLine &folder = tree[std::vector<std::string>(steps.begin(), steps.begin() + long(depth))];
      folder.path = joined(steps, depth);
      folder.isDirectory = true;
    }
    ArchiveContentsLine &line = tree[steps];
    // Members may come in either order. If "a/b" was listed before "a", then "a" already stands
    // here as a folder; the assignment takes over the listed texts, and the flag keeps it a
    // folder.
    const bool holdsOthers = line.isDirectory;
    line = member;
    line.path = joined(steps, steps.size());
    line.isDirectory = line.isDirectory || holdsOthers;
  }
  const std::string folderName = std::string(archive.name) + "!";
  const std::string folderAttr = memberFolderAttr();  // viewed by the entry: it lives as long
  TreeEntry folder = archive;
  folder.name = folderName;
  folder.sizeLine = "0";
  folder.attr = folderAttr;
  folder.directory = true;
  folder.record = nullptr;
  m_out.entry(folder);
  m_form.beginArchiveAt(std::string(archive.parentPath) + std::string(archive.name));
  std::vector<const std::vector<std::string> *> open;  // the folders whose listings are open
  for (const auto &[steps, line] : tree) {
    // Ends each open folder that is not a proper prefix of this entry's steps: after "a/b/c", the
    // entry "d" closes "a/b" and then "a". The size test comes first so that std::equal cannot
    // read past the end of steps.
    while (!open.empty() && !(open.back()->size() < steps.size() &&
                              std::equal(open.back()->begin(), open.back()->end(), steps.begin()))) {
      m_out.endListing();
      open.pop_back();
    }
    m_out.entry(m_form.entryOf(line));
    if (line.isDirectory) open.push_back(&steps);
  }
  for (; !open.empty(); open.pop_back()) m_out.endListing();
  m_out.endListing();  // the archive's folder
}

}  // namespace catalog

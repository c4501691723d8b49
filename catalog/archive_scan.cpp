#include "catalog/archive_scan.h"

#include <memory>

#include "catalog/archive_contents.h"
#include "platform/file_ops.h"
#include "platform/io_error.h"
#include "platform/text_file.h"

namespace catalog {

ArchiveCollector::ArchiveCollector(const ArchiveScanOptions &options) : m_options(options) {}

void ArchiveCollector::beginListing(std::string_view directory) {
  if (m_directories.empty()) m_rootLength = directory.size();
  m_directories.emplace_back(directory);
}

void ArchiveCollector::entry(const platform::DirEntry &entry) {
  if (entry.attr & platform::kAttrDirectory || m_directories.empty()) return;
  const platform::ArchiveReading reading = platform::archiveReadingOf(entry.name);
  if (reading == platform::ArchiveReading::None || reading > m_options.deepest) return;
  const std::string &directory = m_directories.back();
  Archive archive{directory + (directory.ends_with('/') ? "" : "/") + entry.name, {}};
  std::string_view inside = std::string_view(directory).substr(std::min(m_rootLength, directory.size()));
  while (inside.starts_with('/')) inside.remove_prefix(1);
  archive.discPath = inside.empty() ? entry.name : std::string(inside) + "/" + entry.name;
  m_archives.push_back(std::move(archive));
}

void ArchiveCollector::endListing() {
  if (!m_directories.empty()) m_directories.pop_back();
}

struct ArchiveContentsFile::Pending {
  explicit Pending(const std::string &sideFile) : file(sideFile), out(file), writer(out) {}
  platform::FileReplacement file;
  platform::TextWriter out;
  ArchiveContentsWriter writer;
  std::uint64_t bytes = 0;
};

ArchiveContentsFile::ArchiveContentsFile(std::string sideFile) : m_sideFile(std::move(sideFile)) {}

ArchiveContentsFile::~ArchiveContentsFile() = default;

namespace {

ArchiveState stateOf(platform::ArchiveListingStatus status) {
  switch (status) {
    case platform::ArchiveListingStatus::Listed: return ArchiveState::Listed;
    case platform::ArchiveListingStatus::Unreadable: return ArchiveState::Unreadable;
    default: return ArchiveState::Capped;
  }
}

}  // namespace

ArchiveScanSummary ArchiveContentsFile::list(const std::vector<ArchiveCollector::Archive> &archives,
                                             const ArchiveScanOptions &options) {
  ArchiveScanSummary summary;
  if (archives.empty()) return summary;
  m_pending = std::make_unique<Pending>(m_sideFile);
  // An archive's line goes before its members, but its state is known only after them: the
  // members wait in memory, at most the cap's worth of one archive.
  std::vector<ArchiveContentsLine> members;
  for (const ArchiveCollector::Archive &archive : archives) {
    if (summary.sideFileFull) break;
    members.clear();
    std::uint64_t bytes = 0;
    const platform::ArchiveListing listing =
        platform::listArchiveAt(archive.nativePath, options.maxMembersPerArchive,
                                [&](const platform::ArchiveMember &member) {
                                  ArchiveContentsLine line;
                                  line.kind = ArchiveContentsLine::Member;
                                  line.path = member.path;
                                  line.size = member.size;
                                  if (member.hasMtime) line.mtime = member.mtime;
                                  line.isDirectory = member.isDirectory;
                                  bytes += member.path.size() + 40;
                                  if (m_pending->bytes + bytes > options.maxSideFileBytes) {
                                    summary.sideFileFull = true;
                                    return false;
                                  }
                                  members.push_back(std::move(line));
                                  return true;
                                });
    ArchiveContentsLine head;
    head.kind = ArchiveContentsLine::Archive;
    head.path = archive.discPath;
    head.size = listing.fileSize;
    head.mtime = listing.fileMtime;
    head.state = stateOf(listing.status);
    if (head.state == ArchiveState::Unreadable) {
      summary.unreadable.push_back(archive.discPath);
      members.clear();
    } else {
      ++summary.archives;
      summary.members += members.size();
      if (head.state == ArchiveState::Capped) summary.capped.push_back(archive.discPath);
    }
    m_pending->writer.write(head);
    for (const ArchiveContentsLine &member : members) m_pending->writer.write(member);
    m_pending->bytes += bytes;
  }
  return summary;
}

void ArchiveContentsFile::addTo(std::vector<NewSideFile> &sides) {
  if (!m_pending) return;
  m_pending->out.close();
  sides.push_back({kArchiveContentsEnding, &m_pending->file});
}

}  // namespace catalog

#include "platform/archive_listing.h"

#include <archive.h>
#include <archive_entry.h>

#include <fcntl.h>
#include <locale.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>

#include "platform/unique_fd.h"

namespace platform {
namespace {

struct Ending {
  std::string_view text;
  ArchiveReading reading;
};

// The endings of the archives a scan lists, each with what listing it costs.
constexpr Ending kEndings[] = {
    {".zip", ArchiveReading::Directory},     {".jar", ArchiveReading::Directory},
    {".7z", ArchiveReading::Directory},      {".rar", ArchiveReading::Directory},
    {".iso", ArchiveReading::Directory},     {".cab", ArchiveReading::Directory},
    {".tar", ArchiveReading::Whole},         {".tar.gz", ArchiveReading::Whole},
    {".tgz", ArchiveReading::Whole},         {".tar.bz2", ArchiveReading::Whole},
    {".tbz2", ArchiveReading::Whole},        {".tar.xz", ArchiveReading::Whole},
    {".txz", ArchiveReading::Whole},         {".tar.zst", ArchiveReading::Whole},
    {".tzst", ArchiveReading::Whole},        {".tar.lz", ArchiveReading::Whole},
    {".tar.lzma", ArchiveReading::Whole},    {".tar.Z", ArchiveReading::Whole},
};

bool endsWithNoCase(std::string_view name, std::string_view ending) {
  if (name.size() <= ending.size()) return false;  // a name that is only the ending is no archive
  return std::equal(ending.begin(), ending.end(), name.end() - std::ptrdiff_t(ending.size()),
                    [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) ==
                                                std::tolower(static_cast<unsigned char>(b)); });
}

using Reader = std::unique_ptr<struct archive, decltype(&archive_read_free)>;

// Only the formats that the reading names: a .zip that is really a tar stays unread rather than
// costing a whole read.
void supportFormats(struct archive *a, ArchiveReading reading) {
  if (reading == ArchiveReading::Directory) {
    archive_read_support_format_zip(a);
    archive_read_support_format_7zip(a);
    archive_read_support_format_rar(a);
    archive_read_support_format_rar5(a);
    archive_read_support_format_iso9660(a);
    archive_read_support_format_cab(a);
    return;
  }
  archive_read_support_format_tar(a);
  archive_read_support_filter_all(a);
}

// libarchive turns names stored as UTF-16 (7z, Joliet) into the thread's locale and drops those it
// cannot convert; under UTF-8 for the listing's time every name arrives, those the archive keeps
// as bytes unchanged.
class Utf8ForThisThread {
 public:
  Utf8ForThisThread() : m_utf8(::newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(0))) {
    if (m_utf8) m_previous = ::uselocale(m_utf8);
  }
  ~Utf8ForThisThread() {
    if (!m_utf8) return;
    ::uselocale(m_previous);
    ::freelocale(m_utf8);
  }
  Utf8ForThisThread(const Utf8ForThisThread &) = delete;
  Utf8ForThisThread &operator=(const Utf8ForThisThread &) = delete;

 private:
  locale_t m_utf8;
  locale_t m_previous = LC_GLOBAL_LOCALE;
};

// The member's path with "/" between its steps and nothing else: no "./" before it (tar), no "/"
// after a folder's name (zip, tar). Empty for the archive's own root (".", iso).
std::string memberPath(struct archive_entry *entry) {
  const char *stored = archive_entry_pathname(entry);
  std::string_view path = stored ? stored : "";
  while (path.starts_with("./")) path.remove_prefix(2);
  while (path.ends_with('/')) path.remove_suffix(1);
  if (path == ".") return {};
  return std::string(path);
}

}  // namespace

ArchiveReading archiveReadingOf(std::string_view fileName) {
  // The longest ending decides: "a.tar.gz" is a compressed tar, not a gzip file.
  ArchiveReading found = ArchiveReading::None;
  std::size_t longest = 0;
  for (const Ending &ending : kEndings)
    if (ending.text.size() > longest && endsWithNoCase(fileName, ending.text)) {
      found = ending.reading;
      longest = ending.text.size();
    }
  return found;
}

ArchiveListing listArchive(int fd, ArchiveReading reading, std::uint64_t maxMembers,
                           const std::function<bool(const ArchiveMember &)> &onMember) {
  ArchiveListing listing;
  if (reading == ArchiveReading::None) return listing;
  const Utf8ForThisThread utf8;
  Reader a(archive_read_new(), archive_read_free);
  if (!a) {
    listing.error = "out of memory";
    return listing;
  }
  supportFormats(a.get(), reading);
  if (archive_read_open_fd(a.get(), fd, 1 << 16) != ARCHIVE_OK) {
    listing.error = archive_error_string(a.get()) ? archive_error_string(a.get()) : "not an archive";
    return listing;
  }
  ArchiveMember member;
  for (;;) {
    struct archive_entry *entry = nullptr;
    const int got = archive_read_next_header(a.get(), &entry);
    if (got == ARCHIVE_EOF) break;
    if (got < ARCHIVE_WARN) {
      listing.status = ArchiveListingStatus::Unreadable;
      listing.error = archive_error_string(a.get()) ? archive_error_string(a.get()) : "unreadable";
      return listing;
    }
    if (listing.members == maxMembers) {
      listing.status = ArchiveListingStatus::Capped;
      return listing;
    }
    member.path = memberPath(entry);
    if (member.path.empty()) continue;  // the root, or a name libarchive could not give
    member.isDirectory = archive_entry_filetype(entry) == AE_IFDIR;
    member.size = archive_entry_size_is_set(entry) ? std::uint64_t(std::max<la_int64_t>(0, archive_entry_size(entry))) : 0;
    member.hasMtime = archive_entry_mtime_is_set(entry);
    member.mtime = member.hasMtime ? archive_entry_mtime(entry) : 0;
    ++listing.members;
    if (!onMember(member)) {
      listing.status = ArchiveListingStatus::Stopped;
      return listing;
    }
  }
  listing.status = ArchiveListingStatus::Listed;
  return listing;
}

ArchiveListing listArchiveAt(const std::string &path, ArchiveReading reading, std::uint64_t maxMembers,
                             const std::function<bool(const ArchiveMember &)> &onMember) {
  // O_NONBLOCK: a fifo named like an archive must not hold the scan.
  const UniqueFd fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  struct stat st {};
  if (!fd.valid() || ::fstat(fd.get(), &st) != 0) {
    ArchiveListing listing;
    listing.error = std::strerror(errno);
    return listing;
  }
  if (!S_ISREG(st.st_mode)) {
    ArchiveListing listing;
    listing.error = "not a regular file";
    return listing;
  }
  ArchiveListing listing = listArchive(fd.get(), reading, maxMembers, onMember);
  listing.fileSize = std::uint64_t(st.st_size);
  listing.fileMtime = st.st_mtime;
  return listing;
}

}  // namespace platform

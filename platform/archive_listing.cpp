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

// The archive formats a listing opens, each only under its own endings: a file is offered to
// one reader, not to every reader's test of its first bytes.
enum class Format { Zip, SevenZip, Rar, Iso, Cab, Tar };

struct Ending {
  std::string_view text;
  Format format;
};

// The endings of the archives a scan lists.
constexpr Ending kEndings[] = {
    {".zip", Format::Zip},      {".jar", Format::Zip},      {".7z", Format::SevenZip},  {".rar", Format::Rar},
    {".iso", Format::Iso},      {".cab", Format::Cab},      {".tar", Format::Tar},      {".tar.gz", Format::Tar},
    {".tgz", Format::Tar},      {".tar.bz2", Format::Tar},  {".tbz2", Format::Tar},     {".tar.xz", Format::Tar},
    {".txz", Format::Tar},      {".tar.zst", Format::Tar},  {".tzst", Format::Tar},     {".tar.lz", Format::Tar},
    {".tar.lzma", Format::Tar}, {".tar.Z", Format::Tar},
};

// Tars are read through to find their members; the others have a directory of their own.
ArchiveReading readingOf(Format format) {
  return format == Format::Tar ? ArchiveReading::Whole : ArchiveReading::Directory;
}

bool endsWithNoCase(std::string_view name, std::string_view ending) {
  if (name.size() <= ending.size()) return false;  // a name that is only the ending is no archive
  return std::equal(ending.begin(), ending.end(), name.end() - std::ptrdiff_t(ending.size()),
                    [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) ==
                                                std::tolower(static_cast<unsigned char>(b)); });
}

using Reader = std::unique_ptr<struct archive, decltype(&archive_read_free)>;

void supportFormat(struct archive *a, Format format) {
  switch (format) {
    case Format::Zip: archive_read_support_format_zip(a); break;
    case Format::SevenZip: archive_read_support_format_7zip(a); break;
    case Format::Rar:
      archive_read_support_format_rar(a);
      archive_read_support_format_rar5(a);
      break;
    case Format::Iso: archive_read_support_format_iso9660(a); break;
    case Format::Cab: archive_read_support_format_cab(a); break;
    case Format::Tar:
      archive_read_support_format_tar(a);
      archive_read_support_filter_all(a);
      break;
  }
}

// The ending that names the file's format; the longest decides ("a.tar.gz" is a compressed tar,
// not a gzip file).
const Ending *endingOf(std::string_view fileName) {
  const Ending *found = nullptr;
  for (const Ending &ending : kEndings)
    if ((!found || ending.text.size() > found->text.size()) && endsWithNoCase(fileName, ending.text)) found = &ending;
  return found;
}

// libarchive turns names stored as UTF-16 (7z, Joliet) into the thread's locale and drops those it
// cannot convert; under UTF-8 for the listing's time every name arrives, those the archive keeps
// as bytes unchanged.
class Utf8ForThisThread {
 public:
  Utf8ForThisThread() {
    // Made once: making a locale reads the system's locale files.
    static const locale_t utf8 = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(0));
    if (utf8) m_previous = ::uselocale(utf8);
  }
  ~Utf8ForThisThread() {
    if (m_previous) ::uselocale(m_previous);
  }
  Utf8ForThisThread(const Utf8ForThisThread &) = delete;
  Utf8ForThisThread &operator=(const Utf8ForThisThread &) = delete;

 private:
  locale_t m_previous = locale_t(0);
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
  const Ending *ending = endingOf(fileName);
  return ending ? readingOf(ending->format) : ArchiveReading::None;
}

ArchiveListing listArchive(int fd, std::string_view fileName, std::uint64_t maxMembers,
                           const std::function<bool(const ArchiveMember &)> &onMember) {
  ArchiveListing listing;
  const Ending *ending = endingOf(fileName);
  if (!ending) {
    listing.error = "not an archive";
    return listing;
  }
  const Utf8ForThisThread utf8;
  Reader a(archive_read_new(), archive_read_free);
  if (!a) {
    listing.error = "out of memory";
    return listing;
  }
  supportFormat(a.get(), ending->format);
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

ArchiveListing listArchiveAt(const std::string &path, std::uint64_t maxMembers,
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
  ArchiveListing listing = listArchive(fd.get(), path, maxMembers, onMember);
  listing.fileSize = std::uint64_t(st.st_size);
  listing.fileMtime = st.st_mtime;
  return listing;
}

}  // namespace platform

// The listing of an archive of any bytes: the first byte picks the format (by the ending a disc's
// file would have), the rest is the file. Whatever the bytes, the listing ends, hands on at most
// the cap of members, each with a path in the one form (no "./" before, no "/" after, never
// empty), and every path comes back whole through the side file's escapes.
#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "catalog/archive_contents.h"
#include "fuzz/fuzz_support.h"
#include "platform/archive_listing.h"

namespace {

constexpr const char *kNames[] = {"a.zip", "a.7z", "a.rar", "a.iso", "a.cab", "a.tar", "a.tar.gz", "a.tar.xz"};
constexpr std::uint64_t kCap = 1000;

}  // namespace

// libarchive asks malloc for sizes an archive's header claims (terabytes in a damaged 7z) and
// takes a null as its answer, as it gets one from glibc in the program: here too, instead of the
// sanitizer's abort on any allocation beyond its range.
extern "C" const char *__asan_default_options() { return "allocator_may_return_null=1"; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  if (size == 0) return 0;
  static fuzz::InputFile input;
  const char *name = kNames[data[0] % (sizeof kNames / sizeof kNames[0])];
  input.assign(std::string_view(reinterpret_cast<const char *>(data) + 1, size - 1));
  const int fd = ::open(input.path().c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  std::uint64_t handedOn = 0;
  const platform::ArchiveListing listing = platform::listArchive(fd, name, kCap, [&](const platform::ArchiveMember &m) {
    ++handedOn;
    fuzz::check(!m.path.empty(), "a member has a path");
    fuzz::check(!m.path.starts_with("./") && !m.path.ends_with('/'), "a member's path is in the one form");
    fuzz::check(catalog::unescapeArchivePath(catalog::escapeArchivePath(m.path)) == m.path,
                "a member's path comes back through the side file's escapes");
    fuzz::check(catalog::escapeArchivePath(m.path).find_first_of("\t\r\n") == std::string::npos,
                "an escaped path holds no field or line end");
    return true;
  });
  ::close(fd);
  fuzz::check(handedOn <= kCap && handedOn == listing.members, "the cap holds and the count is true");
  return 0;
}

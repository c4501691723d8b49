/*
 * Recognises a volume by fixed offsets in its first bytes and takes type, UUID, label and size
 * from there. A file is read into a buffer cut to what really came, and the buffer goes to the ext
 * test, then to the ISO 9660 test if the first declines. Each test checks the length before it
 * indexes, since the byte helpers do no bounds check of their own. Unreadable or unknown input
 * ends as a ProbedVolume with empty fields.
 */
#include "platform/volume_probe.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include "platform/unique_fd.h"

namespace platform {

namespace {

constexpr std::size_t kExtSuperblock = 1024;
constexpr std::size_t kIsoPrimaryDescriptor = 16 * 2048;

// Goes through unsigned char because a plain char of 0x80 or more may be negative and would spoil
// the shifts and the kHex index.
unsigned byteAt(std::string_view bytes, std::size_t at) { return static_cast<unsigned char>(bytes[at]); }

std::uint32_t little32(std::string_view bytes, std::size_t at) {
  return byteAt(bytes, at) | byteAt(bytes, at + 1) << 8 | byteAt(bytes, at + 2) << 16 | std::uint32_t(byteAt(bytes, at + 3)) << 24;
}

std::string trimmed(std::string_view text) {
  // The length 2 is given because a NUL would otherwise end the set after the blank. Text of
  // blanks and NULs alone gives npos, hence an empty label.
  const std::size_t end = text.find_last_not_of(std::string_view(" \0", 2));
  return std::string(end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1));
}

std::string uuidText(std::string_view raw) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text;
  for (std::size_t i = 0; i < raw.size(); ++i) {
    // Hyphens go before bytes 4, 6, 8 and 10, so 16 bytes become groups of 8-4-4-4-12 digits.
    if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
    text += kHex[byteAt(raw, i) >> 4];
    text += kHex[byteAt(raw, i) & 0xF];
  }
  return text;
}

// ext2/3/4: the superblock's magic, its feature words for the kind, then UUID and label.
bool probeExt(std::string_view head, ProbedVolume &volume) {
  // 0x88 is the end of the label (0x78 + 16), the farthest field read below.
  if (head.size() < kExtSuperblock + 0x88) return false;
  const std::string_view sb = head.substr(kExtSuperblock);
  if (byteAt(sb, 0x38) != 0x53 || byteAt(sb, 0x39) != 0xEF) return false;
  const std::uint32_t compat = little32(sb, 0x5C);
  const std::uint32_t incompat = little32(sb, 0x60);
  constexpr std::uint32_t kHasJournal = 0x4;
  constexpr std::uint32_t kExt4Incompat = 0x40 | 0x80 | 0x200;  // extents, 64-bit, flex groups
  // The ext4 features are tested first, as an ext4 volume may have a journal too; the journal only
  // parts ext3 from ext2.
  volume.type = (incompat & kExt4Incompat) != 0 ? "ext4" : (compat & kHasJournal) != 0 ? "ext3" : "ext2";
  volume.uuid = uuidText(sb.substr(0x68, 16));
  volume.label = trimmed(sb.substr(0x78, 16));
  const std::uint32_t logBlockSize = little32(sb, 0x18);
  // The block size is 1024 shifted by this field: 2 gives 4096 bytes, so 262144 blocks make 1 GiB.
  // From 8 up the capacity stays empty, which also keeps a wild value from shifting too far.
  if (logBlockSize < 8) volume.capacity = std::uint64_t(little32(sb, 0x04)) * (1024u << logBlockSize);
  return true;
}

// ISO 9660: the primary volume descriptor's volume identifier, and, as blkid does, its
// modification date (else its creation date) for a UUID.
bool probeIso9660(std::string_view head, ProbedVolume &volume) {
  if (head.size() < kIsoPrimaryDescriptor + 2048) return false;
  const std::string_view pvd = head.substr(kIsoPrimaryDescriptor, 2048);
  if (byteAt(pvd, 0) != 1 || pvd.substr(1, 5) != "CD001") return false;
  volume.type = "iso9660";
  volume.label = trimmed(pvd.substr(40, 32));
  const unsigned blockSize = byteAt(pvd, 128) | byteAt(pvd, 129) << 8;
  volume.capacity = std::uint64_t(little32(pvd, 80)) * blockSize;
  for (const std::size_t at : {std::size_t(830), std::size_t(813)}) {
    const std::string_view date = pvd.substr(at, 16);
    // A date of zeros alone counts as unset, and one with a non-digit is unusable; either way the
    // next offset is tried, and the UUID stays empty if both fail.
    if (date.find_first_not_of("0") == std::string_view::npos || date.find_first_not_of("0123456789") != std::string_view::npos)
      continue;
    volume.uuid = std::string(date.substr(0, 4)) + "-" + std::string(date.substr(4, 2)) + "-" +
                  std::string(date.substr(6, 2)) + "-" + std::string(date.substr(8, 2)) + "-" +
                  std::string(date.substr(10, 2)) + "-" + std::string(date.substr(12, 2)) + "-" +
                  std::string(date.substr(14, 2));
    break;
  }
  return true;
}

}  // namespace

ProbedVolume probeVolumeBytes(std::string_view head) {
  ProbedVolume volume;
  // A declining probeExt has written nothing to `volume`, so the second test starts from empty
  // fields.
  if (!probeExt(head, volume)) probeIso9660(head, volume);
  return volume;
}

ProbedVolume probeVolumeFile(const std::string &path) {
  // O_NONBLOCK keeps the open from waiting for a writer when the path is a fifo.
  const UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (!fd.valid()) return {};
  std::string head(kProbeBytes, '\0');
  std::size_t got = 0;
  while (got < head.size()) {
    const ssize_t n = ::pread(fd.get(), head.data() + got, head.size() - got, static_cast<off_t>(got));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  // Cuts off the unread zero bytes, so that the length checks see how much was really read.
  head.resize(got);
  return probeVolumeBytes(head);
}

}  // namespace platform

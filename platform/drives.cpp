/*
 * Turns mount-table text into 26 drive letters, each with a root directory and a type code. The
 * text is split into lines and blank-separated fields, the fields are decoded, mounts without user
 * data are dropped, and the others take letters in table order. drives() builds the process-wide
 * table on its first call and keeps it, so a later mount does not show in it. setDrives() puts a
 * new object in its place, which ends the life of references that drives() gave out before.
 */
#include "platform/drives.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>

#include "platform/io_error.h"
#include "platform/unique_fd.h"

namespace platform {

namespace {

// tmpfs is not listed, since isPseudo judges it by its mount point.
constexpr std::string_view kPseudoTypes[] = {
    "proc",        "sysfs",      "cgroup",    "cgroup2",    "devpts",   "devtmpfs", "mqueue",    "debugfs",
    "tracefs",     "securityfs", "pstore",    "bpf",        "configfs", "fusectl",  "hugetlbfs", "autofs",
    "binfmt_misc", "efivarfs",   "selinuxfs", "rpc_pipefs", "nsfs",     "nfsd"};

// Compared whole: "fuse.sshfs" matches, a bare "sshfs" does not.
constexpr std::string_view kNetworkTypes[] = {
    "nfs",        "nfs4",        "cifs",      "smb3",           "smbfs",      "ncpfs",
    "afs",        "ceph",        "9p",        "glusterfs",      "lustre",     "davfs",
    "fuse.sshfs", "fuse.rclone", "fuse.s3fs", "fuse.glusterfs", "fuse.davfs2"};

template <std::size_t N>
bool isOneOf(std::string_view value, const std::string_view (&list)[N]) {
  return std::find(std::begin(list), std::end(list), value) != std::end(list);
}

// True when `path` is `dir` or lies below it.
bool isUnder(std::string_view path, std::string_view dir) {
  // The slash test keeps "/media2" from passing as below "/media". `dir` must come without a
  // trailing slash.
  return path.substr(0, dir.size()) == dir && (path.size() == dir.size() || path[dir.size()] == '/');
}

bool isTmpfsType(std::string_view type) { return type == "tmpfs" || type == "ramfs"; }

bool isPseudo(const MountEntry &m) {
  if (isOneOf(m.type, kPseudoTypes)) return true;
  // This also catches a tmpfs below /run/media, because holdsUserData asks here before it looks at
  // the place.
  return m.type == "tmpfs" && (isUnder(m.target, "/dev") || isUnder(m.target, "/run") || isUnder(m.target, "/sys") ||
                               isUnder(m.target, "/proc"));
}

bool isRemovableMedia(std::string_view target) { return isUnder(target, "/media") || isUnder(target, "/run/media"); }

// The file system type outranks the place: iso9660 on /media/cd gives kDriveCdRom, while vfat on
// /media/stick gives kDriveRemovable.
int typeCodeOf(const MountEntry &m) {
  if (m.type == "iso9660" || m.type == "udf") return kDriveCdRom;
  if (isOneOf(m.type, kNetworkTypes)) return kDriveRemote;
  if (isTmpfsType(m.type)) return kDriveRamDisk;
  if (isRemovableMedia(m.target)) return kDriveRemovable;
  return kDriveFixed;
}

// 0 to 25 for a letter of either case ('d' gives 3), -1 for anything else, which callers must rule
// out before indexing.
int indexOf(char letter) {
  if (letter >= 'a' && letter <= 'z') return letter - 'a';
  if (letter >= 'A' && letter <= 'Z') return letter - 'A';
  return -1;
}

bool isDirectoryPath(const std::string &path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::unique_ptr<DriveTable> &processTable() {
  static std::unique_ptr<DriveTable> table;
  return table;
}

}  // namespace

std::string decodeMountField(std::string_view field) {
  std::string out;
  out.reserve(field.size());
  for (std::size_t i = 0; i < field.size(); ++i) {
    const bool escape = field[i] == '\\' && i + 3 < field.size();
    // A first digit of at most 3 keeps the value within one byte: \377 is 3*64 + 7*8 + 7 = 255.
    // Anything else stays as it stands, backslash included.
    if (escape && field[i + 1] >= '0' && field[i + 1] <= '3' && field[i + 2] >= '0' && field[i + 2] <= '7' &&
        field[i + 3] >= '0' && field[i + 3] <= '7') {
      out.push_back(static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0')));
      // The loop's own ++i takes the fourth character. A decoded backslash is not looked at again,
      // so \134040 becomes the four characters \040.
      i += 3;
      continue;
    }
    out.push_back(field[i]);
  }
  return out;
}

// The views point into the caller's text, which must outlive them. Splitting comes before
// decoding, or a decoded blank would cut a path in two.
std::vector<std::string_view> mountFields(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t pos = 0;
  while (pos < line.size()) {
    const std::size_t start = line.find_first_not_of(" \t", pos);
    if (start == std::string_view::npos) break;
    const std::size_t end = std::min(line.find_first_of(" \t", start), line.size());
    fields.push_back(line.substr(start, end - start));
    pos = end;
  }
  return fields;
}

bool holdsUserData(const MountEntry &m) {
  if (isPseudo(m)) return false;
  return isRemovableMedia(m.target) || isUnder(m.target, "/mnt") || m.source.starts_with("/dev/") ||
         isOneOf(m.type, kNetworkTypes);
}

std::vector<MountEntry> parseMountTable(std::string_view mountsText) {
  std::vector<MountEntry> entries;
  while (!mountsText.empty()) {
    const std::size_t eol = std::min(mountsText.find('\n'), mountsText.size());
    const std::vector<std::string_view> fields = mountFields(mountsText.substr(0, eol));
    // The last line may lack its newline; then eol + 1 would exceed what is left, hence the min.
    mountsText.remove_prefix(std::min(eol + 1, mountsText.size()));
    if (fields.size() < 3) continue;
    entries.push_back({decodeMountField(fields[0]), decodeMountField(fields[1]), decodeMountField(fields[2])});
  }
  return entries;
}

std::string readMountTable() {
  std::string text;
  const UniqueFd fd(::open("/proc/self/mounts", O_RDONLY | O_CLOEXEC));
  if (!fd.valid()) throwIfOutOfResources(errno);
  if (!fd.valid()) return text;
  char buffer[16384];
  ssize_t got;
  while ((got = ::read(fd.get(), buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<std::size_t>(got));
  return text;
}

DriveTable DriveTable::fromMountTable(std::string_view mountsText) {
  return fromMountTable(mountsText, [](const std::string &) { return true; });
}

DriveTable DriveTable::fromMountTable(std::string_view mountsText,
                                      const std::function<bool(const std::string &)> &usable) {
  DriveTable table;
  // C has a root even when the text is empty or names no "/".
  table.map('C', "/", kDriveFixed);
  char nextLetter = 'D';
  for (const MountEntry &m : parseMountTable(mountsText)) {
    if (m.target == "/") {
      table.map('C', "/", typeCodeOf(m));  // the last mount of "/" is the one in sight
      continue;
    }
    if (!holdsUserData(m)) continue;
    // A later mount on the same point hides the earlier one: it keeps the letter, takes the type.
    bool remounted = false;
    for (Drive &d : table.m_drives) {
      if (d.root != m.target) continue;
      d.type = typeCodeOf(m);
      remounted = true;
    }
    // `usable` is asked last, so a remount or a mount beyond Z does not cost a call, and a refused
    // mount uses up no letter.
    if (remounted || nextLetter > 'Z' || !usable(m.target)) continue;
    table.map(nextLetter++, m.target, typeCodeOf(m));
  }
  return table;
}

std::string DriveTable::rootOf(char letter) const {
  const int i = indexOf(letter);
  return i < 0 ? std::string() : m_drives[i].root;
}

int DriveTable::typeOf(char letter) const {
  const int i = indexOf(letter);
  return i < 0 || m_drives[i].root.empty() ? kDriveNoRoot : m_drives[i].type;
}

void DriveTable::map(char letter, std::string root, int type) {
  const int i = indexOf(letter);
  if (i < 0) return;
  m_drives[i].root = std::move(root);
  // Tests the stored root, as the parameter has been moved from. An empty root unmaps the letter,
  // whatever type was passed.
  m_drives[i].type = m_drives[i].root.empty() ? kDriveNoRoot : type;
}

DriveTable &drives() {
  std::unique_ptr<DriveTable> &table = processTable();
  // If reading the mounts throws, the pointer stays null and the next call tries again.
  if (!table) table = std::make_unique<DriveTable>(DriveTable::fromMountTable(readMountTable(), isDirectoryPath));
  return *table;
}

void setDrives(DriveTable table) { processTable() = std::make_unique<DriveTable>(std::move(table)); }

}  // namespace platform

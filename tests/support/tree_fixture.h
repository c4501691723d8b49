// Test trees on disk: temporary directories, files with set times and sizes, small disks that
// fill up, and a forked child for what only another user, a private mount namespace or a limit
// on time and memory can show.
#pragma once

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <linux/capability.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/drives.h"
#include "platform/io_error.h"
#include "tests/support/catalog_lines.h"

namespace fixture {

// The user that a child drops to when the test runs as root: permission bits do not stop root.
constexpr uid_t kNobody = 65534;

[[noreturn]] inline void fail(const std::string &what) { throw std::runtime_error(what + ": " + std::strerror(errno)); }

inline void check(bool ok, const std::string &what) {
  if (!ok) fail(what);
}

// A fresh directory under /tmp, removed with everything in it (a deep tree too) at the end.
// Open to every user, so that a child running as nobody can reach what lies in it.
class TempDir {
 public:
  TempDir() {
    char pattern[] = "/tmp/diskarta-test-XXXXXX";
    check(::mkdtemp(pattern) != nullptr, "mkdtemp");
    m_path = pattern;
    check(::chmod(m_path.c_str(), 0777) == 0, "chmod temp dir");
  }
  ~TempDir() {
    // rm walks trees far deeper than PATH_MAX; std::filesystem::remove_all does not. Another
    // user than root must first open the directories that a test locked.
    const std::string unlock = ::geteuid() == 0 ? "" : "chmod -R u+rwx '" + m_path + "' 2>/dev/null; ";
    const std::string command = unlock + "rm -rf '" + m_path + "'";
    if (std::system(command.c_str()) != 0) std::fprintf(stderr, "could not remove %s\n", m_path.c_str());
  }
  TempDir(const TempDir &) = delete;
  TempDir &operator=(const TempDir &) = delete;

  const std::string &path() const { return m_path; }
  std::string operator/(const std::string &name) const { return m_path + "/" + name; }

 private:
  std::string m_path;
};

inline void makeDir(const std::string &path, mode_t mode = 0755) {
  check(::mkdir(path.c_str(), mode) == 0 && ::chmod(path.c_str(), mode) == 0, "mkdir " + path);
}

// A file of `size` bytes that takes no disk space.
inline void makeSparse(const std::string &path, std::uint64_t size) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  check(fd >= 0, "create " + path);
  const bool ok = ::ftruncate(fd, static_cast<off_t>(size)) == 0;
  ::close(fd);
  check(ok, "truncate " + path);
}

// Sets the last-write time of a file, directory or symbolic link (not its target).
inline void setMtime(const std::string &path, std::time_t t) {
  const struct timespec times[2] = {{t, 0}, {t, 0}};
  check(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW) == 0, "utimensat " + path);
}

// Seconds since the epoch of a date and time in UTC.
inline std::time_t utc(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
  struct tm tm {};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  tm.tm_sec = second;
  return ::timegm(&tm);
}

// Maps a drive letter onto a directory for the scanner, in place of the mount table.
inline void mapDrive(char letter, const std::string &root) {
  platform::DriveTable table;
  table.map(letter, root, platform::kDriveFixed);
  platform::setDrives(table);
}

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char *name, const char *value) : m_name(name) {
    if (const char *old = std::getenv(name)) m_old = old;
    ::setenv(name, value, 1);
    ::tzset();
  }
  ~ScopedEnv() {
    if (m_old)
      ::setenv(m_name, m_old->c_str(), 1);
    else
      ::unsetenv(m_name);
    ::tzset();
  }
  ScopedEnv(const ScopedEnv &) = delete;
  ScopedEnv &operator=(const ScopedEnv &) = delete;

 private:
  const char *m_name;
  std::optional<std::string> m_old;
};

// The number of open file descriptors of this process.
inline int openDescriptorCount() {
  DIR *dir = ::opendir("/proc/self/fd");
  if (dir == nullptr) return -1;
  int count = 0;
  while (const dirent *d = ::readdir(dir)) count += d->d_name[0] != '.';
  ::closedir(dir);
  return count - 1;  // less the one that lists them
}

// Thrown in a child when the machine cannot give it what the test needs (a mount, say).
struct SkipChild : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Mounts in a child's private namespace, or skips the test with the reason.
inline void mountOrSkip(const char *source, const std::string &target, const char *type, unsigned long flags) {
  if (::mount(source, target.c_str(), type, flags, nullptr) != 0)
    throw SkipChild(std::string("cannot mount ") + (type ? type : "bind") + " on " + target + ": " +
                    std::strerror(errno));
}

// What a child wants for itself before the test body runs in it.
struct ChildSetup {
  bool privateMounts = false;  // its own mount namespace: mounts vanish with the child
  bool asNobody = false;       // drops to nobody when the test runs as root
};

// The outcome of a forked child: `skipped` holds why it could not set itself up; otherwise
// `report` is what the body returned, or "IoError <code> <message>" when it threw one.
struct ChildOutcome {
  std::string skipped;
  std::string report;
};

// Writes one line into a file of /proc/self; false when it cannot.
inline bool writeProcSelf(const char *name, const std::string &line) {
  const int fd = ::open((std::string("/proc/self/") + name).c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
  ::close(fd);
  return ok;
}

// A user other than root may mount only inside a user namespace of its own. It stays itself
// there (its own uid and gid mapped onto themselves), so files it makes are still its own.
inline std::string enterOwnUserNamespace() {
  const uid_t uid = ::geteuid();
  const gid_t gid = ::getegid();
  if (::unshare(CLONE_NEWUSER) != 0)
    return std::string("no user namespace for a non-root user: ") + std::strerror(errno);
  if (!writeProcSelf("setgroups", "deny") ||
      !writeProcSelf("uid_map", std::to_string(uid) + " " + std::to_string(uid) + " 1") ||
      !writeProcSelf("gid_map", std::to_string(gid) + " " + std::to_string(gid) + " 1"))
    return std::string("cannot map the user namespace: ") + std::strerror(errno);
  return {};
}

inline std::string setUpChild(const ChildSetup &setup) {
  if (setup.privateMounts) {
    if (::geteuid() != 0) {
      const std::string failure = enterOwnUserNamespace();
      if (!failure.empty()) return failure;
    }
    if (::unshare(CLONE_NEWNS) != 0) return std::string("no private mount namespace: ") + std::strerror(errno);
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
      return std::string("mounts cannot be made private: ") + std::strerror(errno);
  }
  if (setup.asNobody && ::geteuid() == 0) {
    if (::setgroups(0, nullptr) != 0 || ::setresgid(kNobody, kNobody, kNobody) != 0 ||
        ::setresuid(kNobody, kNobody, kNobody) != 0)
      return std::string("cannot drop to user nobody: ") + std::strerror(errno);
  }
  return {};
}

// Drops what lets a child ignore permission bits, after it has made its mounts: root becomes
// nobody; another user, who mounted in a user namespace of its own, gives up its capabilities
// there (which would let it read its own locked directories).
inline void becomeUnprivileged() {
  if (::geteuid() == 0) {
    check(::setgroups(0, nullptr) == 0 && ::setresgid(kNobody, kNobody, kNobody) == 0 &&
              ::setresuid(kNobody, kNobody, kNobody) == 0,
          "drop to nobody");
    return;
  }
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct none[2]{};
  check(::syscall(SYS_capset, &header, none) == 0, "drop capabilities");
}

// Runs `body` in a forked child. The body may call the scanner; gtest assertions stay in the
// parent, which judges the report.
inline ChildOutcome runInChild(const ChildSetup &setup, const std::function<std::string()> &body) {
  int pipeFds[2];
  check(::pipe(pipeFds) == 0, "pipe");
  const pid_t pid = ::fork();
  check(pid >= 0, "fork");
  if (pid == 0) {
    ::close(pipeFds[0]);
    std::string message = setUpChild(setup);
    char kind = 'S';
    if (message.empty()) {
      kind = 'R';
      try {
        message = body();
      } catch (const SkipChild &e) {
        kind = 'S';
        message = e.what();
      } catch (const platform::IoError &e) {
        message = "IoError " + std::to_string(e.code()) + " " + e.what();
      } catch (const std::exception &e) {
        message = std::string("exception ") + e.what();
      }
    }
    message.insert(message.begin(), kind);
    const ssize_t ignored = ::write(pipeFds[1], message.data(), message.size());
    (void)ignored;
    ::_exit(0);
  }
  ::close(pipeFds[1]);
  std::string message;
  char buffer[4096];
  ssize_t got;
  while ((got = ::read(pipeFds[0], buffer, sizeof buffer)) > 0) message.append(buffer, static_cast<std::size_t>(got));
  ::close(pipeFds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  ChildOutcome outcome;
  if (message.empty()) {
    outcome.report = "child died, status " + std::to_string(status);
  } else if (message[0] == 'S') {
    outcome.skipped = message.substr(1);
  } else {
    outcome.report = message.substr(1);
  }
  return outcome;
}

// Under AddressSanitizer the address space cannot be limited; the sanitizer suite caps the
// memory of every test instead.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSpaceCanBeLimited = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSpaceCanBeLimited = false;
#else
constexpr bool kAddressSpaceCanBeLimited = true;
#endif
#else
constexpr bool kAddressSpaceCanBeLimited = true;
#endif

// Runs a reader in a child that is stopped after a few seconds and, where possible, at 1 GiB:
// a reader that hangs or swallows memory fails its test instead of stalling the suite.
inline std::string readInChild(const std::function<std::string()> &read) {
  const ChildOutcome outcome = runInChild({}, [&] {
    ::alarm(10);
    if (kAddressSpaceCanBeLimited) {
      const rlimit oneGiB{1UL << 30, 1UL << 30};
      ::setrlimit(RLIMIT_AS, &oneGiB);
    }
    return read();
  });
  return outcome.report;
}

// A small file system of its own at `dir`, in the child's private mount namespace.
inline void mountSmallDisk(const std::string &dir) {
  if (::mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=256k") != 0)
    throw SkipChild("cannot mount a small tmpfs on " + dir + ": " + std::strerror(errno));
}

// Fills a file system until not one more byte fits.
inline void fillUp(const std::string &dir) {
  const int fd = ::open((dir + "/filler").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  check(fd >= 0, "create filler");
  const std::string block(4096, 'f');
  while (::write(fd, block.data(), block.size()) > 0) {
  }
  while (::write(fd, block.data(), 1) > 0) {
  }
  ::close(fd);
}

// Every file of a directory (not below it) with its bytes.
using Files = std::map<std::string, std::string>;
inline Files filesIn(const std::string &dir) {
  Files files;
  DIR *d = ::opendir(dir.c_str());
  check(d != nullptr, "opendir " + dir);
  while (const dirent *e = ::readdir(d)) {
    const std::string name = e->d_name;
    struct stat st;
    if (::lstat((dir + "/" + name).c_str(), &st) == 0 && S_ISREG(st.st_mode))
      files[name] = testsupport::readFile(dir + "/" + name);
  }
  ::closedir(d);
  return files;
}

// A Unix socket at `path`, left behind after its descriptor is closed.
inline void makeSocket(const std::string &path) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  check(::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0, "bind " + path);
  ::close(fd);
}

// "code message" of the input/output error an operation ends with, or "no error".
inline std::string ioErrorOf(const std::function<void()> &operation) {
  try {
    operation();
  } catch (const platform::IoError &e) {
    return std::to_string(e.code()) + " " + e.what();
  }
  return "no error";
}

}  // namespace fixture

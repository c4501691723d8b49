// Start-up of the real program: from exec to the first paint of its main window on an X server,
// with 1000 and 5000 full-size realistic catalogs on the shelf, the catalogs' pages in the cache
// (warm) or dropped from it (cold: posix_fadvise on the benchmark's own files only). Every
// iteration first starts the floor, a bare Qt window of the same widgets, then the program, so
// that the two are measured interleaved, under the same load.
//
// Starts its own Xvfb (-displayfd). "Painted" means the window's top strip shows the toolbar.
//
//   startup_bench --benchmark_repetitions=3
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "bench/realistic_data.h"
#include "bench/scratch_dir.h"

namespace {

using Clock = std::chrono::steady_clock;

// An X server of the benchmark's own, on the display number it picks.
class VirtualScreen {
 public:
  VirtualScreen() {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return;
    m_pid = ::fork();
    if (m_pid == 0) {
      ::close(pipeFds[0]);
      const std::string fd = std::to_string(pipeFds[1]);
      ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-br", "-nolisten", "tcp",
               static_cast<char *>(nullptr));
      ::_exit(127);
    }
    ::close(pipeFds[1]);
    char number[32] = {};
    std::size_t got = 0;
    while (got < sizeof number - 1) {
      const ssize_t n = ::read(pipeFds[0], number + got, sizeof number - 1 - got);
      if (n <= 0 || std::strchr(number, '\n')) break;
      got += static_cast<std::size_t>(n);
    }
    ::close(pipeFds[0]);
    if (number[0] == '\0') return;
    m_name = ":" + std::string(number, std::strcspn(number, "\n"));
    m_display = XOpenDisplay(m_name.c_str());
  }
  ~VirtualScreen() {
    if (m_display) XCloseDisplay(m_display);
    if (m_pid > 0) {
      ::kill(m_pid, SIGTERM);
      ::waitpid(m_pid, nullptr, 0);
    }
  }
  Display *display() const { return m_display; }
  const std::string &name() const { return m_name; }

 private:
  pid_t m_pid = -1;
  std::string m_name;
  Display *m_display = nullptr;
};

VirtualScreen &screen() {
  static VirtualScreen s;
  return s;
}

int ignoreXErrors(Display *, XErrorEvent *) { return 0; }  // a window may vanish while looked at

// The shown top-level window titled "Diskarta", or 0.
Window mainWindow(Display *display) {
  Window root, parent, *children = nullptr;
  unsigned count = 0;
  Window found = 0;
  if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) return 0;
  for (unsigned i = 0; i < count && found == 0; ++i) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, children[i], &attributes) || attributes.map_state != IsViewable) continue;
    char *title = nullptr;
    if (XFetchName(display, children[i], &title) && title) {
      if (std::strcmp(title, "Diskarta") == 0) found = children[i];
      XFree(title);
    }
  }
  if (children) XFree(children);
  return found;
}

// The toolbar is drawn: the window's top strip holds more colours than an empty background.
bool toolbarPainted(Display *display, Window window) {
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display, window, &attributes)) return false;
  const int width = std::min(attributes.width, 400);
  const int height = std::min(attributes.height, 40);
  XImage *image = XGetImage(display, window, 0, 0, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
  if (!image) return false;
  std::set<unsigned long> colours;
  for (int y = 0; y < height && colours.size() < 8; y += 2)
    for (int x = 0; x < width && colours.size() < 8; x += 2) colours.insert(XGetPixel(image, x, y));
  XDestroyImage(image);
  return colours.size() >= 8;
}

// A runtime folder of the user's own, as a desktop session has (mode 0700), for Qt's sockets;
// removed at the end of the run.
struct RuntimeDir {
  std::string path = (std::filesystem::temp_directory_path() / "diskarta_runtime_XXXXXX").string();
  RuntimeDir() {
    if (!::mkdtemp(path.data())) path = "/tmp";
  }
  ~RuntimeDir() {
    std::error_code ignored;
    if (path != "/tmp") std::filesystem::remove_all(path, ignored);
  }
};

const std::string &shelvesRuntimeDir() {
  static const RuntimeDir dir;
  return dir.path;
}

// Starts `binary` in `dir` and waits for its first painted main window; the seconds it took, or
// a negative number when it did not come within 30 s.
double secondsToFirstPaint(const std::string &binary, const std::string &dir) {
  Display *display = screen().display();
  const std::string &runtimeDir = shelvesRuntimeDir();  // made here, before the fork
  const Clock::time_point start = Clock::now();
  const pid_t child = ::fork();
  if (child == 0) {
    if (::chdir(dir.c_str()) != 0) ::_exit(126);
    ::setenv("DISPLAY", screen().name().c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    ::setenv("XDG_RUNTIME_DIR", runtimeDir.c_str(), 1);
    ::execl(binary.c_str(), binary.c_str(), static_cast<char *>(nullptr));
    ::_exit(127);
  }
  double seconds = -1;
  while (Clock::now() - start < std::chrono::seconds(30)) {
    const Window window = mainWindow(display);
    if (window != 0 && toolbarPainted(display, window)) {
      seconds = std::chrono::duration<double>(Clock::now() - start).count();
      break;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(300));
  }
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  while (mainWindow(display) != 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));  // gone
  return seconds;
}

// Shelves of full-size catalogs, written once per run and removed at its end.
struct Shelves {
  ScratchWorkingDirectory dir{"diskarta_startup_bench"};
  std::map<int, std::vector<std::string>> files;  // catalogs -> their paths

  const std::string &path(int catalogs) {
    static std::map<int, std::string> paths;
    auto found = paths.find(catalogs);
    if (found != paths.end()) return found->second;
    const std::string folder = (dir.path() / ("shelf" + std::to_string(catalogs))).string();
    std::filesystem::create_directory(folder);
    for (const std::string &name : bench::writeShelf(folder, catalogs)) files[catalogs].push_back(folder + "/" + name);
    ::sync();  // clean pages, which the cold runs can drop
    return paths.emplace(catalogs, folder).first->second;
  }
};

Shelves &shelves() {
  static Shelves s;
  return s;
}

void dropFromPageCache(const std::vector<std::string> &files) {
  for (const std::string &file : files) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) continue;
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    ::close(fd);
  }
}

void BM_Startup(benchmark::State &state) {
  const int catalogs = int(state.range(0));
  const bool cold = state.range(1) != 0;
  if (!screen().display()) {
    state.SkipWithError("Xvfb could not be started");
    return;
  }
  XSetErrorHandler(ignoreXErrors);
  const std::string &dir = shelves().path(catalogs);
  if (int(shelves().files[catalogs].size()) != catalogs) {
    state.SkipWithError("the shelf could not be written");
    return;
  }
  double floorSeconds = 0, programSeconds = 0;
  for (auto _ : state) {
    const double floor = secondsToFirstPaint(BARE_QT_WINDOW, dir);
    if (cold) dropFromPageCache(shelves().files[catalogs]);
    const double program = secondsToFirstPaint(DISKARTA_BINARY, dir);
    if (floor < 0 || program < 0) {
      state.SkipWithError("no painted window within 30 s");
      break;
    }
    state.SetIterationTime(program);
    floorSeconds += floor;
    programSeconds += program;
  }
  const double n = double(state.iterations());
  state.counters["floor_ms"] = 1000 * floorSeconds / n;
  state.counters["program_ms"] = 1000 * programSeconds / n;
  state.counters["ratio"] = programSeconds / floorSeconds;
}

BENCHMARK(BM_Startup)
    ->ArgNames({"catalogs", "cold"})
    ->Args({1000, 0})
    ->Args({1000, 1})
    ->Args({5000, 0})
    ->Args({5000, 1})
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

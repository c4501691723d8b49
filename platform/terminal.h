// The command line's view of its terminal: whether a stream shows on one, and Ctrl+C.
#pragma once

#include <cstdio>
#include <string>

namespace platform {

// Whether the stream is a terminal (a progress line is for a person, not for a pipe or a file).
bool isTerminal(std::FILE *stream) noexcept;
// The same for a descriptor (a stream of our own over it has none that isatty could ask).
bool isTerminal(int fd) noexcept;

// Whether `path` names a directory (a symbolic link to one counts).
bool isDirectory(const std::string &path) noexcept;

// While one lives, Ctrl+C (SIGINT), SIGTERM and SIGHUP no longer end the process but set a flag that a long
// operation asks, so that it can end cleanly (remove its temporary file, keep the old one). The
// handler it replaces comes back when it ends.
class InterruptRequest {
 public:
  InterruptRequest();
  ~InterruptRequest();
  InterruptRequest(const InterruptRequest &) = delete;
  InterruptRequest &operator=(const InterruptRequest &) = delete;

  bool requested() const noexcept;
};

}  // namespace platform

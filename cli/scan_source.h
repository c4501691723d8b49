// What `scan` and `update` read: a mount point, a drive letter or any folder, with a progress
// line on a terminal and Ctrl+C as the dialog's "Zrušit".
#pragma once

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>

#include "catalog/content_hasher.h"
#include "platform/terminal.h"
#include "platform/tree_walk.h"

namespace cli {

// The directory an operand names: a drive letter's root ("D" or "D:", a letter alone only when
// no directory of that name is here), else the operand as a folder. nullopt with a Czech
// `error` when the drive is not mounted or the folder is none.
std::optional<std::string> scanRootOf(const std::string &operand, std::string &error);

// The progress line on a terminal, and Ctrl+C as a cancel: of the walk, then of the reading
// for checksums (bytes read, speed, time left).
class ScanProgress : public platform::WalkObserver, public catalog::HashObserver {
 public:
  explicit ScanProgress(std::FILE *err);
  ~ScanProgress() override;

  void reading(std::string_view directory, std::uint64_t entriesSoFar) override;
  bool cancelRequested() override { return m_interrupt.requested(); }
  // Says on the error stream (a terminal's or not) which folder could not be read, and why.
  void unreadable(std::string_view directory, int err) override;
  void starting(std::uint64_t totalBytes) override;
  void bytesRead(std::uint64_t total) override;

 private:
  bool due();  // whether the line is to be drawn again now
  void draw(const std::string &line);

  std::FILE *m_err;
  const bool m_shown;
  bool m_drawn = false;
  std::chrono::steady_clock::time_point m_last;
  std::chrono::steady_clock::time_point m_hashStart;
  std::uint64_t m_hashTotal = 0;
  platform::InterruptRequest m_interrupt;
};

// The exit status of a read that Ctrl+C ended, as a shell reports a command ended by it.
inline constexpr int kCancelled = 130;

}  // namespace cli

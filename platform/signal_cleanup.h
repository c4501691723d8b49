// Temporary files that a signal ending the process (Ctrl+C, SIGTERM, SIGHUP) removes first, so
// that a killed writer leaves no hidden file of megabytes behind.
#pragma once

#include <string>

namespace platform {

// From now on SIGINT, SIGTERM and SIGHUP, where they would end the process, first remove the
// files named by the TemporaryName objects alive at that moment, then end it as they would have.
// A signal that is ignored (nohup) stays ignored.
void removeTemporariesOnEndingSignals();

// While it lives, `path` is removed by an ending signal (see above). A handful at once.
class TemporaryName {
 public:
  explicit TemporaryName(std::string path);
  ~TemporaryName();
  TemporaryName(const TemporaryName &) = delete;
  TemporaryName &operator=(const TemporaryName &) = delete;

 private:
  std::string m_path;
  int m_slot = -1;
};

}  // namespace platform

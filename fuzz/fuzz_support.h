// What the fuzz targets share: the input as a file the readers can open by name, and the
// property checks that stop a run.
#pragma once

#include <string>
#include <string_view>

namespace fuzz {

// A file in memory that holds the current input. The readers open it by its /proc path as they
// would open a file on disk, and no run touches the disk or leaves a file behind.
class InputFile {
 public:
  InputFile();
  InputFile(const InputFile &) = delete;
  InputFile &operator=(const InputFile &) = delete;

  void assign(std::string_view bytes);  // replaces the whole content
  const std::string &path() const { return m_path; }

 private:
  int m_fd = -1;
  std::string m_path;
};

// A broken property: prints it and aborts, so that libFuzzer keeps the input that led here.
[[noreturn]] void fail(const char *property);
inline void check(bool holds, const char *property) {
  if (!holds) fail(property);
}

}  // namespace fuzz

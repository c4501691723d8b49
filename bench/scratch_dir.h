// A fresh temporary directory that is the working directory for one benchmark run.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

class ScratchWorkingDirectory {
 public:
  explicit ScratchWorkingDirectory(const std::string &prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "_XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) ::abort();
    m_dir = pattern;
    std::filesystem::current_path(m_dir);
  }
  ~ScratchWorkingDirectory() {
    std::error_code ignored;
    std::filesystem::current_path(std::filesystem::temp_directory_path(), ignored);
    std::filesystem::remove_all(m_dir, ignored);
  }
  ScratchWorkingDirectory(const ScratchWorkingDirectory &) = delete;
  ScratchWorkingDirectory &operator=(const ScratchWorkingDirectory &) = delete;

  const std::filesystem::path &path() const { return m_dir; }

 private:
  std::filesystem::path m_dir;
};

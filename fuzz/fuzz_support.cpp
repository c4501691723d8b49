/*
 * Backs the fuzz targets with a memory file that is refilled for each input, and with the abort
 * that ends a run on a broken property.
 */
#include "fuzz/fuzz_support.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace fuzz {

InputFile::InputFile() {
  m_fd = ::memfd_create("fuzz-input", MFD_CLOEXEC);
  if (m_fd < 0) fail("a memory file can be made for the input");
  m_path = "/proc/self/fd/" + std::to_string(m_fd);
}

void InputFile::assign(std::string_view bytes) {
  // Emptied first, or a shorter input would keep the tail of a longer one before it.
  if (::ftruncate(m_fd, 0) != 0) fail("the input file can be emptied");
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t put = ::pwrite(m_fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
    if (put <= 0) fail("the input file takes the input");
    done += static_cast<std::size_t>(put);
  }
}

void fail(const char *property) {
  std::fprintf(stderr, "property broken: %s\n", property);
  std::abort();
}

}  // namespace fuzz

/*
 * Wraps a glibc heap trim and a kernel paging hint, ignoring both results.
 */
#include "platform/memory.h"

#include <malloc.h>
#include <sys/mman.h>

#include <cstdint>

namespace platform {

void returnFreeMemory() noexcept { (void)::malloc_trim(0); }

void preferLargePages(void *bytes, std::size_t size) noexcept {
  constexpr std::uintptr_t kLargePage = std::uintptr_t(2) << 20;
  const auto start = reinterpret_cast<std::uintptr_t>(bytes);
  // Rounds inward: 3 to 7 MiB gives 4 to 6 MiB; without a whole 2 MiB page inside, end <= first.
  const std::uintptr_t first = (start + kLargePage - 1) & ~(kLargePage - 1);
  const std::uintptr_t end = (start + size) & ~(kLargePage - 1);
  if (end > first) (void)::madvise(reinterpret_cast<void *>(first), end - first, MADV_HUGEPAGE);
}

}  // namespace platform

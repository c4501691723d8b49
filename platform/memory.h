// The process's memory as the system sees it.
#pragma once

#include <cstddef>

namespace platform {

// Hands the memory that the process has freed but the allocator still holds back to the system,
// so that what one phase of a long job freed on many threads does not stay resident beside what
// the next phase takes.
void returnFreeMemory() noexcept;

// Asks the system to back the whole large pages inside `bytes` .. `bytes` + `size` with large
// pages where it can: a buffer of megabytes that is filled once then costs a few page faults
// instead of one every 4 KiB. Only a hint: nothing changes where the system declines it.
void preferLargePages(void *bytes, std::size_t size) noexcept;

}  // namespace platform

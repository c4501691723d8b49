// The process's memory as the system sees it.
#pragma once

namespace platform {

// Hands the memory that the process has freed but the allocator still holds back to the system,
// so that what one phase of a long job freed on many threads does not stay resident beside what
// the next phase takes.
void returnFreeMemory() noexcept;

}  // namespace platform

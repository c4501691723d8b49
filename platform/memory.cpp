#include "platform/memory.h"

#include <malloc.h>

namespace platform {

void returnFreeMemory() noexcept { (void)::malloc_trim(0); }

}  // namespace platform

// Where a program that writes many short-lived files puts them.
#pragma once

#include <string>

namespace platform {

// `preferred` (such as /dev/shm, memory) when it is a folder this process may write into; else
// the system's temporary folder: TMPDIR when it names a folder, then /tmp.
std::string scratchFolder(const std::string &preferred);

}  // namespace platform

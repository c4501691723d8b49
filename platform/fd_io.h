// Whole reads and writes on a file descriptor, resumed after interruptions and short writes.
#pragma once

#include <cstddef>
#include <string>

#include "platform/unique_fd.h"

namespace platform {

// read(2) that retries when a signal interrupts it: the bytes read, 0 at the end. Throws IoError.
std::size_t readSome(int fd, char *into, std::size_t size);

// Writes all bytes, resuming after short writes and interruptions. Throws IoError.
void writeAll(int fd, const char *bytes, std::size_t size);

// Opens a file to read it whole. A fifo or a device under a file's name is refused: a fifo
// would wait for a writer (O_NONBLOCK keeps the open itself from waiting) and /dev/zero is one
// endless line. A directory is let through: it opens, and its first read fails (EISDIR) as a
// read error like any other. Throws IoError.
UniqueFd openForReading(const std::string &path);

}  // namespace platform

/*
 * Picks the first candidate folder that exists and can be written and entered, falling back to
 * /tmp without testing it.
 */
#include "platform/scratch_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace platform {

namespace {

bool writableFolder(const char *path) {
  struct stat st;
  // getenv gives null for an unset TMPDIR, hence the first test.
  return path != nullptr && *path != '\0' && ::stat(path, &st) == 0 && S_ISDIR(st.st_mode) &&
         ::access(path, W_OK | X_OK) == 0;
}

}  // namespace

std::string scratchFolder(const std::string &preferred) {
  if (writableFolder(preferred.c_str())) return preferred;
  if (const char *tmp = std::getenv("TMPDIR"); writableFolder(tmp)) return tmp;
  return "/tmp";
}

}  // namespace platform

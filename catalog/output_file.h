// A file the user names for output (an export, saved search hits): never one of the shelf's
// catalog files, and never a file the user protected. Every such output is written here.
#pragma once

#include <functional>
#include <string>

#include "platform/byte_stream.h"
#include "platform/file_ops.h"
#include "platform/io_error.h"

namespace catalog {

// An output refused because it would replace a file of a catalog's family in the shelf's folder
// (the working directory). The windows show it as any refused file ("File access denied").
class OutputIsCatalogFile : public platform::IoError {
 public:
  explicit OutputIsCatalogFile(std::string target);
  const std::string &target() const noexcept { return m_target; }

 private:
  std::string m_target;
};

// Throws OutputIsCatalogFile when `target`, or the file its links lead to, is a member of a
// catalog's family (catalog, side file, backup, lock) in the shelf's folder.
void checkOutputTarget(const std::string &target);

// Writes `target` anew as platform::replaceFileBytes does, after checkOutputTarget, and refusing
// a file that the user may not write or that is read-only (for root too), with "File access
// denied". A refusal writes nothing. Every IoError of the output itself is about() `target`;
// what `writeBytes` throws otherwise passes as it is.
void replaceOutputFile(const std::string &target, bool gzip,
                       const std::function<void(platform::ByteSink &)> &writeBytes);

// The same for a file of text lines (CR LF), written as platform::replaceTextFile does.
void replaceOutputTextFile(const std::string &target, const std::function<void(platform::TextWriter &)> &writeLines);

}  // namespace catalog

#include "catalog/shelf.h"

#include <vector>

#include "platform/dir_enum.h"
#include "platform/file_ops.h"
#include "catalog/record_reader.h"

namespace catalog {

namespace {

constexpr std::string_view kCatalogEnding = ".cd";

// Exactly the lower-case ending that catalog files are created with. The file system here tells
// letter case apart, so X.CD is another file than X.cd: it is not listed, since opening and
// deleting, which append ".cd" to the caption, could not reach it.
bool isCatalogName(std::string_view name) {
  return name.size() >= kCatalogEnding.size() && name.substr(name.size() - kCatalogEnding.size()) == kCatalogEnding;
}

}  // namespace

std::string catalogFileName(std::string_view name) {
  std::string fileName(name);
  fileName += kCatalogEnding;
  return fileName;
}

std::string catalogNameOf(std::string_view fileName) {
  if (isCatalogName(fileName)) fileName.remove_suffix(kCatalogEnding.size());
  return std::string(fileName);
}

std::string backupFileName(std::string_view name) { return catalogFileName(name) + ".bak"; }

bool DeleteCatalog(std::string_view name) {
  if (!platform::removeFile(catalogFileName(name))) return false;
  (void)platform::removeFile(backupFileName(name));  // there may be none
  return true;
}

void forEachCatalogFile(const std::string &dir, const std::function<void(const std::string &fileName)> &found) {
  std::vector<std::string> names;
  {
    const platform::DirHandle handle = platform::DirHandle::openPath(dir);
    if (!handle.valid() || !platform::readFileNames(handle, isCatalogName, names)) return;
  }  // closed before any file is opened by `found`
  // A directory named x.cd is passed over, a symbolic link named x.cd is a file like any other;
  // hidden, system and read-only files are all found.
  for (const std::string &name : names) found(name);
}

std::pair<std::string, std::string> ReadCatalogHeader(const std::string &fileName) {
  // Two lines are all a shelf needs: one small block holds them as a rule, and a longer line
  // costs further blocks only to be passed over. The reader, and so its block, serves every
  // catalog of the run.
  constexpr std::size_t kHeaderBlock = 4096;
  static thread_local RecordReader in;
  struct CloseWhenDone {
    ~CloseWhenDone() { in.close(); }  // also when a read fails: the error box finds it closed
  } closeWhenDone;
  // Only the part of a line that a view can show is kept.
  in.open(fileName, kHeaderLineKept, kHeaderBlock);
  return {in.description(), in.owner()};
}

}  // namespace catalog

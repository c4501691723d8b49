#include "catalog/shelf.h"

#include <optional>
#include <vector>

#include "catalog/catalog_files.h"
#include "catalog/record_reader.h"
#include "platform/dir_enum.h"

namespace catalog {

std::string catalogFileName(std::string_view name) { return CatalogFiles(name).catalog(); }

std::string catalogNameOf(std::string_view fileName) {
  if (isCatalogFileName(fileName)) fileName.remove_suffix(kCatalogEnding.size());
  return std::string(fileName);
}

bool DeleteCatalog(std::string_view name) {
  const CatalogFiles files(name);
  std::optional<platform::FileLock> lock;
  try {
    lock.emplace(files.lock());
  } catch (const platform::IoError &e) {
    // Another writer's catalog is not taken from under it; any other failure is the deletion's.
    if (e.code() == platform::FileLock::kLockBusy) throw;
    return false;
  }
  return files.remove();
}

void forEachCatalogFile(const std::string &dir, const std::function<void(const std::string &fileName)> &found) {
  std::vector<std::string> names;
  {
    const platform::DirHandle handle = platform::DirHandle::openPath(dir);
    if (!handle.valid() || !platform::readFileNames(handle, isCatalogFileName, names)) return;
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

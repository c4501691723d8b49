#include "catalog/output_file.h"

#include "catalog/catalog_files.h"
#include "platform/file_ops.h"

namespace catalog {

namespace {

bool isShelfFamilyFile(const std::string &path) {
  const std::size_t slash = path.rfind('/');
  const std::string_view fileName = slash == std::string::npos ? path : std::string_view(path).substr(slash + 1);
  return isCatalogFamilyFileName(fileName) && platform::liesInWorkingDirectory(path);
}

}  // namespace

OutputIsCatalogFile::OutputIsCatalogFile(std::string target)
    : platform::IoError(platform::kAccessDenied), m_target(std::move(target)) {}

void checkOutputTarget(const std::string &target) {
  // The name itself (a link named P.cd is a catalog of the shelf) and the file it leads to.
  if (isShelfFamilyFile(target) || isShelfFamilyFile(platform::writeTargetOf(target)))
    throw OutputIsCatalogFile(target);
}

void replaceOutputFile(const std::string &target, bool gzip,
                       const std::function<void(platform::ByteSink &)> &writeBytes) {
  checkOutputTarget(target);
  platform::replaceFileBytes(target, gzip, writeBytes, platform::FileReplacement::kRefuseUnwritable);
}

void replaceOutputTextFile(const std::string &target, const std::function<void(platform::TextWriter &)> &writeLines) {
  checkOutputTarget(target);
  platform::replaceTextFile(target, writeLines, platform::FileReplacement::kRefuseUnwritable);
}

}  // namespace catalog

#include "catalog/scan_folder.h"

#include <unistd.h>

#include <cerrno>

#include "catalog/catalog_name.h"
#include "catalog/scanner.h"
#include "catalog/shelf.h"
#include "platform/file_ops.h"
#include "platform/io_error.h"
#include "platform/locale_formats.h"
#include "platform/text_file.h"

namespace catalog {

namespace {

// The file of a catalog, by the rules of CreateCatalog: a NUL would end the name where the
// system reads it, a name too long for the file system would fail only after the whole scan, and
// a catalog that its owner made read-only is not replaced, since a rename would pass over that.
std::string replaceableCatalogFile(const std::string &name) {
  std::string fileName = catalogFileName(name);
  const std::size_t slash = fileName.rfind('/');
  const std::size_t baseLength = slash == std::string::npos ? fileName.size() : fileName.size() - slash - 1;
  if (name.find('\0') != std::string::npos || baseLength > kMaxCatalogFileName)
    throw platform::IoError(platform::kPathNotFound);
  if (::access(fileName.c_str(), F_OK) == 0 && ::access(fileName.c_str(), W_OK) != 0 && errno == EACCES)
    throw platform::IoError(platform::kAccessDenied);
  return fileName;
}

// One header line: a CR or LF would put every line after it out of step, a 0x1A end the data.
std::string headerText(std::string text) {
  for (char &c : text)
    if (c == '\r' || c == '\n' || c == '\x1a') c = '?';
  return text;
}

}  // namespace

bool CreateFolderCatalog(const std::string &root, const std::string &name, const std::string &description,
                         const std::string &owner, platform::WalkObserver *observer) {
  platform::FileReplacement file(replaceableCatalogFile(name));
  platform::TextWriter out(file);
  out.writeLine(headerText(description));
  out.writeLine(headerText(owner));
  platform::DateFormatter dates(platform::LocaleFormats::fromLocale());
  if (!ScanDirectory(root, out, dates, observer)) return false;
  out.close();
  file.commit();
  return true;
}

}  // namespace catalog

/*
 * Turns error numbers and input/output exceptions into short Czech reasons. Each function builds
 * on the one before: pathFailure puts a label and the path before fileReason, which handles two
 * cases that need the path and leaves the rest to failureReason, which in turn prefers
 * systemReason whenever the system gave a number. No function here keeps state.
 */
#include "cli/failure_text.h"

#include <cerrno>
#include <cstring>

#include "catalog/name_encoding.h"
#include "platform/file_ops.h"

namespace cli {

std::string systemReason(int err) {
  switch (err) {
    case ENOENT:
      return "neexistuje";
    case ENOTDIR:
      return "část cesty není složka";
    case ENAMETOOLONG:
      return "jméno je příliš dlouhé";
    case EACCES:
    case EPERM:
      return "přístup odepřen";
    case EROFS:
      return "systém souborů je jen pro čtení";
    case ENOSPC:
      return "na zařízení není místo";
    case EDQUOT:
      return "překročena kvóta";
    case EFBIG:
      return "soubor je příliš velký";
    case EISDIR:
      return "je to složka";
    case EEXIST:
      return "už existuje";
    case EMFILE:
    case ENFILE:
      return "příliš mnoho otevřených souborů";
    case ENOMEM:
      return "nedostatek paměti";
    case EIO:
      return "chyba vstupu/výstupu zařízení";
    case EBADF:
      return "není otevřen pro zápis";
    case EPIPE:
      return "čtenář roury skončil";
    case ELOOP:
      return "příliš mnoho symbolických odkazů";
    case EBUSY:
    case ETXTBSY:
      return "je používán";
    case EBADMSG:
      return "poškozená data";
    default:
      // The number stays beside the system's text so the error can be looked up: on Linux EINVAL
      // reads "Invalid argument (22)" in the C locale.
      return std::string(std::strerror(err)) + " (" + std::to_string(err) + ")";
  }
}

// Goes from the most exact source to the least: the system's number, a message differing from the
// code's standard one, then the code itself.
std::string failureReason(const platform::IoError &error) {
  if (error.systemError() != 0) return systemReason(error.systemError());
  // A message of the program's own (Czech already) says more than its code.
  if (error.what() != platform::ioMessage(error.code())) return error.what();
  switch (error.code()) {
    case platform::kFileNotFound:
      return "neexistuje";
    case platform::kPathNotFound:
      return "neplatné jméno";
    case platform::kTooManyOpenFiles:
      // Borrows the text for EMFILE, so both routes to this failure read the same.
      return systemReason(EMFILE);
    case platform::kAccessDenied:
      return "přístup odepřen";
    case platform::kReadBeyondEnd:
      return "čtení za koncem souboru";
    case platform::kDiskFull:
      return systemReason(ENOSPC);
    case platform::kInvalidNumericInput:
      return "neplatné číslo";
    default:
      return "chyba vstupu/výstupu " + std::to_string(error.code());
  }
}

std::string fileReason(const std::string &path, const platform::IoError &error) {
  // Both conditions are needed: ENOENT alone would also fit a missing file, whose folder may well
  // exist.
  if (error.code() == platform::kPathNotFound && error.systemError() == ENOENT) {
    const std::size_t slash = path.rfind('/');
    // "/mnt/x/a.csv" has its last slash at 6 and names "/mnt/x". For "/a.csv" the slash is at 0
    // and the cut would be empty, hence the "/" given outright.
    return "složka „" + catalog::displayUtf8(slash == 0 ? "/" : path.substr(0, slash)) + "“ neexistuje";
  }
  // A system number of 0 means the refusal did not come with an error of the system's; with
  // EACCES, say, the system's own reason is told even for a device.
  if (error.code() == platform::kAccessDenied && error.systemError() == 0 && platform::isSpecialFile(path))
    return "není obyčejný soubor (roura, zařízení)";
  return failureReason(error);
}

std::string pathFailure(const std::string &what, const std::string &path, const platform::IoError &error) {
  return what + " „" + catalog::displayUtf8(path) + "“: " + fileReason(path, error);
}

}  // namespace cli

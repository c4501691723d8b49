#include "cli/failure_text.h"

#include <cerrno>
#include <cstring>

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
      return std::string(std::strerror(err)) + " (" + std::to_string(err) + ")";
  }
}

}  // namespace cli

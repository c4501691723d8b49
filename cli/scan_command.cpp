#include "cli/scan_command.h"

#include <cctype>
#include <chrono>

#include "catalog/catalog_name.h"
#include "catalog/catalog_writer.h"
#include "catalog/name_encoding.h"
#include "catalog/scanner.h"
#include "cli/command_help.h"
#include "cli/options.h"
#include "platform/drives.h"
#include "platform/terminal.h"
#include "platform/tree_walk.h"

namespace cli {

namespace {

constexpr const char *kHelp =
    "Použití: diskarta-cli scan [--description TEXT] [--owner TEXT] NÁZEV PŘÍPOJNÝ_BOD|PÍSMENO|SLOŽKA\n"
    "Načte disk do katalogu NÁZEV.cd jako okno „Načti nové CD“: přípojný bod, písmeno jednotky\n"
    "(C: je kořen systému, D: až Z: další připojené disky) nebo kterákoli složka jako kořen disku.\n"
    "Starý katalog stejného názvu se nahradí, až když je nový celý; Ctrl+C čtení zruší.\n\n"
    "      --description TEXT  popis katalogu (první řádek)\n"
    "      --owner TEXT        majitel (druhý řádek)\n\n"
    "Návratový kód: 0 zapsáno, 2 chyba, 130 zrušeno.\n";

constexpr int kCancelled = 130;  // as a shell reports a command ended by Ctrl+C

// The progress line on a terminal, and Ctrl+C as the dialog's "Zrušit".
class ScanProgress : public platform::WalkObserver {
 public:
  explicit ScanProgress(std::FILE *err) : m_err(err), m_shown(platform::isTerminal(err)) {}
  ~ScanProgress() override {
    if (m_shown && m_drawn) std::fputs("\r\033[K", m_err);
  }

  void reading(std::string_view directory, std::uint64_t entriesSoFar) override {
    if (!m_shown) return;
    const auto now = std::chrono::steady_clock::now();
    if (m_drawn && now - m_last < std::chrono::milliseconds(100)) return;
    m_last = now;
    m_drawn = true;
    std::string shown = catalog::displayPathUtf8(directory, '/');
    constexpr std::size_t kLongest = 60;  // bytes of the directory's end shown, so that one line stays one
    if (shown.size() > kLongest) {
      std::size_t cut = shown.size() - kLongest;
      while (cut < shown.size() && catalog::isUtf8Continuation(shown[cut])) ++cut;
      shown = "…" + shown.substr(cut);
    }
    std::fprintf(m_err, "\r\033[KNačteno položek: %llu   %s", static_cast<unsigned long long>(entriesSoFar),
                 shown.c_str());
    std::fflush(m_err);
  }
  bool cancelRequested() override { return m_interrupt.requested(); }

 private:
  std::FILE *m_err;
  const bool m_shown;
  bool m_drawn = false;
  std::chrono::steady_clock::time_point m_last;
  platform::InterruptRequest m_interrupt;
};

// A drive letter: a letter and a colon, or a letter alone that names no directory here.
std::optional<char> driveLetterOf(const std::string &operand) {
  const bool letter =
      !operand.empty() && std::isalpha(static_cast<unsigned char>(operand[0])) &&
      ((operand.size() == 1 && !platform::isDirectory(operand)) || (operand.size() == 2 && operand[1] == ':'));
  if (!letter) return std::nullopt;
  return char(std::toupper(static_cast<unsigned char>(operand[0])));
}

}  // namespace

int runScan(const std::vector<std::string> &arguments, Streams &streams) {
  std::string error;
  const std::optional<ParsedOptions> options =
      parseOptions(arguments, {{"description", 0, true}, {"owner", 0, true}, {"help", 'h', false}}, error);
  if (!options) return failWithUsage(streams, error, "scan");
  if (options->has("help")) return printHelp(streams, kHelp);
  if (options->operands.size() != 2) return failWithUsage(streams, "scan potřebuje NÁZEV a disk nebo složku", "scan");
  const std::string &name = options->operands[0];
  const std::string &source = options->operands[1];
  const std::string description = options->last("description").value_or("");
  const std::string owner = options->last("owner").value_or("");

  const std::optional<char> letter = driveLetterOf(source);
  if (letter && platform::drives().rootOf(*letter).empty())
    return fail(streams, std::string("jednotka ") + *letter + ": není připojena");
  if (!letter && !platform::isDirectory(source))
    return fail(streams, "„" + catalog::displayPathUtf8(source, '/') + "“ není složka ani písmeno jednotky");

  try {
    catalog::checkCatalogName(name);
    bool complete;
    {
      // The progress line is gone before any message.
      ScanProgress progress(streams.err);
      // A directory is read as the dialog reads the drive whose root it is.
      complete = letter ? catalog::CreateCatalog(*letter, name, description, owner, &progress)
                        : catalog::writeCatalogFile(name, description, owner, [&](catalog::CatalogWriter &out) {
                            return catalog::ScanDirectory(source, out, &progress);
                          });
    }
    if (!complete) {
      fail(streams, "čtení zrušeno; katalog „" + catalog::displayUtf8(name) + "“ nezměněn");
      return kCancelled;
    }
  } catch (const platform::IoError &e) {
    return fail(streams, catalogError(name, e));
  }
  return kFound;
}

}  // namespace cli

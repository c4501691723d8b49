/*
 * Resolves a source operand to a directory and draws the progress line of a walk and of the
 * hashing after it. Both phases ask due() before drawing, which limits redraws by the shared
 * m_last and notes in m_drawn that there is a line to erase later. starting() has to come before
 * bytesRead(), as it sets the total and the start time that the hashing text is worked out from.
 */
#include "cli/scan_source.h"

#include <cctype>

#include "catalog/hash_progress.h"
#include "catalog/name_encoding.h"
#include "cli/failure_text.h"
#include "platform/drives.h"

namespace cli {

namespace {

// A drive letter: a letter and a colon, or a letter alone that names no directory here.
std::optional<char> driveLetterOf(const std::string &operand) {
  // The cast matters because std::isalpha is undefined for negative values, which a byte of a
  // non-ASCII name can be as a char. "d:" gives D, "d" gives D unless a directory d is here, and
  // "d:/x" is left to be tried as a folder.
  const bool letter =
      !operand.empty() && std::isalpha(static_cast<unsigned char>(operand[0])) &&
      ((operand.size() == 1 && !platform::isDirectory(operand)) || (operand.size() == 2 && operand[1] == ':'));
  if (!letter) return std::nullopt;
  return char(std::toupper(static_cast<unsigned char>(operand[0])));
}

}  // namespace

std::optional<std::string> scanRootOf(const std::string &operand, std::string &error) {
  if (const std::optional<char> letter = driveLetterOf(operand)) {
    std::string root = platform::drives().rootOf(*letter);
    if (root.empty()) error = std::string("jednotka ") + *letter + ": není připojena";
    return root.empty() ? std::nullopt : std::optional<std::string>(std::move(root));
  }
  if (platform::isDirectory(operand)) return operand;
  error = "„" + catalog::displayPathUtf8(operand, '/') + "“ není složka ani písmeno jednotky";
  return std::nullopt;
}

ScanProgress::ScanProgress(std::FILE *err) : m_err(err), m_shown(platform::isTerminal(err)) {}

ScanProgress::~ScanProgress() {
  if (m_shown && m_drawn) std::fputs("\r\033[K", m_err);
}

bool ScanProgress::due() {
  if (!m_shown) return false;
  const auto now = std::chrono::steady_clock::now();
  // m_last means nothing until the first draw, so m_drawn is asked first and the first call draws
  // at once.
  if (m_drawn && now - m_last < std::chrono::milliseconds(100)) return false;
  m_last = now;
  m_drawn = true;
  return true;
}

void ScanProgress::draw(const std::string &line) {
  // The carriage return and the erase to the line's end keep a shorter text from leaving the tail
  // of a longer one; without a newline the text needs the flush to appear.
  std::fprintf(m_err, "\r\033[K%s", line.c_str());
  std::fflush(m_err);
}

void ScanProgress::starting(std::uint64_t totalBytes) {
  m_hashTotal = totalBytes;
  m_hashStart = std::chrono::steady_clock::now();
}

void ScanProgress::bytesRead(std::uint64_t total) {
  if (!due()) return;
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - m_hashStart;
  draw(catalog::hashProgressText(total, m_hashTotal, elapsed.count()));
}

void ScanProgress::unreadable(std::string_view directory, int err) {
  // Clears the progress line so that the message starts on an empty one; the next redraw then
  // falls below the message.
  if (m_shown && m_drawn) std::fputs("\r\033[K", m_err);
  std::fprintf(m_err, "diskarta-cli: složku „%s“ nelze přečíst (%s); katalog ji má prázdnou\n",
               catalog::displayPathUtf8(directory, '/').c_str(), systemReason(err).c_str());
  std::fflush(m_err);
}

void ScanProgress::reading(std::string_view directory, std::uint64_t entriesSoFar) {
  if (!due()) return;
  std::string shown = catalog::displayPathUtf8(directory, '/');
  constexpr std::size_t kLongest = 60;  // bytes of the directory's end shown, so that one line stays one
  if (shown.size() > kLongest) {
    // A cut by bytes can land inside a UTF-8 character, so it moves on past continuation bytes.
    // For 100 bytes the cut starts at 40; if bytes 40 and 41 are continuations, it ends at 42 and
    // 58 bytes are shown.
    std::size_t cut = shown.size() - kLongest;
    while (cut < shown.size() && catalog::isUtf8Continuation(shown[cut])) ++cut;
    shown = "…" + shown.substr(cut);
  }
  std::fprintf(m_err, "\r\033[KNačteno položek: %llu   %s", static_cast<unsigned long long>(entriesSoFar),
               shown.c_str());
  std::fflush(m_err);
}

}  // namespace cli

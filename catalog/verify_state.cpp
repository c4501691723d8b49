/*
 * Turns the state of a verify into lines of text and back, and keeps that text in a side file of
 * the catalog. Writing goes from verifyStateText to a whole-file replacement under the catalog's
 * lock. Reading goes through parseVerifyState, which takes the first three lines by position and
 * the later ones by their mark. What the parser refuses leaves as VerifyStateError naming the
 * line, to which readVerifyState adds the file. The writer and the parser must be changed
 * together.
 */
#include "catalog/verify_state.h"

#include "catalog/catalog_files.h"
#include "catalog/checksum_file.h"
#include "catalog/name_encoding.h"
#include "platform/byte_stream.h"
#include "platform/file_ops.h"
#include "platform/locale_formats.h"

namespace catalog {

namespace {

constexpr std::string_view kHeader = "# diskarta verify 1";
constexpr std::string_view kTimesMark = "#@ ";
constexpr std::string_view kCountsMark = "#+ ";
constexpr std::string_view kMessageMark = "#? ";
constexpr std::string_view kStopped = "stopped";
constexpr std::string_view kComplete = "complete";

[[noreturn]] void damaged(std::size_t line, const std::string &what) {
  throw VerifyStateError("řádek " + std::to_string(line) + ": " + what);
}

// A time before 1970 is written as 0, because the reader takes unsigned numbers and a negative one
// cast directly would become a huge value.
std::uint64_t asNumber(std::time_t t) { return static_cast<std::uint64_t>(t < 0 ? 0 : t); }

void readTimes(std::string_view line, std::size_t lineNumber, VerifyState &state) {
  std::uint64_t n[2];
  // takeLineNumbers moves `line` past the two numbers and their blanks, so what is left must be
  // exactly one of the two words.
  if (!takeLineNumbers(line, n, 2) || (line != kStopped && line != kComplete))
    damaged(lineNumber, "chybný řádek s časem ověření");
  state.started = static_cast<std::time_t>(n[0]);
  state.saved = static_cast<std::time_t>(n[1]);
  state.complete = line == kComplete;
}

void readCounts(std::string_view line, std::size_t lineNumber, VerifyState &state) {
  // A blank is added because each number is expected to have one after it, while the last count
  // ends the line; whatever is left after kVerifyKinds numbers is refused.
  const std::string withBlank = std::string(line) + ' ';
  std::string_view rest = withBlank;
  if (!takeLineNumbers(rest, state.counts.data(), kVerifyKinds) || !rest.empty())
    damaged(lineNumber, "chybný řádek s počty");
}

std::string unescaped(std::string_view text, std::size_t lineNumber) {
  try {
    return unescapedLineText(text, lineNumber);
  } catch (const ChecksumFileError &e) {
    throw VerifyStateError(e.what());
  }
}

VerifyFinding findingOf(std::string_view line, std::size_t lineNumber, std::string message) {
  std::uint64_t n[3];
  // The kind comes from the file, so it is checked against kVerifyKinds before it is cast. What is
  // left of the line is the path, which may hold blanks but must not be empty.
  if (!takeLineNumbers(line, n, 3) || n[0] >= kVerifyKinds || line.empty()) damaged(lineNumber, "chybný řádek souboru");
  VerifyFinding f;
  f.kind = static_cast<VerifyKind>(n[0]);
  f.size = n[1];
  f.errorOffset = n[2];
  f.errorMessage = std::move(message);
  f.path = unescaped(line, lineNumber);
  return f;
}

}  // namespace

std::string verifyStateText(const VerifyState &state) {
  std::string text(kHeader);
  text += '\n';
  text += std::string(kTimesMark) + std::to_string(asNumber(state.started)) + ' ' + std::to_string(asNumber(state.saved)) +
          ' ' + std::string(state.complete ? kComplete : kStopped) + '\n';
  text += kCountsMark;
  for (std::size_t k = 0; k < kVerifyKinds; ++k) text += (k ? " " : "") + std::to_string(state.counts[k]);
  text += '\n';
  for (const VerifyFinding &f : state.checked) {
    // The message goes before its file's line, since the parser holds it for the next finding it
    // meets.
    if (f.kind == VerifyKind::kUnreadable) text += std::string(kMessageMark) + escapedLineText(f.errorMessage) + '\n';
    text += std::to_string(static_cast<int>(f.kind)) + ' ' + std::to_string(f.size) + ' ' +
            std::to_string(f.errorOffset) + ' ' + escapedLineText(f.path) + '\n';
  }
  return text;
}

VerifyState parseVerifyState(std::string_view text) {
  VerifyState state;
  std::size_t lineNumber = 0;
  std::string message;
  while (!text.empty()) {
    ++lineNumber;
    const std::size_t end = text.find('\n');
    if (end == std::string_view::npos) damaged(lineNumber, "soubor je useknutý");
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(end + 1);
    if (lineNumber == 1) {
      if (line != kHeader) damaged(1, "není to soubor stavu ověření Diskarty");
    } else if (lineNumber == 2) {
      if (!line.starts_with(kTimesMark)) damaged(2, "chybí čas ověření");
      readTimes(line.substr(kTimesMark.size()), lineNumber, state);
    } else if (lineNumber == 3) {
      if (!line.starts_with(kCountsMark)) damaged(3, "chybí počty");
      readCounts(line.substr(kCountsMark.size()), lineNumber, state);
    } else if (line.starts_with(kMessageMark)) {
      message = unescaped(line.substr(kMessageMark.size()), lineNumber);
    } else if (!line.starts_with("#")) {
      // The exchange empties the message, so that it belongs to this file alone and the next one
      // starts without. Other # lines are skipped here but still counted.
      state.checked.push_back(findingOf(line, lineNumber, std::exchange(message, {})));
    }
  }
  if (lineNumber < 3) damaged(lineNumber + 1, "soubor je useknutý");
  return state;
}

std::string verifyStateFileFor(std::string_view name) { return CatalogFiles(name).member(kVerifyStateEnding); }

std::optional<VerifyState> readVerifyState(const std::string &name) {
  const std::string path = verifyStateFileFor(name);
  if (!platform::nameIsTaken(path)) return std::nullopt;
  try {
    return parseVerifyState(sideFileText(path));
  } catch (const VerifyStateError &e) {
    throw VerifyStateError("Soubor stavu ověření „" + displayUtf8(path) + "“ je poškozený: " + e.what());
  }
}

std::string shownVerifyTime(std::time_t t) {
  return platform::DateFormatter(platform::LocaleFormats::fromLocale()).format(t);
}

std::string lastVerifyLine(const std::optional<VerifyState> &state) {
  if (!state) return "nikdy";
  return shownVerifyTime(state->saved) + (state->complete ? "" : " (přerušeno)") + ", " +
         verifyCountsText(state->counts);
}

void writeVerifyState(const std::string &name, const VerifyState &state) {
  // The text is made before the lock is taken, which is then held until the replacement has ended.
  const std::string text = verifyStateText(state);
  const CatalogFiles files(name);
  const platform::FileLock lock = files.lock();
  platform::replaceFileBytes(files.member(kVerifyStateEnding), false,
                             [&text](platform::ByteSink &out) { out.write(text); });
}

}  // namespace catalog

// The state of a catalog's last verify, NAME.cd.verify: when it began and last stopped, whether
// it ran to the end, its counts, and for a stopped one the findings of the files it had read, so
// that a resumed verify reads only the rest.
//
//   # diskarta verify 1
//   #@ STARTED SAVED stopped|complete   seconds since the epoch, UTC
//   #+ N N N N N N                      the count of each kind, in VerifyKind's order
//   #? MESSAGE                          a nečitelný file's system message, before its line
//   KIND SIZE OFFSET PATH               a file read (stopped only); PATH written as in #! lines
#pragma once

#include <array>
#include <cstdint>
#include <ctime>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/disc_verify.h"

namespace catalog {

inline constexpr std::string_view kVerifyStateEnding = ".verify";

struct VerifyState {
  std::time_t started = 0;  // when the verify began (a resumed one: when its first part did)
  std::time_t saved = 0;    // when it last stopped, or ended
  bool complete = false;
  VerifyCounts counts{};
  std::vector<VerifyFinding> checked;  // a stopped verify's findings of the files it read
};

// A state file that cannot be read as one: the message is Czech and names the line.
class VerifyStateError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

std::string verifyStateText(const VerifyState &state);
// Throws VerifyStateError.
VerifyState parseVerifyState(std::string_view text);

// NAME.cd.verify
std::string verifyStateFileFor(std::string_view name);

// The catalog's last verify; none when it was never verified (or was updated since). Throws
// VerifyStateError, whose message names the file, and platform::IoError.
std::optional<VerifyState> readVerifyState(const std::string &name);

// The last verify in one line, as the catalog's facts show it: "nikdy" without one, else
// "4.1.2027 21:33:09 (přerušeno), v pořádku: 7, poškozený: 1, ..." (the local time it ended, in
// the form of the catalogs' dates).
std::string lastVerifyLine(const std::optional<VerifyState> &state);

// A time of a verify as the program shows dates: in the form the catalogs' dates take.
std::string shownVerifyTime(std::time_t t);

// Puts the state in place whole, under the catalog's lock: a kill at any moment leaves the old
// state or the new one. Throws platform::IoError (a busy lock too, as the lock's setting says).
void writeVerifyState(const std::string &name, const VerifyState &state);

}  // namespace catalog

// The command line's Czech words for what went wrong: the system's reason behind an error.
#pragma once

#include <string>

namespace cli {

// The reason of the system's error number `err` in Czech ("na zařízení není místo"); a number
// without a Czech text of its own reads as the system's text with the number.
std::string systemReason(int err);

}  // namespace cli

// The command line's Czech words for what went wrong: the system's reason behind an error.
#pragma once

#include <string>

#include "platform/io_error.h"

namespace cli {

// The reason of the system's error number `err` in Czech ("na zařízení není místo"); a number
// without a Czech text of its own reads as the system's text with the number.
std::string systemReason(int err);

// The reason of an input/output error in Czech: the system's, else that of the platform's code.
std::string failureReason(const platform::IoError &error);

// "WHAT „PATH“: REASON", the path decoded for display; a file that could not be created because
// its folder is missing says which folder.
std::string pathFailure(const std::string &what, const std::string &path, const platform::IoError &error);

}  // namespace cli

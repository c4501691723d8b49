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

// The reason of an error about the file `path`, told more exactly where the file shows it: a
// file that could not be created because its folder is missing names that folder, and a fifo
// or a device refused as no file says so.
std::string fileReason(const std::string &path, const platform::IoError &error);

// "WHAT „PATH“: REASON" (fileReason), the path decoded for display.
std::string pathFailure(const std::string &what, const std::string &path, const platform::IoError &error);

}  // namespace cli

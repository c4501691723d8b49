// The one error of every file operation: an input/output error with the platform's code and its message.
#pragma once

#include <stdexcept>
#include <string>

namespace platform {

// Codes of the input/output errors that the program reports by name.
enum IoCode : int {
  kFileNotFound = 2,
  kPathNotFound = 3,
  kTooManyOpenFiles = 4,
  kAccessDenied = 5,
  kReadBeyondEnd = 100,
  kDiskFull = 101,
  kInvalidNumericInput = 106,
};

class IoError : public std::runtime_error {
 public:
  // An error of the platform's own numbering; the message comes from ioMessage(code).
  explicit IoError(int code);
  // An operating-system error: errno is mapped onto the platform's codes where one fits;
  // any other errno keeps its own number and reads "I/O error <errno>".
  static IoError fromErrno(int err);
  // The error of opening or creating `path`: as fromErrno, except that ENOENT becomes
  // "Invalid filename" (code 3) when the directory part of the path does not exist.
  static IoError fromOpen(const std::string &path, int err);
  // An error of the program's own with a message of its own (Czech, for the user), under `code`.
  static IoError withMessage(int code, const std::string &message) { return IoError(code, message, 0); }

  int code() const noexcept { return m_code; }
  // The system's error number the error came from; 0 for one of the platform's own numbering.
  int systemError() const noexcept { return m_systemError; }
  // The file the error is about, where the code that met it said so; "" otherwise.
  const std::string &file() const noexcept { return m_file; }
  // The same error, about `file`.
  IoError about(std::string file) const;

 private:
  IoError(int code, const std::string &message, int systemError);
  int m_code;
  int m_systemError = 0;
  std::string m_file;
};

// The message shown for a code: "File not found", "Disk full", ... or "I/O error <code>".
std::string ioMessage(int code);

// Throws IoError::fromErrno(errno); for the `if (call() < 0) throwErrno();` idiom.
[[noreturn]] void throwErrno();

// Throws IoError::fromErrno(err) when `err` says the process is out of descriptors or memory
// (EMFILE, ENFILE, ENOMEM). An operation that passes over what it may not read uses it so that
// a shortage of the process never passes for a property of a file or directory.
void throwIfOutOfResources(int err);

}  // namespace platform

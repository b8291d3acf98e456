#pragma once
// File, conversion and printer errors travel as exceptions; their messages are Russian, in
// UTF-8, and say what failed, on which file and why. One top-level handler shows them.

#include <exception>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace velaris {

// An error whose message is written for the user: Russian, saying what failed and why.
class UserError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class FileError : public UserError {
  public:
    using UserError::UserError;
};

class ConversionError : public UserError {
  public:
    using UserError::UserError;
};

class PrinterError : public UserError {
  public:
    using UserError::UserError;
};

// Names what the program is doing for as long as it lives ("открытие файла «…»"). When an
// exception leaves the innermost such scope, its description is kept for the top-level handler,
// so that an error which is not itself a UserError (out of memory, say) can still tell the user
// what was interrupted.
class ActionScope {
  public:
    explicit ActionScope(std::string description);
    ~ActionScope();
    ActionScope(const ActionScope&) = delete;
    ActionScope& operator=(const ActionScope&) = delete;

  private:
    std::string description_;
    int uncaught_;
};

// The description of the innermost scope the last exception left on this thread, or empty;
// taking it clears it.
std::string TakeInterruptedAction();

// The Russian message for any exception that reached the top: a UserError's own text, otherwise
// what went wrong in general words and what was interrupted.
std::string DescribeException(const std::exception_ptr& error);

// The reason of a failed system call, in Russian.
std::string DescribeErrno(int err);

// "<action> «<file>»: <reason>." as a FileError; `action` is e.g. "Не удалось открыть файл".
[[noreturn]] void ThrowFileError(std::string_view action, const std::filesystem::path& file,
                                 int err);
[[noreturn]] void ThrowFileError(std::string_view action, const std::filesystem::path& file,
                                 std::string_view reason);

}  // namespace velaris

#pragma once
// File, conversion and printer errors travel as exceptions; their messages are Russian, in
// UTF-8, and say what failed, on which file and why. One top-level handler shows them.

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace velaris {

class FileError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class ConversionError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class PrinterError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The reason of a failed system call, in Russian.
std::string DescribeErrno(int err);

// "<action> «<file>»: <reason>." as a FileError; `action` is e.g. "Не удалось открыть файл".
[[noreturn]] void ThrowFileError(std::string_view action, const std::filesystem::path& file,
                                 int err);
[[noreturn]] void ThrowFileError(std::string_view action, const std::filesystem::path& file,
                                 std::string_view reason);

}  // namespace velaris

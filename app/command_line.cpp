/*
 * Turns the program's arguments into one CommandLine: either a file to open, or a Help, Version or
 * Wrong answer with its message ready to print. Words are read left to right. Help, Version and
 * every error return at once, so any words after them are never looked at.
 */
#include "app/command_line.h"

#include "core/version.h"

namespace velaris {
namespace {

const char kUsage[] =
    "Использование: velaris2 [ФАЙЛ]\n"
    "Веларис 2 — редактор для быстрого набора русского текста.\n"
    "\n"
    "  ФАЙЛ         открыть этот текстовый файл (Windows-1251 или UTF-8)\n"
    "  --help       показать эту справку и выйти\n"
    "  --version    показать версию и выйти\n";

CommandLine Wrong(const std::string& why) {
    return {CommandLine::Action::Wrong, {},
            "velaris2: " + why + "\nСправка: velaris2 --help\n"};
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine line;
    bool optionsOver = false;  // after "--" every word is a file name
    for (const std::string& arg : args) {
        if (!optionsOver && arg == "--") {
            optionsOver = true;
        } else if (!optionsOver && (arg == "--help" || arg == "-h")) {
            return {CommandLine::Action::Help, {}, kUsage};
        } else if (!optionsOver && arg == "--version") {
            return {CommandLine::Action::Version, {}, std::string("Веларис 2, версия ") + kVersion + "\n"};
        } else if (!optionsOver && arg.size() > 1 && arg[0] == '-') {
            // The size check keeps a lone "-" out of this branch, so it is taken as a file name.
            return Wrong("неизвестный параметр «" + arg + "»");
        } else if (!line.file.empty()) {
            // A second file is refused even after "--": "a -- b" gives Wrong.
            return Wrong("можно открыть только один файл");
        } else if (arg.empty()) {
            return Wrong("пустое имя файла");
        } else {
            line.file = arg;
        }
    }
    return line;
}

}  // namespace velaris

#pragma once
// The command line: one file to open, or --help or --version, answered in Russian before any
// window is made (so they work without a display).

#include <string>
#include <vector>

namespace velaris {

struct CommandLine {
    enum class Action { Run, Help, Version, Wrong };
    Action action = Action::Run;
    std::string file;     // as given (relative or absolute); empty: none
    std::string message;  // what to print for Help, Version and Wrong
};

// `args` without the program's own name.
CommandLine ParseCommandLine(const std::vector<std::string>& args);

}  // namespace velaris

#pragma once
// Lines of a text file read whole: CR, LF or CR LF end a line.

#include <string_view>

namespace velaris {

// Calls `each(lineNumber, line)` for every line, numbered from 1, without its line end.
template <typename Each>
void ForEachLine(std::string_view text, Each each) {
    int number = 0;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = text.size();
        each(++number, text.substr(start, end - start));
        start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
}

}  // namespace velaris

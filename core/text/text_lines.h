#pragma once
// Lines of a text file read whole: CR, LF or CR LF end a line; pieces of a text between a
// separator.

#include <algorithm>
#include <string_view>
#include <vector>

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

// The pieces of `text` between the characters `by`, empty ones included.
inline std::vector<std::string_view> SplitAt(std::string_view text, char by) {
    std::vector<std::string_view> parts;
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = std::min(text.find(by, start), text.size());
        parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

}  // namespace velaris

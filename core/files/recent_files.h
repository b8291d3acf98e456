#pragma once
// The documents opened or saved last, newest first, each once, at most eight.

#include <cstddef>
#include <string>
#include <vector>

namespace velaris {

inline constexpr std::size_t kRecentFiles = 8;

// `list` with `path` in front (moved there when it was in the list already).
std::vector<std::string> WithRecentFile(std::vector<std::string> list, const std::string& path);
std::vector<std::string> WithoutRecentFile(std::vector<std::string> list, const std::string& path);

}  // namespace velaris

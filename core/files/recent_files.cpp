/*
 * Keeps the recent list by value: adding erases every copy of the path, puts it first and cuts the
 * list to eight; removing only erases.
 */
#include "core/files/recent_files.h"

#include <algorithm>

namespace velaris {

std::vector<std::string> WithRecentFile(std::vector<std::string> list, const std::string& path) {
    list = WithoutRecentFile(std::move(list), path);
    list.insert(list.begin(), path);
    if (list.size() > kRecentFiles) list.resize(kRecentFiles);
    return list;
}

std::vector<std::string> WithoutRecentFile(std::vector<std::string> list, const std::string& path) {
    std::erase(list, path);
    return list;
}

}  // namespace velaris

#pragma once
// What the fuzz targets share: a scratch program folder, files put into it, and a check that
// stops the run (so the fuzzer keeps the input) when a property does not hold.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>

namespace velaris::fuzz {

inline const std::filesystem::path& Folder() {
    static const std::filesystem::path folder = [] {
        char pattern[] = "/tmp/velaris-fuzz-XXXXXX";
        return std::filesystem::path(::mkdtemp(pattern));
    }();
    return folder;
}

inline void Put(const std::filesystem::path& relative, std::string_view bytes) {
    std::filesystem::create_directories((Folder() / relative).parent_path());
    std::ofstream(Folder() / relative, std::ios::binary).write(bytes.data(), bytes.size());
}

inline void Check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace velaris::fuzz

#pragma once
// A Speller over a Hunspell dictionary (an .aff and a .dic file). The dictionary speaks its own
// encoding, which its .aff names in SET (Debian's Russian one is UTF-8; older ones are KOI8-R):
// words go to it from code page 1251 and come back converted.
//
// Kept apart from the rest of core in a library of its own, the one part that links libhunspell:
// the rules of spelling.h and their tests need no dictionary.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/spelling/spelling.h"

class Hunspell;

namespace velaris {

// Where Debian's hunspell-* packages put their dictionaries.
inline constexpr const char* kSpellingFolder = "/usr/share/hunspell";
inline constexpr const char* kRussianSpelling = "ru_RU";
inline constexpr const char* kEnglishSpelling = "en_US";

class HunspellSpeller : public Speller {
  public:
    ~HunspellSpeller() override;

    // The dictionary `name` of `folder`; nullopt when its files are not there (the package is not
    // installed). Throws FileError naming the file and the fault when they cannot be read, are
    // damaged or speak an encoding this program does not convert.
    static std::unique_ptr<HunspellSpeller> Open(const std::filesystem::path& folder,
                                                 std::string_view name);
    static bool Installed(const std::filesystem::path& folder, std::string_view name);

    bool Knows(std::string_view word) const override;
    std::vector<std::string> Suggest(std::string_view word) const override;

  private:
    enum class Encoding { Utf8, Koi8r, Cp1251 };
    HunspellSpeller(std::unique_ptr<Hunspell> hunspell, Encoding encoding);
    std::optional<std::string> ToDictionary(std::string_view word) const;
    std::optional<std::string> FromDictionary(std::string_view word) const;

    std::unique_ptr<Hunspell> hunspell_;
    Encoding encoding_;
};

}  // namespace velaris

/*
 * Parameterised tests check which sound file KeySoundFile picks for a key code and a shift flag.
 * Each case gives a set of file names that stands in for the sound folder, and a lambda answers
 * whether a path exists by looking its file name up in that set, so no disk is touched. A case
 * expects either one file name or silence, and a chosen file must sit directly in the folder that
 * was passed in.
 */
#include "core/key_sound.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace velaris {
namespace {

// One row of the table; its name becomes the test's name through the name generator at the end of
// the instantiation.
struct SoundCase {
    const char* name;
    int code;
    bool shifted;
    std::set<std::string> files;  // what the folder holds
    const char* played;           // empty: silence
};

class KeySounds : public ::testing::TestWithParam<SoundCase> {};

TEST_P(KeySounds, FileChosen) {
    const SoundCase& c = GetParam();
    // The existence check looks only at the file name and ignores the folder part of the path, so
    // the folder is checked on its own after the call.
    const auto file = KeySoundFile("звуки", c.code, c.shifted, [&](const std::filesystem::path& p) {
        return c.files.count(p.filename().string()) > 0;
    });
    // An absent result compares as the empty string, which is how the silence cases match.
    EXPECT_EQ(file ? file->filename().string() : "", c.played);
    if (file) EXPECT_EQ(file->parent_path(), std::filesystem::path("звуки"));
}

// Holds both the "s"-prefixed shifted files and the plain ones for the codes under test, yet the
// 'w' case still expects silence with it.
const std::set<std::string> kAll = {"81.wav", "s81.wav", "49.wav",  "s49.wav", "44.wav",  "s44.wav",
                                    "51.wav", "s51.wav", "191.wav", "189.wav", "32.wav",  "10.wav",
                                    "13.wav", "113.wav", "83.wav",  "184.wav", "168.wav", "71.wav"};
// Has no "s"-prefixed files, so each case using it expects the fallback to the plain file of the
// same code, as with "!" giving 49.wav instead of s49.wav.
const std::set<std::string> kPlainOnly = {"81.wav", "49.wav", "44.wav", "51.wav"};

INSTANTIATE_TEST_SUITE_P(
    Part, KeySounds,
    ::testing::Values(
        // On-screen keys carry 1251 character codes and never shifted on entry.
        SoundCase{"UpperCaseRussianLetter", 0xC9 /* Й */, false, kAll, "81.wav"},
        SoundCase{"LowerCaseRussianLetter", 0xE9 /* й */, false, kAll, "81.wav"},
        SoundCase{"PhysicalQWithShift", 81, true, kAll, "s81.wav"},
        SoundCase{"PhysicalQWithShiftNoShiftedFile", 81, true, kPlainOnly, "81.wav"},
        SoundCase{"Exclamation", '!', false, kAll, "s49.wav"},
        SoundCase{"ExclamationNoShiftedFile", '!', false, kPlainOnly, "49.wav"},
        SoundCase{"Comma", ',', false, kAll, "s44.wav"},
        SoundCase{"CommaNoShiftedFile", ',', false, kPlainOnly, "44.wav"},
        SoundCase{"Numero", 185, false, kAll, "s51.wav"},
        SoundCase{"NumeroNoShiftedFile", 185, false, kPlainOnly, "51.wav"},
        SoundCase{"Period", '.', false, kAll, "191.wav"},
        SoundCase{"Minus", '-', false, kAll, "189.wav"},
        SoundCase{"Space", ' ', false, kAll, "32.wav"},
        SoundCase{"OnScreenEnter", 10, false, kAll, "10.wav"},
        SoundCase{"PhysicalEnter", 13, false, kAll, "13.wav"},
        SoundCase{"LatinLowerCase", 'q', false, kAll, "113.wav"},
        SoundCase{"PhysicalCodeInLetterRange", 219, false, kAll, "83.wav"},
        SoundCase{"SmallYoKeepsItsCode", 184, false, kAll, "184.wav"},
        SoundCase{"CapitalYoKeepsItsCode", 168, false, kAll, "168.wav"},
        SoundCase{"MissingFileIsSilence", 'w', false, kAll, ""},
        SoundCase{"EmptyFolder", 0xE9, false, {}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velaris

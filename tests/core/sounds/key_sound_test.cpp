/*
 * Checks which WAV file a key press plays and how the sound cache treats files. The KeySounds
 * cases give KeySoundFile a folder name, a key code, a shift flag and an existence check answered
 * from a set of file names, so no disk is touched, and compare the chosen file name or silence.
 * RefusedSoundTest writes a bad file into a temporary folder and expects KeySoundCache::Get to
 * report the problem once and then return nothing. A last test checks that the cache rereads a
 * file only when it changes, throws FileError for a missing one, and that WavSeconds measures
 * length.
 */
#include "core/sounds/key_sound.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <set>
#include <string>

#include "core/sounds/key_sound_cache.h"
#include "core/text/errors.h"
#include "tests/core/temp_dir.h"
#include "tests/fakes/wav_image.h"

namespace velaris {
namespace {

// One case: a key code, whether shift was held, the file names that count as present, and the file
// expected to play.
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
    // The lambda answers each existence query from the case's set by file name alone, so each case
    // decides what is present without a real folder.
    const auto file = KeySoundFile("звуки", c.code, c.shifted, [&](const std::filesystem::path& p) {
        return c.files.count(p.filename().string()) > 0;
    });
    // No result compares as an empty name, which is what the silence cases expect.
    EXPECT_EQ(file ? file->filename().string() : "", c.played);
    if (file) {
        // The chosen file must sit directly in the folder that was passed, and the Cyrillic folder
        // name must come back unchanged.
        EXPECT_EQ(file->parent_path(), std::filesystem::path("звуки"));
    }
}

// Every file any case may need, shifted variants included, so a shifted file wins wherever the
// rules pick one.
const std::set<std::string> kAll = {"81.wav", "s81.wav", "49.wav",  "s49.wav", "44.wav",  "s44.wav",
                                    "51.wav", "s51.wav", "191.wav", "189.wav", "32.wav",  "10.wav",
                                    "13.wav", "113.wav", "83.wav",  "184.wav", "168.wav", "71.wav"};
// Only unshifted files, so cases that would play a shifted sound must fall back to the plain file
// of the same number.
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

namespace velaris {
namespace {

// A silent sound of `seconds` at 8000 Hz.
std::string SilentWav(double seconds) {
    // 16000 zero bytes per second of sound at 8000 Hz, so 0.03 s gives 480 bytes and 0.05 s gives
    // 800.
    return testing::WavImage(std::string(static_cast<std::size_t>(seconds * 16000), '\0'), 8000);
}

// make writes the bad file at the given path; problem is a fragment that the reported message must
// contain.
struct RefusedCase {
    const char* name;
    std::function<void(const std::filesystem::path&)> make;
    const char* problem;
};

class RefusedSoundTest : public ::testing::TestWithParam<RefusedCase> {};

// Refused files are said once and never read again until they change.
TEST_P(RefusedSoundTest, SaidOnceAndSkipped) {
    testing::TempDir dir;
    const std::filesystem::path file = dir.path() / "81.wav";
    GetParam().make(file);
    KeySoundCache cache;
    // The first Get reads and refuses the file, giving no sound and a message naming both the
    // reason and the file.
    const KeySoundCache::Sound first = cache.Get(file);
    EXPECT_TRUE(first.wav.empty());
    EXPECT_NE(first.problem.find(GetParam().problem), std::string::npos) << first.problem;
    EXPECT_NE(first.problem.find("81.wav"), std::string::npos);
    // A second Get on the unchanged file returns neither sound nor message, so each refusal is
    // reported once.
    const KeySoundCache::Sound again = cache.Get(file);
    EXPECT_TRUE(again.wav.empty() && again.problem.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Files, RefusedSoundTest,
    ::testing::Values(
        RefusedCase{"NoWav",
                    [](const auto& f) { std::ofstream(f, std::ios::binary) << "RIFF, no sound"; },
                    "не звук WAV"},
        RefusedCase{"LongerThanTwoSeconds",
                    [](const auto& f) { std::ofstream(f, std::ios::binary) << SilentWav(2.5); },
                    "длиннее двух секунд"},
        // Sparse: 300 MB that take no disk, and must take no time either.
        RefusedCase{"LargerThan16MB",
                    [](const auto& f) {
                        std::ofstream(f, std::ios::binary) << SilentWav(0.1);
                        // 300u << 20 is 314572800 bytes behind a valid short WAV header, so the
                        // refusal has to come from the size and not from the content.
                        std::filesystem::resize_file(f, 300u << 20);
                    },
                    "больше 16 МБ"}),
    [](const auto& info) { return std::string(info.param.name); });

// Each Sound carries an id: the same id from a repeated Get shows the file was not read again, a
// new id after a rewrite shows it was.
TEST(KeySoundCache, ReadsAFileAgainOnlyWhenItChanged) {
    testing::TempDir dir;
    const std::filesystem::path file = dir.path() / "81.wav";
    std::ofstream(file, std::ios::binary) << SilentWav(0.03);
    KeySoundCache cache;
    const KeySoundCache::Sound first = cache.Get(file);
    EXPECT_EQ(first.wav, SilentWav(0.03));
    EXPECT_TRUE(first.problem.empty());
    EXPECT_EQ(cache.Get(file).id, first.id);

    std::ofstream(file, std::ios::binary) << SilentWav(0.05);  // another size
    const KeySoundCache::Sound changed = cache.Get(file);
    EXPECT_NE(changed.id, first.id);
    EXPECT_EQ(changed.wav, SilentWav(0.05));

    std::filesystem::remove(file);
    // Once the file is gone, Get throws rather than returning an empty sound.
    EXPECT_THROW(cache.Get(file), FileError);
    EXPECT_NEAR(WavSeconds(SilentWav(1.5)), 1.5, 1e-6);
    // A bare RIFF, WAVE and data header with no samples gives a negative length rather than zero.
    EXPECT_LT(WavSeconds("RIFF1234WAVEdata"), 0);
}

}  // namespace
}  // namespace velaris

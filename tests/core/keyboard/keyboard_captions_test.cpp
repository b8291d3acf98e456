#include "core/keyboard/keyboard_captions.h"

#include <gtest/gtest.h>

#include <functional>

#include "core/text/cp1251.h"

namespace velaris {
namespace {

std::size_t Key(const char* id) {
    for (std::size_t i = 0; i < kLetterKeyCount; ++i) {
        if (std::string_view(kLetterKeys[i].id) == id) return i;
    }
    ADD_FAILURE() << id;
    return 0;
}

std::string CaptionOf(const KeyboardCaptions& k, const char* id) {
    return Cp1251ToUtf8(k.Caption(Key(id)));
}

// The Part's sequences of clicks, each followed by the captions of two keys and the flags.
struct Sequence {
    const char* name;
    std::vector<std::function<void(KeyboardCaptions&)>> clicks;
    const char* q;   // caption of Q
    const char* ee;  // caption of EE
    bool shift, caps, english;
};

class Captions : public ::testing::TestWithParam<Sequence> {};

TEST_P(Captions, AfterClicks) {
    KeyboardCaptions k;
    for (const auto& click : GetParam().clicks) click(k);
    EXPECT_EQ(CaptionOf(k, "Q"), GetParam().q);
    EXPECT_EQ(CaptionOf(k, "EE"), GetParam().ee);
    EXPECT_EQ(k.ShiftEngaged, GetParam().shift);
    EXPECT_EQ(k.CapsLockOn, GetParam().caps);
    EXPECT_EQ(k.EnglishLayout, GetParam().english);
}

const auto typed = [](KeyboardCaptions& k) { k.CharacterTyped(); };
const auto shift = [](KeyboardCaptions& k) { k.ShiftClick(); };
const auto caps = [](KeyboardCaptions& k) { k.CapsLockClick(); };
const auto layout = [](KeyboardCaptions& k) { k.ENRUSClick(); };
const auto lower = [](KeyboardCaptions& k) { k.SetKeysLowerCase(); };

INSTANTIATE_TEST_SUITE_P(
    Part, Captions,
    ::testing::Values(
        Sequence{"AtStart", {}, "Й", "Ё", true, false, false},
        Sequence{"FirstLetterDropsTheCase", {typed}, "й", "ё", false, false, false},
        Sequence{"ShiftThenLetter", {typed, shift, typed}, "й", "ё", false, false, false},
        Sequence{"ShiftTwice", {typed, shift, shift}, "й", "ё", false, false, false},
        Sequence{"CapsOnKeepsUpperCase", {typed, caps, typed}, "Й", "Ё", false, true, false},
        Sequence{
            "CapsThenShiftThenLetter", {typed, caps, shift, typed}, "й", "ё", false, true, false},
        Sequence{"FirstCapsShowsNoChange", {caps}, "Й", "Ё", true, true, false},
        // The window's first-letter rule drops the case: Shift no longer looks pressed.
        Sequence{"LowerCaseLetsShiftGo", {lower}, "й", "ё", false, false, false},
        Sequence{"EnglishLayout", {typed, layout}, "q", "/", false, false, true},
        Sequence{"EnglishUpperCase", {layout}, "Q", "/", true, false, true},
        Sequence{"ThereAndBack", {typed, layout, layout}, "й", "ё", false, false, false},
        // Back in Russian the captions take the case the keys have now.
        Sequence{"BackTakesTheCurrentCase",
                 {typed, layout, shift, layout},
                 "Й",
                 "Ё",
                 true,
                 false,
                 false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Captions, EnglishSymbolKeysAndSavedCaptions) {
    KeyboardCaptions k;
    k.ENRUSClick();
    const std::pair<const char*, const char*> symbols[] = {
        {"FX", "["}, {"SC", "]"}, {"CC", ";"}, {"MZ", "\""}, {"BB", ","}, {"YY", "."}, {"EE", "/"}};
    for (const auto& [id, symbol] : symbols) EXPECT_EQ(CaptionOf(k, id), symbol) << id;
    EXPECT_EQ(Cp1251ToUtf8(k.SavedRussianCaptions[Key("A")]), "Ф");
    k.SetKeysLowerCase();
    EXPECT_EQ(CaptionOf(k, "A"), "a");
    EXPECT_EQ(CaptionOf(k, "FX"), "[");
}

// An on-screen key sounds and counts as the physical key that types its character on a Russian
// keyboard: never as the key whose code its character happens to have ("(" is 40, Down).
TEST(PhysicalKeyOf, TheKeyThatTypesTheCharacter) {
    const struct {
        const char* c;
        std::uint16_t code;
        bool shifted;
    } cases[] = {
        {"й", 'Q', false},  {"Й", 'Q', true}, {"ё", 192, false}, {"х", 219, false},
        {"t", 'T', false},  {"T", 'T', true}, {"5", '5', false}, {"(", '9', true},
        {"%", '5', true},   {"&", '7', true}, {"'", 222, false}, {".", 191, false},
        {",", 191, true},   {"_", 189, true}, {"№", '3', true},  {"@", '2', true},
        {"\x01", 0, false},
    };
    for (const auto& c : cases) {
        const PhysicalKey key = PhysicalKeyOf(Cp(c.c)[0]);
        EXPECT_EQ(key.code, c.code) << c.c;
        EXPECT_EQ(key.shifted, c.shifted) << c.c;
    }
}

}  // namespace
}  // namespace velaris

/*
 * Tests PlaceMnemonics, which gives each menu caption an & mark on a key not yet taken, and
 * MnemonicKey, which reports the physical key of a caption's mark. Captions are written in UTF-8,
 * turned into cp1251 with Cp before the call and turned back with Cp1251ToUtf8 for comparison. The
 * reserved list holds key codes that are already taken. The expected results show that a Cyrillic
 * and a Latin letter on the same physical key compete for it.
 */
#include "core/keyboard/menu_mnemonics.h"

#include <gtest/gtest.h>

#include <cctype>

#include "core/text/cp1251.h"

namespace velaris {
namespace {

// A caption list in, the reserved key codes, and the captions expected out, also in UTF-8.
struct Case {
    const char* name;
    std::vector<const char*> captions;  // UTF-8
    std::vector<std::uint16_t> reserved;
    std::vector<const char*> placed;
};

class Mnemonics : public ::testing::TestWithParam<Case> {};

TEST_P(Mnemonics, Placed) {
    std::vector<std::string> captions;
    // PlaceMnemonics is given cp1251 bytes, so each UTF-8 caption is converted first; its output
    // is converted back before comparing.
    for (const char* c : GetParam().captions) captions.push_back(Cp(c));
    const std::vector<std::string> placed = PlaceMnemonics(captions, GetParam().reserved);
    std::vector<std::string> shown;
    for (const std::string& p : placed) shown.push_back(Cp1251ToUtf8(p));
    EXPECT_EQ(shown, std::vector<std::string>(GetParam().placed.begin(), GetParam().placed.end()));
}

// The letter keys' codes equal the uppercase Latin letter's code, so a character literal serves as
// the key code.
constexpr std::uint16_t kKeyA = 'A';  // Ф in the Russian layout
constexpr std::uint16_t kKeyT = 'T';  // Е

// Example: in "Latin and Cyrillic share keys", &Файл keeps the A key (Ф is on A), so &Apple cannot
// keep A and its mark moves to the next free letter, p.
INSTANTIATE_TEST_SUITE_P(
    Menus, Mnemonics,
    ::testing::Values(
        Case{"marks kept", {"&Файл", "&Вид"}, {}, {"&Файл", "&Вид"}},
        Case{"first letters when unmarked", {"Файл", "Вид"}, {}, {"&Файл", "&Вид"}},
        // A mark is kept before an unmarked caption above it chooses.
        Case{"a mark wins over an earlier choice", {"Формат", "&Файл"}, {}, {"Ф&ормат", "&Файл"}},
        Case{"a later word's start before inner letters",
             {"&Справка", "Сохранить как"},
             {},
             {"&Справка", "Сохранить &как"}},
        Case{"inner letter when no word start is free",
             {"&Сервис", "Справка"},
             {},
             {"&Сервис", "С&правка"}},
        // One key for Ф and A, and for Е and T: a reserved key moves the mark, even a Latin one.
        Case{"a reserved key moves the mark", {"&Файл"}, {kKeyA}, {"Ф&айл"}},
        Case{"Latin and Cyrillic share keys", {"&Файл", "&Apple"}, {}, {"&Файл", "A&pple"}},
        Case{"a reserved Latin key moves a Cyrillic mark",
             {"&Tab", "&Еда"},
             {kKeyT},
             {"T&ab", "Е&да"}},
        Case{"the same letter in two cases", {"&Вид", "&вставка"}, {}, {"&Вид", "в&ставка"}},
        Case{"digits count, signs never", {"&1 файл", "- + ="}, {}, {"&1 файл", "- + ="}},
        Case{"literal ampersands stay literal", {"Я && ты"}, {}, {"&Я && ты"}},
        Case{"no key left: none", {"&Аа", "Аа"}, {}, {"&Аа", "Аа"}}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores, so every other byte becomes
        // '_': "no key left: none" turns into "no_key_left__none".
        std::string name;
        for (const char c : std::string(info.param.name)) name += std::isalnum(c) ? c : '_';
        return name;
    });

// A caption with no mark, or with only the doubled "&&" that stands for a literal ampersand, gives
// 0. "&Найти:" gives 'Y' because Н is typed on the Y key.
TEST(Mnemonics, KeyIsThePhysicalKey) {
    EXPECT_EQ(MnemonicKey(Cp("&Файл")), 'A');
    EXPECT_EQ(MnemonicKey(Cp("Ф&айл")), 'F');
    EXPECT_EQ(MnemonicKey(Cp("&Найти:")), 'Y');
    EXPECT_EQ(MnemonicKey(Cp("Я && ты")), 0);
    EXPECT_EQ(MnemonicKey(Cp("Файл")), 0);
}

}  // namespace
}  // namespace velaris

#include "core/typing/layout_fix.h"

#include <gtest/gtest.h>

#include <set>

#include "core/dictionary/english_words.h"
#include "core/text/cp1251.h"
#include "core/typing/key_layouts.h"

namespace velaris {
namespace {

TEST(KeyLayouts, SameKeysOnTheOtherLayoutWithTheirCase) {
    const struct {
        const char* english;
        const char* russian;
    } cases[] = {
        {"ghbdtn", "привет"},
        {"Ghbdtn", "Привет"},
        {"GHBDTN", "ПРИВЕТ"},
        {"cgfcb,j", "спасибо"},
        {"pyf.", "знаю"},
        {"`krf", "ёлка"},
        {",.;'[]`", "бюжэхъё"},
        {"<>:\"{}~", "БЮЖЭХЪЁ"},
        {"qwertyuiop", "йцукенгшщз"},
        {"asdfghjkl", "фывапролд"},
        {"ZXCVBNM", "ЯЧСМИТЬ"},
        {"ghbdtn? rfr ltkf&", "привет, как дела?"},
        {"@#$^/|", "\"№;:./"},
    };
    auto keyByKey = [](std::string text, char (*key)(char)) {
        for (char& c : text) c = key(c);
        return text;
    };
    for (const auto& c : cases) {
        EXPECT_EQ(keyByKey(c.english, RussianKeyOf), Cp(c.russian)) << c.english;
        EXPECT_EQ(keyByKey(Cp(c.russian), EnglishKeyOf), c.english) << c.russian;
    }
    // Every key of the US layout comes back as it was typed: no two keys share a character.
    for (char c = ' '; c <= '~'; ++c) EXPECT_EQ(EnglishKeyOf(RussianKeyOf(c)), c) << c;
}

TEST(KeyLayouts, ASelectionGoesTheWayMostOfItsLettersSay) {
    EXPECT_EQ(SwitchLayout(Cp("ghbdtn мир")), Cp("привет мир"));
    EXPECT_EQ(SwitchLayout(Cp("привет, vbh")), Cp("ghbdtn? vbh"));
    EXPECT_EQ(SwitchLayout(Cp("руддщ, цщкдв")), Cp("hello? world"));
    // No letters: the signs of Russian letters say the way.
    EXPECT_EQ(SwitchLayout(";"), Cp("ж"));
    EXPECT_EQ(SwitchLayout("1 + 1 = 2"), "1 + 1 = 2");
}

// The dictionary and English lists of the cases below.
class LayoutFixTest : public ::testing::Test {
  protected:
    LayoutFixTest()
        : english_(EnglishWords::FromLines("a\nI\ncd\nis\nman\nspace\nspaces\nhello\n")) {
        for (const char* word :
             {"привет", "спасибо", "знаю", "мир",   "мирю",  "будет", "это",   "хотя", "ёлка",
              "кто-то", "а",       "в",    "linux", "сталь", "стал",  "знают", "все",  "всех",
              "её",     "об",      "о",    "пел",   "по",    "миру",  "к"}) {
            dictionary_.insert(Cp(word));
        }
        lookups_.isDictionaryWord = [this](std::string_view w) {
            return dictionary_.count(ToLower(w)) > 0;
        };
        lookups_.isEnglishWord = [this](std::string_view w) { return english_.Holds(w); };
    }

    std::optional<LayoutFix> Fix(const char* utf8) const {
        return FixLayoutAtWordEnd(Cp(utf8), lookups_);
    }

    std::set<std::string> dictionary_;
    EnglishWords english_;
    LayoutLookups lookups_;
};

TEST_F(LayoutFixTest, WordsTypedOnTheWrongLayoutComeRight) {
    const struct {
        const char* typed;
        std::size_t begin, length;
        const char* fixed;
    } cases[] = {
        {"ghbdtn", 0, 6, "привет"},
        {"Ghbdtn", 0, 6, "Привет"},
        {"GHBDTN", 0, 6, "ПРИВЕТ"},
        {"cgfcb,j", 0, 7, "спасибо"},
        {"CGFCB,J", 0, 7, "СПАСИБО"},  // Caps Lock: "," typed Б
        {"CGFCB<J", 0, 7, "СПАСИБО"},
        {",eltn", 0, 5, "будет"},
        {"'nj", 0, 3, "это"},
        {"[jnz", 0, 4, "хотя"},
        {"`krf", 0, 4, "ёлка"},
        {"rnj-nj", 0, 6, "кто-то"},
        // Signs at the end only when the word needs them.
        {"pyf.", 0, 4, "знаю"},
        {"pyf.,", 0, 4, "знаю"},
        {"vbh.", 0, 3, "мир"},  // not "мирю": the word is one without the sign
        {"cnfk.", 0, 4, "стал"},
        {"vbh,", 0, 3, "мир"},
        // Signs that are none of the word's stay.
        {"\"ghbdtn", 1, 6, "привет"},
        {"(ghbdtn)!", 1, 6, "привет"},
        {"vbh ghbdtn", 4, 6, "привет"},
        {"vbh\u00A0ghbdtn", 4, 6, "привет"},
        {"pyf.n", 0, 5, "знают"},  // one dot between letters: the dictionary decides
        // [ { ` ~ end no word as signs.
        {"dct[", 0, 4, "всех"},
        {"t`", 0, 2, "её"},
        {"vbh]", 0, 3, "мир"},
        // Quotes and brackets around a word.
        {"\"vbh\"", 1, 3, "мир"},
        {"'vbh',", 1, 3, "мир"},
        {"[vbh]", 1, 3, "мир"},
        {"{vbh}", 1, 3, "мир"},
        {"`vbh'", 1, 3, "мир"},
        // Words joined by a hyphen that the dictionary has each.
        {"gj-vbhe", 0, 7, "по-миру"},
        {"ghbdtn-vbh!", 0, 10, "привет-мир"},
        // A letter goes with the word after it.
        {"j,", 0, 2, "об"},
        {"f ghbdtn", 0, 8, "а привет"},
        {"F  D ghbdtn", 0, 11, "А  В привет"},
        {"vbh r ghbdtn", 4, 8, "к привет"},
        {"a ghbdtn", 2, 6, "привет"},  // "a" is English
        // English typed on the Russian layout.
        {"ызфсу", 0, 5, "space"},
        {"Ызфсу", 0, 5, "Space"},
        {"ЫЗФСУ", 0, 5, "SPACE"},
        {"ызфсуб", 0, 6, "space,"},
        {"ызфсую", 0, 6, "space."},
        {"ЫЗФСУБ", 0, 6, "SPACE,"},
        {"(руддщ)", 1, 5, "hello"},
        {"руддщ.", 0, 5, "hello"},  // the full stop typed on the Russian layout stays
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Fix(c.typed), (LayoutFix{c.begin, c.length, Cp(c.fixed)})) << c.typed;
    }
}

TEST_F(LayoutFixTest, WordsTypedOnPurposeStay) {
    for (const char* typed : {
             "man",
             "Man",
             "cd",
             "a",
             "I",
             "q",
             "ls",
             "",
             "vbh ",
             "...",
             "привет",
             "Привет",
             "мир.",
             "Linux",
             "linux,",
             "ghbdtn2",
             "2ghbdtn",
             "user@ghbdtn",
             "ghbdtn/vbh",
             "http://ghbdtn",
             "ghbdtn.vbh",
             "c:\\ghbdtn",
             "ghbмир",
             "ghb!dtn",
             "шы",
             "ыз",
             "ьф",
             "ьфб",
             "фывапр",
             "ывап1",
             "it's",
             "vbh.vbh",
             "-",
             "ghb--dtn",
             // A letter alone, or before a word that stays.
             "f",
             "d",
             "f man",
             "x-f",
             // Options, file names, hosts, abbreviations in capitals.
             "-vbh",
             "--vbh",
             "[-vbh]",
             "\"-vbh\".",
             ".vbh",
             "www.ghbdtn.vbh",
             "GTK",
             "GTK:",
             "RKF",
             "vbh_vbh",
             "%vbh",
             "$vbh",
             "vbh(",
             // Names and units with a capital inside, initials.
             "gHBDTN",
             "kB",
             "V.",
             "R,",
         }) {
        EXPECT_EQ(Fix(typed), std::nullopt) << typed;
    }
}

TEST_F(LayoutFixTest, KeptWordsStayWhateverTheirCase) {
    const KeptWords kept = KeptWords::FromLines(Cp("ghbdtn\r\nЫЗФСУ\r\n"));
    lookups_.kept = &kept;
    EXPECT_EQ(Fix("Ghbdtn,"), std::nullopt);
    EXPECT_EQ(Fix("ызфсу"), std::nullopt);
    EXPECT_EQ(Fix("cgfcb,j"), (LayoutFix{0, 7, Cp("спасибо")}));
}

}  // namespace
}  // namespace velaris

#include "core/typing/typing.h"

#include <gtest/gtest.h>

#include "core/text/cp1251.h"

namespace velaris {
namespace {

TEST(NoteTypedCharacter, ClassifiesAndUpdatesState) {
    SharedState state;
    ParsePunctuationRules(state.PunctuationTable, "01..!?02.,:;03.-+=04.<{([05.>])}0 ");
    struct {
        const char* typed;
        const char* before;  // the character before it, "" at the line's start
        TypedEffect effect;
    } const table[] = {
        {"а", "", TypedEffect::Arms},
        {"Z", "", TypedEffect::Arms},
        {"ё", "", TypedEffect::Arms},
        {"\b", "", TypedEffect::Arms},
        {"\x7f", "", TypedEffect::Arms},
        {" ", "", TypedEffect::EndsWord},
        {"\r", "", TypedEffect::EndsWord},
        {",", "", TypedEffect::Punctuation},
        {"7", "", TypedEffect::Nothing},
        {"\t", "", TypedEffect::Nothing},
        {"№", "", TypedEffect::Nothing},
        // A hyphen inside a word or a number is no dash; after a space or at the start it is.
        {"-", "о", TypedEffect::Nothing},  {"-", "Z", TypedEffect::Nothing},
        {"-", " ", TypedEffect::Punctuation}, {"-", "5", TypedEffect::Nothing},
        {"-", "", TypedEffect::Punctuation},  {"+", "о", TypedEffect::Punctuation},
    };
    for (const auto& c : table) {
        state.CompletionArmed = false;
        state.TypedPrefix = "x";
        const char ch = Cp(c.typed)[0];
        EXPECT_EQ(NoteTypedCharacter(state, ch, Cp(c.before).c_str()[0]), c.effect) << c.typed;
        EXPECT_EQ(state.CompletionArmed, c.effect == TypedEffect::Arms) << c.typed;
        const bool clears =
            c.effect == TypedEffect::EndsWord || c.effect == TypedEffect::Punctuation;
        EXPECT_EQ(state.TypedPrefix.empty(), clears) << c.typed;
    }
    NoteTypedCharacter(state, '(', ' ');
    EXPECT_EQ(state.PendingPunctuation, '(');
    EXPECT_EQ(state.PendingGroup, 4u);
}

TEST(PlaceWordInLine, ReplacesTheFragmentAndTheCharacterAfterIt) {
    struct {
        const char* line;
        int column;
        const char* word;
        const char* expected;
        int expectedColumn;
    } const table[] = {
        {"да пр", 5, "привет", "да привет ", 10},
        {"да пр мир", 5, "привет", "да привет мир", 10},  // the space is replaced
        {"пр", 2, "Привет", "Привет ", 7},
        {"год 2009бы", 10, "был", "год 2009был ", 12},
        {"да (сл", 6, "слово", "да (слово ", 10},  // the "(" stays
        // Signs before the word's first letter stay, whatever rule they have.
        {"Письмо в ООО \"Сев", 17, "Северный", "Письмо в ООО \"Северный ", 23},
        {"да «Сев", 7, "Северный", "да «Северный ", 13},
        {"'Сев", 4, "Северный", "'Северный ", 10},
        {"да \"Сев", 3, "Северный", "да \"Северный ", 13},  // the caret at its start
        // The word and its space give way; what follows them stays.
        {"мир при (", 7, "привет", "мир привет (", 11},
        {"кто-т мир", 5, "кто-то", "кто-то мир", 7},  // a sign inside the word
    };
    for (const auto& c : table) {
        const std::string line = Cp(c.line);
        const WordSplice splice = PlaceWordInLine(line, c.column, Cp(c.word).size());
        const std::string result = line.substr(0, splice.start) + Cp(c.word) + " " +
                                   line.substr(splice.start + splice.removed);
        EXPECT_EQ(Cp1251ToUtf8(result), c.expected) << c.line;
        EXPECT_EQ(splice.column, c.expectedColumn) << c.line;
    }
}

// The add-word key keeps the word as typed; only a capital that marks a sentence's start goes
// (that capital is the sentence's, not the word's).
TEST(WordToAdd, KeepsTheTypedCaseButASentencesCapital) {
    PunctuationTable table;
    ParsePunctuationRules(table, "01..!?02.,:;03.-+=04.<{([05.>])}0");
    const struct {
        const char* before;   // the text before the word in its paragraph
        bool paragraphStart;  // `before` begins the paragraph
        const char* typed;
        const char* stored;
    } cases[] = {
        {"Мы знаем ", true, "Веларис", "Веларис"},
        {"Номер ", true, "СНИЛС", "СНИЛС"},
        {"Он сказал: ", true, "Веларис", "Веларис"},
        {"", true, "Новое", "новое"},
        {"", true, "Я", "я"},
        {"Да. ", true, "Москва", "москва"},
        {"Да. ", true, "СНИЛС", "СНИЛС"},  // more than the first letter: the word's own
        {"Да. ", true, "МоскВа", "москВа"},
        {"Да! «", true, "Ёлка", "ёлка"},
        {"Это «Москва». (", true, "Тверь", "тверь"},
        {"Да ", true, "слово", "слово"},
        {"   ", false, "Веларис", "Веларис"},  // its start unknown: kept as typed
        {"   ", true, "Веларис", "веларис"},
    };
    for (const auto& c : cases) {
        const bool begins = BeginsSentence(table, Cp(c.before), c.paragraphStart);
        EXPECT_EQ(Cp1251ToUtf8(WordToAdd(Cp(c.typed), begins)), c.stored) << c.before << c.typed;
    }
}

TEST(PopupIndentCharacters, FollowsTheWordBeingTyped) {
    EXPECT_EQ(PopupIndentCharacters(Cp("да привет"), 9), 5u);  // the space at position 3, + 2
    EXPECT_EQ(PopupIndentCharacters(Cp("привет"), 3), 3u);     // no space before the caret
    EXPECT_EQ(PopupIndentCharacters(Cp("а п"), 3), 3u);        // never beyond the line
}

// The settings dialog's sample: careless typing through the groups as they stand, a typist's own
// space after a sign taken as the rule's, hyphens left inside their words.
TEST(SpaceAsTyped, CarelessLineThroughTheGroups) {
    PunctuationTable table;
    ParsePunctuationRules(table, "01..!?02.,:;03.-+=04.<{([05.>])}0");
    const struct {
        const char* typed;
        const char* expected;
    } cases[] = {
        {"да ,нет .а вот -так (в скобках )и всё !", "да, нет. А вот - так (в скобках) и всё! "},
        {"привет, мир. как дела? ", "привет, мир. Как дела? "},
        {"что-то, кто-нибудь из-за по-русски", "что-то, кто-нибудь из-за по-русски"},
        {"да -нет, 2-3", "да - нет, 2-3"},
        {"- да, - нет (так)", "- да, - нет (так) "},
        {"а,  б", "а,  б"},  // only the one space right after the sign is the rule's
        {"а+б", "а + б"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Cp1251ToUtf8(SpaceAsTyped(table, Cp(c.typed))), c.expected) << c.typed;
    }
    PunctuationTable none;  // no groups: nothing changes
    EXPECT_EQ(SpaceAsTyped(none, Cp("да ,нет")), Cp("да ,нет"));
}

}  // namespace
}  // namespace velaris

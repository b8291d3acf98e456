/*
 * Tests how WordRanking orders completion candidates for a typed fragment over a twelve-word
 * sorted dictionary. Dictionary builds the word list, Teach feeds a ranking words and context
 * breaks, and FirstPage asks FirstCandidatePage for the first candidates from the first match of
 * the fragment. The cases cover use counts, recency, the previous word, keys a take saves, starter
 * frequencies and pairs, the learned text and the files beside a dictionary, learning from texts
 * and files read in pieces, and the keystroke tally's saved percentage.
 */
#include "core/dictionary/word_ranking.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <stdexcept>

#include "core/dictionary/completion.h"
#include "core/dictionary/dictionary_learning.h"
#include "core/dictionary/learned_file.h"
#include "core/dictionary/text_words.h"
#include "core/files/document_file.h"
#include "core/text/collation.h"
#include "core/text/cp1251.h"
#include "core/text/errors.h"
#include "tests/core/temp_dir.h"

namespace velaris {
namespace {

// The words are converted with Cp and joined with CR LF, one per line; page words are read back
// through Cp1251ToUtf8, so the list holds the 1251 form.
DictionaryWords Dictionary() {
    std::string text;
    for (const char* w : {"ветер", "ветерок", "вечер", "вечером", "добрый", "пример", "привет",
                          "привычка", "при", "природа", "Прага", "простой"}) {
        text += Cp(w) + "\r\n";
    }
    DictionaryWords words;
    // The sorted mode is set before the text is assigned, so the words are taken as a sorted list
    // when they arrive.
    words.SetMode(WordListMode::Sorted);
    words.AssignText(text);
    return words;
}

// Words separated by spaces are learned in turn; "|" breaks the context.
void Teach(WordRanking& ranking, const char* utf8) {
    // Splits on single spaces: "a | b" learns a, breaks the context, then learns b. Empty pieces
    // from doubled spaces are skipped, and a trailing "|" leaves the ranking with no previous
    // word.
    std::string_view rest = utf8;
    while (!rest.empty()) {
        const std::size_t space = rest.find(' ');
        const std::string_view word = rest.substr(0, space);
        if (word == "|") {
            ranking.BreakContext();
        } else if (!word.empty()) {
            ranking.Learn(Cp(std::string(word)));
        }
        // The last word has no space after it; stopping here keeps remove_prefix from running past
        // the end.
        if (space == std::string_view::npos) break;
        rest.remove_prefix(space + 1);
    }
}

// The fragment must have a match in the list, since the optional from FindFirstMatch is
// dereferenced unchecked. Up to count words come back in UTF-8, separated by single spaces.
std::string FirstPage(const DictionaryWords& words, const WordRanking* ranking,
                      const char* typedUtf8, std::size_t count = 3) {
    const std::string typed = Cp(typedUtf8);
    // Filled by FirstCandidatePage; later pages take the same vector, as
    // LaterPagesShowEveryMatchOnce does.
    std::vector<std::size_t> ranked;
    const CandidatePageResult page =
        FirstCandidatePage(words, ranking, typed, *FindFirstMatch(words, typed), ranked);
    std::string out;
    for (std::size_t i = 0; i < std::min(count, page.words.size()); ++i) {
        out += (i ? " " : "") + Cp1251ToUtf8(page.words[i]);
    }
    return out;
}

struct RankCase {
    const char* name;
    const char* learned;
    const char* fragment;
    const char* page;  // its first three words
    // Keys a take costs at the least, handed to SetCheapestTake; one unless a case says otherwise.
    std::size_t cheapestTake = 1;
};

class RankedPageTest : public ::testing::TestWithParam<RankCase> {};

TEST_P(RankedPageTest, OffersTheLikeliestFirst) {
    const DictionaryWords words = Dictionary();
    WordRanking ranking;
    ranking.SetCheapestTake(GetParam().cheapestTake);
    Teach(ranking, GetParam().learned);
    EXPECT_EQ(FirstPage(words, &ranking, GetParam().fragment), GetParam().page);
}

// Traced cases: with "пример" used twice and "привет" once, "пример" leads and "Прага" follows in
// list order; with one use each, the later one wins. Three uses of "ветерок" lose to one "вечером"
// only while "добрый" is the previous word; the trailing "|" removes it. With "при" typed, "при"
// itself needs only its space, so it saves nothing; with a cheapest take of two keys, "при" from
// "пр" saves nothing either and falls behind "Прага". "прибой" is learned but missing from the
// list, so list order stays.
INSTANTIATE_TEST_SUITE_P(
    Cases, RankedPageTest,
    ::testing::Values(
        RankCase{"NothingKnownKeepsListOrder", "", "пр", "Прага при привет"},
        RankCase{"OftenUsedFirst", "пример | привет | пример", "пр", "пример привет Прага"},
        RankCase{"RecentBreaksATie", "привет | пример", "пр", "пример привет Прага"},
        RankCase{"ThePreviousWordWeighsMost",
                 "добрый вечером | ветерок | ветерок | ветерок | добрый", "ве",
                 "вечером ветерок ветер"},
        RankCase{"WithoutItsContextThePairCountsLess",
                 "добрый вечером | ветерок | ветерок | ветерок |", "ве", "ветерок вечером ветер"},
        RankCase{"CapitalsCarriedOver", "пример", "Пр", "Пример Прага При"},
        // A take brings its space: with one key, a word one letter longer saves a key.
        RankCase{"WordsTooShortToSaveAKeyKeepListOrder", "при при при природа", "при",
                 "природа при привет"},
        RankCase{"OneLetterMoreSavesAKeyTakenByOneKey", "при при при природа", "пр",
                 "при природа Прага"},
        // Worth is weighed with the keys a take saves: "природа" saves five, "при" one.
        RankCase{"AWordSavingMoreKeysOutweighsAUseMore", "при при природа", "пр",
                 "природа при Прага"},
        RankCase{"OneLetterMoreSavesNoneTakenByTwoKeys", "при при при природа", "пр",
                 "природа Прага при", 2},
        RankCase{"AWordTheDictionaryLacksIsNotOffered", "прибой прибой", "пр", "Прага при привет"}),
    [](const auto& info) { return std::string(info.param.name); });

// Seven words begin with "пр", and "привычка", learned last, comes first.
TEST(RankedPages, LaterPagesShowEveryMatchOnce) {
    const DictionaryWords words = Dictionary();
    WordRanking ranking;
    Teach(ranking, "простой природа привычка");
    const std::string typed = Cp("пр");
    std::vector<std::size_t> ranked;
    CandidatePageResult page =
        FirstCandidatePage(words, &ranking, typed, *FindFirstMatch(words, typed), ranked);
    ASSERT_EQ(page.words.size(), 7u);  // all that begin with "пр"
    EXPECT_EQ(Cp1251ToUtf8(page.words[0]), "привычка");
    std::vector<std::string> shown = page.words;
    // Each later page starts at the previous page's next index and takes the same ranked vector,
    // so words the first page ranked are not shown again; the loop ends once next reaches the list
    // size.
    for (std::size_t next = page.next; next < words.size(); next = page.next) {
        page = CandidatePage(words, typed, next, kNextPageSize, ranked);
        shown.insert(shown.end(), page.words.begin(), page.words.end());
    }
    // Every word from the first match on, each once.
    std::vector<std::string> expected;
    // Runs to the end of the list; in this dictionary that range holds only the "пр" words, since
    // none sorts after them.
    for (std::size_t i = *FindFirstMatch(words, typed); i < words.size(); ++i) {
        expected.emplace_back(words[i]);
    }
    // Sorting both sides ignores page order, while a word shown twice would still make them
    // differ.
    std::sort(shown.begin(), shown.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(shown, expected);
}

TEST(RankedPages, StarterFrequenciesRankUntilForgetKeepsOnlyThem) {
    const DictionaryWords words = Dictionary();
    RankingModel model;
    model.starterUses = 1;  // the whole corpus counts for one use: two uses outweigh it
    WordRanking ranking(model);
    ranking.SetStarter({{Cp("природа"), 5}, {Cp("простой"), 2}});
    // With nothing learned, the starter counts 5 and 2 rank "природа" and "простой" ahead of the
    // list order.
    EXPECT_EQ(FirstPage(words, &ranking, "пр"), "природа простой Прага");
    Teach(ranking, "пример пример");
    EXPECT_EQ(FirstPage(words, &ranking, "пр"), "пример природа простой");
    // Forget clears what was learned but not the starter, so the first ranking returns.
    ranking.Forget();
    EXPECT_FALSE(ranking.HasLearned());
    EXPECT_EQ(FirstPage(words, &ranking, "пр"), "природа простой Прага");
}

TEST(RankedPages, StarterPairsRankAfterTheirPreviousWordUntilReplaced) {
    const DictionaryWords words = Dictionary();
    WordRanking ranking;
    // By counts alone "ветерок" (20) leads "вечер" (5).
    ranking.SetStarter({{Cp("ветерок"), 20}, {Cp("вечер"), 5}, {Cp("добрый"), 10}});
    // The pair's previous word is capitalized, yet it applies after a learned "добрый", as the
    // next check shows.
    ranking.SetStarterPairs({{Cp("Добрый"), Cp("вечер"), 3}, {Cp("добрый"), Cp("пример"), 0}});
    EXPECT_EQ(FirstPage(words, &ranking, "ве", 2), "ветерок вечер");
    Teach(ranking, "добрый");
    // The pair lifts "вечер" only while "добрый" is the previous word.
    EXPECT_EQ(FirstPage(words, &ranking, "ве", 2), "вечер ветерок");
    EXPECT_EQ(FirstPage(words, &ranking, "пр", 1), "Прага");  // a count of 0 teaches nothing
    ranking.Forget();                                         // the starter pairs stay
    Teach(ranking, "добрый");
    EXPECT_EQ(FirstPage(words, &ranking, "ве", 2), "вечер ветерок");
    ranking.BreakContext();
    // A context break removes the previous word, so the pair no longer applies.
    EXPECT_EQ(FirstPage(words, &ranking, "ве", 2), "ветерок вечер");
    ranking.SetStarter({{Cp("ветерок"), 20}, {Cp("вечер"), 5}});  // drops the pairs
    Teach(ranking, "добрый");
    EXPECT_EQ(FirstPage(words, &ranking, "ве", 2), "ветерок вечер");
}

// The learned text carries both counts and pairs: read back, it ranks "пр" the same and still
// offers "вечером" after "добрый".
TEST(LearnedText, RoundTripKeepsTheOrderAndMalformedTextsChangeNothing) {
    const DictionaryWords words = Dictionary();
    WordRanking taught;
    Teach(taught, "добрый вечером | привет привет пример");
    WordRanking read;
    read.ReadLearned(taught.LearnedText());
    EXPECT_EQ(FirstPage(words, &read, "пр"), FirstPage(words, &taught, "пр"));
    Teach(read, "добрый");
    EXPECT_EQ(FirstPage(words, &read, "ве", 1), "вечером");

    const std::string good = taught.LearnedText();
    // Among the texts: an empty one, a header with no entries, a weight that is not a number, a
    // pair naming entry 99 of a handful, and an unknown line tag.
    for (const std::string& bad :
         {std::string(), std::string("velaris2 learned 2\r\n"), good + "w\tx\tnan\r\n",
          good + "p\t0\t99\t0\r\n", good + "q\r\n", good + "w\t\xcf\xd0\xc8\t0\r\n",
          std::string("velaris2 learned 1\r\nclock\t1\tstarter\t5\r\n")}) {
        // Each bad text is read into a fresh copy of read; the equal learned texts after the throw
        // show that a failed read changes nothing.
        WordRanking kept = read;
        EXPECT_THROW(kept.ReadLearned(bad), std::invalid_argument) << bad;
        EXPECT_EQ(kept.LearnedText(), read.LearnedText());
    }
}

TEST(LearnedText, FollowersStayBoundedAndFadedWordsAreNotKept) {
    RankingModel model;
    // Five different words follow "добрый", but only three followers may be kept.
    model.maxFollowers = 3;
    model.halfLife = 10;
    WordRanking ranking(model);
    for (const char* next : {"вечер", "ветер", "вечером", "пример", "привет"}) {
        Teach(ranking, "добрый");
        ranking.Learn(Cp(next));
        ranking.BreakContext();
    }
    const std::string text = ranking.LearnedText();
    // Only pair lines hold a 'p' here: header and clock fields have none, and 1251 letters are
    // above ASCII.
    EXPECT_EQ(std::count(text.begin(), text.end(), 'p'), 3) << text;
    for (int i = 0; i < 200; ++i) ranking.Learn(Cp("простой"));
    // Two hundred words later, at ten words a half-life, only the last word is left.
    EXPECT_EQ(ranking.LearnedText().find(Cp("добрый")), std::string::npos);
    EXPECT_NE(ranking.LearnedText().find(Cp("простой")), std::string::npos);
}

TEST(LearnedFile, UnreadableFileIsSetAsideNumberedAndReported) {
    // The learned file sits beside the words file with ".learned" appended.
    testing::TempDir dir;
    const std::filesystem::path words = dir.path() / "w.txt";
    // The second round finds ".bad" already taken from the first and numbers the new copy
    // ".bad.1"; each time exactly one notice names the copy, which keeps the old bytes, and no
    // learned file is left.
    for (const char* expected : {"w.txt.learned.bad", "w.txt.learned.bad.1"}) {
        dir.Write("w.txt.learned", "garbage");
        WordRanking ranking;
        const LearnedLoadResult result = LoadLearnedFiles(words, ranking);
        ASSERT_EQ(result.notices.size(), 1u);
        EXPECT_NE(result.notices[0].find(expected), std::string::npos) << result.notices[0];
        EXPECT_EQ(dir.Read(expected), "garbage");
        EXPECT_FALSE(std::filesystem::exists(LearnedFilePath(words)));
    }
}

TEST(LearnedFile, StarterPairsAreReadBesideTheFrequenciesAndABadFileIsReported) {
    testing::TempDir dir;
    const std::filesystem::path words = dir.path() / "w.txt";
    dir.Write("w.txt.freq", Cp("ветерок\t20\r\nвечер\t5\r\n"));
    // The blank line between the two pairs is skipped, as no notice shows.
    dir.Write("w.txt.pairs", Cp("добрый\tвечер\t3\r\n\r\nдобрый\tветер\t1\r\n"));
    WordRanking ranking;
    EXPECT_TRUE(LoadLearnedFiles(words, ranking).notices.empty());
    Teach(ranking, "добрый");
    // After "добрый", the pair counts 3 and 1 lift "вечер" and "ветер" above "ветерок", whose
    // starter count is 20.
    EXPECT_EQ(FirstPage(Dictionary(), &ranking, "ве", 3), "вечер ветер ветерок");

    // Each is rejected: too few fields, an empty first or second word, a count that is not a
    // number or is negative, or a fourth field.
    for (const char* bad : {"добрый\tвечер", "\tвечер\t3", "добрый\t\t3", "добрый\tвечер\tx",
                            "добрый\tвечер\t-1", "добрый\tвечер\t3\t4"}) {
        EXPECT_THROW(ParseStarterPairsText(Cp(bad)), std::invalid_argument) << bad;
        dir.Write("w.txt.pairs", Cp(bad));
        WordRanking fresh;
        const LearnedLoadResult result = LoadLearnedFiles(words, fresh);
        // The bad pairs file gives one notice naming it, while the ".freq" file beside it still
        // loads.
        ASSERT_EQ(result.notices.size(), 1u) << bad;
        EXPECT_NE(result.notices[0].find("w.txt.pairs"), std::string::npos);
        Teach(fresh, "добрый");  // the frequencies still rank
        EXPECT_EQ(FirstPage(Dictionary(), &fresh, "ве", 2), "ветерок вечер") << bad;
    }
}

// Files naming one entry again and again, as a hand edit or a damaged copy may leave them: the
// entries add up, and reading stays linear in the file (each repeat once replaced every earlier
// one: 80 000 lines took half a minute). The bound suits a sanitized debug build.
TEST(LearnedFile, RepeatedEntriesAddUpInLinearTime) {
    testing::TempDir dir;
    const std::filesystem::path words = dir.path() / "w.txt";
    constexpr int kPairs = 50000;  // each twice a word and once a pair: 150 000 lines
    std::string learned = "velaris2 learned 1\r\nclock\t10\tstarter\t0\r\n";
    // The word lines alternate "пример" and "привет", 100 000 lines in all.
    for (int i = 0; i < kPairs; ++i) learned += Cp("w\tпример\t0\r\nw\tпривет\t0\r\n");
    for (int i = 0; i < kPairs; ++i) {
        // Pair i names entries 2i and 2i+1, the two word lines written in the same turn, so every
        // pair line names the same two words once repeats merge and one pair line comes out.
        learned += "p\t" + std::to_string(2 * i) + '\t' + std::to_string(2 * i + 1) + "\t0\r\n";
    }
    dir.Write("w.txt.learned", learned);
    std::string starter;
    // "Природа" and "природа" both count toward "природа": 2 per turn against 1 for "простой".
    for (int i = 0; i < kPairs; ++i) starter += Cp("Природа\t1\r\nприрода\t1\r\nпростой\t1\r\n");
    dir.Write("w.txt.freq", starter);

    const auto start = std::chrono::steady_clock::now();
    WordRanking ranking;
    const LearnedLoadResult result = LoadLearnedFiles(words, ranking);
    // Merging repeats one by one would scan all earlier entries each time; ten seconds leaves room
    // for a slow build while ruling that out.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_TRUE(result.notices.empty());
    // 50 000 uses of weight 1 each: log2(50 000) = 15.60964; the pair likewise. "привет" comes
    // first in list order.
    EXPECT_EQ(ranking.LearnedText(),
              Cp("velaris2 learned 1\r\nclock\t10\tstarter\t0\r\nw\tпривет\t15.60964\r\n"
                 "w\tпример\t15.60964\r\np\t1\t0\t15.60964\r\n"));
    // The starter counts add up too: "природа" twice as often as "простой".
    ranking.Forget();
    EXPECT_EQ(FirstPage(Dictionary(), &ranking, "пр", 2), "природа простой");

    // Sums beyond the heaviest weight a file may hold stay at it, so the file reads back.
    const std::string heavy =
        "velaris2 learned 1\r\nclock\t0\tstarter\t0\r\n" + Cp("w\tпривет\t64\r\nw\tпривет\t64\r\n");
    // Two entries of 64 would sum past the largest weight the file holds.
    ranking.ReadLearned(heavy);
    WordRanking again;
    // The capped sum is written back in a form ReadLearned accepts.
    EXPECT_NO_THROW(again.ReadLearned(ranking.LearnedText())) << ranking.LearnedText();
}

TEST(LearnedFile, TwoCopiesAddUpWhatEachLearned) {
    testing::TempDir dir;
    const DictionaryWords words = Dictionary();
    // Open takes the folder and a 1251 name with a backslash; the learned file lands beside the
    // words in "словари".
    std::filesystem::create_directory(dir.path() / "словари");
    const std::filesystem::path learned = std::filesystem::path("словари") / "w.txt.learned";
    DictionaryLearning a, b;
    // Both copies open the same learned file before either saves.
    a.Open(dir.path(), Cp("словари\\w.txt"));
    b.Open(dir.path(), Cp("словари\\w.txt"));
    Teach(a.Ranking(), "пример пример");
    a.Save();
    Teach(b.Ranking(), "природа");
    b.Save();  // a's file changed since b read it: both count
    // "пример", saved by a, ranks in b's own ranking as well, so the save also read a's file.
    EXPECT_EQ(FirstPage(words, &b.Ranking(), "пр", 2), "пример природа");
    WordRanking reread;
    reread.ReadLearned(dir.Read(learned));
    EXPECT_EQ(FirstPage(words, &reread, "пр", 2), "пример природа");
    // a had not read b's "природа", yet after its save the file holds all three words, so a merged
    // b's save too.
    Teach(a.Ranking(), "простой простой простой");
    a.Save();
    reread.ReadLearned(dir.Read(learned));
    EXPECT_EQ(FirstPage(words, &reread, "пр", 3), "простой пример природа");
}

TEST(TextWords, WordsAndSentenceEnds) {
    std::string seen;
    // The flag is true for a word that starts a sentence.
    ForEachWord(Cp("Мама мыла раму. Папа-2 спал!\nКот\n\nпёс"),
                [&](std::string_view w, bool s) { seen += (s ? "|" : " ") + Cp1251ToUtf8(w); });
    // "." and "!" and the blank line start sentences; "Папа-2" yields "Папа", with the hyphen and
    // digit dropped.
    EXPECT_EQ(seen, "|Мама мыла раму|Папа спал|Кот|пёс");
    // The character outside 1251 becomes one space; the spaces around it stay, giving three.
    EXPECT_EQ(Cp1251ToUtf8(TextAsCp1251("ёж ☺ кот")), "ёж   кот");
    EXPECT_EQ(TextAsCp1251(Cp("ёж")), Cp("ёж"));  // 1251 stays as it is
    // Text with a UTF-16 little-endian mark is converted too, the mark dropped.
    EXPECT_EQ(Cp1251ToUtf8(TextAsCp1251(std::string("\xFF\xFE\x3A\x04\x3E\x04", 6))), "ко");
}

TEST(TextWords, LearningFromTextStopsWhenAsked) {
    const DictionaryWords words = Dictionary();
    std::string text;
    for (int i = 0; i < 20000; ++i) text += Cp("пример ");
    WordRanking ranking;
    int reports = 0;
    EXPECT_FALSE(
        LearnFromText(ranking, words, text, [&](double) { return ++reports < 1; }).finished);
    EXPECT_EQ(reports, 1);
    EXPECT_TRUE(ranking.HasLearned());
    // Learning runs on the same ranking; the counts cover only this call: 20 000 "пример" plus one
    // unknown word, and "." is no word.
    const TextLearned whole =
        LearnFromText(ranking, words, text + Cp("абракадабра ."), [](double) { return true; });
    EXPECT_TRUE(whole.finished);
    EXPECT_EQ(whole.words, 20001u);
    EXPECT_EQ(whole.learned, 20000u);  // the word the dictionary lacks is read, not learned
}

// A text file is learned piece by piece as its whole text is learned at once, whatever its
// encoding and wherever the pieces cut its characters, words and sentences.
struct FileCase {
    // The encoding the file is written in.
    DocumentEncoding encoding;
    // Bytes read per piece; sizes of 1 to 7 cut multibyte characters, words and sentences.
    std::size_t pieceBytes;
};

class LearningFromFile : public ::testing::TestWithParam<FileCase> {};

TEST_P(LearningFromFile, LearnsAsTheWholeText) {
    const DictionaryWords words = Dictionary();
    const std::string utf8 = "Привет, добрый вечер! При ветер пример\r\nпривычка ☺ ёж " +
                             std::string(300, 'z') +
                             " природа.\r\n\r\nПростой пример вечером; вечер — ветерок привет";
    std::string bytes;
    switch (GetParam().encoding) {
        case DocumentEncoding::Cp1251:  // no ☺ there
            // "☺" has no 1251 form, so it is cut out, its three UTF-8 bytes skipped, and replaced
            // by a space before converting.
            bytes = Cp(utf8.substr(0, utf8.find("☺")) + " " + utf8.substr(utf8.find("☺") + 3));
            break;
        case DocumentEncoding::Utf8:
            bytes = utf8;
            break;
        case DocumentEncoding::Utf8WithBom:
            bytes = "\xEF\xBB\xBF" + utf8;
            break;
        default: {
            DocumentEncoding encoding = GetParam().encoding;
            // EncodeDocument takes the encoding by reference, hence the local copy.
            bytes = EncodeDocument(utf8, encoding);  // its CR LF doubled: blank lines, no harm
        }
    }
    testing::TempDir dir;
    dir.Write("текст.txt", bytes);

    WordRanking whole;
    const TextLearned expected =
        LearnFromText(whole, words, TextAsCp1251(bytes), [](double) { return true; });
    WordRanking pieces;
    const TextLearned learned = LearnFromFile(
        pieces, words, dir.path() / "текст.txt", [](double) { return true; },
        GetParam().pieceBytes);
    EXPECT_TRUE(learned.finished);
    EXPECT_EQ(learned.words, expected.words);
    EXPECT_EQ(learned.learned, expected.learned);
    // Fourteen of the words are in the dictionary: "привет" and "пример" twice, "вечер" twice,
    // "При", "добрый", "ветер", "привычка", "природа", "Простой", "вечером", "ветерок"; "ёж" and
    // the run of z's are not.
    EXPECT_EQ(learned.learned, 14u);
    for (const char* fragment : {"пр", "ве", "в", "д"}) {
        EXPECT_EQ(FirstPage(words, &pieces, fragment, 4), FirstPage(words, &whole, fragment, 4))
            << fragment;
    }
}

// Pieces of 1 << 20 bytes hold the whole file at once.
INSTANTIATE_TEST_SUITE_P(EncodingsAndPieces, LearningFromFile,
                         ::testing::Values(FileCase{DocumentEncoding::Cp1251, 1},
                                           FileCase{DocumentEncoding::Cp1251, 7},
                                           FileCase{DocumentEncoding::Utf8, 1},
                                           FileCase{DocumentEncoding::Utf8, 3},
                                           FileCase{DocumentEncoding::Utf8, 1 << 20},
                                           FileCase{DocumentEncoding::Utf8WithBom, 2},
                                           FileCase{DocumentEncoding::Utf16Le, 3},
                                           FileCase{DocumentEncoding::Utf16Be, 5},
                                           FileCase{DocumentEncoding::Utf16Le, 1 << 20}));

TEST(TextWords, LearningFromAFileStopsWhenAsked) {
    const DictionaryWords words = Dictionary();
    std::string text;
    for (int i = 0; i < 2000; ++i) text += Cp("пример ");
    testing::TempDir dir;
    dir.Write("текст.txt", text);
    WordRanking ranking;
    int reports = 0;
    const TextLearned learned = LearnFromFile(
        ranking, words, dir.path() / "текст.txt", [&](double) { return ++reports < 2; }, 1000);
    EXPECT_FALSE(learned.finished);
    EXPECT_EQ(reports, 2);
    EXPECT_LT(learned.words, 2000u / 3);
    // A missing file throws FileError instead of returning a result.
    EXPECT_THROW(LearnFromFile(ranking, words, dir.path() / "нет.txt", [](double) { return true; }),
                 FileError);
}

struct Take {
    // Letters of the taken word, and how many of them were typed before the take.
    std::size_t letters, typed;
    TakeKeys method;
    // Row of the candidate taken, from 0; it sets what the arrows cost.
    std::size_t row;
};

struct TallyCase {
    const char* name;
    std::size_t typed;         // characters typed first, one key each
    std::optional<Take> take;  // then a word taken with its space
    std::size_t spacesAfter;   // then spaces typed where the take left its own
    // The saved share of keys, rounded to whole percent.
    int percent;
};

class KeystrokeTallyTest : public ::testing::TestWithParam<TallyCase> {};

// Traced with 11 characters and 2 typed keys: arrows to row 1 cost 3, total 5, 1 − 5/11 = 54.5,
// shown as 55; Tab on row 0 costs 1, total 3, 72.7 rounds to 73. Alt and a digit reach row 7 for
// one key, but row 8 falls back to the arrows: 10 keys plus 2 make 12, above the 11 characters,
// and the result stays at 0.
TEST_P(KeystrokeTallyTest, CountsEveryKeyAgainstEveryCharacter) {
    KeystrokeTally tally;
    for (std::size_t i = 0; i < GetParam().typed; ++i) tally.CharacterTyped();
    if (const std::optional<Take>& t = GetParam().take) {
        tally.WordTaken(t->letters, t->typed, t->method, t->row);
    }
    // Each space typed after a take counts as one key and adds no character, since the take
    // already brought its space.
    for (std::size_t i = 0; i < GetParam().spacesAfter; ++i) tally.KeyPressed();
    EXPECT_EQ(tally.SavedPercent(), GetParam().percent);
}

// A word of 10 letters after 2 typed: 11 characters with its space.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeystrokeTallyTest,
    ::testing::Values(TallyCase{"NothingYet", 0, std::nullopt, 0, 0},
                      TallyCase{"TypingAloneSavesNothing", 5, std::nullopt, 0, 0},
                      TallyCase{"ArrowsCostRowPlusTwo", 2, Take{10, 2, TakeKeys::Arrows, 1}, 0,
                                55},  // 1 − 5 / 11
                      TallyCase{"TabIsOneKey", 2, Take{10, 2, TakeKeys::Tab, 0}, 0, 73},
                      TallyCase{"TabBelowTheFirstRowIsTheArrows", 2, Take{10, 2, TakeKeys::Tab, 3},
                                0, 36},  // 1 − 7 / 11
                      TallyCase{"AltDigitReachesTheEighthRow", 2,
                                Take{10, 2, TakeKeys::AltDigit, 7}, 0, 73},
                      TallyCase{"AltDigitBeyondIsTheArrowsAndNeverBelowZero", 2,
                                Take{10, 2, TakeKeys::AltDigit, 8}, 0, 0},  // 12 keys
                      TallyCase{"ASpaceTypedAfterATakeAddsAKeyOnly", 2,
                                Take{10, 2, TakeKeys::Tab, 0}, 1, 64}),  // 1 − 4 / 11
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velaris

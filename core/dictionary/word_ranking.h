#pragma once
// What the program knows of how the typist uses the words of one dictionary, and the order in
// which the popup offers them.
//
// A word's weight is the sum of its uses, each halving after `halfLife` more words are typed,
// plus a starter frequency: uses counted in Russian prose, fading as if made when learning
// began. A pair (previous word, word) has a weight of the same kind, learned and from the same
// prose. After the previous word P a word W is worth weight(W) + pairWeight × learned(P, W) +
// starterPairWeight × starter(P, W), times the keys its take saves to the power savingPower;
// the most valuable come first, except words too short to save a key.
//
// Weights are kept as log2(weight) + clock / halfLife, which does not change as time passes:
// two words compare without the clock, so a fragment's range is scanned without arithmetic.
// Known words are kept in list order (the word lists' collation), so a fragment's range is two
// bisections; only words with something known are held, a few tens of thousands at most.

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velaris {

struct RankingModel {
    // Tuned with the keystroke-saving benchmark on prose the starter data never saw: a part of
    // the starter prose kept apart, and a text of another domain.
    double halfLife = 50000;        // words typed
    double starterUses = 20000;     // what the whole starter corpus counts for, in uses
    double pairWeight = 100;        // a use after the same previous word against a use anywhere
    std::size_t maxFollowers = 24;  // pairs kept per previous word; the most faded one goes
    // A row is worth its word's weight times (keys a take saves)^savingPower: a long word
    // likely enough saves more than a short one a little likelier.
    double savingPower = 0.5;
    // A starter pair's use against a use of the word anywhere, as pairWeight for learned pairs.
    double starterPairWeight = 300;
};

class WordRanking {
  public:
    explicit WordRanking(RankingModel model = {}) : model_(model) {}

    // Starter frequencies: each word with its count in the corpus (any scale). Replaces earlier
    // starter frequencies; what was learned stays.
    void SetStarter(const std::vector<std::pair<std::string, double>>& counts);
    // Starter pairs: (previous word, word) with its count in the same corpus, on the scale of
    // the counts SetStarter was given last (nothing without them). They fade as starter uses do
    // and replace earlier starter pairs; SetStarter drops them.
    struct StarterPair {
        std::string previous;
        std::string word;
        double count = 0;
    };
    void SetStarterPairs(const std::vector<StarterPair>& pairs);

    // One word typed or taken (letter case does not matter: words are kept in lower case); the
    // previous word, unless the context was broken since, counts the pair.
    void Learn(std::string_view word);
    // The next word follows nothing (a sentence's end, a word the dictionary lacks, the caret
    // moved away).
    void BreakContext();
    // Everything learned is dropped; the starter frequencies begin afresh.
    void Forget();
    bool HasLearned() const;

    // Up to `limit` known words (in lower case) whose letters begin with `key` (the lookup's
    // letter weights), most likely first after the last word learned; words `offerable` refuses
    // are skipped.
    std::vector<std::string> Best(const std::vector<std::uint8_t>& key, std::size_t limit,
                                  const std::function<bool(std::string_view)>& offerable) const;

    // The fewest keys a take costs (Tab or Alt+digit: one; Down and Enter: two). A word whose
    // untyped letters and the space a take brings cost no more to type is not worth a ranked row.
    void SetCheapestTake(std::size_t keys) { cheapestTake_ = keys; }

    // What was learned as the learned file keeps it; ReadLearned throws std::invalid_argument on
    // a text that is no learned file (nothing changed then). ReadLearned drops what was learned
    // before it.
    std::string LearnedText() const;
    void ReadLearned(std::string_view text);

    // What was learned since the last ReadLearned or MarkSynced, replayed onto another copy's
    // file: two copies of the program on one folder add up what each learned.
    void ReplayOnto(WordRanking& other) const;
    void MarkSynced();
    bool ChangedSinceSync() const { return forgotSinceSync_ || !journal_.empty(); }

    std::size_t KnownWords() const { return order_.size(); }
    std::size_t MemoryBytes() const;

  private:
    static constexpr double kNothing = -std::numeric_limits<double>::infinity();
    static constexpr std::uint32_t kNone = 0xFFFFFFFFu;

    struct Follower {
        std::uint32_t id;
        double value;
    };
    struct StarterFollower {
        std::uint32_t id;
        float uses;
    };
    struct Entry {
        std::uint32_t offset;
        std::uint32_t length;
        double value = kNothing;  // log2(weight) + clock / halfLife
        float starter = 0;        // starter uses; 0: none
        bool learned = false;
        std::uint32_t starterPairsBegin = 0;  // this word's starter followers in starterPairs_
        std::uint32_t starterPairsEnd = 0;
        std::vector<Follower> followers;
    };

    std::string_view Word(std::uint32_t id) const;
    double Now() const;
    double StarterValue(const Entry& e) const;
    double Linear(double value) const;
    double Bumped(double value) const;
    // Position in order_ of the first entry not below `word`.
    std::size_t LowerBound(std::string_view word) const;
    std::uint32_t FindId(std::string_view word) const;
    // Ids of these words, new entries made for those not held yet (one merge for all).
    std::vector<std::uint32_t> IdsOf(const std::vector<std::string_view>& words);
    void SetValue(std::uint32_t id, double value);
    void RebuildOrderedValues();
    void BumpFollower(Entry& previous, std::uint32_t id);

    RankingModel model_;
    std::size_t cheapestTake_ = 1;
    std::string pool_;
    std::vector<Entry> entries_;                 // by id
    std::vector<std::uint32_t> order_;           // ids in list order
    std::vector<double> orderedValue_;           // entries_[order_[i]].value, scanned by Best
    std::vector<std::uint8_t> orderedLength_;    // lengths of the same, at most 255
    std::vector<StarterFollower> starterPairs_;  // grouped by previous word
    double starterTotal_ = 0;                    // the starter counts added up
    std::uint64_t clock_ = 0;                    // words learned
    std::uint64_t starterAt_ = 0;                // the clock when learning (re)began
    std::uint32_t previous_ = kNone;
    // Since the last sync: the ids of the words learned (kNone breaks the context), and whether
    // Forget ran first.
    std::vector<std::uint32_t> journal_;
    bool forgotSinceSync_ = false;
};

}  // namespace velaris

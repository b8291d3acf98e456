/*
 * Keeps each known word's weight as log2 plus the clock in half-lives, so stored values stay fixed
 * as the clock runs, and Linear turns one back into today's weight. Word bytes sit in pool_ by id.
 * order_ lists ids in CompareWords order, and orderedValue_ and orderedLength_ mirror it position
 * by position for Best's scan of a key's range. IdsOf alone makes entries and keeps the three
 * aligned; SetValue keeps the value mirror in step afterwards. Learn bumps a word and its pair and
 * journals the id for ReplayOnto, and LearnedText and ReadLearned write and parse the learned
 * file.
 */
#include "core/dictionary/word_ranking.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <stdexcept>
#include <unordered_map>

#include "core/text/collation.h"
#include "core/text/cp1251.h"
#include "core/text/text_lines.h"

namespace velaris {
namespace {

constexpr std::string_view kHeader = "velaris2 learned 1";
// What has faded below this weight is not kept in the file.
constexpr double kFaded = 0.01;
// The heaviest weight a file may hold, as log2: weights added up stay at it.
constexpr double kHeaviest = 64;

// Lines of a learned file, split on tabs; a line of more fields than any line has is kept as
// one field too many, which no line matches.
struct Fields {
    // One slot past kMost holds the field that shows a line has too many, so SplitTabs never
    // writes past the array.
    static constexpr std::size_t kMost = 4;
    std::array<std::string_view, kMost + 1> items;
    std::size_t count = 0;

    std::size_t size() const { return count; }
    std::string_view operator[](std::size_t i) const { return items[i]; }
};

// Stops after kMost + 1 fields, so a line full of tabs costs no more. The last field runs from
// start to npos, which substr clamps to the line's end: "w\tcat\t-3" gives three fields, and an
// empty line gives one empty field.
Fields SplitTabs(std::string_view line) {
    Fields f;
    std::size_t start = 0;
    for (;;) {
        const std::size_t tab = line.find('\t', start);
        f.items[f.count++] = line.substr(start, tab - start);
        if (tab == std::string_view::npos || f.count > Fields::kMost) break;
        start = tab + 1;
    }
    return f;
}

bool LowerCase(std::string_view word) {
    return std::all_of(word.begin(), word.end(), [](char c) { return ToLower(c) == c; });
}

[[noreturn]] void Malformed() {
    throw std::invalid_argument("learned file");
}

template <typename T>
T Number(std::string_view s) {
    T value{};
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc() || end != s.data() + s.size()) Malformed();
    return value;
}

double FiniteNumber(std::string_view s) {
    const double v = Number<double>(s);
    if (!std::isfinite(v) || v > kHeaviest || v < -1000) Malformed();
    return v;
}

// Two weights given as log2, added up.
double AddedUp(double a, double b) {
    const double high = std::max(a, b);
    return std::min(kHeaviest, high + std::log2(1.0 + std::exp2(std::min(a, b) - high)));
}

std::uint8_t ShortLength(std::uint32_t length) {
    return static_cast<std::uint8_t>(std::min<std::uint32_t>(length, 255));
}

void AppendNumber(std::string& out, double v) {
    char buffer[32];
    const auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::general, 7);
    out.append(buffer, end);
}

}  // namespace

std::string_view WordRanking::Word(std::uint32_t id) const {
    return std::string_view(pool_).substr(entries_[id].offset, entries_[id].length);
}

// The clock in half-lives: with halfLife 50000, after 100000 words it is 2, and Linear then gives
// a value a quarter of the weight it had at clock 0.
double WordRanking::Now() const {
    return static_cast<double>(clock_) / model_.halfLife;
}

// Starter counts act as uses made at starterAt_: 8 uses with starterAt_ 0 give 3, which Linear
// turns into 8 × 2^−Now(). No starter uses gives kNothing.
double WordRanking::StarterValue(const Entry& e) const {
    if (e.starter <= 0) return kNothing;
    return std::log2(static_cast<double>(e.starter)) +
           static_cast<double>(starterAt_) / model_.halfLife;
}

double WordRanking::Linear(double value) const {
    return value == kNothing ? 0.0 : std::exp2(value - Now());
}

// One more use is today's weight plus one, back in log2 form. A word at kNothing comes out at
// Now(), weight 1; one of weight 3 comes out at Now() + 2.
double WordRanking::Bumped(double value) const {
    return std::log2(Linear(value) + 1.0) + Now();
}

std::size_t WordRanking::LowerBound(std::string_view word) const {
    return static_cast<std::size_t>(
        std::partition_point(order_.begin(), order_.end(),
                             [&](std::uint32_t id) { return CompareWords(Word(id), word) < 0; }) -
        order_.begin());
}

std::uint32_t WordRanking::FindId(std::string_view word) const {
    const std::size_t at = LowerBound(word);
    if (at < order_.size() && Word(order_[at]) == word) return order_[at];
    return kNone;
}

std::vector<std::uint32_t> WordRanking::IdsOf(const std::vector<std::string_view>& words) {
    std::vector<std::uint32_t> ids(words.size(), kNone);
    std::vector<std::uint32_t> fresh;
    // The same word twice in `words` gets one entry, found again by hash: a list naming one
    // word over and over costs no more than a list of different words.
    std::unordered_map<std::string_view, std::uint32_t> made;
    for (std::size_t i = 0; i < words.size(); ++i) {
        ids[i] = FindId(words[i]);
        if (ids[i] != kNone) continue;
        if (const auto it = made.find(words[i]); it != made.end()) {
            ids[i] = it->second;
            continue;
        }
        // A new entry starts with no weight (kNothing), no starter and no followers; its bytes go
        // at the end of pool_.
        Entry e;
        e.offset = static_cast<std::uint32_t>(pool_.size());
        e.length = static_cast<std::uint32_t>(words[i].size());
        pool_.append(words[i]);
        ids[i] = static_cast<std::uint32_t>(entries_.size());
        entries_.push_back(std::move(e));
        made.emplace(words[i], ids[i]);
        fresh.push_back(ids[i]);
    }
    if (fresh.empty()) return ids;
    auto before = [&](std::uint32_t a, std::uint32_t b) {
        return CompareWords(Word(a), Word(b)) < 0;
    };
    // Sorted, the new ids go into order_ in one linear merge rather than one insertion each; none
    // of them is in order_ yet, since FindId missed them all.
    std::sort(fresh.begin(), fresh.end(), before);
    if (fresh.size() == 1) {
        // One word learned for the first time, as a typed word is: put in place, not merged.
        const std::size_t at = LowerBound(Word(fresh[0]));
        order_.insert(order_.begin() + static_cast<std::ptrdiff_t>(at), fresh[0]);
        orderedValue_.insert(orderedValue_.begin() + static_cast<std::ptrdiff_t>(at),
                             entries_[fresh[0]].value);
        orderedLength_.insert(orderedLength_.begin() + static_cast<std::ptrdiff_t>(at),
                              ShortLength(entries_[fresh[0]].length));
        return ids;
    }
    std::vector<std::uint32_t> merged(order_.size() + fresh.size());
    std::merge(order_.begin(), order_.end(), fresh.begin(), fresh.end(), merged.begin(), before);
    order_ = std::move(merged);
    RebuildOrderedValues();
    return ids;
}

void WordRanking::RebuildOrderedValues() {
    orderedValue_.resize(order_.size());
    orderedLength_.resize(order_.size());
    for (std::size_t i = 0; i < order_.size(); ++i) {
        orderedValue_[i] = entries_[order_[i]].value;
        orderedLength_[i] = ShortLength(entries_[order_[i]].length);
    }
}

void WordRanking::SetValue(std::uint32_t id, double value) {
    entries_[id].value = value;
    orderedValue_[LowerBound(Word(id))] = value;
}

void WordRanking::SetStarter(const std::vector<std::pair<std::string, double>>& counts) {
    double total = 0;
    std::vector<std::string> lower;
    for (const auto& [word, count] : counts) {
        // Only positive finite counts add to the total, yet every word still gets an entry below,
        // so ids line up with counts by index.
        if (count > 0 && std::isfinite(count)) total += count;
        lower.push_back(ToLower(word));
    }
    const std::vector<std::string_view> words(lower.begin(), lower.end());
    starterTotal_ = total;
    starterPairs_.clear();
    starterPairs_.shrink_to_fit();
    for (Entry& e : entries_) {
        e.starter = 0;
        e.starterPairsBegin = e.starterPairsEnd = 0;
    }
    const std::vector<std::uint32_t> ids = IdsOf(words);
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const double count = counts[i].second;
        if (!(count > 0) || !std::isfinite(count)) continue;
        // Each word's share of starterUses: with the default 20000 and counts 3 and 1, the words
        // get 15000 and 5000 uses. A word listed twice after lowering adds both shares, and a zero
        // total lets no count through.
        entries_[ids[i]].starter += static_cast<float>(model_.starterUses * count / total);
    }
    for (Entry& e : entries_) {
        if (!e.learned) e.value = StarterValue(e);
    }
    RebuildOrderedValues();
}

void WordRanking::SetStarterPairs(const std::vector<StarterPair>& pairs) {
    starterPairs_.clear();
    for (Entry& e : entries_) e.starterPairsBegin = e.starterPairsEnd = 0;
    if (!(starterTotal_ > 0)) return;
    std::vector<std::string> lower;
    lower.reserve(pairs.size() * 2);
    for (const StarterPair& p : pairs) {
        lower.push_back(ToLower(p.previous));
        lower.push_back(ToLower(p.word));
    }
    const std::vector<std::string_view> words(lower.begin(), lower.end());
    // Both words of every pair get entries, even for pairs skipped below, so ids[2i] and ids[2i +
    // 1] belong to pair i.
    const std::vector<std::uint32_t> ids = IdsOf(words);
    struct Item {
        std::uint32_t previous;
        StarterFollower follower;
    };
    std::vector<Item> items;
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        const double count = pairs[i].count;
        if (!(count > 0) || !std::isfinite(count) || pairs[i].previous.empty() ||
            pairs[i].word.empty()) {
            continue;
        }
        const auto uses = static_cast<float>(model_.starterUses * count / starterTotal_);
        items.push_back({ids[2 * i], {ids[2 * i + 1], uses}});
    }
    std::stable_sort(items.begin(), items.end(),
                     [](const Item& a, const Item& b) { return a.previous < b.previous; });
    starterPairs_.reserve(items.size());
    // Sorted by previous id, each word's followers form one run, recorded on its entry as the
    // range [begin, end) of starterPairs_. A word with no pairs keeps the empty range 0, 0.
    for (std::size_t i = 0; i < items.size();) {
        Entry& e = entries_[items[i].previous];
        e.starterPairsBegin = static_cast<std::uint32_t>(starterPairs_.size());
        for (; i < items.size() && &entries_[items[i].previous] == &e; ++i) {
            starterPairs_.push_back(items[i].follower);
        }
        e.starterPairsEnd = static_cast<std::uint32_t>(starterPairs_.size());
    }
}

// An empty word only breaks the context. The entry is taken after IdsOf, which may grow entries_.
// The word and the pair are bumped before the clock moves, so each use counts at the time it is
// made.
void WordRanking::Learn(std::string_view word) {
    if (word.empty()) return BreakContext();
    const std::string lower = ToLower(word);
    const std::uint32_t id = IdsOf({lower}).front();
    Entry& e = entries_[id];
    e.learned = true;
    SetValue(id, Bumped(e.value));
    if (previous_ != kNone) BumpFollower(entries_[previous_], id);
    previous_ = id;
    ++clock_;
    journal_.push_back(id);
}

// A new pair starts at kNothing and is bumped to weight 1, as a new word is. When maxFollowers
// pairs are already kept, the lowest value is overwritten; all values share one time base, so the
// lowest is also the faintest today.
void WordRanking::BumpFollower(Entry& previous, std::uint32_t id) {
    auto& followers = previous.followers;
    auto it = std::find_if(followers.begin(), followers.end(),
                           [&](const Follower& f) { return f.id == id; });
    if (it == followers.end()) {
        if (followers.size() < model_.maxFollowers) {
            followers.push_back({id, kNothing});
            it = followers.end() - 1;
        } else {
            it = std::min_element(
                followers.begin(), followers.end(),
                [](const Follower& a, const Follower& b) { return a.value < b.value; });
            *it = {id, kNothing};
        }
    }
    it->value = Bumped(it->value);
}

void WordRanking::BreakContext() {
    if (previous_ == kNone) return;
    previous_ = kNone;
    journal_.push_back(kNone);
}

// With starterAt_ set to the clock, starter values come back at full weight, as if counted just
// now. Starter pairs stay; forgotSinceSync_ makes ReplayOnto forget on the other ranking first.
void WordRanking::Forget() {
    starterAt_ = clock_;
    for (Entry& e : entries_) {
        e.learned = false;
        e.followers.clear();
        e.followers.shrink_to_fit();
        e.value = StarterValue(e);
    }
    RebuildOrderedValues();
    previous_ = kNone;
    journal_.clear();
    forgotSinceSync_ = true;
}

bool WordRanking::HasLearned() const {
    return std::any_of(entries_.begin(), entries_.end(), [](const Entry& e) { return e.learned; });
}

std::vector<std::string> WordRanking::Best(
    const std::vector<std::uint8_t>& key, std::size_t limit,
    const std::function<bool(std::string_view)>& offerable) const {
    std::vector<std::string> best;
    if (key.empty() || limit == 0) return best;
    // Two bisections with CompareLetterPrefix give [lo, hi), the words whose letters begin with
    // key. For the range to be whole, order_'s order must agree with that comparison.
    const auto first = std::partition_point(order_.begin(), order_.end(), [&](std::uint32_t id) {
        return CompareLetterPrefix(Word(id), key) < 0;
    });
    const auto last = std::partition_point(first, order_.end(), [&](std::uint32_t id) {
        return CompareLetterPrefix(Word(id), key) <= 0;
    });
    const std::size_t lo = static_cast<std::size_t>(first - order_.begin());
    const std::size_t hi = static_cast<std::size_t>(last - order_.begin());

    // A row's worth: the word's weight times (keys its take saves)^savingPower; as log2, a gain
    // by length added to the weight. A word whose rest and space cost no more keys than the
    // cheapest take saves none: it keeps its place in list order after the ranked words.
    // The logarithms are taken once for the program: a letter's lookup must not pay for 256.
    static const std::array<double, 257> log2Of = [] {
        std::array<double, 257> table{};
        for (std::size_t n = 1; n < table.size(); ++n) table[n] = std::log2(static_cast<double>(n));
        return table;
    }();
    const std::size_t typed = key.size();
    std::array<double, 256> gain;
    // gain is savingPower × log2(keys saved), where a take saves the untyped letters and the
    // space, less the cheapest take. For example, length 8, 3 keys typed and a take of 1 save 8 +
    // 1 − 3 − 1 = 5, giving 0.5 × log2 5 ≈ 1.16. No saving gives kNothing.
    for (std::size_t length = 0; length < gain.size(); ++length) {
        const std::size_t saved = length + 1 > typed + cheapestTake_
                                      ? length + 1 - typed - cheapestTake_
                                      : 0;
        gain[length] = saved > 0 ? model_.savingPower * log2Of[saved] : kNothing;
    }
    auto gainOf = [&](std::uint32_t id) { return gain[ShortLength(entries_[id].length)]; };

    // The most valuable positions of the range by their own worth: a few spare ones stand in
    // for words the dictionary no longer holds. A pair only adds to a word's worth, so the best
    // of all lie among these and the previous word's followers.
    const std::size_t keep = limit + 8;
    struct Ranked {
        double value;
        std::size_t position;
    };
    std::vector<Ranked> top;  // a min-heap on value
    // The heap's front is the kept row to drop first: the lowest value, and among equal values the
    // later position.
    auto lessValuable = [](const Ranked& a, const Ranked& b) {
        return a.value > b.value || (a.value == b.value && a.position < b.position);
    };
    for (std::size_t i = lo; i < hi; ++i) {
        // Both terms are in log2, so the sum is the weight times (keys saved)^savingPower.
        // kNothing in either term makes the row kNothing, and the row is skipped.
        const double value = orderedValue_[i] + gain[orderedLength_[i]];
        if (value == kNothing) continue;
        const Ranked r{value, i};
        // A row must beat the front to get in. Positions only rise during the scan, so an equal
        // value never displaces an earlier row.
        if (top.size() == keep && !lessValuable(r, top.front())) continue;
        if (top.size() < keep) {
            top.push_back(r);
            std::push_heap(top.begin(), top.end(), lessValuable);
        } else {
            std::pop_heap(top.begin(), top.end(), lessValuable);
            top.back() = r;
            std::push_heap(top.begin(), top.end(), lessValuable);
        }
    }

    struct Candidate {
        std::uint32_t id;
        std::size_t position;
        double worth;
    };
    std::vector<Candidate> candidates;
    // Worth is today's linear weight, since pair bonuses are added to it as plain sums.
    for (const Ranked& r : top)
        candidates.push_back({order_[r.position], r.position, Linear(r.value)});
    if (previous_ != kNone) {
        auto addPair = [&](std::uint32_t id, double pair) {
            auto it = std::find_if(candidates.begin(), candidates.end(),
                                   [&](const Candidate& c) { return c.id == id; });
            if (it != candidates.end()) {
                it->worth += pair;
            } else {
                // A follower outside the kept rows joins with its own worth and its position found
                // by bisection, so the tie-break on position still follows list order.
                candidates.push_back(
                    {id, LowerBound(Word(id)), Linear(entries_[id].value + gainOf(id)) + pair});
            }
        };
        const Entry& p = entries_[previous_];
        for (const Follower& f : p.followers) {
            if (gainOf(f.id) == kNothing || CompareLetterPrefix(Word(f.id), key) != 0) continue;
            addPair(f.id, model_.pairWeight * Linear(f.value + gainOf(f.id)));
        }
        if (p.starterPairsBegin < p.starterPairsEnd) {
            // Starter uses fade from when learning began, as a starter word's do.
            const double fade =
                model_.starterPairWeight *
                std::exp2(static_cast<double>(starterAt_) / model_.halfLife - Now());
            for (std::uint32_t k = p.starterPairsBegin; k < p.starterPairsEnd; ++k) {
                const StarterFollower& f = starterPairs_[k];
                if (gainOf(f.id) == kNothing || CompareLetterPrefix(Word(f.id), key) != 0) continue;
                // Starter pair uses carry no time, so fade applies the decay since starterAt_, and
                // exp2 of the gain applies the saving factor. For example, 10 uses one half-life
                // after starterAt_, with weight 300 and gain 1, give 300 × 0.5 × 10 × 2 = 3000.
                addPair(f.id, fade * static_cast<double>(f.uses) * std::exp2(gainOf(f.id)));
            }
        }
    }
    std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
        return a.worth > b.worth || (a.worth == b.worth && a.position < b.position);
    });
    for (const Candidate& c : candidates) {
        if (best.size() == limit) break;
        // Rows of no worth are not offered. A word that offerable refuses does not count toward
        // limit, so a later word takes its place.
        if (c.worth <= 0) continue;
        const std::string_view word = Word(c.id);
        if (!offerable || offerable(word)) best.emplace_back(word);
    }
    return best;
}

std::string WordRanking::LearnedText() const {
    std::string out(kHeader);
    out += "\r\nclock\t" + std::to_string(clock_) + "\tstarter\t" + std::to_string(starterAt_) +
           "\r\n";
    // Words in list order, numbered as written; pairs name them by number.
    std::vector<std::uint32_t> number(entries_.size(), kNone);
    std::uint32_t written = 0;
    const double now = Now();
    // Only learned words still weighing at least kFaded are written, numbered from 0 in list
    // order. Each value is written less Now(), as log2 of today's weight, and ReadLearned adds its
    // own Now() back. The stored form grows with the clock and would pass what FiniteNumber
    // accepts.
    for (std::uint32_t id : order_) {
        const Entry& e = entries_[id];
        if (!e.learned || Linear(e.value) < kFaded) continue;
        number[id] = written++;
        out += "w\t";
        out += Word(id);
        out += '\t';
        AppendNumber(out, e.value - now);
        out += "\r\n";
    }
    // Pairs follow all words, as ReadLearned requires. A pair is written only when both its words
    // were written and it still weighs at least kFaded.
    for (std::uint32_t id : order_) {
        if (number[id] == kNone) continue;
        for (const Follower& f : entries_[id].followers) {
            if (number[f.id] == kNone || Linear(f.value) < kFaded) continue;
            out += "p\t" + std::to_string(number[id]) + '\t' + std::to_string(number[f.id]) + '\t';
            AppendNumber(out, f.value - now);
            out += "\r\n";
        }
    }
    return out;
}

void WordRanking::ReadLearned(std::string_view text) {
    // Parsed whole first: a malformed file changes nothing. A word or a pair named again adds
    // its weight to the first: reading stays linear whatever the file repeats.
    std::uint64_t clock = 0, starterAt = 0;
    std::vector<std::string_view> words;  // each once, as first named
    std::vector<double> values;
    std::vector<std::uint32_t> wordOf;  // a "w" line's number in the file: its place in `words`
    std::unordered_map<std::string_view, std::uint32_t> placed;
    std::vector<std::vector<Follower>> followers;  // by place in `words`, `id` a place too
    int lines = 0;
    ForEachLine(text, [&](int number, std::string_view line) {
        lines = number;
        const Fields item = SplitTabs(line);
        if (number == 1) {
            if (line != kHeader) Malformed();
        } else if (number == 2) {
            if (item.size() != 4 || item[0] != "clock" || item[2] != "starter") Malformed();
            clock = Number<std::uint64_t>(item[1]);
            starterAt = Number<std::uint64_t>(item[3]);
            if (starterAt > clock || clock > (std::uint64_t{1} << 40)) Malformed();
        } else if (item.size() == 3 && item[0] == "w") {
            // Words come before any pair line, and each must be non-empty and already in lower
            // case, as Learn keeps them.
            if (item[1].empty() || !followers.empty() || !LowerCase(item[1])) Malformed();
            const double value = FiniteNumber(item[2]);
            const auto [at, fresh] =
                placed.try_emplace(item[1], static_cast<std::uint32_t>(words.size()));
            if (fresh) {
                words.push_back(item[1]);
                values.push_back(value);
            } else {
                // A word named again adds its weight to the first with AddedUp, yet takes a number
                // of its own in wordOf. With w lines "a", "b", "a", pairs may name "a" as 0 or 2.
                values[at->second] = AddedUp(values[at->second], value);
            }
            wordOf.push_back(at->second);
        } else if (item.size() == 4 && item[0] == "p") {
            const auto from = Number<std::uint32_t>(item[1]);
            const auto to = Number<std::uint32_t>(item[2]);
            if (from >= wordOf.size() || to >= wordOf.size()) Malformed();
            const double value = FiniteNumber(item[3]);
            followers.resize(words.size());
            auto& list = followers[wordOf[from]];
            const auto it = std::find_if(list.begin(), list.end(),
                                         [&](const Follower& e) { return e.id == wordOf[to]; });
            if (it != list.end()) {
                it->value = AddedUp(it->value, value);
            } else if (list.size() < model_.maxFollowers) {
                list.push_back({wordOf[to], value});
            }
        } else if (!line.empty()) {
            Malformed();
        }
    });
    if (lines < 2) Malformed();

    clock_ = clock;
    starterAt_ = starterAt;
    // Every entry falls back to its starter value under the file's starterAt_. The file's words
    // then take values relative to the file's clock.
    for (Entry& e : entries_) {
        e.learned = false;
        e.followers.clear();
        e.value = StarterValue(e);
    }
    const double now = Now();
    // IdsOf returns ids in the order of words, so values[i] and followers[i] belong to ids[i], and
    // a follower's place f.id maps through ids as well.
    const std::vector<std::uint32_t> ids = IdsOf(words);
    for (std::size_t i = 0; i < ids.size(); ++i) {
        entries_[ids[i]].learned = true;
        entries_[ids[i]].value = values[i] + now;
    }
    for (std::size_t i = 0; i < followers.size(); ++i) {
        for (const Follower& f : followers[i]) {
            entries_[ids[i]].followers.push_back({ids[f.id], f.value + now});
        }
    }
    RebuildOrderedValues();
    previous_ = kNone;
    MarkSynced();
}

// The other ranking's context is broken first, so the first replayed word does not pair with what
// it learned last. Each journalled kNone breaks the context again, and each id is replayed by its
// word, since ids differ between rankings.
void WordRanking::ReplayOnto(WordRanking& other) const {
    if (forgotSinceSync_) other.Forget();
    other.BreakContext();
    for (const std::uint32_t id : journal_) {
        if (id == kNone) {
            other.BreakContext();
        } else {
            other.Learn(Word(id));
        }
    }
}

void WordRanking::MarkSynced() {
    journal_.clear();
    journal_.shrink_to_fit();
    forgotSinceSync_ = false;
}

std::size_t WordRanking::MemoryBytes() const {
    // Counts the capacities of the owned buffers, not their sizes; orderedLength_ needs no
    // multiplier because its elements are one byte.
    std::size_t bytes = pool_.capacity() + entries_.capacity() * sizeof(Entry) +
                        order_.capacity() * sizeof(std::uint32_t) +
                        orderedValue_.capacity() * sizeof(double) + orderedLength_.capacity() +
                        starterPairs_.capacity() * sizeof(StarterFollower);
    for (const Entry& e : entries_) bytes += e.followers.capacity() * sizeof(Follower);
    bytes += journal_.capacity() * sizeof(std::uint32_t);
    return bytes;
}

}  // namespace velaris

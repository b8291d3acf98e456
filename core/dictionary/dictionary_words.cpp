#include "core/dictionary/dictionary_words.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

#include "core/text/collation.h"
#include "core/text/errors.h"

namespace velaris {
namespace {

// A word's sort key beside its place in the buffers, so that sorting never has to look the
// word up again. The offset also tells the order of loading (later words lie further on).
struct Keyed {
    std::uint64_t key;   // letters 1 to 10
    std::uint64_t next;  // letters 11 to 20
    std::uint32_t offset;
    std::uint32_t length;
};

// Stable LSD radix sort on the 60-bit keys, in five passes of twelve bits; the counts of every
// pass are taken in one read, and a pass whose digit is the same everywhere is skipped.
void RadixSortByKey(HugePageVector<Keyed>& items) {
    constexpr int kDigitBits = 12, kPasses = 5;
    constexpr std::size_t kBuckets = std::size_t{1} << kDigitBits;
    std::vector<std::array<std::uint32_t, kBuckets>> counts(kPasses);
    for (auto& c : counts) c.fill(0);
    for (const Keyed& k : items) {
        for (int p = 0; p < kPasses; ++p) ++counts[p][(k.key >> (p * kDigitBits)) & (kBuckets - 1)];
    }
    HugePageVector<Keyed> scratch(items.size());
    for (int p = 0; p < kPasses; ++p) {
        auto& count = counts[p];
        if (std::find(count.begin(), count.end(), items.size()) != count.end()) continue;
        std::uint32_t sum = 0;
        for (std::uint32_t& c : count) sum += std::exchange(c, sum);
        const int shift = p * kDigitBits;
        for (const Keyed& k : items) scratch[count[(k.key >> shift) & (kBuckets - 1)]++] = k;
        items.swap(scratch);
    }
}

}  // namespace

std::string_view DictionaryWords::View(Span s) const {
    const char* base = (s.offset & kAddedBit) ? added_.data() : loaded_.data();
    return std::string_view(base + (s.offset & ~kAddedBit), s.length);
}

std::string_view DictionaryWords::operator[](std::size_t i) const {
    return View(spans_[i]);
}

DictionaryWords::Span DictionaryWords::Store(std::string_view word) {
    if (added_.size() + word.size() >= kAddedBit) {
        throw UserError("Словарь слишком велик: больше 2 ГБ добавленных слов.");
    }
    const Span s{static_cast<std::uint32_t>(added_.size()) | kAddedBit,
                 static_cast<std::uint32_t>(word.size())};
    added_.append(word);
    return s;
}

void DictionaryWords::SetMode(WordListMode mode) {
    if (mode == WordListMode::Sorted && mode_ != WordListMode::Sorted) SortOnce();
    mode_ = mode;
}

void DictionaryWords::SortOnce() {
    SortSpans(false);
}

// Sorts by CompareWords, words equal in every byte keeping their order. Most words differ
// within their first ten letters, so a radix sort on those does nearly all the work; runs that
// share them are ordered by the next ten letters and only then by whole words.
void DictionaryWords::SortSpans(bool dropLaterDuplicates) {
    const std::size_t n = spans_.size();
    HugePageVector<Keyed> keyed(n);
    for (std::size_t i = 0; i < n; ++i) {
        const std::string_view w = View(spans_[i]);
        keyed[i] = {PrimaryPrefixKey(w), w.size() > 10 ? PrimaryPrefixKey(w, 10) : 0,
                    spans_[i].offset, spans_[i].length};
    }
    RadixSortByKey(keyed);

    auto word = [this](const Keyed& k) { return View({k.offset, k.length}); };
    std::size_t out = 0;  // spans_ is refilled in place, never ahead of what was read
    std::vector<Keyed> run;
    for (std::size_t first = 0; first < n;) {
        std::size_t last = first + 1;
        while (last < n && keyed[last].key == keyed[first].key) ++last;
        if (last - first == 1) {
            spans_[out++] = {keyed[first].offset, keyed[first].length};
            first = last;
            continue;
        }
        run.assign(keyed.begin() + first, keyed.begin() + last);
        for (Keyed& k : run) k.key = k.next;
        std::sort(run.begin(), run.end(), [&](const Keyed& a, const Keyed& b) {
            if (a.key != b.key) return a.key < b.key;
            const int c = CompareWords(word(a), word(b));
            return c != 0 ? c < 0 : a.offset < b.offset;
        });
        // Words equal but for case are neighbours with equal second keys; the first loaded stays.
        for (std::size_t i = 0; i < run.size();) {
            std::size_t keep = i, next = i + 1;
            while (dropLaterDuplicates && next < run.size() && run[next].key == run[i].key &&
                   CompareWordsIgnoringCase(word(run[i]), word(run[next])) == 0) {
                if (run[next].offset < run[keep].offset) keep = next;
                ++next;
            }
            spans_[out++] = {run[keep].offset, run[keep].length};
            i = next;
        }
        first = last;
    }
    spans_.resize(out);
    spans_.shrink_to_fit();
}

std::size_t DictionaryWords::LowerBoundIgnoringCase(std::string_view word) const {
    std::size_t lo = 0, hi = spans_.size();
    while (lo < hi) {
        const std::size_t mid = lo + (hi - lo) / 2;
        if (CompareWordsIgnoringCase(View(spans_[mid]), word) < 0) {
            lo = mid + 1;
        } else {
            hi = mid;
        }
    }
    return lo;
}

bool DictionaryWords::Add(std::string_view word) {
    if (mode_ == WordListMode::Plain) {
        const Span s = Store(word);
        Count(View(s), +1);  // `word` may have viewed bytes that Store moved
        spans_.push_back(s);
        return true;
    }
    const std::size_t at = LowerBoundIgnoringCase(word);
    if (at < spans_.size() && CompareWordsIgnoringCase(View(spans_[at]), word) == 0) return false;
    const Span s = Store(word);
    Count(View(s), +1);
    spans_.insert(spans_.begin() + static_cast<std::ptrdiff_t>(at), s);
    return true;
}

std::optional<std::size_t> DictionaryWords::Find(std::string_view word) const {
    const std::size_t at = LowerBoundIgnoringCase(word);
    if (at < spans_.size() && CompareWordsIgnoringCase(View(spans_[at]), word) == 0) return at;
    return std::nullopt;
}

void DictionaryWords::Replace(std::size_t i, std::string_view word) {
    const Span s = Store(word);
    Count(View(spans_.at(i)), -1);
    Count(View(s), +1);
    spans_[i] = s;
}

void DictionaryWords::Remove(std::size_t i) {
    Count(View(spans_.at(i)), -1);
    spans_.erase(spans_.begin() + static_cast<std::ptrdiff_t>(i));
}

void DictionaryWords::Clear() {
    spans_.clear();
    loaded_.clear();
    added_.clear();
    origin_.reset();
    changes_.clear();
}

void DictionaryWords::MarkAsFile(const FileStamp& stamp) {
    origin_ = stamp;
    changes_.clear();
}

void DictionaryWords::Count(std::string_view word, int delta) {
    const auto [at, added] = changes_.try_emplace(std::string(word), 0);
    at->second += delta;
    if (at->second == 0) changes_.erase(at);  // added and removed again: no change
}

void DictionaryWords::AssignText(HugePageVector<char> text) {
    const auto nul = std::find(text.begin(), text.end(), '\0');
    const bool endedAtNul = nul != text.end();
    text.erase(nul, text.end());
    if (text.size() >= kAddedBit) {
        throw UserError("Файл словаря слишком велик: больше 2 ГБ.");
    }
    Clear();
    endedAtNul_ = endedAtNul;
    loaded_ = std::move(text);
    const std::size_t n = loaded_.size();
    spans_.reserve(static_cast<std::size_t>(std::count(loaded_.begin(), loaded_.end(), '\n')) + 1);
    std::size_t start = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const char c = loaded_[i];
        if (c != '\r' && c != '\n') continue;
        spans_.push_back(
            {static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(i - start)});
        if (c == '\r' && i + 1 < n && loaded_[i + 1] == '\n') ++i;  // CR LF is one line end
        start = i + 1;
    }
    if (start < n) {  // a last line without a line end still counts
        spans_.push_back(
            {static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(n - start)});
    }
    spans_.shrink_to_fit();
    if (mode_ == WordListMode::Sorted) SortSpans(true);
}

std::size_t DictionaryWords::MemoryBytes() const {
    return loaded_.capacity() + added_.capacity() + spans_.capacity() * sizeof(Span);
}

}  // namespace velaris

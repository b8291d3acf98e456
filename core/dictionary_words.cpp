/*
 * Holds a word list as spans into two byte buffers. loaded_ holds a whole dictionary file split
 * into lines by AssignText, added_ gets every word added or replaced later, and a span's kAddedBit
 * tells which buffer it points into. In Sorted mode spans_ follows CompareWords order: SortSpans
 * builds that order once, and Add keeps it by inserting at a case-insensitive lower bound.
 * Removing or replacing a word drops only its span; its bytes stay until Clear or AssignText.
 */
#include "core/dictionary_words.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "core/collation.h"
#include "core/errors.h"

namespace velaris {
namespace {

// A sort key paired with the position its span had before sorting.
struct Keyed {
    std::uint64_t key;
    std::uint32_t index;
};

// Stable LSD radix sort on the 64-bit keys; a pass whose byte is the same everywhere is skipped.
void RadixSortByKey(std::vector<Keyed>& items) {
    std::vector<Keyed> scratch(items.size());
    for (int shift = 0; shift < 64; shift += 8) {
        // Each count sits one bucket up, so after the running sum count[b] is where bucket b
        // starts. Filling in input order keeps equal keys in their order.
        std::array<std::size_t, 257> count{};
        for (const Keyed& k : items) ++count[((k.key >> shift) & 0xFF) + 1];
        // An empty list makes every count equal its size, so all passes are skipped.
        if (std::any_of(count.begin() + 1, count.end(),
                        [&](std::size_t c) { return c == items.size(); })) {
            continue;
        }
        for (std::size_t b = 1; b < count.size(); ++b) count[b] += count[b - 1];
        for (const Keyed& k : items) scratch[count[(k.key >> shift) & 0xFF]++] = k;
        items.swap(scratch);
    }
}

}  // namespace

std::string_view DictionaryWords::View(Span s) const {
    // The flag bit chooses the buffer; the remaining bits are the offset in it.
    const std::string& buffer = (s.offset & kAddedBit) ? added_ : loaded_;
    return std::string_view(buffer).substr(s.offset & ~kAddedBit, s.length);
}

std::string_view DictionaryWords::operator[](std::size_t i) const {
    return View(spans_[i]);
}

DictionaryWords::Span DictionaryWords::Store(std::string_view word) {
    // The limit keeps every added offset below kAddedBit, so an offset never sets the flag bit.
    if (added_.size() + word.size() >= kAddedBit) {
        throw std::length_error("Словарь слишком велик: больше 2 ГБ добавленных слов.");
    }
    const Span s{static_cast<std::uint32_t>(added_.size()) | kAddedBit,
                 static_cast<std::uint32_t>(word.size())};
    added_.append(word);
    return s;
}

void DictionaryWords::SetMode(WordListMode mode) {
    // Sorting happens only on entering Sorted mode and keeps duplicates; words added afterwards
    // are inserted in place.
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
    std::vector<Keyed> keyed(n);
    for (std::size_t i = 0; i < n; ++i) {
        keyed[i] = {PrimaryPrefixKey(View(spans_[i])), static_cast<std::uint32_t>(i)};
    }
    RadixSortByKey(keyed);

    auto word = [this](const Keyed& k) { return View(spans_[k.index]); };
    std::vector<Span> sorted;
    sorted.reserve(n);
    std::vector<Keyed> run;
    for (std::size_t first = 0; first < n;) {
        std::size_t last = first + 1;
        while (last < n && keyed[last].key == keyed[first].key) ++last;
        // A word that is alone with its first key is already in its final place.
        if (last - first == 1) {
            sorted.push_back(spans_[keyed[first].index]);
            first = last;
            continue;
        }
        run.clear();
        for (std::size_t i = first; i < last; ++i) {
            run.push_back({PrimaryPrefixKey(word(keyed[i]), 10), keyed[i].index});
        }
        // Ties in both keys and in CompareWords fall back to the original index, so the order
        // stays stable.
        std::sort(run.begin(), run.end(), [&](const Keyed& a, const Keyed& b) {
            if (a.key != b.key) return a.key < b.key;
            const int c = CompareWords(word(a), word(b));
            return c != 0 ? c < 0 : a.index < b.index;
        });
        // Words equal but for case are neighbours with equal second keys; the first loaded stays.
        for (std::size_t i = 0; i < run.size();) {
            std::size_t keep = i, next = i + 1;
            // This runs only with dropLaterDuplicates. Neighbours equal to run[i] ignoring case,
            // such as "Rome" loaded before "rome", collapse to the one with the smallest index.
            while (dropLaterDuplicates && next < run.size() && run[next].key == run[i].key &&
                   CompareWordsIgnoringCase(word(run[i]), word(run[next])) == 0) {
                if (run[next].index < run[keep].index) keep = next;
                ++next;
            }
            sorted.push_back(spans_[run[keep].index]);
            i = next;
        }
        first = last;
    }
    sorted.shrink_to_fit();
    spans_.swap(sorted);
}

// Binary search for the first word not less than word ignoring case, giving spans_.size() when all
// are less. It depends on spans_ being in Sorted order.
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
        spans_.push_back(Store(word));
        return true;
    }
    const std::size_t at = LowerBoundIgnoringCase(word);
    // A case-insensitive duplicate is refused before Store is called, so added_ does not grow.
    if (at < spans_.size() && CompareWordsIgnoringCase(View(spans_[at]), word) == 0) return false;
    spans_.insert(spans_.begin() + static_cast<std::ptrdiff_t>(at), Store(word));
    return true;
}

void DictionaryWords::Replace(std::size_t i, std::string_view word) {
    // at throws for a bad index; the old word's bytes stay in their buffer.
    spans_.at(i) = Store(word);
}

void DictionaryWords::Remove(std::size_t i) {
    spans_.erase(spans_.begin() + static_cast<std::ptrdiff_t>(i));
}

void DictionaryWords::Clear() {
    spans_.clear();
    loaded_.clear();
    added_.clear();
}

void DictionaryWords::AssignText(std::string text) {
    // Text from the first NUL onward is dropped.
    if (const std::size_t nul = text.find('\0'); nul != std::string::npos) text.resize(nul);
    // As in Store, every offset into loaded_ must stay below kAddedBit.
    if (text.size() >= kAddedBit) {
        throw std::length_error("Файл словаря слишком велик: больше 2 ГБ.");
    }
    Clear();
    loaded_ = std::move(text);
    const std::size_t n = loaded_.size();
    spans_.reserve(static_cast<std::size_t>(std::count(loaded_.begin(), loaded_.end(), '\n')) + 1);
    std::size_t start = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const char c = loaded_[i];
        // Each CR, LF or CR LF ends a line, so "a\n\nb" gives "a", "" and "b", while "a\n" gives
        // just "a".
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
    // Loading in Sorted mode also drops later words that are equal but for case.
    if (mode_ == WordListMode::Sorted) SortSpans(true);
}

std::size_t DictionaryWords::MemoryBytes() const {
    // This uses capacities, so it counts the memory held, not only the part in use.
    return loaded_.capacity() + added_.capacity() + spans_.capacity() * sizeof(Span);
}

}  // namespace velaris

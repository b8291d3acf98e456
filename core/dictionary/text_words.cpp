#include "core/dictionary/text_words.h"

#include "core/files/document_file.h"
#include "core/text/cp1251.h"

namespace velaris {
bool EndsSentence(char c) {
    return c == '.' || c == '!' || c == '?' || c == '\x85';
}

std::string TextAsCp1251(std::string_view bytes) {
    if (DetectDocumentEncoding(bytes) == DocumentEncoding::Cp1251) return std::string(bytes);
    const std::string utf8 = DecodeDocument(bytes).utf8;  // UTF-8 or UTF-16 on disk
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        char32_t u = 0;
        const std::size_t n = DecodeUtf8At(utf8, i, u);
        const int code = n ? UnicodeToCp1251(u) : -1;
        out += code >= 0 ? static_cast<char>(code) : ' ';
        i += n ? n : 1;
    }
    return out;
}

void ForEachWord(std::string_view text,
                 const std::function<void(std::string_view word, bool newSentence)>& word) {
    bool newSentence = true;
    bool lineEmpty = true;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (IsLetter(c)) {
            const std::size_t start = i;
            while (i < text.size() && IsLetter(text[i])) ++i;
            word(text.substr(start, i - start), newSentence);
            newSentence = false;
            lineEmpty = false;
            continue;
        }
        if (EndsSentence(c)) newSentence = true;
        if (c == '\n') {
            if (lineEmpty) newSentence = true;
            lineEmpty = true;
        } else if (c != '\r' && c != ' ' && c != '\t') {
            lineEmpty = false;
        }
        ++i;
    }
}

bool LearnTypedWord(WordRanking& ranking, const DictionaryWords& words, std::string_view word) {
    if (words.Find(word)) {
        ranking.Learn(word);
        return true;
    }
    ranking.BreakContext();
    return false;
}

TextLearned LearnFromText(WordRanking& ranking, const DictionaryWords& words, std::string_view text,
                          const std::function<bool(double done)>& progress) {
    constexpr std::size_t kStep = 64 * 1024;
    std::size_t nextReport = kStep;
    TextLearned result;
    bool& going = result.finished;
    ranking.BreakContext();
    // Whole words only: a piece ends at the first non-letter after its nominal end.
    std::size_t start = 0;
    while (going && start < text.size()) {
        std::size_t end = std::min(text.size(), start + kStep);
        while (end < text.size() && IsLetter(text[end])) ++end;
        ForEachWord(text.substr(start, end - start), [&](std::string_view w, bool newSentence) {
            if (newSentence) ranking.BreakContext();
            ++result.words;
            if (LearnTypedWord(ranking, words, w)) ++result.learned;
        });
        start = end;
        if (start >= nextReport || start == text.size()) {
            nextReport = start + kStep;
            going = progress(static_cast<double>(start) / static_cast<double>(text.size()));
        }
    }
    ranking.BreakContext();
    return result;
}

}  // namespace velaris

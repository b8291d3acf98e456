#include "core/dictionary/text_words.h"

#include "core/text/cp1251.h"
#include "core/files/document_file.h"
#include "core/files/file_io.h"

namespace velaris {
namespace {

// No dictionary word is longer; a longer run of letters is not held whole while a file streams.
constexpr std::size_t kLongestWord = 255;
// How much of a file's beginning tells its encoding.
constexpr std::size_t kTellEncodingBytes = std::size_t{1} << 16;

bool IsUtf16(DocumentEncoding encoding) {
    return encoding == DocumentEncoding::Utf16Le || encoding == DocumentEncoding::Utf16Be;
}

void AppendCp1251(std::string& out, char32_t u) {
    const int code = UnicodeToCp1251(u);
    out += code >= 0 ? static_cast<char>(code) : ' ';
}

// How the file is read, told from its first piece as documents are told from their whole
// bytes; a piece that is not the whole file is cut first where no character can be split.
DocumentEncoding TellEncoding(std::string_view begin, bool whole) {
    if (whole || begin.empty()) return DetectDocumentEncoding(begin);
    const bool le = begin.starts_with("\xFF\xFE"), be = begin.starts_with("\xFE\xFF");
    if (le || be) {
        std::size_t size = begin.size() & ~std::size_t{1};
        if (size >= 4) {
            const auto high = static_cast<unsigned char>(begin[be ? size - 2 : size - 1]);
            if (high >= 0xD8 && high <= 0xDB) size -= 2;  // the first half of a pair
        }
        return DetectDocumentEncoding(begin.substr(0, size));
    }
    std::size_t cut = begin.size();
    while (cut > 0 && static_cast<unsigned char>(begin[cut - 1]) >= 0x80) --cut;
    return DetectDocumentEncoding(cut > 0 ? begin.substr(0, cut) : begin);
}

// A file's bytes in pieces, as code page 1251: a character cut by a piece's end waits for the
// next piece; characters the page lacks, and broken ones, become spaces.
class Cp1251Decoder {
  public:
    explicit Cp1251Decoder(DocumentEncoding encoding) : encoding_(encoding) {}

    // `last`: no bytes follow, so whatever waits is decoded as it is.
    void Feed(std::string_view bytes, bool last, std::string& out) {
        if (encoding_ == DocumentEncoding::Cp1251) {
            out += bytes;
            return;
        }
        carry_ += bytes;
        const std::string_view data = carry_;
        std::size_t i = 0;
        if (!started_) {
            const std::size_t mark = IsUtf16(encoding_)                           ? 2
                                     : encoding_ == DocumentEncoding::Utf8WithBom ? 3
                                                                                  : 0;
            if (data.size() < mark && !last) return;
            i = std::min(mark, data.size());
            started_ = true;
        }
        i = IsUtf16(encoding_) ? DecodeUtf16(data, i, last, out) : DecodeUtf8(data, i, last, out);
        carry_.erase(0, i);
    }

  private:
    std::size_t DecodeUtf8(std::string_view data, std::size_t i, bool last, std::string& out) {
        while (i < data.size()) {
            char32_t u = 0;
            const std::size_t n = DecodeUtf8At(data, i, u);
            if (n == 0 && !last && data.size() - i < 4) break;  // the next piece may complete it
            if (n == 0) {
                out += ' ';
                ++i;
                continue;
            }
            AppendCp1251(out, u);
            i += n;
        }
        return i;
    }

    std::size_t DecodeUtf16(std::string_view data, std::size_t i, bool last, std::string& out) {
        const bool be = encoding_ == DocumentEncoding::Utf16Be;
        auto unit = [&](std::size_t at) -> char32_t {
            const auto a = static_cast<unsigned char>(data[at]);
            const auto b = static_cast<unsigned char>(data[at + 1]);
            return be ? (a << 8 | b) : (b << 8 | a);
        };
        while (i + 1 < data.size()) {
            const char32_t u = unit(i);
            if (u >= 0xD800 && u <= 0xDBFF) {
                if (i + 3 >= data.size()) {
                    if (!last) break;
                    out += ' ';
                    i += 2;
                    continue;
                }
                const char32_t low = unit(i + 2);
                const bool pair = low >= 0xDC00 && low <= 0xDFFF;
                out += ' ';  // no character beyond the basic plane is in the page
                i += pair ? 4 : 2;
                continue;
            }
            if (u >= 0xDC00 && u <= 0xDFFF) {
                out += ' ';
            } else {
                AppendCp1251(out, u);
            }
            i += 2;
        }
        if (last && i < data.size()) i = data.size();  // an odd last byte
        return i;
    }

    DocumentEncoding encoding_;
    std::string carry_;
    bool started_ = false;  // the byte-order mark is behind
};

}  // namespace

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

void WordSplitter::Feed(std::string_view text,
                        const std::function<void(std::string_view word, bool newSentence)>& word) {
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (IsLetter(c)) {
            const std::size_t start = i;
            while (i < text.size() && IsLetter(text[i])) ++i;
            word(text.substr(start, i - start), newSentence_);
            newSentence_ = false;
            lineEmpty_ = false;
            continue;
        }
        if (EndsSentence(c)) newSentence_ = true;
        if (c == '\n') {
            if (lineEmpty_) newSentence_ = true;
            lineEmpty_ = true;
        } else if (c != '\r' && c != ' ' && c != '\t') {
            lineEmpty_ = false;
        }
        ++i;
    }
}

void ForEachWord(std::string_view text,
                 const std::function<void(std::string_view word, bool newSentence)>& word) {
    WordSplitter().Feed(text, word);
}

bool LearnTypedWord(WordRanking& ranking, const DictionaryWords& words, std::string_view word) {
    if (words.Find(word)) {
        ranking.Learn(word);
        return true;
    }
    ranking.BreakContext();
    return false;
}

namespace {

// Learns the words of pieces of text, each piece ending between two words.
struct PieceLearner {
    WordRanking& ranking;
    const DictionaryWords& words;
    TextLearned result;
    WordSplitter splitter;

    void Learn(std::string_view piece) {
        splitter.Feed(piece, [this](std::string_view w, bool newSentence) {
            if (newSentence) ranking.BreakContext();
            ++result.words;
            if (LearnTypedWord(ranking, words, w)) ++result.learned;
        });
    }
};

}  // namespace

TextLearned LearnFromText(WordRanking& ranking, const DictionaryWords& words, std::string_view text,
                          const std::function<bool(double done)>& progress) {
    constexpr std::size_t kStep = 64 * 1024;
    std::size_t nextReport = kStep;
    PieceLearner learner{ranking, words, {}, {}};
    bool& going = learner.result.finished;
    ranking.BreakContext();
    // Whole words only: a piece ends at the first non-letter after its nominal end.
    std::size_t start = 0;
    while (going && start < text.size()) {
        std::size_t end = std::min(text.size(), start + kStep);
        while (end < text.size() && IsLetter(text[end])) ++end;
        learner.Learn(text.substr(start, end - start));
        start = end;
        if (start >= nextReport || start == text.size()) {
            nextReport = start + kStep;
            going = progress(static_cast<double>(start) / static_cast<double>(text.size()));
        }
    }
    ranking.BreakContext();
    return learner.result;
}

TextLearned LearnFromFile(WordRanking& ranking, const DictionaryWords& words,
                          const std::filesystem::path& file,
                          const std::function<bool(double done)>& progress,
                          std::size_t pieceBytes) {
    FileReader reader(file);
    PieceLearner learner{ranking, words, {}, {}};
    ranking.BreakContext();
    // The encoding is told from the file's beginning, which is then learned a piece at a time.
    std::string head;
    reader.ReadSome(head, std::max(pieceBytes, kTellEncodingBytes));
    Cp1251Decoder decoder(TellEncoding(head, reader.Done() >= reader.Size()));
    std::size_t headUsed = 0;
    auto next = [&](std::string& piece) {
        if (headUsed == head.size()) return reader.ReadSome(piece, pieceBytes);
        piece.assign(head, headUsed, pieceBytes);
        headUsed += piece.size();
        return true;
    };
    std::string bytes;
    bool more = next(bytes);
    std::string text;        // 1251 text not learned yet: it ends inside a word
    bool inLongRun = false;  // letters of a run too long for any word are being skipped
    for (;;) {
        decoder.Feed(bytes, !more, text);
        bytes.clear();
        std::string_view rest = text;
        if (inLongRun) {
            std::size_t letters = 0;
            while (letters < rest.size() && IsLetter(rest[letters])) ++letters;
            rest.remove_prefix(letters);
            inLongRun = rest.empty();
        }
        std::size_t end = rest.size();
        if (more) {
            while (end > 0 && IsLetter(rest[end - 1])) --end;  // a word the next piece may go on
        }
        learner.Learn(rest.substr(0, end));
        rest.remove_prefix(end);
        if (rest.size() > kLongestWord) {
            // Read as one word, which no dictionary holds; the rest of its letters are skipped.
            learner.Learn(rest.substr(0, kLongestWord + 1));
            rest = {};
            inLongRun = true;
        }
        text = std::string(rest);
        if (!more) break;
        if (!progress(static_cast<double>(reader.Done()) /
                      static_cast<double>(std::max<std::uintmax_t>(reader.Size(), 1)))) {
            learner.result.finished = false;
            break;
        }
        more = next(bytes);
    }
    ranking.BreakContext();
    return learner.result;
}

}  // namespace velaris

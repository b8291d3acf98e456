#include "core/files/document_file.h"

#include <optional>

#include "core/text/cp1251.h"
#include "core/files/file_io.h"

namespace velaris {
namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";
constexpr std::string_view kBomLe = "\xFF\xFE";
constexpr std::string_view kBomBe = "\xFE\xFF";
// The one byte the page leaves unassigned travels as U+0098, so it comes back as it was.
constexpr char32_t kUnassignedStandIn = 0x98;

// Whether `s` is valid UTF-8 throughout; `nonAscii` tells whether it holds more than ASCII.
bool IsValidUtf8(std::string_view s, bool& nonAscii) {
    nonAscii = false;
    for (std::size_t i = 0; i < s.size();) {
        char32_t u = 0;
        const std::size_t len = DecodeUtf8At(s, i, u);
        if (len == 0) return false;
        nonAscii = nonAscii || len > 1;
        i += len;
    }
    return true;
}

// A unit of U+0000..U+1FFF (the alphabets: Latin, Cyrillic, Greek and the rest, digits, spaces,
// line breaks) has a high byte that is a control character in 1251; tab, LF and CR do not count,
// since a 1251 text's line ends and tabs land there.
bool IsUnitOfAnAlphabet(char32_t unit) {
    const char32_t high = unit >> 8;
    return high < 0x20 && high != '\t' && high != '\n' && high != '\r';
}

// Whether UTF-16 code units after the mark are clean UTF-16 (no odd byte, no lone surrogate)
// with at least one unit of an alphabet, which a 1251 text that happens to begin with "яю" or
// "юя" has only with control characters; their UTF-8 goes to `out` unless it is null (only
// checked).
bool Utf16ToUtf8(std::string_view bytes, bool bigEndian, std::string* out) {
    if (bytes.size() % 2 != 0) return false;
    bool alphabet = bytes.empty();
    auto unit = [&](std::size_t i) -> char32_t {
        const auto first = static_cast<unsigned char>(bytes[i]);
        const auto second = static_cast<unsigned char>(bytes[i + 1]);
        return bigEndian ? (first << 8 | second) : (second << 8 | first);
    };
    if (out) out->reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); i += 2) {
        char32_t u = unit(i);
        alphabet = alphabet || IsUnitOfAnAlphabet(u);
        if (u >= 0xDC00 && u <= 0xDFFF) return false;
        if (u >= 0xD800 && u <= 0xDBFF) {
            if (i + 2 >= bytes.size()) return false;
            const char32_t low = unit(i + 2);
            if (low < 0xDC00 || low > 0xDFFF) return false;
            u = 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00);
            i += 2;
        }
        if (out) AppendUtf8(*out, u);
    }
    return alphabet;
}

void AppendUtf16(std::string& out, char32_t u, bool bigEndian) {
    auto put = [&](char32_t unit) {
        const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
        out += bigEndian ? high : low;
        out += bigEndian ? low : high;
    };
    if (u < 0x10000) {
        put(u);
    } else {
        put(0xD800 + ((u - 0x10000) >> 10));
        put(0xDC00 + ((u - 0x10000) & 0x3FF));
    }
}

bool IsUtf16(DocumentEncoding encoding) {
    return encoding == DocumentEncoding::Utf16Le || encoding == DocumentEncoding::Utf16Be;
}

// The end of every line as it is read; then the kind most of them have, and the others.
class LineEndTally {
  public:
    void Add(LineEnd end) {
        ends_.push_back(end);
        ++counts_[static_cast<std::size_t>(end)];
    }

    // A tie goes to CR LF, then LF.
    LineEnds Result() const {
        LineEnds result;
        for (const LineEnd end : {LineEnd::Lf, LineEnd::Cr}) {
            if (counts_[static_cast<std::size_t>(end)] >
                counts_[static_cast<std::size_t>(result.usual)]) {
                result.usual = end;
            }
        }
        for (std::size_t i = 0; i < ends_.size(); ++i) {
            if (ends_[i] != result.usual) result.others.emplace_back(i, ends_[i]);
        }
        return result;
    }

  private:
    std::vector<LineEnd> ends_;
    std::size_t counts_[3] = {};
};

// The line end of each "\n" in turn, `at` its place in the text.
class LineEndsInTurn {
  public:
    explicit LineEndsInTurn(const LineEnds& ends) : ends_(ends) {}

    std::string_view Next(std::size_t at) {
        LineEnd end = ends_.usual;
        if (next_ < ends_.others.size() && ends_.others[next_].first == breaks_) {
            end = ends_.others[next_++].second;
        }
        // An LF right after a lone CR would read back as one CR LF (an edit can bring them
        // together; a file read never has them so).
        if (end == LineEnd::Lf && lastCr_ && *lastCr_ + 1 == at) end = LineEnd::CrLf;
        lastCr_.reset();
        if (end == LineEnd::Cr) lastCr_ = at;
        ++breaks_;
        switch (end) {
            case LineEnd::Lf:
                return "\n";
            case LineEnd::Cr:
                return "\r";
            case LineEnd::CrLf:
                break;
        }
        return "\r\n";
    }

  private:
    const LineEnds& ends_;
    std::size_t next_ = 0;               // in ends_.others
    std::size_t breaks_ = 0;             // "\n" passed so far
    std::optional<std::size_t> lastCr_;  // where the last break written as a lone CR was
};

// Appends `text` with every line break as "\n", telling `tally` which it was.
template <typename Put>
void ForEachWithLineBreaks(std::string_view text, LineEndTally& tally, Put put) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r') {
            const bool crLf = i + 1 < text.size() && text[i + 1] == '\n';
            if (crLf) ++i;
            tally.Add(crLf ? LineEnd::CrLf : LineEnd::Cr);
            put('\n');
        } else {
            if (c == '\n') tally.Add(LineEnd::Lf);
            put(c);
        }
    }
}

// Code page 1251 bytes for the text, or false when a character has no code there.
bool ToCp1251Bytes(std::string_view utf8, const LineEnds& lineEnds, std::string& out) {
    out.reserve(utf8.size() + utf8.size() / 32);
    LineEndsInTurn ends(lineEnds);
    for (std::size_t i = 0; i < utf8.size();) {
        char32_t u = 0;
        const std::size_t len = DecodeUtf8At(utf8, i, u);
        if (len == 0) return false;
        if (u == '\n') {
            out += ends.Next(i++);
            continue;
        }
        i += len;
        const int code = u == kUnassignedStandIn ? 0x98 : UnicodeToCp1251(u);
        if (code < 0) return false;
        out += static_cast<char>(code);
    }
    return true;
}

// UTF-16 with its mark and clean after it, or neither (Cp1251).
DocumentEncoding Utf16Kind(std::string_view bytes) {
    for (const bool bigEndian : {false, true}) {
        if (bytes.substr(0, 2) == (bigEndian ? kBomBe : kBomLe) &&
            Utf16ToUtf8(bytes.substr(2), bigEndian, nullptr)) {
            return bigEndian ? DocumentEncoding::Utf16Be : DocumentEncoding::Utf16Le;
        }
    }
    return DocumentEncoding::Cp1251;
}

}  // namespace

DocumentEncoding DetectDocumentEncoding(std::string_view bytes) {
    if (const DocumentEncoding utf16 = Utf16Kind(bytes); utf16 != DocumentEncoding::Cp1251) {
        return utf16;
    }
    // Only clean UTF-8 is taken as UTF-8, mark or no mark: a file with invalid bytes is read as
    // code page 1251, where every byte is a character and comes back unchanged on saving.
    bool nonAscii = false;
    if (!IsValidUtf8(bytes, nonAscii)) return DocumentEncoding::Cp1251;
    if (bytes.substr(0, kBom.size()) == kBom) return DocumentEncoding::Utf8WithBom;
    return nonAscii ? DocumentEncoding::Utf8 : DocumentEncoding::Cp1251;
}

DocumentText DecodeDocument(std::string_view bytes) {
    DocumentText doc;
    LineEndTally tally;
    doc.encoding = DetectDocumentEncoding(bytes);
    if (doc.encoding == DocumentEncoding::Utf8WithBom) bytes.remove_prefix(kBom.size());
    if (IsUtf16(doc.encoding)) {
        std::string utf8;
        Utf16ToUtf8(bytes.substr(2), doc.encoding == DocumentEncoding::Utf16Be, &utf8);
        doc.utf8.reserve(utf8.size());
        ForEachWithLineBreaks(utf8, tally, [&doc](char c) { doc.utf8 += c; });
    } else if (doc.encoding == DocumentEncoding::Cp1251) {
        doc.utf8.reserve(bytes.size() * 2);
        ForEachWithLineBreaks(bytes, tally, [&doc](char c) {
            const char32_t u = Cp1251ToUnicode(c);
            AppendUtf8(doc.utf8, (u == 0 && c != 0) ? kUnassignedStandIn : u);
        });
    } else {
        doc.utf8.reserve(bytes.size());
        ForEachWithLineBreaks(bytes, tally, [&doc](char c) { doc.utf8 += c; });
    }
    doc.lineEnds = tally.Result();
    return doc;
}

std::string EncodeDocument(std::string_view utf8, DocumentEncoding& encoding,
                           const LineEnds& lineEnds) {
    std::string out;
    if (encoding == DocumentEncoding::Cp1251) {
        if (!ToCp1251Bytes(utf8, lineEnds, out)) {
            encoding = DocumentEncoding::Utf8;  // characters the code page lacks
        } else if (DetectDocumentEncoding(out) != DocumentEncoding::Cp1251) {
            // Bytes that would read back in another encoding: a text that begins with "яю" or
            // "юя" and pairs up as UTF-16 of an alphabet (control characters at every other
            // place), or capitals and signs that happen to be valid UTF-8 ("ВЁ"). Kept in UTF-8
            // with its mark instead.
            encoding = DocumentEncoding::Utf8WithBom;
        } else {
            return out;
        }
    }
    out.clear();
    LineEndsInTurn ends(lineEnds);
    if (IsUtf16(encoding)) {
        const bool bigEndian = encoding == DocumentEncoding::Utf16Be;
        out.reserve(utf8.size() * 2 + 2);
        out += bigEndian ? kBomBe : kBomLe;
        for (std::size_t i = 0; i < utf8.size();) {
            char32_t u = 0;
            const std::size_t len = DecodeUtf8At(utf8, i, u);
            if (u == '\n') {
                for (const char c : ends.Next(i)) AppendUtf16(out, c, bigEndian);
                ++i;
            } else {
                AppendUtf16(out, len > 0 ? u : 0xFFFD, bigEndian);
                i += len > 0 ? len : 1;
            }
        }
        return out;
    }
    out.reserve(utf8.size() + utf8.size() / 32 + kBom.size());
    if (encoding == DocumentEncoding::Utf8WithBom) out += kBom;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        if (utf8[i] == '\n') {
            out += ends.Next(i);
        } else {
            out += utf8[i];
        }
    }
    return out;
}

DocumentText ReadDocument(const std::filesystem::path& file) {
    return DecodeDocument(ReadWholeFile(file));
}

void WriteDocument(const std::filesystem::path& file, std::string_view utf8,
                   DocumentEncoding& encoding, const LineEnds& lineEnds) {
    DocumentEncoding chosen = encoding;
    WriteFileAtomically(file, EncodeDocument(utf8, chosen, lineEnds));
    encoding = chosen;  // only a completed write changes what the document is kept in
}

}  // namespace velaris

/*
 * Turns a document file's bytes into UTF-8 text with "\n" line breaks, and back again.
 * DecodeDocument marks the text as UTF-8 when the file has the mark or is valid UTF-8 with
 * non-ASCII bytes. Otherwise it leaves doc.encoding at its initial value, decoding through code
 * page 1251 when that value is Cp1251. EncodeDocument writes CR LF line ends, falling back to
 * UTF-8 for characters the code page lacks, and WriteDocument keeps that fallback only after a
 * completed write.
 */
#include "core/document_file.h"

#include "core/cp1251.h"
#include "core/file_io.h"

namespace velaris {
namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";
// The one byte the page leaves unassigned travels as U+0098, so it comes back as it was.
constexpr char32_t kUnassignedStandIn = 0x98;

// Length of the valid UTF-8 sequence at `i`, 0 when there is none.
std::size_t Utf8SequenceAt(std::string_view s, std::size_t i) {
    // Rejects truncated sequences, bad continuation bytes, overlong forms and surrogates. For
    // "\xC3\xA9" the lead keeps 0x03 under mask 0x1F, and 0x03 << 6 | 0x29 gives U+00E9 with
    // length 2.
    const unsigned char b = static_cast<unsigned char>(s[i]);
    std::size_t len = 0;
    char32_t min = 0;
    if (b < 0x80) return 1;
    if (b >= 0xC2 && b <= 0xDF)
        len = 2, min = 0x80;
    else if (b >= 0xE0 && b <= 0xEF)
        len = 3, min = 0x800;
    else if (b >= 0xF0 && b <= 0xF4)
        len = 4, min = 0x10000;
    else
        return 0;
    if (i + len > s.size()) return 0;
    char32_t u = b & (0x7F >> len);
    for (std::size_t k = 1; k < len; ++k) {
        const unsigned char c = static_cast<unsigned char>(s[i + k]);
        if ((c & 0xC0) != 0x80) return 0;
        u = (u << 6) | (c & 0x3F);
    }
    if (u < min || u > 0x10FFFF || (u >= 0xD800 && u <= 0xDFFF)) return 0;
    return len;
}

// Pure ASCII gives false, so such a text is not taken as UTF-8.
bool IsUtf8WithNonAscii(std::string_view s) {
    bool nonAscii = false;
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t len = Utf8SequenceAt(s, i);
        if (len == 0) return false;
        nonAscii = nonAscii || len > 1;
        i += len;
    }
    return nonAscii;
}

// Writes one to three bytes, so only code points below U+10000 come out whole.
void AppendUtf8(std::string& out, char32_t u) {
    if (u < 0x80) {
        out += static_cast<char>(u);
    } else if (u < 0x800) {
        out += static_cast<char>(0xC0 | (u >> 6));
        out += static_cast<char>(0x80 | (u & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (u >> 12));
        out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (u & 0x3F));
    }
}

// Appends `text` with every line break as "\n" (from) or CR LF (to the file).
template <typename Put>
void ForEachWithLineBreaks(std::string_view text, Put put) {
    // Both CR LF and a lone CR become one "\n": "a\r\r\nb" gives "a\n\nb".
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r') {
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
            put('\n');
        } else {
            put(c);
        }
    }
}

// Code page 1251 bytes for the text, or false when a character has no code there.
bool ToCp1251Bytes(std::string_view utf8, std::string& out) {
    out.reserve(utf8.size() + utf8.size() / 32);
    for (std::size_t i = 0; i < utf8.size();) {
        const std::size_t len = Utf8SequenceAt(utf8, i);
        if (len == 0) return false;
        char32_t u = static_cast<unsigned char>(utf8[i]);
        if (len > 1) {
            u &= 0x7F >> len;
            for (std::size_t k = 1; k < len; ++k) u = (u << 6) | (utf8[i + k] & 0x3F);
        }
        i += len;
        // Every line break goes back to the file as CR LF.
        if (u == '\n') {
            out += "\r\n";
            continue;
        }
        // A negative code means the page has no byte for the character.
        const int code = u == kUnassignedStandIn ? 0x98 : UnicodeToCp1251(u);
        if (code < 0) return false;
        out += static_cast<char>(code);
    }
    return true;
}

}  // namespace

DocumentText DecodeDocument(std::string_view bytes) {
    DocumentText doc;
    if (bytes.substr(0, kBom.size()) == kBom) {
        doc.encoding = DocumentEncoding::Utf8WithBom;
        bytes.remove_prefix(kBom.size());
    } else if (IsUtf8WithNonAscii(bytes)) {
        doc.encoding = DocumentEncoding::Utf8;
    }
    // The reserve is only a guess, since most code page letters take two UTF-8 bytes.
    doc.utf8.reserve(doc.encoding == DocumentEncoding::Cp1251 ? bytes.size() * 2 : bytes.size());
    if (doc.encoding == DocumentEncoding::Cp1251) {
        ForEachWithLineBreaks(bytes, [&doc](char c) {
            const char32_t u = Cp1251ToUnicode(c);
            // Only byte 0 itself decodes to U+0000; any other byte the table maps to 0 becomes
            // kUnassignedStandIn.
            AppendUtf8(doc.utf8, (u == 0 && c != 0) ? kUnassignedStandIn : u);
        });
    } else {
        ForEachWithLineBreaks(bytes, [&doc](char c) { doc.utf8 += c; });
    }
    return doc;
}

std::string EncodeDocument(std::string_view utf8, DocumentEncoding& encoding) {
    std::string out;
    // The caller's encoding switches to UTF-8 when the text has a character code page 1251 lacks.
    if (encoding == DocumentEncoding::Cp1251 && ToCp1251Bytes(utf8, out)) return out;
    if (encoding == DocumentEncoding::Cp1251) encoding = DocumentEncoding::Utf8;
    // A failed code page attempt may have left some bytes in out.
    out.clear();
    out.reserve(utf8.size() + utf8.size() / 32 + kBom.size());
    if (encoding == DocumentEncoding::Utf8WithBom) out += kBom;
    for (const char c : utf8) {
        // Each "\n" gets a CR before it; a CR already in the text passes through unchanged.
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

DocumentText ReadDocument(const std::filesystem::path& file) {
    return DecodeDocument(ReadWholeFile(file));
}

void WriteDocument(const std::filesystem::path& file, std::string_view utf8,
                   DocumentEncoding& encoding) {
    DocumentEncoding chosen = encoding;
    WriteFileAtomically(file, EncodeDocument(utf8, chosen));
    encoding = chosen;  // only a completed write changes what the document is kept in
}

}  // namespace velaris

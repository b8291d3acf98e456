#include "platform/text_codec.h"

#include <array>
#include <cstdio>

#include "core/text/cp1251.h"
#include "core/text/errors.h"

namespace velaris {
namespace {

// The highest code point the page holds is U+2122 (™); a flat table answers every keystroke's
// characters without the search core's converter does for the upper half.
constexpr char16_t kLastInPage = 0x2122;

struct Tables {
    std::array<char16_t, 256> toUnicode{};
    std::array<unsigned char, kLastInPage + 1> toByte{};  // 0: not in the page (or U+0000)
};

const Tables& TablesOnce() {
    static const Tables tables = [] {
        Tables t;
        for (int b = 0; b < 256; ++b) {
            const char c = static_cast<char>(b);
            const char32_t u = Cp1251ToUnicode(c);
            t.toUnicode[b] = static_cast<char16_t>(u);
            if (u != 0 && u <= kLastInPage) t.toByte[u] = static_cast<unsigned char>(b);
        }
        return t;
    }();
    return tables;
}

// The byte of a UTF-16 unit, or -1 when the page has no code for it.
int ByteOf(const Tables& t, char16_t u) {
    if (u == 0) return 0;
    if (u > kLastInPage) return -1;
    const unsigned char b = t.toByte[u];
    return b == 0 ? -1 : b;
}

}  // namespace

Cp1251Text ToCp1251(const QString& text) {
    const Tables& t = TablesOnce();
    Cp1251Text out;
    out.bytes.resize(static_cast<std::size_t>(text.size()));
    const QChar* units = text.constData();
    const qsizetype n = text.size();
    std::size_t written = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = units[i].unicode();
        const int b = ByteOf(t, u);
        if (b >= 0) {
            out.bytes[written++] = static_cast<char>(b);
            continue;
        }
        // One placeholder per UTF-16 unit (a surrogate pair gets two), so that byte positions in
        // core are the text area's column positions.
        out.bytes[written++] = kPlaceholder;
        out.displaced.append(QString(units + i, 1));
    }
    out.bytes.resize(written);
    return out;
}

QString FromCp1251(std::string_view bytes, const QStringList& displaced) {
    const Tables& t = TablesOnce();
    QString out;
    out.reserve(static_cast<qsizetype>(bytes.size()) + displaced.size());
    qsizetype next = 0;
    for (const char c : bytes) {
        if (c == kPlaceholder) {
            if (next < displaced.size()) {
                out.append(displaced[next++]);
            } else {
                out.append(QChar::ReplacementCharacter);
            }
            continue;
        }
        out.append(QChar(t.toUnicode[static_cast<unsigned char>(c)]));
    }
    return out;
}

QString Q(std::string_view cp1251) {
    return FromCp1251(cp1251);
}

std::string Cp1251Of(const QString& text) {
    const Tables& t = TablesOnce();
    std::string out(static_cast<std::size_t>(text.size()), '\0');
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int b = ByteOf(t, text[i].unicode());
        if (b < 0) {
            const char32_t u = text[i].isHighSurrogate() && i + 1 < text.size()
                                   ? QChar::surrogateToUcs4(text[i], text[i + 1])
                                   : text[i].unicode();
            char hex[16];
            std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(u));
            throw ConversionError("Не удалось перекодировать текст «" + text.toStdString() +
                                  "»: символ " + hex +
                                  " нельзя записать в кодировке Windows-1251.");
        }
        out[static_cast<std::size_t>(i)] = static_cast<char>(b);
    }
    return out;
}

}  // namespace velaris

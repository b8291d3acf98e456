/*
 * Handles characters of code page 1251: case mapping through two 256-entry tables built at compile
 * time, letter tests, and conversion to and from Unicode code points and UTF-8. Cp1251ToUnicode
 * and UnicodeToCp1251 share the upper-half table. The UTF-8 functions build on them with
 * AppendUtf8 and DecodeUtf8At, and Utf8ToCp1251 throws ConversionError on bad input or on a
 * character the page lacks.
 */
#include "core/text/cp1251.h"

#include <array>
#include <cstdio>

#include "core/text/errors.h"

namespace velaris {
namespace {

// Code points of 0x80..0xBF; 0xC0..0xFF are U+0410..U+044F in order.
constexpr std::array<char16_t, 64> kUpperHalf = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x0000, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // 98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // B8
};

// Each table maps a byte to its other-case byte, or to itself when it has none.
struct CaseTables {
    std::array<unsigned char, 256> lower{};
    std::array<unsigned char, 256> upper{};
};

// Pairs of the page outside A-Z and А-Я: upper, lower.
constexpr unsigned char kOtherPairs[][2] = {
    {0x80, 0x90}, {0x81, 0x83}, {0x8A, 0x9A}, {0x8C, 0x9C}, {0x8D, 0x9D},
    {0x8E, 0x9E}, {0x8F, 0x9F}, {0xA1, 0xA2}, {0xA3, 0xBC}, {0xA5, 0xB4},
    {0xA8, 0xB8}, {0xAA, 0xBA}, {0xAF, 0xBF}, {0xB2, 0xB3}, {0xBD, 0xBE},
};

constexpr CaseTables MakeCaseTables() {
    CaseTables t;
    // Every byte is first mapped to itself, so a byte with no pair stays unchanged.
    for (int c = 0; c < 256; ++c) t.lower[c] = t.upper[c] = static_cast<unsigned char>(c);
    auto pair = [&t](int up, int low) {
        t.lower[up] = static_cast<unsigned char>(low);
        t.upper[low] = static_cast<unsigned char>(up);
    };
    for (int c = 'A'; c <= 'Z'; ++c) pair(c, c + 32);
    // The Cyrillic block has upper case at 0xC0..0xDF and lower case 32 above.
    for (int c = 0xC0; c <= 0xDF; ++c) pair(c, c + 32);
    for (const auto& p : kOtherPairs) pair(p[0], p[1]);
    return t;
}

constexpr CaseTables kCase = MakeCaseTables();

unsigned char Byte(char c) {
    return static_cast<unsigned char>(c);
}

}  // namespace

bool IsLetter(char c) {
    const unsigned char b = Byte(c);
    // Letters are A-Z, a-z, 0xA8, 0xB8 and the whole 0xC0..0xFF block; bytes paired only in
    // kOtherPairs still change case but are not letters here.
    return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || b == 0xA8 || b == 0xB8 || b >= 0xC0;
}

char ToLower(char c) {
    return static_cast<char>(kCase.lower[Byte(c)]);
}
char ToUpper(char c) {
    return static_cast<char>(kCase.upper[Byte(c)]);
}
bool IsUpper(char c) {
    // A byte is upper case when lowering changes it, so non-letters and lower-case letters are
    // both false.
    return kCase.lower[Byte(c)] != Byte(c);
}

std::string ToLower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = ToLower(c);
    return out;
}

std::string ToUpper(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = ToUpper(c);
    return out;
}

char32_t Cp1251ToUnicode(char c) {
    const unsigned char b = Byte(c);
    if (b < 0x80) return b;
    // The block is contiguous in Unicode too, so it is computed rather than looked up.
    if (b >= 0xC0) return 0x0410 + (b - 0xC0);
    // A zero entry makes that byte return 0, which Cp1251ToUtf8 and QuotedForMessage handle
    // specially.
    return kUpperHalf[b - 0x80];
}

int UnicodeToCp1251(char32_t u) {
    if (u < 0x80) return static_cast<int>(u);
    if (u >= 0x0410 && u <= 0x044F) return static_cast<int>(0xC0 + (u - 0x0410));
    for (int i = 0; i < 64; ++i) {
        // Zero entries are skipped, so no code point maps back to a byte that has no character;
        // the search is a linear scan of 64 entries.
        if (kUpperHalf[i] != 0 && kUpperHalf[i] == u) return 0x80 + i;
    }
    // -1 means the page has no byte for this code point.
    return -1;
}

void AppendUtf8(std::string& out, char32_t u) {
    if (u < 0x80) {
        out += static_cast<char>(u);
    } else if (u < 0x800) {
        // Two bytes hold 11 bits: U+0410 gives 0xD0 0x90.
        out += static_cast<char>(0xC0 | (u >> 6));
        out += static_cast<char>(0x80 | (u & 0x3F));
    } else if (u < 0x10000) {
        out += static_cast<char>(0xE0 | (u >> 12));
        out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (u & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (u >> 18));
        out += static_cast<char>(0x80 | ((u >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (u & 0x3F));
    }
}

std::size_t DecodeUtf8At(std::string_view s, std::size_t i, char32_t& u) {
    const unsigned char b = Byte(s[i]);
    std::size_t len = 0;
    char32_t min = 0;
    if (b < 0x80) {
        u = b;
        return 1;
    }
    // 0xC0 and 0xC1 are refused because they could only start overlong forms, and 0xF5 and up
    // would exceed U+10FFFF.
    if (b >= 0xC2 && b <= 0xDF) {
        len = 2, min = 0x80;
    } else if (b >= 0xE0 && b <= 0xEF) {
        len = 3, min = 0x800;
    } else if (b >= 0xF0 && b <= 0xF4) {
        len = 4, min = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the string fails rather than reading past it.
    if (i + len > s.size()) return 0;
    // Keeps the payload bits of the lead byte: 0x1F for 2 bytes, 0x0F for 3, 0x07 for 4.
    u = b & (0x7F >> len);
    for (std::size_t k = 1; k < len; ++k) {
        const unsigned char c = Byte(s[i + k]);
        if ((c & 0xC0) != 0x80) return 0;
        u = (u << 6) | (c & 0x3F);
    }
    // Overlong forms, values past U+10FFFF and surrogates are refused; callers read a return of 0
    // as failure.
    if (u < min || u > 0x10FFFF || (u >= 0xD800 && u <= 0xDFFF)) return 0;
    return len;
}

std::string Cp1251ToUtf8(std::string_view text) {
    std::string out;
    // The reserve is a guess: some bytes need three UTF-8 bytes, and the string grows as needed.
    out.reserve(text.size() * 2);
    for (char c : text) {
        const char32_t u = Cp1251ToUnicode(c);
        AppendUtf8(out, (u == 0 && c != 0) ? 0xFFFD : u);  // 0x98 has no character of its own
    }
    return out;
}

std::string QuotedForMessage(std::string_view text) {
    std::string out;
    for (const char c : text) {
        const unsigned char b = static_cast<unsigned char>(c);
        // Control bytes, DEL and 0x98 are written as \xHH so that a message shows them; every
        // other byte is converted to UTF-8.
        if (b < 0x20 || b == 0x7F || b == 0x98) {
            static const char kHex[] = "0123456789ABCDEF";
            out += "\\x";
            out += kHex[b >> 4];
            out += kHex[b & 15];
        } else {
            AppendUtf8(out, Cp1251ToUnicode(c));
        }
    }
    return out;
}

std::string Utf8ToCp1251(std::string_view utf8, std::string_view what) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        char32_t u = 0;
        const std::size_t len = DecodeUtf8At(utf8, i, u);
        // The first bad sequence fails the whole conversion, and no partial result is returned.
        if (len == 0) {
            throw ConversionError("Не удалось перекодировать " + std::string(what) +
                                  ": неверная последовательность UTF-8.");
        }
        const int code = UnicodeToCp1251(u);
        if (code < 0) {
            char hex[16];
            // Names the offending code point as U+ followed by at least four hex digits.
            std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(u));
            throw ConversionError("Не удалось перекодировать " + std::string(what) + ": символ " +
                                  hex + " нельзя записать в кодировке Windows-1251.");
        }
        out += static_cast<char>(code);
        i += len;
    }
    return out;
}

}  // namespace velaris

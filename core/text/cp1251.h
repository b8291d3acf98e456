#pragma once
// Code page 1251: the program's own text encoding. Inside core one character is one byte.

#include <string>
#include <string_view>

namespace velaris {

// The one code the page leaves unassigned; the text area's edge uses it as a stand-in for
// characters the page cannot hold, so that no typing rule ever touches them.
inline constexpr char kPlaceholder = '\x98';

// A letter for completion: A-Z, a-z, Ё, ё and the codes 192..255 (А..я).
bool IsLetter(char c);

// Case conversion by the letter pairs of the page; characters without a pair are unchanged.
char ToLower(char c);
char ToUpper(char c);
bool IsUpper(char c);
std::string ToLower(std::string_view text);
std::string ToUpper(std::string_view text);

// Unicode code point of a byte (0 for the unassigned 0x98) and back (nullopt-like: -1).
char32_t Cp1251ToUnicode(char c);
int UnicodeToCp1251(char32_t u);

std::string Cp1251ToUtf8(std::string_view text);

// Text from a file, in UTF-8, to be quoted in a message: control characters (a NUL would end the
// message where a dialog shows it) and the page's one unassigned byte become visible escapes
// ("\x00", "\x98").
std::string QuotedForMessage(std::string_view text);

// UTF-8 helpers shared by the conversions: one code point appended (up to U+FFFF, all the page
// needs, and beyond), and the length of the valid sequence at `i` (0 when there is none; overlong
// forms and surrogates are not valid) with its code point in `u`.
void AppendUtf8(std::string& out, char32_t u);
std::size_t DecodeUtf8At(std::string_view s, std::size_t i, char32_t& u);
// Throws ConversionError naming `what` when the text is not valid UTF-8 or holds a character
// the page has no code for.
std::string Utf8ToCp1251(std::string_view utf8, std::string_view what = "текст");

// Texts of the program's own files are written in UTF-8 in the sources.
inline std::string Cp(std::string_view utf8) {
    return Utf8ToCp1251(utf8);
}

}  // namespace velaris

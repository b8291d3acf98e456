#pragma once
// The standard Russian (ЙЦУКЕН) and US (QWERTY) layouts as one table of keys: what a key types on
// one layout is turned into what the same key types on the other, Shift kept.

#include <string>
#include <string_view>

namespace velaris {

// The character the key that types `english` on the US layout types on the Russian layout; any
// other character as it is. Letters, the signs on the Russian letter keys (`,` → б, `<` → Б),
// the digit row's shifted signs (`@` → ", `#` → №, `&` → ?) and `/` `?` (. ,).
char RussianKeyOf(char english);
// The reverse: the key that types `russian` on the Russian layout, on the US layout.
char EnglishKeyOf(char russian);

// The keys of a Russian letter typed on the US layout: , . ; ' [ ] ` and < > : " { } ~.
bool IsRussianLetterSign(char c);

bool IsLatinLetter(char c);
bool IsCyrillicLetter(char c);

// Every key of `text` on the other layout, for the hand key on a selection or a word: towards
// Russian when the text holds more Latin letters than Cyrillic ones (as many: when it holds a
// sign of a Russian letter key), else towards English. Characters that only the layout it goes
// to types stay as they are.
std::string SwitchLayout(std::string_view text);

}  // namespace velaris

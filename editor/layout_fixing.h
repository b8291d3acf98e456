#pragma once
// What the window keeps for putting right words typed on the wrong keyboard layout: the English
// word list, read once at the start, the words the typist keeps as typed, and the option. The
// decision is core's (FixLayoutAtWordEnd); the key pipeline makes the edit.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/dictionary/english_words.h"
#include "core/typing/kept_words.h"
#include "core/typing/layout_fix.h"

namespace velaris {

class LayoutFixing {
  public:
    // Nothing: the distribution's list is missing, and the fix stays off whatever the option.
    void UseEnglishWords(std::optional<EnglishWords> words) { english_ = std::move(words); }
    bool HasEnglishWords() const { return english_.has_value(); }
    void UseKeptWords(KeptWords kept) { kept_ = std::move(kept); }
    void SetOn(bool on) { on_ = on; }
    bool Works() const { return on_ && english_; }
    bool IsEnglishWord(std::string_view word) const { return english_ && english_->Holds(word); }

    // The fix of the word that ends after `beforeEnd` (1251), none while the fix does not work.
    std::optional<LayoutFix> FixAtWordEnd(
        std::string_view beforeEnd,
        const std::function<bool(std::string_view)>& isDictionaryWord) const;

    // `word` (1251, as typed) is never changed again: into the program folder's list, which is
    // read again with it. Throws as KeepWord.
    void Keep(const std::filesystem::path& programDir, std::string_view word);
    bool Keeps(std::string_view word) const { return kept_.Holds(word); }

    // The word at `column` of `line` (1251) that the typist may ask never to change: one with a
    // Latin letter, the signs after its last letter left out; empty for none.
    static std::string WordToKeepAt(std::string_view line, int column);

  private:
    std::optional<EnglishWords> english_;
    KeptWords kept_;
    bool on_ = true;
};

}  // namespace velaris

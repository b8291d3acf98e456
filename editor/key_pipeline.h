#pragma once
// The text area's key pipeline and its typing aids. Every key of the text area and the popup,
// physical or on-screen, comes here decoded once (KeyStroke): the spacing rule of a sign at the
// sign's own place, the space a rule or a taken word leaves for the next key, capitals, what
// counts as typing, which caret moves close the popup, and the popup's refill on the release.
// The window is reached only through KeyPipelineHost.

#include <QObject>
#include <QTextCursor>
#include <bitset>
#include <cstdint>
#include <optional>
#include <string>

#include "core/dictionary/completion.h"
#include "core/settings/key_names.h"
#include "core/typing/abbreviations.h"
#include "platform/key_codes.h"

namespace velaris {

class CaretModel;
class CompletionPopup;
class LayoutFixing;
class TextArea;
struct Cp1251Text;
struct SharedState;

// What the key pipeline needs of the window around it.
class KeyPipelineHost {
  public:
    virtual ~KeyPipelineHost() = default;
    // A physical key's on-screen key lights for a moment.
    virtual void LightKey(std::uint16_t code) = 0;
    // The on-screen letters drop to lower case after the document's first capital.
    virtual void KeysToLowerCase() = 0;
    // A character reached the text, its key pressed at `timestamp` (the window system's
    // milliseconds, 0 when unknown): the typing speed counts it.
    virtual void CharacterTyped(std::uint64_t timestamp) = 0;
    // A word the typist ended with `end` (a space, Enter or a sign): learned and counted.
    virtual void WordFinished(const std::string& word, char end) = 0;
    // The add-word key ended a word; `kept` says whether the word went into the list.
    virtual void WordAdded(bool kept) = 0;
    // The released key's sound, when sounds are on; a sound file that cannot be read throws.
    virtual void KeySound(int code, bool shifted) = 0;
    // A word typed on the wrong layout was put right (both 1251).
    virtual void LayoutFixed(const std::string& typed, const std::string& fixed) = 0;
    // The typist undid that fix: the word as typed is to be kept.
    virtual void LayoutFixUndone(const std::string& typed) = 0;
};

class KeyPipeline : public QObject {
  public:
    // Watches the whole application, so it sees the keys of the text area and the popup before
    // they do (and the Down arrow before anything else).
    KeyPipeline(SharedState& state, TextArea* text, CaretModel& caret, CompletionPopup* popup,
                KeyPipelineHost& host, QObject* parent);
    ~KeyPipeline() override;

    // A key decoded once; an on-screen key comes the same way. The press is true when the key
    // was taken and goes no further.
    bool TextKeyPress(const KeyStroke& key);
    void TextKeyRelease(const KeyStroke& key);

    // What the window tells the typing aids.
    // The user put the caret elsewhere (a click, a match found, an arrow key).
    void CaretMovedByUser();
    // The text scrolled or the window changed its size: the popup goes with the caret.
    void PopupFollowsCaret();
    // Whose space the next key may take as its own: a word's, or a sign's (the rule may have put
    // a space before the sign too).
    enum class ProvisionalSpace { AfterWord, AfterSign, AfterSignSpacedBefore };
    // A space at `position` that a key typed right after it takes as its own.
    void ExpectSpaceAt(int position, ProvisionalSpace kind = ProvisionalSpace::AfterWord);
    // New and Open: nothing typed in the old text carries over.
    void DocumentReplaced();
    // An undo or a redo moved the caret to the step's place.
    void TextReplacedByUndo();
    // The abbreviations after which no capital follows.
    void UseAbbreviations(Abbreviations abbreviations) {
        abbreviations_ = std::move(abbreviations);
    }
    // Whether typed quotes, dashes and three dots become « », — and ….
    void UseTypographicSigns(bool on) { typographic_ = on; }
    // Whether Alt+1 … Alt+8 take the popup's rows in view.
    void UseRowDigits(bool on) { rowDigits_ = on; }
    // Whether the first word's untyped letters show after the caret.
    void UseEndingInLine(bool on) { endingInLine_ = on; }
    // Words typed on the wrong layout are put right at their end while `fixing` works.
    void UseLayoutFixing(const LayoutFixing* fixing) { layout_ = fixing; }
    // The hand key: the selection, or the word before the caret, to the other layout.
    void UseSwitchLayoutKey(ChordKey key) { switchLayoutKey_ = key; }
    void SwitchLayoutAtCaret();
    // An undo right after a layout fix gives back the word as typed, keeping what followed it
    // (the space or sign that ended it); false when the last edit was no such fix.
    bool UndoLayoutFix();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // Handlers under the names the rest of the program knows them by.
    bool ApplicationEvents1Message(QObject* receiver, QEvent* event);
    void Memo1KeyDown(const KeyStroke& key);
    void Memo1KeyPress(char c);
    void Memo1KeyUp(const KeyStroke& key);
    void FormKeyUp(const KeyStroke& key);

    void FinishKeyUp(const KeyStroke& key);
    // The popup's row in view that the key takes, if it takes one: the take-first key row 0,
    // Alt+digit the digit's row.
    struct RowTake {
        int row;
        TakeKeys method;
    };
    std::optional<RowTake> RowTakenBy(const KeyStroke& key) const;
    // The piece of the caret's line around its word, in code page 1251, from `start` (in the
    // line's characters), and the popup's indent in that line.
    struct CaretWordPiece {
        int start = 0;
        int indent = 0;
        std::string bytes;
    };
    CaretWordPiece CaretWord(CaretPosition caret) const;
    void ShowEnding();
    void ApplyPendingSign();
    // The word before `at`, which the character about to be typed there ends, on the layout
    // meant.
    void FixLayoutBefore(int at);
    void SettleDeferredSign(const KeyStroke& key);
    bool SettleProvisionalSpace(const KeyStroke& key);
    void ApplyPendingQuote();
    void ReplaceTyped(int from, const Cp1251Text& typed, const std::string& edited);
    QString TextBetween(int from, int to) const;
    void UpperCaseCharacterAt(int position);
    // Whether the word at the caret begins a sentence (the add-word key stores no capital that
    // only says so).
    bool TypedWordBeginsSentence() const;
    static bool MovesCaretOrDeletes(std::uint16_t code);
    static bool MovesCaret(const KeyStroke& key);
    static bool TypesCharacter(const KeyStroke& key);

    SharedState& state_;
    TextArea* Memo1;
    CaretModel& caret_;
    CompletionPopup* ListBox1;
    KeyPipelineHost& host_;

    QTextCursor pendingSign_;  // where the sign of PendingPunctuation was typed
    // A space a rule or a taken word added, which the next key may take as its own.
    QTextCursor provisionalSpace_;
    ProvisionalSpace provisionalKind_ = ProvisionalSpace::AfterWord;
    // Enter took a taken word's space away: its line break stands where the counted space was.
    bool breakReplacedTakenSpace_ = false;
    QTextCursor pendingQuote_;  // a '"' typed, to become « or » at its release
    // How much of a line before a sign its rules read (an abbreviation, a token).
    static constexpr int kSignContext = 256;
    Abbreviations abbreviations_;
    bool typographic_ = false;
    bool rowDigits_ = true;
    bool endingInLine_ = true;
    QTextCursor noSpaceAfter_;  // just after an opening sign, while its next key is awaited
    const LayoutFixing* layout_ = nullptr;
    ChordKey switchLayoutKey_;
    // The last layout fix, while an undo may still take it back: the fixed text's range, the word
    // as typed, and the undo steps the document had once its key was done (-1: not yet).
    struct LayoutFixMade {
        QTextCursor range;
        QString typed;
        QString fixed;
        int undoSteps = -1;
    };
    std::optional<LayoutFixMade> lastFix_;
    // A sign of a Russian letter key typed right after a Latin letter while the fix works: a
    // letter of a word typed on the wrong layout ("cgfcb,j") when a letter follows, else a sign
    // whose rule waits for the word's end, so it works on the word as put right.
    struct DeferredSign {
        char sign;
        unsigned group;
    };
    std::optional<DeferredSign> deferredSign_;
    // Keys whose press came to the text area as a character; a release counts only for them.
    std::bitset<0x10000> typingKeysDown_;
};

}  // namespace velaris

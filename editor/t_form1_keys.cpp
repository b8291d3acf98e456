// The text area's key pipeline in dictionary mode: a key is decoded once where it comes in, then
// goes through the key preview, the text area's handlers and the popup.
#include <QApplication>
#include <exception>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>

#include "core/completion.h"
#include "core/cp1251.h"
#include "core/typing.h"
#include "editor/completion_popup.h"
#include "editor/document_session.h"
#include "editor/t_form1.h"
#include "editor/typist_figures.h"
#include "platform/text_codec.h"

namespace velaris {
namespace {

// The word a space or sign typed at `at` ends: its letters back to a space, never the text right
// of it (a word typed before text already there is a word of its own).
std::string WordEndedAt(const QTextDocument& doc, int at) {
    const int lineStart = doc.findBlock(at).position();
    int from = at;
    while (from > lineStart && doc.characterAt(from - 1) != QLatin1Char(' ')) --from;
    QString word;
    for (int i = from; i < at; ++i) word += doc.characterAt(i);
    return KeepLetters(ToCp1251(word).bytes);
}

}  // namespace

// Installed on the application, so the window sees the keys of its text area and popup before
// they do (and the Down arrow before anything else).
bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (ApplicationEvents1Message(watched, event)) return true;
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonPress && watched == Memo1->viewport()) CaretMovedByUser();
    if (type == QEvent::Resize && watched == Memo1) PopupFollowsCaret();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease) return false;
    if (watched != Memo1 && watched != ListBox1) return false;
    const KeyStroke key = KeyStrokeOf(*static_cast<QKeyEvent*>(event));
    if (type == QEvent::KeyRelease) {
        // Held keys repeat their press only: one release, as the key pipeline expects.
        if (key.autoRepeat) return false;
        if (watched == Memo1) {
            TextKeyRelease(key);
        } else {
            document_->FinishLoading();
            FormKeyUp(key);  // the key preview sees the popup's keys too
        }
        return false;
    }
    if (watched == ListBox1) {
        document_->FinishLoading();
        if (key.code != 0 && (key.code == state_.KeyExitList || key.code == state_.KeySelectWord)) {
            ListBox1->ListBox1KeyDown(key.code);
            return true;
        }
        return false;
    }
    return TextKeyPress(key);
}

bool TForm1::TextKeyPress(const KeyStroke& key) {
    document_->FinishLoading();  // keys work on the whole text of an opened file
    if (TypesCharacter(key)) typingKeysDown_.set(key.code);
    if (key.physical) PanelVirtualKlava->LightKey(key.code);
    if (MovesCaretOrDeletes(key.code)) state_.CapitalizeNext = false;
    if (SettleProvisionalSpace(key)) return true;
    // An on-screen key types its character and is never a hotkey.
    if (key.physical && key.code != 0 && key.code == state_.KeyToList && ListBox1->isVisible()) {
        // Into the popup with the caret left where it was: the key's own move does not happen.
        ListBox1->EnterFromText();
        return true;
    }
    // The key that leaves the popup, pressed in the text, closes it until the next letter.
    if (key.physical && key.code != 0 && key.code == state_.KeyExitList && !TypesCharacter(key) &&
        ListBox1->isVisible()) {
        state_.CompletionArmed = false;
        ListBox1->HidePopup();
        return true;
    }
    if (MovesCaret(key)) CaretMovedByUser();
    Memo1KeyDown(key);
    if (key.text.size() == 1 && state_.DictionaryModeOn) {
        const Cp1251Text typed = ToCp1251(key.text);
        Memo1KeyPress(typed.bytes.empty() ? kPlaceholder : typed.bytes[0]);
    }
    if (key.text.size() == 1 && (key.text[0].isPrint() || key.text[0] == QLatin1Char('\r'))) {
        figures_->CharacterTyped();
    }
    return false;
}

// The key preview first (the add-word key), then the text area's own release.
void TForm1::TextKeyRelease(const KeyStroke& key) {
    document_->FinishLoading();
    FormKeyUp(key);
    Memo1KeyUp(key);
}

bool TForm1::ApplicationEvents1Message(QObject* receiver, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    if (receiver != Memo1 && receiver != ListBox1) return false;
    if (static_cast<QKeyEvent*>(event)->key() != Qt::Key_Down) return false;
    if (ListBox1->isHidden()) {
        CaretMovedByUser();
        const CaretPosition caret = caret_.Caret();
        caret_.SetCaret({caret.column, caret.line + 1});  // on the last line the caret stays
        Memo1->ensureCursorVisible();
        return true;
    }
    ListBox1->MoveDown();
    return true;
}

void TForm1::Memo1KeyDown(const KeyStroke&) {
    // Nothing here: the key that moves into the popup keeps the caret where it was, because the
    // Down arrow never reaches the text area while the popup is shown.
}

// The user put the caret elsewhere: a capital or a space waiting for the next key belongs to the
// place the caret left, and so do the popup's words: the word the caret lands in is looked up
// when a letter is typed there, so Down after an arrow key moves the caret, not into a popup.
void TForm1::CaretMovedByUser() {
    state_.CapitalizeNext = false;
    if (state_.Learning) state_.Learning->Ranking().BreakContext();
    provisionalSpace_ = QTextCursor();
    noSpaceAfter_ = QTextCursor();
    state_.CompletionArmed = false;
    ListBox1->HidePopup();
}

// Scrolled or resized, the text moves under the popup: the popup goes with the caret, or hides
// while the caret is out of view (the next letter shows it again).
void TForm1::PopupFollowsCaret() {
    if (!ListBox1 || ListBox1->isHidden()) return;
    if (!Memo1->viewport()->rect().intersects(Memo1->cursorRect())) {
        ListBox1->HidePopup();
        return;
    }
    const CaretPosition caret = caret_.Caret();
    ListBox1->Place(caret, ToCp1251(caret_.LineText(caret.line)).bytes);
}

// The arrows, Home, End, Page Up and Page Down; an on-screen key with the same code types a
// character and is none of them.
bool TForm1::MovesCaret(const KeyStroke& key) {
    return key.text.isEmpty() && key.code >= kVkPrior && key.code <= kVkDown;
}

bool TForm1::TypesCharacter(const KeyStroke& key) {
    return key.text.size() == 1 && key.text[0] >= QLatin1Char(' ') && key.text[0] != QChar(0x7F);
}

bool TForm1::MovesCaretOrDeletes(std::uint16_t code) {
    return code == kVkBack || code == kVkDelete || (code >= kVkPrior && code <= kVkDown);
}

// The space a rule put after a sign, or a taken word after itself, waits for the next key: a
// space typed right there is that space, and Enter takes it away. A sign inside one token takes
// its spaces back (SpacedSignInToken). Any other key keeps it. A space typed right after an
// opening sign goes too.
bool TForm1::SettleProvisionalSpace(const KeyStroke& key) {
    if (!noSpaceAfter_.isNull() && !IsModifierKey(key.code)) {
        const int after = noSpaceAfter_.position();
        noSpaceAfter_ = QTextCursor();
        const QTextCursor caret = Memo1->textCursor();
        if (key.text == QLatin1String(" ") && !caret.hasSelection() && caret.position() == after)
            return true;
    }
    if (provisionalSpace_.isNull() || IsModifierKey(key.code)) return false;
    const int at = provisionalSpace_.position();
    provisionalSpace_ = QTextCursor();
    const QTextCursor caret = Memo1->textCursor();
    if (caret.hasSelection() || caret.position() != at + 1) return false;
    const QTextDocument* doc = Memo1->document();
    if (doc->characterAt(at) != QLatin1Char(' ')) return false;
    if (key.text == QLatin1String(" ")) return true;
    if (key.text == QLatin1String("\r") || key.text == QLatin1String("\n")) {
        caret_.ReplaceRange(at, at + 1, QString());
        caret_.SetPosition(at);
    } else if (key.text.size() == 1) {
        if (const std::optional<int> from = SpacedSignInToken(at, key.text[0])) {
            caret_.ReplaceRange(*from, at + 1, QString(doc->characterAt(at - 1)));
            caret_.SetPosition(*from + 1);
            state_.CapitalizeNext = false;
        }
    }
    return false;
}

// Whether the sign before the rule's space at `at` stands inside one token, judged by `next`,
// the key typed right after it: a digit after ".", "," or ":" that follows a digit ("3.14",
// "2,5", "10:30"), or a Latin letter, digit or "/" after ".", ":", "?" or "=" that follows a
// Latin letter or digit ("mail.ru", "https://", "page?id=5"). Then the sign takes no spaces and
// no capital follows; the result is where the sign's spaced form begins ("=" has a space before
// it too). A Cyrillic letter after the sign keeps the rule: "Linux. Затем".
std::optional<int> TForm1::SpacedSignInToken(int at, QChar next) const {
    const QTextDocument* doc = Memo1->document();
    const int lineStart = doc->findBlock(at).position();
    const int sign = at - 1;
    if (sign - 1 < lineStart) return std::nullopt;
    const QChar mark = doc->characterAt(sign);
    const QChar before = doc->characterAt(sign - 1);
    if (next.isDigit() && before.isDigit() && QStringLiteral(".,:").contains(mark)) return sign;
    const auto latin = [](QChar c) { return c.unicode() < 0x80 && c.isLetterOrNumber(); };
    if (!latin(next) && next != QLatin1Char('/')) return std::nullopt;
    if (latin(before) && QStringLiteral(".:?=").contains(mark)) return sign;
    const bool spacedBefore = mark == QLatin1Char('=') && before == QLatin1Char(' ') &&
                              sign - 2 >= lineStart && latin(doc->characterAt(sign - 2));
    return spacedBefore ? std::optional<int>(sign - 1) : std::nullopt;
}

void TForm1::ExpectSpaceAt(int position) {
    provisionalSpace_ = QTextCursor(Memo1->document());
    provisionalSpace_.setPosition(position);
}

void TForm1::Memo1KeyPress(char c) {
    // The character before the caret's place decides whether "-" is a hyphen or a dash.
    const QTextCursor cursor = Memo1->textCursor();
    const int at = cursor.selectionStart();
    char before = 0;
    if (at > cursor.document()->findBlock(at).position()) {
        const Cp1251Text previous = ToCp1251(QString(cursor.document()->characterAt(at - 1)));
        if (previous.bytes.size() == 1) before = previous.bytes[0];
    }
    const bool inWord = !state_.TypedPrefix.empty();
    const TypedEffect effect = NoteTypedCharacter(state_, c, before);
    if (effect == TypedEffect::EndsWord || effect == TypedEffect::Punctuation) {
        ListBox1->HidePopup();
        WordFinished(inWord ? WordEndedAt(*cursor.document(), at) : std::string(), c);
    }
    if (effect == TypedEffect::Punctuation) {
        // The sign lands where the caret (or the start of a selection it replaces) stands; the
        // place follows later edits, and stays before text typed at it before the release.
        pendingSign_ = QTextCursor(Memo1->document());
        pendingSign_.setPosition(Memo1->textCursor().selectionStart());
        pendingSign_.setKeepPositionOnInsert(true);
    }
}

// The rule of the sign typed last, at the sign's own place: a fast typist's keys overlap, so the
// caret may already stand after letters typed since, and they stay before it. The rule needs only
// the character before the sign in its paragraph, so the window's wrapping plays no part.
void TForm1::ApplyPendingSign() {
    const char sign = state_.PendingPunctuation;
    state_.PendingPunctuation = ' ';
    QTextDocument* doc = Memo1->document();
    const int at = pendingSign_.isNull() ? -1 : pendingSign_.position();
    pendingSign_ = QTextCursor();
    if (at < 0 || at >= doc->characterCount() - 1) return;
    const Cp1251Text typed = ToCp1251(QString(doc->characterAt(at)));
    if (typed.bytes.size() != 1 || typed.bytes[0] != sign) return;  // the sign is gone already
    const QTextBlock block = doc->findBlock(at);
    const int from = at > block.position() ? at - 1 : at;
    QTextCursor region(doc);
    region.setPosition(from);
    region.setPosition(at + 1, QTextCursor::KeepAnchor);
    const Cp1251Text before = ToCp1251(region.selectedText());
    SpacedLine spaced =
        ApplySpacingRule(before.bytes, state_.PendingGroup, static_cast<int>(before.bytes.size()),
                         state_.CapitalizeNext, state_.WordAfterOpeningSign);
    // A space already after the sign is the one the rule asks for.
    const bool addsSpace = !spaced.line.empty() && spaced.line.back() == ' ';
    if (addsSpace && doc->characterAt(at + 1) == ' ') spaced.line.pop_back();
    // An opening sign keeps the next word at it: a space typed right after it is habit, and goes.
    if (state_.WordAfterOpeningSign) {
        noSpaceAfter_ = QTextCursor(doc);
        noSpaceAfter_.setPosition(at + 1);
    }
    if (spaced.line == before.bytes) return;  // nothing to change: no edit, no undo step
    const int caret = Memo1->textCursor().position();
    caret_.ReplaceRange(from, at + 1, FromCp1251(spaced.line, before.displaced));
    const int shift = static_cast<int>(spaced.line.size()) - static_cast<int>(before.bytes.size());
    caret_.SetPosition(caret > at ? caret + shift : caret);
    if (addsSpace && spaced.line.back() == ' ') {
        ExpectSpaceAt(from + static_cast<int>(spaced.line.size()) - 1);
    }
}

// Upper-cases one character by the code page's case pairs; a character the code page cannot hold
// stays as it is.
void TForm1::UpperCaseCharacterAt(int position) {
    QTextDocument* doc = Memo1->document();
    if (position < 0 || position >= doc->characterCount() - 1) return;
    const Cp1251Text typed = ToCp1251(QString(doc->characterAt(position)));
    if (typed.bytes.size() != 1 || typed.bytes[0] == kPlaceholder) return;
    const char upper = ToUpper(typed.bytes[0]);
    if (upper == typed.bytes[0]) return;  // nothing to change is no edit and no undo step
    const int caret = Memo1->textCursor().position();
    caret_.ReplaceRange(position, position + 1, FromCp1251(std::string(1, upper)));
    caret_.SetPosition(caret);
}

// A sound that fails stops only the sound: the key's own processing finishes, then the error is
// shown.
void TForm1::Memo1KeyUp(const KeyStroke& key) {
    std::exception_ptr soundError;
    if (NZbykKLAVA->isChecked()) {
        const Qt::KeyboardModifiers held =
            key.modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
        try {
            PlayKeySound(key.code, held == Qt::ShiftModifier);
        } catch (...) {
            soundError = std::current_exception();
        }
    }
    FinishKeyUp(key);
    if (soundError) std::rethrow_exception(soundError);
}

void TForm1::FinishKeyUp(const KeyStroke& key) {
    if (key.physical && key.code != 0 && key.code == state_.KeyToList && ListBox1->isVisible()) {
        ListBox1->EnterFromText();
    }
    if (!state_.DictionaryModeOn) return;

    // Only a character typed changes a letter's case: BackSpace and Delete never do, nor the
    // release of a key whose press was a shortcut (Ctrl let go before Z gives Z's release its
    // letter without Ctrl, and the first-letter rule would undo the undo).
    const bool typedCharacter = TypesCharacter(key) && typingKeysDown_.test(key.code);
    typingKeysDown_.reset(key.code);

    // The first letter of the document is a capital; the on-screen keys drop to lower case.
    if (typedCharacter && Memo1->document()->characterCount() == 2) {
        UpperCaseCharacterAt(0);
        PanelVirtualKlava->SetKeysLowerCase();
    }

    if (state_.PendingPunctuation != ' ') ApplyPendingSign();

    // The caret's line, taken once for the placement and the fragment.
    const bool armed = state_.CompletionArmed;
    if (!armed && ListBox1->isHidden()) return;  // a hidden popup is placed when it shows again
    const CaretPosition caret = caret_.Caret();
    const Cp1251Text line = ToCp1251(caret_.LineText(caret.line));
    ListBox1->Place(caret, line.bytes);
    if (!armed) return;

    ListBox1->ShowPopup();
    state_.TypedPrefix = WordAtCaret(line.bytes, caret.column);
    if (state_.CapitalizeNext && typedCharacter) {
        UpperCaseCharacterAt(Memo1->textCursor().position() - 1);  // the letter just typed
        state_.TypedPrefix = ToUpper(state_.TypedPrefix);
        state_.CapitalizeNext = false;
    }
    if (state_.TypedPrefix.empty()) {
        ListBox1->HidePopup();
        return;
    }
    if (state_.TypedPrefix.size() == 1 && !IsLetter(state_.TypedPrefix[0])) return;
    ListBox1->ShowCandidates();
}

}  // namespace velaris

// The text area's key pipeline in dictionary mode: a key is decoded once where it comes in, then
// goes through the key preview, the text area's handlers and the popup.
#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>
#include <algorithm>
#include <exception>
#include <utility>

#include "core/dictionary/completion.h"
#include "core/text/cp1251.h"
#include "core/typing/key_layouts.h"
#include "core/typing/shared_state.h"
#include "core/typing/typing.h"
#include "editor/caret_model.h"
#include "editor/completion_popup.h"
#include "editor/key_pipeline.h"
#include "editor/layout_fixing.h"
#include "editor/popup_rows.h"
#include "editor/text_area.h"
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

// A space, Tab or Enter, or a sign that the same key types on both layouts ("!", not "." which
// is ю on the Russian one and may still be inside the word).
bool EndsWordOnBothLayouts(char c) {
    if (c == ' ' || c == '\t' || c == '\r') return true;
    return !IsLatinLetter(c) && !IsCyrillicLetter(c) && !IsRussianLetterSign(c) &&
           RussianKeyOf(c) == c && EnglishKeyOf(c) == c && c != '-' &&
           static_cast<unsigned char>(c) > ' ' && (c < '0' || c > '9');
}

// The text area's characters that the first `bytes` of `text` stand for: a placeholder byte
// stands for a character 1251 lacks, which may take two.
int CharactersOf(const Cp1251Text& text, std::size_t bytes) {
    const std::string_view head = std::string_view(text.bytes).substr(0, bytes);
    const auto displaced = std::count(head.begin(), head.end(), kPlaceholder);
    return static_cast<int>(FromCp1251(head, text.displaced.mid(0, displaced)).size());
}

}  // namespace

KeyPipeline::KeyPipeline(SharedState& state, TextArea* text, CaretModel& caret,
                         CompletionPopup* popup, KeyPipelineHost& host, QObject* parent)
    : QObject(parent), state_(state), Memo1(text), caret_(caret), ListBox1(popup), host_(host) {
    qApp->installEventFilter(this);
}

KeyPipeline::~KeyPipeline() {
    qApp->removeEventFilter(this);
}

// Installed on the application, so the pipeline sees the keys of the text area and popup before
// they do (and the Down arrow before anything else).
bool KeyPipeline::eventFilter(QObject* watched, QEvent* event) {
    if (ApplicationEvents1Message(watched, event)) return true;
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonPress && watched == Memo1->viewport()) CaretMovedByUser();
    if (type == QEvent::Resize && watched == Memo1) PopupFollowsCaret();
    if (type == QEvent::Hide && watched == ListBox1) Memo1->ShowEnding({});
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease) return false;
    if (watched != Memo1 && watched != ListBox1) return false;
    const KeyStroke key = KeyStrokeOf(*static_cast<QKeyEvent*>(event));
    if (type == QEvent::KeyRelease) {
        // Held keys repeat their press only: one release, as the key pipeline expects.
        if (key.autoRepeat) return false;
        if (watched == Memo1) {
            TextKeyRelease(key);
        } else {
            FormKeyUp(key);  // the key preview sees the popup's keys too
        }
        return false;
    }
    if (watched == ListBox1) {
        if (key.code != 0 && (key.code == state_.KeyExitList || key.code == state_.KeySelectWord)) {
            ListBox1->ListBox1KeyDown(key.code);
            return true;
        }
        return false;
    }
    return TextKeyPress(key);
}

bool KeyPipeline::TextKeyPress(const KeyStroke& key) {
    if (!IsModifierKey(key.code)) Memo1->ShowEnding({});
    // Only an undo takes a layout fix back; any other key leaves the fix as it stands.
    const bool undoChord = key.code == 'Z' && (key.modifiers & Qt::ControlModifier);
    if (!IsModifierKey(key.code) && !undoChord) lastFix_.reset();
    if (TypesCharacter(key)) typingKeysDown_.set(key.code);
    if (key.physical) host_.LightKey(key.code);
    if (MovesCaretOrDeletes(key.code)) state_.CapitalizeNext = false;
    // Every key that types counts for the typist's speed, a space the rules had put in already too.
    const bool typed =
        key.text.size() == 1 && (key.text[0].isPrint() || key.text[0] == QLatin1Char('\r'));
    breakReplacedTakenSpace_ = false;
    if (key.physical && key.code != 0 && key.code == switchLayoutKey_.code &&
        (key.modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) ==
            (switchLayoutKey_.shift ? Qt::ShiftModifier : Qt::NoModifier)) {
        deferredSign_.reset();
        SwitchLayoutAtCaret();
        return true;
    }
    if (deferredSign_ && !IsModifierKey(key.code)) {
        SettleDeferredSign(key);
        deferredSign_.reset();
    }
    if (SettleProvisionalSpace(key)) {
        if (typed) host_.CharacterTyped(key.timestamp);
        return true;
    }
    if (const std::optional<RowTake> take = RowTakenBy(key);
        take && ListBox1->TakeRowInView(take->row, take->method)) {
        state_.CompletionArmed = false;  // the word is whole: its key's release looks up nothing
        return true;
    }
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
        const Cp1251Text character = ToCp1251(key.text);
        Memo1KeyPress(character.bytes.empty() ? kPlaceholder : character.bytes[0]);
    }
    if (typed) {
        host_.CharacterTyped(key.timestamp);
        if (breakReplacedTakenSpace_) {
            state_.Keystrokes.KeyPressed();
        } else {
            state_.Keystrokes.CharacterTyped();
        }
    }
    return false;
}

// The key preview first (the add-word key), then the text area's own release.
void KeyPipeline::TextKeyRelease(const KeyStroke& key) {
    FormKeyUp(key);
    Memo1KeyUp(key);
}

bool KeyPipeline::ApplicationEvents1Message(QObject* receiver, QEvent* event) {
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

std::optional<KeyPipeline::RowTake> KeyPipeline::RowTakenBy(const KeyStroke& key) const {
    // An on-screen key types its character; the popup's words are in view only while it shows.
    if (!key.physical || key.code == 0 || ListBox1->isHidden() || ListBox1->ShowsMessage()) {
        return std::nullopt;
    }
    const Qt::KeyboardModifiers held =
        key.modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (key.code == state_.KeyTakeFirst && held == Qt::NoModifier) {
        return RowTake{0, TakeKeys::Tab};
    }
    if (!rowDigits_ || held != Qt::AltModifier) return std::nullopt;
    if (key.code < '1' || key.code >= '1' + PopupRows::kDigitRows) return std::nullopt;
    return RowTake{key.code - '1', TakeKeys::AltDigit};
}

void KeyPipeline::Memo1KeyDown(const KeyStroke&) {
    // Nothing here: the key that moves into the popup keeps the caret where it was, because the
    // Down arrow never reaches the text area while the popup is shown.
}

// The user put the caret elsewhere: a capital or a space waiting for the next key belongs to the
// place the caret left, and so do the popup's words: the word the caret lands in is looked up
// when a letter is typed there, so Down after an arrow key moves the caret, not into a popup.
void KeyPipeline::CaretMovedByUser() {
    lastFix_.reset();
    deferredSign_.reset();
    state_.CapitalizeNext = false;
    if (state_.Learning) state_.Learning->Ranking().BreakContext();
    provisionalSpace_ = QTextCursor();
    noSpaceAfter_ = QTextCursor();
    state_.CompletionArmed = false;
    ListBox1->HidePopup();
}

// Scrolled or resized, the text moves under the popup: the popup goes with the caret, or hides
// while the caret is out of view (the next letter shows it again).
void KeyPipeline::PopupFollowsCaret() {
    if (!ListBox1 || ListBox1->isHidden()) return;
    if (!Memo1->viewport()->rect().intersects(Memo1->cursorRect())) {
        ListBox1->HidePopup();
        return;
    }
    const CaretPosition caret = caret_.Caret();
    ListBox1->Place(caret, CaretWord(caret).indent);
}

// The arrows, Home, End, Page Up and Page Down; an on-screen key with the same code types a
// character and is none of them.
bool KeyPipeline::MovesCaret(const KeyStroke& key) {
    return key.text.isEmpty() && key.code >= kVkPrior && key.code <= kVkDown;
}

bool KeyPipeline::TypesCharacter(const KeyStroke& key) {
    return key.text.size() == 1 && key.text[0] >= QLatin1Char(' ') && key.text[0] != QChar(0x7F);
}

bool KeyPipeline::MovesCaretOrDeletes(std::uint16_t code) {
    return code == kVkBack || code == kVkDelete || (code >= kVkPrior && code <= kVkDown);
}

// The space a rule put after a sign, or a taken word after itself, waits for the next key: a
// space typed right there is that space, and Enter takes it away. A sign inside one token takes
// its spaces back (SignInToken). Any other key keeps it. A space typed right after an
// opening sign goes too.
bool KeyPipeline::SettleProvisionalSpace(const KeyStroke& key) {
    if (!noSpaceAfter_.isNull() && !IsModifierKey(key.code)) {
        const int after = noSpaceAfter_.position();
        noSpaceAfter_ = QTextCursor();
        const QTextCursor caret = Memo1->textCursor();
        if (key.text == QLatin1String(" ") && !caret.hasSelection() && caret.position() == after) {
            state_.Keystrokes.KeyPressed();
            return true;
        }
    }
    if (provisionalSpace_.isNull() || IsModifierKey(key.code)) return false;
    const int at = provisionalSpace_.position();
    provisionalSpace_ = QTextCursor();
    const ProvisionalSpace kind = std::exchange(provisionalKind_, ProvisionalSpace::AfterWord);
    const QTextCursor caret = Memo1->textCursor();
    if (caret.hasSelection() || caret.position() != at + 1) return false;
    const QTextDocument* doc = Memo1->document();
    if (doc->characterAt(at) != QLatin1Char(' ')) return false;
    if (key.text == QLatin1String(" ")) {
        // A taken word's space was counted with the take; a rule's space only now is typed.
        if (kind == ProvisionalSpace::AfterWord) {
            state_.Keystrokes.KeyPressed();
        } else {
            state_.Keystrokes.CharacterTyped();
        }
        return true;
    }
    const int lineStart = doc->findBlock(at).position();
    // BackSpace is meant for the sign: the typist typed one key, the rule added the space.
    const bool plainKey = !(key.modifiers & (Qt::ControlModifier | Qt::AltModifier));
    if (key.code == kVkBack && plainKey && kind != ProvisionalSpace::AfterWord && at > lineStart) {
        caret_.ReplaceRange(at - 1, at + 1, QString());
        caret_.SetPosition(at - 1);
        return true;
    }
    if (key.text == QLatin1String("\r") || key.text == QLatin1String("\n")) {
        caret_.ReplaceRange(at, at + 1, QString());
        caret_.SetPosition(at);
        breakReplacedTakenSpace_ = kind == ProvisionalSpace::AfterWord;
    } else if (key.text.size() == 1) {
        const int from = std::max(lineStart, at - kSignContext);
        const Cp1251Text line = ToCp1251(TextBetween(from, at + 1));
        const Cp1251Text next = ToCp1251(key.text);
        if (next.bytes.size() != 1) return false;
        if (const std::optional<TokenTail> end = SignInToken(
                line.bytes, next.bytes[0], kind == ProvisionalSpace::AfterSignSpacedBefore,
                state_.PunctuationTable)) {
            const int start = from + static_cast<int>(end->from);
            caret_.ReplaceRange(start, at + 1, FromCp1251(end->text));
            caret_.SetPosition(start + static_cast<int>(end->text.size()));
            state_.CapitalizeNext = false;
        }
    }
    return false;
}

void KeyPipeline::ExpectSpaceAt(int position, ProvisionalSpace kind) {
    provisionalSpace_ = QTextCursor(Memo1->document());
    provisionalSpace_.setPosition(position);
    provisionalKind_ = kind;
}

QString KeyPipeline::TextBetween(int from, int to) const {
    QTextCursor region(Memo1->document());
    region.setPosition(from);
    region.setPosition(to, QTextCursor::KeepAnchor);
    return region.selectedText();
}

// The add-word key (the key preview): the fragment joins the list and the word ends with a space.
void KeyPipeline::FormKeyUp(const KeyStroke& key) {
    if (!state_.DictionaryModeOn || !key.physical) return;  // an on-screen key only types
    if (key.code != state_.KeyAddWord || key.code == 0) return;
    // An empty fragment adds nothing, nor does a list with no file to keep it in: the key still
    // ends the word with a space.
    const bool keepable = CanSaveActiveWords(state_);
    if (!state_.TypedPrefix.empty() && keepable) {
        AddWordToActiveList(state_, WordToAdd(state_.TypedPrefix, TypedWordBeginsSentence()));
    }
    state_.TypedPrefix.clear();
    state_.WordAfterOpeningSign = false;
    const CaretPosition caret = caret_.Caret();
    const CaretModel::Line range = caret_.LineAt(caret.line).value_or(CaretModel::Line{});
    caret_.ReplaceInLine(caret.line, range.length, 0, " ");
    caret_.SetPosition(range.start + caret.column + 1);
    ExpectSpaceAt(range.start + range.length);  // a space typed next is this one
    state_.Keystrokes.CharacterTyped();         // the space the key put in
    ListBox1->HidePopup();
    host_.WordAdded(keepable);
}

// The paragraph before the word is read back only as far as a sentence's end can lie: a few
// signs and spaces, not the whole of a long paragraph.
bool KeyPipeline::TypedWordBeginsSentence() const {
    const CaretPosition caret = caret_.Caret();
    const std::optional<CaretModel::Line> range = caret_.LineAt(caret.line);
    if (!range) return false;
    const Cp1251Text line = ToCp1251(caret_.LineText(caret.line));
    const int word = range->start + static_cast<int>(WordSpanAt(line.bytes, caret.column).begin);
    const int paragraph = Memo1->document()->findBlock(word).position();
    constexpr int kLookBack = 64;
    const int from = std::max(paragraph, word - kLookBack);
    return BeginsSentence(state_.PunctuationTable, ToCp1251(TextBetween(from, word)).bytes,
                          from == paragraph);
}

// New and Open: nothing typed in the old text carries over, and the popup's words go with it.
void KeyPipeline::DocumentReplaced() {
    ListBox1->HidePopup();
    ForgetTypedWord(state_);
    lastFix_.reset();
    deferredSign_.reset();
    pendingSign_ = QTextCursor();
    pendingQuote_ = QTextCursor();
}

// An undo or a redo puts the caret where the step was: what the typing aids waited for (a
// capital, a sign's rule, a space to absorb, the popup's word) belongs to the text before it.
void KeyPipeline::TextReplacedByUndo() {
    DocumentReplaced();
    CaretMovedByUser();
}

void KeyPipeline::Memo1KeyPress(char c) {
    // Put right before the character goes in, so its rules and learning see the word as meant;
    // text typed over a selection is no word just typed.
    const bool endsWord = EndsWordOnBothLayouts(c) && !Memo1->textCursor().hasSelection();
    if (endsWord) FixLayoutBefore(Memo1->textCursor().position());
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
        host_.WordFinished(inWord ? WordEndedAt(*cursor.document(), at) : std::string(), c);
    }
    // The sign lands where the caret (or the start of a selection it replaces) stands; the place
    // follows later edits, and stays before text typed at it before the release.
    auto placeOfTyped = [this] {
        QTextCursor place(Memo1->document());
        place.setPosition(Memo1->textCursor().selectionStart());
        place.setKeepPositionOnInsert(true);
        return place;
    };
    if (effect == TypedEffect::Punctuation) {
        // After Latin letters that make no English word, the sign may be a Russian letter.
        if (layout_ && layout_->Works() && IsRussianLetterSign(c) && IsLatinLetter(before) &&
            !layout_->IsEnglishWord(WordEndedAt(*cursor.document(), at))) {
            deferredSign_ = DeferredSign{c, state_.PendingGroup};
            state_.PendingPunctuation = ' ';
        } else {
            pendingSign_ = placeOfTyped();
        }
    }
    if (c == '"' && typographic_) pendingQuote_ = placeOfTyped();
}

// The rule of the sign typed last, at the sign's own place: a fast typist's keys overlap, so the
// caret may already stand after letters typed since, and they stay before it. The rule needs the
// line only up to the sign, so the window's wrapping plays no part.
void KeyPipeline::ApplyPendingSign() {
    const char sign = state_.PendingPunctuation;
    state_.PendingPunctuation = ' ';
    QTextDocument* doc = Memo1->document();
    const int at = pendingSign_.isNull() ? -1 : pendingSign_.position();
    pendingSign_ = QTextCursor();
    if (at < 0 || at >= doc->characterCount() - 1) return;
    const Cp1251Text typed = ToCp1251(QString(doc->characterAt(at)));
    if (typed.bytes.size() != 1 || typed.bytes[0] != sign) return;  // the sign is gone already
    // Enough of the line before the sign for an abbreviation or a token.
    const int from = std::max(doc->findBlock(at).position(), at - kSignContext);
    const Cp1251Text before = ToCp1251(TextBetween(from, at + 1));
    const bool spaceFollows = doc->characterAt(at + 1) == QLatin1Char(' ');
    const SignEdit edit =
        EditForSign(before.bytes, state_.PendingGroup, spaceFollows, abbreviations_,
                    state_.CapitalizeNext, state_.WordAfterOpeningSign);
    // An opening sign keeps the next word at it: a space typed right after it is habit, and goes.
    if (state_.WordAfterOpeningSign) {
        noSpaceAfter_ = QTextCursor(doc);
        noSpaceAfter_.setPosition(at + 1);
    }
    ReplaceTyped(from, before, edit.line);
    // The typographic sign is an undo step of its own: Ctrl+Z gives the sign as typed.
    std::string line = edit.line;
    if (typographic_) {
        if (const std::optional<std::string> typeset = TypesetSign(line, edit.sign, spaceFollows)) {
            ReplaceTyped(from, {line, before.displaced}, *typeset);
            line = *typeset;
        }
    }
    if (edit.spaceAdded) {
        ExpectSpaceAt(from + static_cast<int>(line.size()) - 1,
                      edit.spacedBefore ? ProvisionalSpace::AfterSignSpacedBefore
                                        : ProvisionalSpace::AfterSign);
    }
}

// The key after a deferred sign: a letter of the US layout makes the sign a letter of the word,
// which the fix at the word's end reads; anything else that types makes it a sign, and the word
// before it is put right first when the key ends it. Its rule then works as at its own release,
// so the key is what follows the rule's space.
void KeyPipeline::SettleDeferredSign(const KeyStroke& key) {
    const DeferredSign deferred = *deferredSign_;
    const Cp1251Text typed = ToCp1251(key.text);
    if (typed.bytes.size() != 1 || Memo1->textCursor().hasSelection()) return;
    const char c = typed.bytes[0];
    if (static_cast<unsigned char>(c) < ' ' && c != '\r' && c != '\t') return;
    if (IsLatinLetter(c) || IsRussianLetterSign(c)) return;
    if (EndsWordOnBothLayouts(c)) FixLayoutBefore(Memo1->textCursor().position());
    QTextDocument* doc = Memo1->document();
    const int at = Memo1->textCursor().position() - 1;
    if (at < 0 || ToCp1251(QString(doc->characterAt(at))).bytes != std::string(1, deferred.sign)) {
        return;  // the fix made the sign a letter
    }
    pendingSign_ = QTextCursor(doc);
    pendingSign_.setPosition(at);
    pendingSign_.setKeepPositionOnInsert(true);
    state_.PendingPunctuation = deferred.sign;
    state_.PendingGroup = deferred.group;
    ApplyPendingSign();
}

// A selection stays selected, so the key pressed again takes it back; without one, the word
// before the caret (spaces typed after it skipped) is switched and the caret stays after it.
void KeyPipeline::SwitchLayoutAtCaret() {
    QTextCursor cursor = Memo1->textCursor();
    int from = cursor.selectionStart(), to = cursor.selectionEnd();
    if (!cursor.hasSelection()) {
        const int lineStart = Memo1->document()->findBlock(to).position();
        const int begin = std::max(lineStart, to - kSignContext);
        const Cp1251Text before = ToCp1251(TextBetween(begin, to));
        std::string_view line = before.bytes;
        while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
        from = begin + CharactersOf(before, LastWordStart(line));
        to = begin + CharactersOf(before, line.size());
    }
    const Cp1251Text text = ToCp1251(TextBetween(from, to));
    const std::string switched = SwitchLayout(text.bytes);
    if (switched == text.bytes) return;
    const QString replacement = FromCp1251(switched, text.displaced);
    const bool selected = cursor.hasSelection();
    const bool caretAtStart = cursor.position() == from;
    const int caret = cursor.position();
    caret_.ReplaceRange(from, to, replacement);
    if (selected) {
        QTextCursor selection(Memo1->document());
        const int end = from + static_cast<int>(replacement.size());
        selection.setPosition(caretAtStart ? end : from);
        selection.setPosition(caretAtStart ? from : end, QTextCursor::KeepAnchor);
        Memo1->setTextCursor(selection);
    } else {
        caret_.SetPosition(caret + static_cast<int>(replacement.size()) - (to - from));
    }
    CaretMovedByUser();  // nothing typed before waits on the switched text
    host_.LayoutFixed(text.bytes, switched);
}

void KeyPipeline::FixLayoutBefore(int at) {
    if (!layout_ || !layout_->Works()) return;
    QTextDocument* doc = Memo1->document();
    // The word and the one before it, enough for a one-letter word fixed with the next.
    const int from = std::max(doc->findBlock(at).position(), at - kSignContext);
    const Cp1251Text before = ToCp1251(TextBetween(from, at));
    const std::optional<LayoutFix> fix =
        layout_->FixAtWordEnd(before.bytes, [this](std::string_view word) {
            return state_.WordList && state_.WordList->Find(word).has_value();
        });
    if (!fix) return;
    std::string line = before.bytes;
    const std::string typed = line.substr(fix->begin, fix->length);
    line.replace(fix->begin, fix->length, fix->text);
    const int start = from + CharactersOf(before, fix->begin);
    ReplaceTyped(from, before, line);
    LayoutFixMade made;
    made.fixed = FromCp1251(fix->text);
    made.typed = FromCp1251(typed);
    made.range = QTextCursor(doc);
    made.range.setPosition(start);
    made.range.setPosition(start + static_cast<int>(made.fixed.size()), QTextCursor::KeepAnchor);
    made.range.setKeepPositionOnInsert(true);  // the space typed next is not part of the word
    lastFix_ = std::move(made);
    host_.LayoutFixed(typed, fix->text);
}

bool KeyPipeline::UndoLayoutFix() {
    if (!lastFix_) return false;
    const LayoutFixMade fix = std::move(*lastFix_);
    lastFix_.reset();
    // Only while the fix is the last edit and its word stands as it made it.
    if (Memo1->document()->availableUndoSteps() != fix.undoSteps ||
        fix.range.selectedText() != fix.fixed) {
        return false;
    }
    const int from = fix.range.selectionStart(), to = fix.range.selectionEnd();
    const int caret = Memo1->textCursor().position();
    caret_.ReplaceRange(from, to, fix.typed);
    caret_.SetPosition(caret >= to ? caret + static_cast<int>(fix.typed.size()) - (to - from)
                                   : caret);
    host_.LayoutFixUndone(ToCp1251(fix.typed).bytes);
    return true;
}

// The quote typed last becomes « or » by its place, an undo step of its own.
void KeyPipeline::ApplyPendingQuote() {
    QTextDocument* doc = Memo1->document();
    const int at = pendingQuote_.isNull() ? -1 : pendingQuote_.position();
    pendingQuote_ = QTextCursor();
    if (at < 0 || at >= doc->characterCount() - 1) return;
    if (doc->characterAt(at) != QLatin1Char('"')) return;  // gone already
    const int lineStart = doc->findBlock(at).position();
    const Cp1251Text previous =
        ToCp1251(at > lineStart ? QString(doc->characterAt(at - 1)) : QString());
    const char before = previous.bytes.size() == 1 ? previous.bytes[0] : 0;
    const char quote = TypographicQuote(state_.PunctuationTable, before);
    ReplaceTyped(at, {"\"", {}}, std::string(1, quote));
    // A word taken from the popup keeps the opening quote before it.
    if (quote == kOpeningQuote) state_.WordAfterOpeningSign = true;
}

// The text from `from` on, as `typed` holds it, becomes `edited`; the caret stays with the text
// around it.
void KeyPipeline::ReplaceTyped(int from, const Cp1251Text& typed, const std::string& edited) {
    if (edited == typed.bytes) return;  // nothing to change: no edit, no undo step
    const int to = from + static_cast<int>(FromCp1251(typed.bytes, typed.displaced).size());
    const int caret = Memo1->textCursor().position();
    const QString text = FromCp1251(edited, typed.displaced);
    caret_.ReplaceRange(from, to, text);
    caret_.SetPosition(caret >= to ? caret + static_cast<int>(text.size()) - (to - from) : caret);
}

// Upper-cases one character by the code page's case pairs; a character the code page cannot hold
// stays as it is.
void KeyPipeline::UpperCaseCharacterAt(int position) {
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
void KeyPipeline::Memo1KeyUp(const KeyStroke& key) {
    std::exception_ptr soundError;
    const Qt::KeyboardModifiers held =
        key.modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    try {
        host_.KeySound(key.code, held == Qt::ShiftModifier);
    } catch (...) {
        soundError = std::current_exception();
    }
    FinishKeyUp(key);
    if (soundError) std::rethrow_exception(soundError);
}

void KeyPipeline::FinishKeyUp(const KeyStroke& key) {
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
        host_.KeysToLowerCase();
    }

    if (state_.PendingPunctuation != ' ') ApplyPendingSign();
    if (!pendingQuote_.isNull()) ApplyPendingQuote();
    if (lastFix_ && lastFix_->undoSteps < 0) {
        lastFix_->undoSteps = Memo1->document()->availableUndoSteps();
    }

    // The caret's word, taken once for the placement and the fragment.
    const bool armed = state_.CompletionArmed;
    if (!armed && ListBox1->isHidden()) return;  // a hidden popup is placed when it shows again
    const CaretPosition caret = caret_.Caret();
    const CaretWordPiece word = CaretWord(caret);
    ListBox1->Place(caret, word.indent);
    if (!armed) return;

    ListBox1->ShowPopup();
    const int column = caret.column - word.start;
    state_.TypedPrefix = WordAtCaret(word.bytes, column);
    if (state_.CapitalizeNext && typedCharacter) {
        UpperCaseCharacterAt(Memo1->textCursor().position() - 1);  // the letter just typed
        // The fragment as the text now reads: that letter alone became a capital, and a fragment
        // of capitals would offer its words in capitals.
        if (column > 0 && static_cast<std::size_t>(column) <= word.bytes.size()) {
            std::string now = word.bytes;
            now[column - 1] = ToUpper(now[column - 1]);
            state_.TypedPrefix = WordAtCaret(now, column);
        }
        state_.CapitalizeNext = false;
    }
    if (state_.TypedPrefix.empty()) {
        ListBox1->HidePopup();
        return;
    }
    if (state_.TypedPrefix.size() == 1 && !IsLetter(state_.TypedPrefix[0])) return;
    ListBox1->ShowCandidates();
    if (endingInLine_) ShowEnding();
}

// Only the part of the caret's line that the fragment and the popup's indent are read from goes to
// code page 1251: the word around the caret with the space before it (or, at the line's start,
// the one after it), and two characters past that space. Those rules read no further, and a
// space in the piece stands for one anywhere in the line.
KeyPipeline::CaretWordPiece KeyPipeline::CaretWord(CaretPosition caret) const {
    const QString line = caret_.LineText(caret.line);
    const qsizetype size = line.size();
    const qsizetype column = std::clamp<qsizetype>(caret.column, 0, size);
    const qsizetype spaceBefore = column > 0 ? line.lastIndexOf(QLatin1Char(' '), column - 1) : -1;
    qsizetype spaceAfter = line.indexOf(QLatin1Char(' '), column);
    if (spaceAfter < 0) spaceAfter = size;
    const qsizetype start = std::max<qsizetype>(spaceBefore, 0);
    qsizetype end = spaceAfter;
    if (spaceBefore < 0 && end < size) ++end;  // the space after the word, as the line's sign
    end = std::max(end, std::min(start + 3, size));
    CaretWordPiece piece;
    piece.start = static_cast<int>(start);
    piece.bytes = ToCp1251(line.mid(start, end - start)).bytes;
    piece.indent = piece.start + static_cast<int>(PopupIndentCharacters(
                                     piece.bytes, static_cast<int>(column - start)));
    return piece;
}

// The popup's words begin like the fragment, in the case it was typed in: what the first one has
// beyond the fragment is what a take adds before its space.
void KeyPipeline::ShowEnding() {
    const QString word = ListBox1->FirstWord();
    const qsizetype typed = static_cast<qsizetype>(state_.TypedPrefix.size());
    if (word.size() > typed) Memo1->ShowEnding(word.mid(typed));
}

}  // namespace velaris

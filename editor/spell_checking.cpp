#include "editor/spell_checking.h"

#include <QAction>
#include <QElapsedTimer>
#include <QMenu>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <future>
#include <map>
#include <mutex>

#include "core/spelling/hunspell_speller.h"
#include "core/text/cp1251.h"
#include "core/text/errors.h"
#include "core/typing/typing.h"
#include "editor/block_memo.h"
#include "platform/text_codec.h"

namespace velaris {

struct LoadedSpellers {
    std::unique_ptr<HunspellSpeller> russian;
    std::unique_ptr<HunspellSpeller> english;
    std::string problem;  // what could not be read, for the user
};

namespace {

using Load = std::shared_future<std::shared_ptr<LoadedSpellers>>;

std::shared_ptr<LoadedSpellers> ReadSpellers(const std::filesystem::path& folder) {
    auto spellers = std::make_shared<LoadedSpellers>();
    try {
        spellers->russian = HunspellSpeller::Open(folder, kRussianSpelling);
    } catch (...) {
        spellers->problem =
            DescribeException(std::current_exception()) + " Орфография не проверяется.";
    }
    try {
        spellers->english = HunspellSpeller::Open(folder, kEnglishSpelling);
    } catch (...) {
        if (!spellers->problem.empty()) spellers->problem += '\n';
        spellers->problem +=
            DescribeException(std::current_exception()) + " Английские слова не проверяются.";
    }
    return spellers;
}

// The dictionaries are large and never change: read once per folder, on a thread of their own,
// and shared by every window of the program.
Load SharedLoad(const std::filesystem::path& folder) {
    static std::mutex guard;
    static std::map<std::filesystem::path, Load> loads;
    const std::lock_guard lock(guard);
    auto [at, added] = loads.try_emplace(folder);
    if (added) at->second = std::async(std::launch::async, ReadSpellers, folder).share();
    return at->second;
}

// Character positions of a block for byte positions of its 1251 text: one to one unless
// characters the page lacks (each one placeholder, perhaps two characters) stand in it.
int CharacterAt(const Cp1251Text& text, std::size_t byte) {
    if (text.displaced.isEmpty()) return static_cast<int>(byte);
    int characters = 0, displaced = 0;
    for (std::size_t i = 0; i < byte && i < text.bytes.size(); ++i) {
        characters += text.bytes[i] == kPlaceholder && displaced < text.displaced.size()
                          ? static_cast<int>(text.displaced[displaced++].size())
                          : 1;
    }
    return characters;
}

std::size_t ByteAt(const Cp1251Text& text, int character) {
    std::size_t byte = 0;
    while (byte < text.bytes.size() && CharacterAt(text, byte + 1) <= character) ++byte;
    return byte;
}

constexpr int kDefaultPause = 60;  // ms after a paint; a typist's keys come further apart
constexpr int kLoadingPoll = 100;  // ms between looks at the dictionaries being read
constexpr qint64 kSliceMs = 25;    // the longest a check holds the event loop
constexpr int kParagraphsKept = 20000;

}  // namespace

struct SpellChecking::LoadState {
    Load load;
};

SpellChecking::SpellChecking(SharedState& state, TextArea* text,
                             const std::filesystem::path& folder)
    : QObject(text),
      state_(state),
      text_(text),
      folder_(folder),
      installed_(HunspellSpeller::Installed(folder, kRussianSpelling)),
      timer_(new QTimer(this)) {
    timer_->setSingleShot(true);
    timer_->setInterval(kDefaultPause);
    connect(timer_, &QTimer::timeout, this, &SpellChecking::CheckScreen);
    text_->UnderlinedIn = [this](const QTextBlock& block, bool caretBlock) {
        return UnderlinedIn(block, caretBlock);
    };
    text_->AddWordItems = [this](QMenu* menu, int position) { AddMenuItems(menu, position); };
}

SpellChecking::~SpellChecking() = default;

void SpellChecking::SetOn(bool on) {
    on_ = on;
    if (on_ && installed_ && !loading_ && !taken_) {
        loading_ = std::make_unique<LoadState>(LoadState{SharedLoad(folder_)});
    }
    text_->viewport()->update();
}

void SpellChecking::SetPause(int milliseconds) {
    timer_->setInterval(milliseconds);
}

bool SpellChecking::Ready() const {
    return taken_ || (loading_ && loading_->load.wait_for(std::chrono::seconds(0)) ==
                                      std::future_status::ready);
}

void SpellChecking::UseAcceptedWords(KeptWords accepted) {
    accepted_ = std::move(accepted);
    ListsChanged();
}

void SpellChecking::ListsChanged() {
    ForgetAnswers();
    text_->viewport()->update();
}

void SpellChecking::ForgetAnswers() {
    ++generation_;
    verdicts_.Forget();
    paragraphs_.clear();
    caretBlockNumber_ = -1;
}

// A paragraph answered whole keeps its answer until it or the lists change.
const TextArea::Ranges* SpellChecking::KeptAnswer(const QTextBlock& block) const {
    const auto* memo = static_cast<const BlockMemo*>(block.userData());
    const BlockMemo::Misspelt* kept = memo ? memo->MisspeltIfKept() : nullptr;
    return kept && kept->known && kept->generation == generation_ ? &kept->ranges : nullptr;
}

bool SpellChecking::TakeSpellers() {
    if (!taken_ && Ready()) {
        spellers_ = loading_->load.get();
        loading_.reset();
        taken_ = true;
        if (!spellers_->problem.empty()) emit Problem(QString::fromStdString(spellers_->problem));
    }
    return taken_ && spellers_->russian;
}

SpellingSources SpellChecking::Sources() const {
    SpellingSources sources;
    sources.russian = spellers_->russian.get();
    sources.english = spellers_->english.get();
    if (state_.WordList && state_.WordList->mode() == WordListMode::Sorted) {
        sources.inWordList = [this](std::string_view word) {
            return state_.WordList->Find(word).has_value();
        };
    }
    sources.accepted = &accepted_;
    return sources;
}

// A word added to the active list, or another list made active, changes the answers.
void SpellChecking::NoticeListChange() {
    const ListStamp now{state_.WordList.has_value(), state_.ActiveDictionaryId,
                        state_.WordList ? state_.WordList->size() : 0};
    if (now == listStamp_) return;
    listStamp_ = now;
    ForgetAnswers();
}

void SpellChecking::Keep(const QString& text, TextArea::Ranges ranges) {
    if (paragraphs_.size() > kParagraphsKept) paragraphs_.clear();
    paragraphs_.insert(KeyOf(text), Paragraph{std::move(ranges), true});
}

SpellChecking::Paragraph SpellChecking::Check(const QString& text, bool askDictionaries) {
    const Cp1251Text line = ToCp1251(text);
    const SpellingSources sources = Sources();
    Paragraph paragraph;
    paragraph.complete = true;
    for (const WordRange& word : WordsToCheck(line.bytes)) {
        const std::string_view bytes = std::string_view(line.bytes).substr(word.begin, word.length);
        std::optional<bool> misspelt = verdicts_.Known(bytes);
        if (!misspelt && askDictionaries) misspelt = verdicts_.IsMisspelt(bytes, sources);
        if (!misspelt) paragraph.complete = false;
        if (!misspelt.value_or(false)) continue;
        const int start = CharacterAt(line, word.begin);
        paragraph.ranges.emplace_back(start, CharacterAt(line, word.end()) - start);
    }
    return paragraph;
}

// The underlines of `before` that an edit turning it into `after` left alone: those wholly in
// the common beginning stay, those wholly in the common end move with it.
static TextArea::Ranges Shifted(const QString& before, const TextArea::Ranges& ranges,
                                const QString& after) {
    const qsizetype shorter = std::min(before.size(), after.size());
    qsizetype head = 0;
    while (head < shorter && before[head] == after[head]) ++head;
    qsizetype tail = 0;
    while (tail < shorter - head &&
           before[before.size() - 1 - tail] == after[after.size() - 1 - tail]) {
        ++tail;
    }
    const qsizetype delta = after.size() - before.size();
    TextArea::Ranges kept;
    for (const auto& [start, length] : ranges) {
        if (start + length <= head) {
            kept.emplace_back(start, length);
        } else if (start >= before.size() - tail) {
            kept.emplace_back(static_cast<int>(start + delta), length);
        }
    }
    return kept;
}

SpellChecking::TextKey SpellChecking::KeyOf(const QString& text) {
    return {qHash(text), text.size()};
}

// What a paragraph not checked whole shows: for the caret's, typed in, its old underlines that
// the edit left alone (no paragraph is checked again on a key); else the answers known.
SpellChecking::Paragraph SpellChecking::Unchecked(const QTextBlock& block, const QString& text,
                                                  bool caretBlock) {
    if (caretBlock && block.blockNumber() == caretBlockNumber_) {
        return {Shifted(caretText_, caretRanges_, text), false};
    }
    return Check(text, false);
}

// At each paint, for each block on screen: only answers known already, so that a paint never
// waits for a dictionary; what is missing is asked for after a pause.
TextArea::Ranges SpellChecking::UnderlinedIn(const QTextBlock& block, bool caretBlock) {
    if (!on_ || !installed_) return {};
    if (!TakeSpellers()) {
        if (loading_ && !timer_->isActive()) timer_->start(kLoadingPoll);
        return {};
    }
    NoticeListChange();
    // A paint looks at no text but the caret's paragraph's.
    if (!caretBlock) {
        if (const TextArea::Ranges* kept = KeptAnswer(block)) return *kept;
    }
    const QString text = block.text();
    TextArea::Ranges ranges;
    bool complete = true;
    if (const auto at = paragraphs_.constFind(KeyOf(text)); at != paragraphs_.constEnd()) {
        ranges = at->ranges;
        if (caretBlock) {
            caretBlockNumber_ = block.blockNumber();
            caretText_ = text;
            caretRanges_ = ranges;
        }
    } else {
        Paragraph paragraph = Unchecked(block, text, caretBlock);
        ranges = paragraph.ranges;
        complete = paragraph.complete;
        if (paragraph.complete) Keep(text, std::move(paragraph.ranges));
        if (!paragraph.complete && !timer_->isActive()) timer_->start(timer_->interval());
    }
    if (!caretBlock) {
        if (complete) BlockMemo::Of(block).MisspeltKept() = {true, generation_, ranges};
        return ranges;
    }
    // The word being typed waits for its end.
    const std::size_t column = static_cast<std::size_t>(text_->textCursor().positionInBlock());
    TextArea::Ranges shown;
    for (const auto& range : ranges) {
        const WordRange word{static_cast<std::size_t>(range.first),
                             static_cast<std::size_t>(range.second)};
        if (!IsBeingTyped(word, column)) shown.push_back(range);
    }
    return shown;
}

void SpellChecking::CheckScreen() {
    if (!on_ || !installed_) return;
    if (!TakeSpellers()) {
        if (loading_) timer_->start(kLoadingPoll);
        return;
    }
    NoticeListChange();
    QElapsedTimer slice;
    slice.start();
    for (const QTextBlock& block : text_->VisibleBlocks()) {
        if (KeptAnswer(block)) continue;
        const QString text = block.text();
        if (paragraphs_.contains(KeyOf(text))) continue;
        if (slice.elapsed() > kSliceMs) {
            timer_->start(0);  // the rest after the events waiting now
            break;
        }
        const bool caretBlock = text_->textCursor().block() == block;
        TextArea::Ranges before = Unchecked(block, text, caretBlock).ranges;
        TextArea::Ranges after = Check(text, true).ranges;
        // Only a paragraph whose underlines change is painted again, as a key paints its line.
        if (after != before) text_->viewport()->update(text_->BlockRect(block));
        Keep(text, std::move(after));
    }
}

void SpellChecking::AddMenuItems(QMenu* menu, int position) {
    if (!on_ || !installed_ || !TakeSpellers()) return;
    NoticeListChange();
    const QTextBlock block = text_->document()->findBlock(position);
    const Cp1251Text line = ToCp1251(block.text());
    const std::size_t at = ByteAt(line, position - block.position());
    std::optional<WordRange> found;
    for (const WordRange& word : WordsToCheck(line.bytes)) {
        if (word.begin <= at && at <= word.end()) found = word;
    }
    if (!found) return;
    const std::string word = line.bytes.substr(found->begin, found->length);
    const SpellingSources sources = Sources();
    if (!verdicts_.IsMisspelt(word, sources)) return;

    QAction* first = menu->actions().isEmpty() ? nullptr : menu->actions().first();
    auto add = [&](const QString& caption, const char* name) {
        auto* action = new QAction(caption, menu);
        action->setObjectName(name);
        menu->insertAction(first, action);
        return action;
    };
    const int start = block.position() + CharacterAt(line, found->begin);
    const int end = block.position() + CharacterAt(line, found->end());
    const DictionaryWords* list = state_.WordList && state_.WordList->mode() == WordListMode::Sorted
                                      ? &*state_.WordList
                                      : nullptr;
    const WordRanking* ranking = state_.Learning ? &state_.Learning->Ranking() : nullptr;
    const std::vector<std::string> offered = SpellingSuggestions(word, sources, list, ranking);
    for (const std::string& suggestion : offered) {
        const QString replacement = FromCp1251(suggestion);
        QAction* take = add(replacement, "NSuggestion");
        QFont bold = take->font();
        bold.setBold(true);
        take->setFont(bold);
        connect(take, &QAction::triggered, this, [this, start, end, replacement] {
            QTextCursor cursor(text_->document());
            cursor.setPosition(start);
            cursor.setPosition(end, QTextCursor::KeepAnchor);
            cursor.beginEditBlock();
            cursor.insertText(replacement);
            cursor.endEditBlock();
            emit Corrected();
        });
    }
    if (offered.empty()) add(U("Нет вариантов"), "NNoSuggestion")->setEnabled(false);
    menu->insertSeparator(first);
    QAction* toList = add(U("Добавить в словарь"), "NAddToDictionary");
    if (!CanSaveActiveWords(state_)) {
        toList->setEnabled(false);
        toList->setToolTip(U("Нет открытого словаря"));
    }
    // Stored as the add-word key stores it: a capital that only starts a sentence goes.
    const std::string toAdd = WordToAdd(
        word, BeginsSentence(state_.PunctuationTable, line.bytes.substr(0, found->begin), true));
    connect(toList, &QAction::triggered, this, [this, toAdd] {
        if (AddToDictionary) AddToDictionary(toAdd);
    });
    QAction* skip = add(U("Пропустить везде"), "NSkipEverywhere");
    connect(skip, &QAction::triggered, this, [this, word] {
        if (SkipEverywhere) SkipEverywhere(word);
    });
    if (first) menu->insertSeparator(first);
    menu->setToolTipsVisible(true);
}

}  // namespace velaris

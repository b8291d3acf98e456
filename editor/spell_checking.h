#pragma once
// Spelling on the page: the words of the paragraphs on screen that no dictionary knows, for the
// text area to underline, and their corrections in its context menu. The rules are core's
// (core/spelling); this part keeps the dictionaries, the option and a cache of checked
// paragraphs, and does the slow part (asking the spelling dictionaries) when the keys are
// handled: a short timer after a paint finds a paragraph on screen with words not yet asked
// about. A paint itself uses only answers already known, so a keystroke never waits for a
// dictionary, and nothing off screen is ever checked.

#include <QHash>
#include <QObject>
#include <QString>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/spelling/spelling.h"
#include "core/typing/kept_words.h"
#include "core/typing/shared_state.h"
#include "editor/text_area.h"

class QMenu;
class QTimer;

namespace velaris {

struct LoadedSpellers;

class SpellChecking : public QObject {
    Q_OBJECT

  public:
    // `folder` holds the Hunspell dictionaries (ru_RU, en_US); they are read on a worker thread,
    // once per folder for the whole program. A child of `text`, whose paint and menu it serves.
    SpellChecking(SharedState& state, TextArea* text, const std::filesystem::path& folder);
    ~SpellChecking() override;

    // The Russian dictionary's files are there (its package is installed).
    bool Installed() const { return installed_; }
    void SetOn(bool on);
    bool IsOn() const { return on_; }
    void UseAcceptedWords(KeptWords accepted);
    // The active list or the accepted words changed: every answer is asked again.
    void ListsChanged();

    // What the context menu's items do with a word (1251); the window sets them.
    std::function<void(const std::string& word)> AddToDictionary;
    std::function<void(const std::string& word)> SkipEverywhere;

    // Tests wait for the dictionaries; true once they are read (or failed).
    bool Ready() const;
    // The check's pause after a paint, in milliseconds (tests shorten it).
    void SetPause(int milliseconds);

  signals:
    // A dictionary could not be read: said once, the editor goes on without it.
    void Problem(const QString& message);
    // A correction was put into the text (one undo step).
    void Corrected();

  private:
    struct Paragraph {
        TextArea::Ranges ranges;  // in the block's characters
        bool complete = false;    // every word asked about
    };
    TextArea::Ranges UnderlinedIn(const QTextBlock& block, bool caretBlock);
    Paragraph Check(const QString& text, bool askDictionaries);
    void Keep(const QString& text, TextArea::Ranges ranges);
    Paragraph Unchecked(const QTextBlock& block, const QString& text, bool caretBlock);
    void CheckScreen();
    bool TakeSpellers();
    void NoticeListChange();
    void ForgetAnswers();
    const TextArea::Ranges* KeptAnswer(const QTextBlock& block) const;
    SpellingSources Sources() const;
    void AddMenuItems(QMenu* menu, int position);

    struct LoadState;
    struct ListStamp {
        bool loaded = false;
        std::int32_t id = 0;
        std::size_t size = 0;
        bool operator==(const ListStamp&) const = default;
    };

    SharedState& state_;
    TextArea* text_;
    std::filesystem::path folder_;
    bool installed_ = false;
    bool on_ = false;
    std::shared_ptr<LoadedSpellers> spellers_;
    std::unique_ptr<LoadState> loading_;  // the shared load of the folder, until taken
    bool taken_ = false;
    ListStamp listStamp_;
    KeptWords accepted_;
    SpellingVerdicts verdicts_;
    // Complete answers by the paragraph's text (its hash and length: a long paragraph typed in
    // must not leave a copy of itself per keystroke).
    struct TextKey {
        std::size_t hash = 0;
        qsizetype length = 0;
        bool operator==(const TextKey&) const = default;
    };
    friend std::size_t qHash(const TextKey& key, std::size_t seed) noexcept {
        return key.hash ^ seed;
    }
    static TextKey KeyOf(const QString& text);
    QHash<TextKey, Paragraph> paragraphs_;
    // The caret's block as last shown complete: while its words wait to be asked about, a new
    // text of it shows the old underlines that its edit left alone.
    int caretBlockNumber_ = -1;
    QString caretText_;
    TextArea::Ranges caretRanges_;
    QTimer* timer_ = nullptr;
    int generation_ = 0;  // of the answers: grows when the lists change and all are asked again
};

}  // namespace velaris

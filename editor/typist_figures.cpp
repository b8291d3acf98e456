/*
 * Keeps the character count, word count and typing speed, and writes them as one line through the
 * show callback. Each paragraph's word count is held by its block's memo together with the shared
 * total in words_, and Changed recounts only the blocks a change touched. Both Changed and
 * CharacterTyped start a single-shot 500 ms timer that calls Show, so bursts of edits produce one
 * write per half second.
 */
#include "editor/typist_figures.h"

#include <QLocale>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>

#include "editor/block_memo.h"
#include "platform/text_codec.h"

namespace velaris {
namespace {

// Words of one paragraph: runs between spaces that hold a letter or a digit ("что-то" is one
// word, a dash alone none).
int WordsIn(const QString& text) {
    // For example "a - b" counts 2: the dash run holds no letter or digit.
    int words = 0;
    bool counted = false;  // the run since the last space has been counted
    for (const QChar c : text) {
        if (c.isSpace()) {
            counted = false;
        } else if (!counted && c.isLetterOrNumber()) {
            ++words;
            counted = true;
        }
    }
    return words;
}

}  // namespace

TypistFigures::TypistFigures(QTextDocument* document, std::function<void(const QString&)> show,
                             QObject* parent)
    : QObject(parent),
      document_(document),
      show_(std::move(show)),
      refresh_(new QTimer(this)),
      words_(std::make_shared<std::int64_t>(0)) {
    refresh_->setSingleShot(true);
    refresh_->setInterval(500);
    connect(refresh_, &QTimer::timeout, this, &TypistFigures::Show);
    connect(document, &QTextDocument::contentsChange, this, &TypistFigures::Changed);
    // A first pass over the whole document fills every block's count before anything is shown.
    Changed(0, 0, document->characterCount());
    Show();
}

void TypistFigures::Changed(int position, int, int added) {
    QTextBlock block = document_->findBlock(position);
    // The range ends at the block holding position + added, so an insertion spanning several
    // paragraphs recounts each of them.
    const QTextBlock last = document_->findBlock(position + added);
    for (; block.isValid(); block = block.next()) {
        BlockMemo::Of(block).CountWords(words_, WordsIn(block.text()));
        if (block == last) break;
    }
    // A running timer is not restarted, so steady typing still refreshes every 500 ms instead of
    // postponing the refresh indefinitely.
    if (!refresh_->isActive()) refresh_->start();
}

void TypistFigures::CharacterTyped(std::uint64_t timestamp) {
    using namespace std::chrono;
    const TypingSpeed::Clock::time_point now = TypingSpeed::Clock::now();
    // A key without a stamp is placed after the last stamp by the elapsed steady time, e.g. last
    // stamp 10 000 plus 250 ms passed gives 10 250.
    lastStamp_ = timestamp != 0
                     ? timestamp
                     : lastStamp_ + static_cast<std::uint64_t>(
                                        duration_cast<milliseconds>(now - lastStampSeen_).count());
    lastStampSeen_ = now;
    speed_.CharacterTyped(TypingSpeed::Clock::time_point(milliseconds(lastStamp_)));
    if (!refresh_->isActive()) refresh_->start();
}

void TypistFigures::Show() {
    const QLocale russian(QLocale::Russian);
    const std::optional<int> speed = speed_.PerMinute();
    show_(U("%1 зн., %2 сл., %3 зн./мин")
              .arg(russian.toString(document_->characterCount() - 1))
              .arg(russian.toString(static_cast<qlonglong>(*words_)))
              .arg(speed ? QString::number(*speed) : U("—")));
}

}  // namespace velaris

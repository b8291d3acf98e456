/*
 * Links the learning model held in SharedState to the window's dialogs and status panels. Open
 * builds a fresh Learning object for each word file and applies the two remembered settings to it.
 * LearnFromTyping and UseCheapestTake store their value and apply it to any current Learning, so a
 * later Open carries them over. WordFinished feeds finished words and breaks context at sentence
 * or line ends. LearnFromText and Forget first pass through Ready, which needs learning, a word
 * list and dictionary mode, or shows a message and refuses.
 */
#include "editor/typist_learning.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProgressDialog>

#include "core/dictionary/completion.h"
#include "core/dictionary/text_words.h"
#include "core/text/errors.h"
#include "core/typing/typing.h"
#include "editor/status_panels.h"
#include "platform/dialogs.h"
#include "platform/text_codec.h"

namespace velaris {
namespace {

constexpr auto kLearning = StatusPanels::NoticeKind::Learning;

}  // namespace

TypistLearning::TypistLearning(SharedState& state, Dialogs& dialogs, StatusPanels& panels,
                               QWidget* window)
    : QObject(window), state_(state), dialogs_(dialogs), panels_(panels), window_(window) {}

void TypistLearning::Open(const std::string& fileName) {
    // Emplacing discards the previous dictionary's learning before the new one is opened.
    state_.Learning.emplace();
    state_.Learning->learnFromTyping = learnFromTyping_;
    // Open's notices and any exception it throws both become Learning notices; the object stays in
    // place even after a failure.
    try {
        for (const std::string& notice : state_.Learning->Open(state_.ProgramDir, fileName)) {
            panels_.Notice(kLearning, QString::fromStdString(notice));
        }
    } catch (...) {
        panels_.Notice(kLearning,
                       QString::fromStdString(DescribeException(std::current_exception())));
    }
    // The cheapest take is applied whether Open succeeded or threw.
    state_.Learning->Ranking().SetCheapestTake(cheapestTake_);
}

void TypistLearning::LearnFromTyping(bool on) {
    learnFromTyping_ = on;
    if (state_.Learning) state_.Learning->learnFromTyping = on;
}

void TypistLearning::UseCheapestTake(std::size_t keys) {
    cheapestTake_ = keys;
    if (state_.Learning) state_.Learning->Ranking().SetCheapestTake(keys);
}

void TypistLearning::WordFinished(const std::string& word, char end) {
    // A word is ignored when it is empty or when no learning or word list is loaded.
    if (word.empty() || !state_.Learning || !state_.WordList) return;
    state_.Learning->WordFinished(*state_.WordList, word);
    // A sentence end or a line break starts a new context, so the next word is not ranked as
    // following this one.
    if (EndsSentence(end) || end == '\r' || end == '\n') {
        state_.Learning->Ranking().BreakContext();
    }
    ShowSavedKeystrokes();
}

void TypistLearning::ShowSavedKeystrokes() {
    panels_.ShowSavedKeystrokes(state_.Keystrokes.SavedPercent());
}

bool TypistLearning::Ready() {
    if (state_.Learning && state_.WordList && state_.DictionaryModeOn) return true;
    dialogs_.ShowMessage(window_, MessageType::Information,
                         U("Сначала включите словарь: подсказка учится словам активного словаря."),
                         MessageButtons::Ok);
    return false;
}

void TypistLearning::LearnFromText() {
    if (!Ready()) return;
    const std::optional<QString> file = dialogs_.OpenFileName(
        window_, U("Учиться на тексте"), U("Текстовые файлы (*.txt);;Все файлы (*)"));
    if (!file) return;
    const ActionScope action("чтение текста «" + file->toStdString() + "»");
    // The file is read a piece at a time beside the progress bar: a text of gigabytes costs a
    // piece's memory, and Cancel works from the start.
    QProgressDialog progress(
        U("Подсказка учится на тексте «") + QFileInfo(*file).fileName() + U("»…"), U("Отмена"), 0,
        1000, window_);
    progress.setObjectName("LearningProgress");
    progress.setWindowTitle(U("Учиться на тексте"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(500);  // a short text is learned before the window would show
    const TextLearned learned = LearnFromFile(state_.Learning->Ranking(), *state_.WordList,
                                              file->toStdString(), [&progress](double done) {
                                                  progress.setValue(static_cast<int>(done * 1000));
                                                  // Processing events lets the dialog paint and
                                                  // register a Cancel click; returning false asks the
                                                  // reader to stop.
                                                  QCoreApplication::processEvents();
                                                  return !progress.wasCanceled();
                                              });
    progress.reset();
    // Saving also runs after a cancel, which keeps what was learned before it.
    state_.Learning->Save();
    const QString name = QFileInfo(*file).fileName();
    // Exactly one notice is shown: cancelled, nothing from the dictionary found, or how many of
    // the text's words were learned.
    if (!learned.finished) {
        panels_.Notice(kLearning, U("Чтение текста прервано: выученное до отмены сохранено"));
    } else if (learned.learned == 0) {
        panels_.Notice(kLearning,
                       U("В тексте «") + name +
                           U("» нет слов активного словаря: подсказка ничему не научилась"));
    } else {
        panels_.Notice(kLearning, U("Текст «") + name + U("» выучен (слов из словаря: ") +
                                      QString::number(learned.learned) + U(" из ") +
                                      QString::number(learned.words) + ")");
    }
}

void TypistLearning::Forget() {
    if (!Ready()) return;
    const QString name = Q(state_.ActiveDictionaryName);
    // Anything but OK leaves the learned data untouched.
    if (dialogs_.ShowMessage(window_, MessageType::Confirmation,
                             U("Забыть всё, что подсказка выучила для словаря «") + name +
                                 U("»? Слова будут предлагаться по начальным частотам."),
                             MessageButtons::OkCancel) != MessageResult::Ok) {
        return;
    }
    state_.Learning->Ranking().Forget();
    state_.Learning->Save();
    panels_.Notice(kLearning, U("Выученное для словаря «") + name + U("» забыто"));
}

}  // namespace velaris

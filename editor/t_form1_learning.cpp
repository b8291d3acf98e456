// The ranking's commands: learning from a text file, forgetting what was learned, and the
// program's own options that steer it.
#include <QCoreApplication>
#include <QFileInfo>
#include <QProgressDialog>

#include "core/text/errors.h"
#include "core/dictionary/text_words.h"
#include "editor/t_form1.h"
#include "platform/dialogs.h"
#include "platform/text_codec.h"

namespace velaris {

void TForm1::ApplyOptions(const ProgramOptions& options) {
    options_ = options;
    state_.RankByUse = options.rankByUse;
    pipeline_->UseTypographicSigns(options.typographic);
    if (state_.Learning) state_.Learning->learnFromTyping = options.learnFromTyping;
}

// Returns true only when the learning part, the word list and the dictionary mode are all present.
// Both commands below call it first, so they can use state_.Learning and state_.WordList without
// further checks. Otherwise it shows an information message and returns false.
bool TForm1::LearningReady() {
    if (state_.Learning && state_.WordList && state_.DictionaryModeOn) return true;
    dialogs_.ShowMessage(this, MessageType::Information,
                         U("Сначала включите словарь: подсказка учится словам активного словаря."),
                         MessageButtons::Ok);
    return false;
}

void TForm1::NLearnTextClick() {
    if (!LearningReady()) return;
    const std::optional<QString> file = dialogs_.OpenFileName(
        this, U("Учиться на тексте"), U("Текстовые файлы (*.txt);;Все файлы (*)"));
    if (!file) return;
    // Labels the work below as reading this file, with the file's path in the label.
    const ActionScope action("чтение текста «" + file->toStdString() + "»");
    // The file is read a piece at a time beside the progress bar: a text of gigabytes costs a
    // piece's memory, and Cancel works from the start.
    QProgressDialog progress(
        U("Подсказка учится на тексте «") + QFileInfo(*file).fileName() + U("»…"), U("Отмена"), 0,
        1000, this);
    progress.setObjectName("LearningProgress");
    progress.setWindowTitle(U("Учиться на тексте"));
    // While learning, the progress callback runs processEvents. Window modality keeps the rest of
    // the window from taking input during that time, so no other command starts until learning
    // ends.
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(500);  // a short text is learned before the window would show
    // The callback gets the fraction done, from 0 to 1, and scales it to the dialog's range of 0
    // to 1000; for example, 0.4275 becomes 427. It then lets the dialog redraw and take the Cancel
    // click, and returns false once Cancel was pressed.
    const TextLearned learned = LearnFromFile(state_.Learning->Ranking(), *state_.WordList,
                                              file->toStdString(), [&progress](double done) {
                                                  progress.setValue(static_cast<int>(done * 1000));
                                                  QCoreApplication::processEvents();
                                                  return !progress.wasCanceled();
                                              });
    progress.reset();
    // Saved on every outcome, including Cancel, so the notice's promise that words learned before
    // cancelling are kept holds.
    state_.Learning->Save();
    const QString name = QFileInfo(*file).fileName();
    // There are three outcomes: cancelled, finished with no words of the active dictionary
    // (learned == 0), or finished with counts, such as «слов из словаря: 120 из 500».
    if (!learned.finished) {
        Notice(NoticeKind::Learning, U("Чтение текста прервано: выученное до отмены сохранено"));
    } else if (learned.learned == 0) {
        Notice(NoticeKind::Learning,
               U("В тексте «") + name +
                   U("» нет слов активного словаря: подсказка ничему не научилась"));
    } else {
        Notice(NoticeKind::Learning, U("Текст «") + name + U("» выучен (слов из словаря: ") +
                                         QString::number(learned.learned) + U(" из ") +
                                         QString::number(learned.words) + ")");
    }
}

void TForm1::NForgetClick() {
    if (!LearningReady()) return;
    const QString name = Q(state_.ActiveDictionaryName);
    // Any answer other than Ok, including closing the box, leaves the learned data untouched.
    if (dialogs_.ShowMessage(this, MessageType::Confirmation,
                             U("Забыть всё, что подсказка выучила для словаря «") + name +
                                 U("»? Слова будут предлагаться по начальным частотам."),
                             MessageButtons::OkCancel) != MessageResult::Ok) {
        return;
    }
    state_.Learning->Ranking().Forget();
    // Saving right after Forget makes the stored learning match the emptied ranking at once.
    state_.Learning->Save();
    Notice(NoticeKind::Learning, U("Выученное для словаря «") + name + U("» забыто"));
}

}  // namespace velaris

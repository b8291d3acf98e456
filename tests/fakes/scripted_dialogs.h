#pragma once
// Dialogs answered from a script: a test queues the answers before the code under test asks,
// and reads afterwards what was shown and asked. An empty queue answers as Cancel would.

#include <QPrinter>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "platform/dialogs.h"

namespace velaris {

class ScriptedDialogs : public Dialogs {
  public:
    struct Message {
        MessageType type;
        QString text;
        MessageButtons buttons;
        QString caption;
        MessageResult answer;
        bool scripted;  // false: the queue was empty
    };

    enum class AskKind { Input, OpenFile, SaveFile, Font, Print, Preview };
    struct Asked {
        AskKind kind;
        QString caption;
        QString detail;  // the prompt of an input box, the filter of a file dialog
        QString value;   // the input box's text, the suggested file name
        bool scripted;
        int filterIndex = -1;  // the save dialog's filter chosen first
        QString folder = {};   // where the open dialog starts, when the caller says
    };

    void AnswerMessage(MessageResult answer) { messageAnswers_.push_back(answer); }
    void AnswerInput(std::optional<QString> answer) { inputAnswers_.push_back(std::move(answer)); }
    void AnswerOpenFile(std::optional<QString> answer) {
        openAnswers_.push_back(std::move(answer));
    }
    // `filterIndex`: the filter the user chooses; -1 keeps the one chosen first.
    void AnswerSaveFile(std::optional<QString> answer, int filterIndex = -1) {
        saveAnswers_.push_back(std::move(answer));
        saveFilters_.push_back(filterIndex);
    }
    // The print dialog prints into this PDF file; nullopt: cancelled.
    void AnswerPrint(std::optional<QString> pdf) { printAnswers_.push_back(std::move(pdf)); }
    // The preview paints into this PDF file (nothing when not set).
    QString previewPdf;
    void AnswerFont(std::optional<FontChoice> answer) { fontAnswers_.push_back(std::move(answer)); }

    // True when every queued answer has been used.
    bool AllAnswered() const {
        return messageAnswers_.empty() && inputAnswers_.empty() && openAnswers_.empty() &&
               saveAnswers_.empty() && fontAnswers_.empty() && printAnswers_.empty();
    }

    std::vector<Message> messages;
    std::vector<Asked> asked;
    std::vector<FontChoice> fontsOffered;  // the `current` of every ChooseFont
    // Called while a message is "on screen", before it is answered: a test can look at the
    // windows at that moment or raise another event.
    std::function<void(const Message&)> onMessage;

    MessageResult ShowMessage(QWidget*, MessageType type, const QString& text,
                              MessageButtons buttons, const QString& caption = {}) override {
        const bool scripted = !messageAnswers_.empty();
        // A box with OK alone has no other answer.
        MessageResult answer =
            buttons == MessageButtons::Ok ? MessageResult::Ok : MessageResult::Cancel;
        if (scripted) {
            answer = messageAnswers_.front();
            messageAnswers_.pop_front();
        }
        const Message shown{type, text, buttons, caption, answer, scripted};
        messages.push_back(shown);
        if (onMessage) onMessage(shown);
        return answer;
    }

    std::optional<QString> InputBox(QWidget*, const QString& caption, const QString& prompt,
                                    const QString& value) override {
        return Take(inputAnswers_, {AskKind::Input, caption, prompt, value, false});
    }

    std::optional<QString> OpenFileName(QWidget*, const QString& caption, const QString& filter,
                                        const QString& folder = {}) override {
        return Take(openAnswers_, {AskKind::OpenFile, caption, filter, {}, false, -1, folder});
    }

    std::optional<QString> SaveFileName(QWidget*, const QString& caption, const QString& filter,
                                        const QString& suggested,
                                        int* filterIndex = nullptr) override {
        const int offered = filterIndex ? *filterIndex : -1;
        const int chosen = saveFilters_.empty() ? -1 : saveFilters_.front();
        if (!saveFilters_.empty()) saveFilters_.pop_front();
        if (filterIndex && chosen >= 0) *filterIndex = chosen;
        return Take(saveAnswers_, {AskKind::SaveFile, caption, filter, suggested, false, offered});
    }

    bool SetUpPrinter(QWidget*, QPrinter& printer) override {
        const std::optional<QString> pdf = Take(printAnswers_, {AskKind::Print, {}, {}, {}, false});
        if (!pdf) return false;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(*pdf);
        return true;
    }

    void PreviewPrint(QWidget*, QPrinter& printer,
                      const std::function<void(QPrinter&)>& paint) override {
        asked.push_back({AskKind::Preview, {}, {}, {}, true});
        if (previewPdf.isEmpty()) return;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(previewPdf);
        paint(printer);
    }

    std::optional<FontChoice> ChooseFont(QWidget*, const FontChoice& current) override {
        fontsOffered.push_back(current);
        return Take(fontAnswers_, {AskKind::Font, {}, {}, {}, false});
    }

  private:
    template <typename T>
    std::optional<T> Take(std::deque<std::optional<T>>& queue, Asked record) {
        record.scripted = !queue.empty();
        asked.push_back(record);
        if (queue.empty()) return std::nullopt;
        std::optional<T> answer = std::move(queue.front());
        queue.pop_front();
        return answer;
    }

    std::deque<MessageResult> messageAnswers_;
    std::deque<std::optional<QString>> inputAnswers_;
    std::deque<std::optional<QString>> openAnswers_;
    std::deque<std::optional<QString>> saveAnswers_;
    std::deque<int> saveFilters_;
    std::deque<std::optional<QString>> printAnswers_;
    std::deque<std::optional<FontChoice>> fontAnswers_;
};

}  // namespace velaris

#pragma once
// Message boxes, the input box and the file and font dialogs. Windows and handlers call them
// through this interface so that tests can answer them with a scripted fake.

#include <QColor>
#include <QFont>
#include <QString>
#include <functional>
#include <optional>

class QPrinter;
class QWidget;

namespace velaris {

enum class MessageType { Error, Information, Confirmation, Warning, Plain /* no icon */ };
enum class MessageButtons { Ok, OkCancel, YesNoCancel };
enum class MessageResult { Ok, Cancel, Yes, No };

struct FontChoice {
    QFont font;
    QColor color;
    // The Windows character set of the stored description. Qt fonts have none; it rides along
    // so that storing a choice gives back the number that was read.
    int charset = 1;
};

class Dialogs {
  public:
    virtual ~Dialogs() = default;

    // Modal; `caption` empty means the application's title.
    virtual MessageResult ShowMessage(QWidget* parent, MessageType type, const QString& text,
                                      MessageButtons buttons, const QString& caption = {}) = 0;
    // nullopt when cancelled.
    virtual std::optional<QString> InputBox(QWidget* parent, const QString& caption,
                                            const QString& prompt, const QString& value) = 0;
    // `filter` in Qt's form, e.g. "Текстовые файлы (*.txt);;Все файлы (*)". nullopt: cancelled.
    // A `folder` given is where the dialog starts, else where it was last used.
    virtual std::optional<QString> OpenFileName(QWidget* parent, const QString& caption,
                                                const QString& filter,
                                                const QString& folder = {}) = 0;
    // Asks before replacing an existing file; nullopt: cancelled. With `filterIndex`, the filter
    // of that number (from 0) is chosen first, and the one the user chose is put there.
    virtual std::optional<QString> SaveFileName(QWidget* parent, const QString& caption,
                                                const QString& filter, const QString& suggested,
                                                int* filterIndex = nullptr) = 0;
    // The print dialog for `printer` (printer, copies, pages, printing to a PDF file); false
    // when cancelled.
    virtual bool SetUpPrinter(QWidget* parent, QPrinter& printer) = 0;
    // The pages as `paint` prints them on `printer`, in a preview window, until it is closed.
    virtual void PreviewPrint(QWidget* parent, QPrinter& printer,
                              const std::function<void(QPrinter&)>& paint) = 0;
    virtual std::optional<FontChoice> ChooseFont(QWidget* parent, const FontChoice& current) = 0;
};

}  // namespace velaris

#pragma once
// The dialogs of the desktop: Qt's message box, input box and file dialogs, and a font dialog
// with a colour button.

#include "platform/dialogs.h"

namespace velaris {

class QtDialogs : public Dialogs {
  public:
    MessageResult ShowMessage(QWidget* parent, MessageType type, const QString& text,
                              MessageButtons buttons, const QString& caption = {}) override;
    std::optional<QString> InputBox(QWidget* parent, const QString& caption, const QString& prompt,
                                    const QString& value) override;
    std::optional<QString> OpenFileName(QWidget* parent, const QString& caption,
                                        const QString& filter, const QString& folder = {}) override;
    std::optional<QString> SaveFileName(QWidget* parent, const QString& caption,
                                        const QString& filter, const QString& suggested,
                                        int* filterIndex = nullptr) override;
    bool SetUpPrinter(QWidget* parent, QPrinter& printer) override;
    void PreviewPrint(QWidget* parent, QPrinter& printer,
                      const std::function<void(QPrinter&)>& paint) override;
    // Qt's font dialog has no colour; this one sets it beside the font dialog with a button that
    // opens the colour dialog. The object name of the window is "FontDialog1".
    std::optional<FontChoice> ChooseFont(QWidget* parent, const FontChoice& current) override;

  private:
    // Each file dialog opens where it was last used.
    QString lastOpenFolder_;
    QString lastSaveFolder_;
};

// The title of message boxes that have no caption of their own.
QString DefaultCaption();

}  // namespace velaris

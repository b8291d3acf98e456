// The document, edit and font commands: the document's own go to its session; the window keeps
// the title it is told.
#include <QPlainTextEdit>

#include "editor/document_session.h"
#include "editor/t_form1.h"
#include "platform/dialogs.h"

namespace velaris {

void TForm1::N2Click() {
    document_->New();
}

void TForm1::N3Click() {
    document_->Open();
}

void TForm1::N4Click() {
    document_->Save();
}

void TForm1::N5Click() {
    document_->SaveAs();
}

void TForm1::N22Click() {
    document_->Print();
}

void TForm1::NPreviewClick() {
    document_->PrintPreview();
}

void TForm1::N24Click() {
    document_->PageSetup();
}

void TForm1::TimerSaveTimer() {
    document_->AutosaveTick();
}

void TForm1::NRedoClick() {
    Memo1->Redo();
}

void TForm1::N8Click() {
    Memo1->Undo();
}

// Cut, Copy, Paste and Select all: the text area takes the focus, then does its own operation.
void TForm1::ClipboardCommand(void (QPlainTextEdit::*operation)()) {
    Memo1->setFocus();
    (Memo1->*operation)();
}

void TForm1::N9Click() {
    ClipboardCommand(&QPlainTextEdit::cut);
}
void TForm1::N10Click() {
    ClipboardCommand(&QPlainTextEdit::copy);
}
void TForm1::N11Click() {
    ClipboardCommand(&QPlainTextEdit::paste);
}
void TForm1::N12Click() {
    ClipboardCommand(&QPlainTextEdit::selectAll);
}

// The dialog opens at the text area's own font and colour, whichever way they were set.
void TForm1::N14Click() {
    const std::optional<FontChoice> choice = dialogs_.ChooseFont(
        this, FontChoice{Memo1->font(), Memo1->palette().color(QPalette::Text)});
    if (choice) SetTextFont(*choice);
}

}  // namespace velaris

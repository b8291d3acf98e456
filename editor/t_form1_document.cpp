// The document: its file, the title with the modified mark, the file, edit and font commands,
// autosave, printing and the close.
#include <QCloseEvent>
#include <QFileInfo>
#include <QPageSetupDialog>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QTextDocument>
#include <QTimer>

#include "core/errors.h"
#include "core/file_io.h"
#include "core/typing.h"
#include "editor/long_line_blocks.h"
#include "editor/print_document.h"
#include "editor/t_form1.h"
#include "platform/dialogs.h"

namespace velaris {
namespace {

QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

const char kOpenFilter[] = "Текст (.txt) (*.txt)";
constexpr qsizetype kLoadSlice = qsizetype{1} << 18;  // characters of an opened file per turn
const char kSaveFilter[] = "Текст (*.tхt) (*.txt)";

// Paths this short are no file at all (the title already counts 4 as a file, saving needs 5).
bool NamesAFile(const std::string& path) {
    return QString::fromStdString(path).size() >= 5;
}

}  // namespace

void TForm1::UpdateTitle(const std::string& path, bool saved) {
    const QString p = QString::fromStdString(path);
    const QString name = p.size() < 4 ? U("Новый.txt") : p.section(QLatin1Char('/'), -1);
    setWindowTitle(U("Веларис 2 - ") + name + (saved ? QString() : U("*")));
    state_.DocumentSaved = saved;
}

void TForm1::Memo1Change() {
    if (appendingSlice_) return;  // the rest of an opened file arriving is no change
    UpdateTitle(state_.DocumentPath, false);
}

// A large file shows its beginning at once; the rest follows a slice per turn of the event loop,
// the text area read-only meanwhile. A key or any command that needs the whole text takes the
// rest first, so nothing is typed into or saved from a part of the file.
void TForm1::ShowLoadedText(QString text) {
    text = longLines_->Split(std::move(text));
    if (text.size() <= kLoadSlice) {
        Memo1->setPlainText(text);
        MarkLongLinePieces();
        return;
    }
    qsizetype cut = text.lastIndexOf(QLatin1Char('\n'), kLoadSlice);
    if (cut <= 0) cut = kLoadSlice;
    Memo1->setPlainText(text.left(cut));
    MarkLongLinePieces();
    loadingText_ = std::move(text);
    loadedUpTo_ = cut;
    Memo1->setReadOnly(true);
    Memo1->document()->setUndoRedoEnabled(false);
    QTimer::singleShot(0, this, &TForm1::LoadNextSlice);
}

void TForm1::LoadNextSlice() {
    if (loadingText_.isEmpty()) return;
    const qsizetype end = std::min(loadedUpTo_ + kLoadSlice, loadingText_.size());
    QTextCursor at(Memo1->document());
    at.movePosition(QTextCursor::End);
    appendingSlice_ = true;
    at.insertText(loadingText_.mid(loadedUpTo_, end - loadedUpTo_));
    appendingSlice_ = false;
    MarkLongLinePieces();
    loadedUpTo_ = end;
    if (loadedUpTo_ < loadingText_.size()) {
        QTimer::singleShot(0, this, &TForm1::LoadNextSlice);
        return;
    }
    loadingText_ = QString();
    Memo1->document()->setUndoRedoEnabled(true);
    Memo1->setReadOnly(false);
}

// Marking the pieces of long lines is part of showing the file, no change to it.
void TForm1::MarkLongLinePieces() {
    appendingSlice_ = true;
    longLines_->MarkArrivedBlocks();
    appendingSlice_ = false;
}

void TForm1::FinishLoading() {
    while (!loadingText_.isEmpty()) LoadNextSlice();
}

// Before a command works on the document's file: the whole text in, the running autosave done.
void TForm1::SettleDocument() {
    FinishLoading();
    FinishAutosave();
}

// The text area's text as the file holds it: line breaks as "\n", nothing else changed (the
// plain-text export would turn no-break spaces into spaces).
QString TForm1::DocumentText() const {
    QString text = longLines_->HasPieces() ? longLines_->Text() : Memo1->document()->toRawText();
    for (QChar& c : text) {
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator) c = QLatin1Char('\n');
    }
    return text;
}

// Writes atomically; on failure nothing of the document's state has changed.
void TForm1::WriteDocumentTo(const std::string& path) {
    const ActionScope action("сохранение файла «" + path + "»");
    WriteDocument(path, DocumentText().toStdString(), state_.DocumentEncoding);
    if (path != state_.DocumentPath) ++documentGeneration_;
    state_.DocumentPath = path;
    UpdateTitle(state_.DocumentPath, true);
}

// False when the dialog was cancelled.
bool TForm1::SaveWithDialog(const QString& suggested) {
    const std::optional<QString> name =
        dialogs_.SaveFileName(this, U("Сохранить как"), U(kSaveFilter), suggested);
    if (!name) return false;
    WriteDocumentTo(name->toStdString());
    return true;
}

// True when the caller may go on: the document was saved, or the user chose not to save it.
// Cancelling the save dialog stops the caller like Cancel, so no text is lost unasked.
bool TForm1::SavePrompt() {
    switch (dialogs_.ShowMessage(this, MessageType::Plain, U("Сохранить файл?"),
                                 MessageButtons::YesNoCancel, U("Внимание!"))) {
        case MessageResult::Yes:
            return SaveWithDialog(QString::fromStdString(state_.DocumentPath));
        case MessageResult::No:
            return true;
        default:
            return false;
    }
}

void TForm1::N2Click() {
    const CommandGuard command(commandDepth_);
    SettleDocument();
    if (!SavePrompt()) return;
    HidePopup();
    ForgetTypedWord(state_);
    Memo1->clear();
    longLines_->Split({});
    ++documentGeneration_;
    state_.DocumentPath.clear();
    state_.DocumentEncoding = DocumentEncoding::Cp1251;
    UpdateTitle({}, true);
}

void TForm1::N3Click() {
    const CommandGuard command(commandDepth_);
    SettleDocument();
    if (!state_.DocumentSaved && !SavePrompt()) return;
    const std::optional<QString> name = dialogs_.OpenFileName(this, U("Открыть"), U(kOpenFilter));
    if (!name) return;
    const ActionScope action("открытие файла «" + name->toStdString() + "»");
    const velaris::DocumentText doc = ReadDocument(name->toStdString());  // throws: nothing changed
    RemoveLeftoverTemporaryFiles(std::filesystem::path(name->toStdString()).parent_path());
    HidePopup();
    ForgetTypedWord(state_);
    ShowLoadedText(QString::fromStdString(doc.utf8));
    ++documentGeneration_;
    state_.DocumentEncoding = doc.encoding;
    state_.DocumentPath = name->toStdString();
    UpdateTitle(state_.DocumentPath, true);
}

void TForm1::N4Click() {
    const CommandGuard command(commandDepth_);
    SettleDocument();
    if (NamesAFile(state_.DocumentPath)) {
        WriteDocumentTo(state_.DocumentPath);
    } else {
        SaveWithDialog({});
    }
}

void TForm1::N5Click() {
    const CommandGuard command(commandDepth_);
    SettleDocument();
    SaveWithDialog({});
}

// An untitled document is kept in the one autosave file, which becomes its path only once the
// write has succeeded. The text is taken here; converting and writing it happen on a thread of
// their own, so that a large document does not stop typing while the disk works.
void TForm1::TimerSaveTimer() {
    // Never in the middle of a command: its dialogs run the event loop, and the document may be
    // about to change. Nor while the previous write is still going.
    if (commandDepth_ > 0 || autosave_.valid()) return;
    FinishLoading();
    std::string path = state_.DocumentPath;
    if (path.empty()) {
        const std::filesystem::path folder = state_.ProgramDir / "несохраненые";
        std::error_code ec;
        std::filesystem::create_directory(folder, ec);
        if (ec) ThrowFileError("Не удалось создать папку автосохранения", folder, ec.value());
        path = (folder / "Новый.txt").string();
    }
    if (!NamesAFile(path)) return;
    autosaveRevision_ = Memo1->document()->revision();
    autosaveGeneration_ = documentGeneration_;
    autosave_ = std::async(std::launch::async, [this, path, text = DocumentText(),
                                                encoding = state_.DocumentEncoding]() mutable {
        // Whatever the write's outcome, the window takes it on its own thread, where a failure
        // is shown like any other.
        struct ReportBack {
            TForm1* form;
            ~ReportBack() {
                QMetaObject::invokeMethod(
                    form, [form = form] { form->FinishAutosave(); }, Qt::QueuedConnection);
            }
        } report{this};
        WriteDocument(path, text.toStdString(), encoding);
        return AutosaveResult{path, encoding};
    });
}

// Takes the outcome of a running autosave (waiting for it if need be): the document is saved
// unless it changed meanwhile, and a document replaced meanwhile (New, Open, Save as) keeps its
// own file. A failed write throws here, on the window's thread.
void TForm1::FinishAutosave() {
    if (!autosave_.valid()) return;
    const ActionScope action("автосохранение документа");
    const AutosaveResult result = autosave_.get();  // rethrows the write's error
    if (autosaveGeneration_ != documentGeneration_) return;
    state_.DocumentPath = result.path;
    state_.DocumentEncoding = result.encoding;
    UpdateTitle(state_.DocumentPath, Memo1->document()->revision() == autosaveRevision_);
}

QPrinter& TForm1::Printer() {
    if (!printer_) printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *printer_;
}

void TForm1::N22Click() {
    FinishLoading();
    const ActionScope action("печать документа");
    PrintDocument(Printer(), DocumentText(), Memo1->font());
}

void TForm1::N24Click() {
    QPageSetupDialog dialog(&Printer(), this);
    dialog.exec();
}

void TForm1::N8Click() {
    FinishLoading();
    Memo1->undo();
}

// Cut, Copy, Paste and Select all: the text area takes the focus, then does its own operation.
void TForm1::ClipboardCommand(void (QPlainTextEdit::*operation)()) {
    FinishLoading();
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

void TForm1::N14Click() {
    // The dialog starts from its own last choice, not from the text area's font.
    if (!lastFont_) {
        QFont start(QStringLiteral("MS Sans Serif"));
        start.setPixelSize(11);
        lastFont_ = FontChoice{start, Qt::black};
    }
    const std::optional<FontChoice> choice = dialogs_.ChooseFont(this, *lastFont_);
    if (!choice) return;
    lastFont_ = choice;
    Memo1->setFont(choice->font);
    QPalette palette = Memo1->palette();
    palette.setColor(QPalette::Text, choice->color);
    Memo1->setPalette(palette);
}

bool TForm1::FormCloseQuery() {
    const CommandGuard command(commandDepth_);
    SettleDocument();
    return state_.DocumentSaved || SavePrompt();
}

void TForm1::FormClose() {
    const ActionScope action("сохранение словарей");
    SaveDictionariesOnClose(state_);
}

void TForm1::closeEvent(QCloseEvent* event) {
    event->ignore();
    if (!FormCloseQuery()) return;
    try {
        FormClose();
    } catch (...) {
        // The words are still in memory: the user decides whether to close without them.
        dialogs_.ShowMessage(this, MessageType::Error,
                             QString::fromStdString(DescribeException(std::current_exception())),
                             MessageButtons::Ok);
        if (dialogs_.ShowMessage(
                this, MessageType::Confirmation,
                U("Словарь не сохранён. Закрыть программу без сохранения словаря?"),
                MessageButtons::OkCancel) != MessageResult::Ok) {
            return;
        }
    }
    event->accept();
}

}  // namespace velaris

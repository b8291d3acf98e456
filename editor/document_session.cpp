#include "editor/document_session.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QPageSetupDialog>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPrinter>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QScopeGuard>
#include <QTextDocument>
#include <QTimer>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <optional>
#include <utility>

#include "core/files/autosave_file.h"
#include "core/files/document_file.h"
#include "core/files/file_io.h"
#include "core/text/errors.h"
#include "editor/long_line_blocks.h"
#include "editor/print_document.h"
#include "platform/dialogs.h"
#include "platform/text_codec.h"

namespace velaris {
namespace {

const char kOpenFilter[] = "Текст (*.txt);;Все файлы (*)";
// In the order of EncodingOfFilter.
const char kSaveFilters[] =
    "Текст Windows-1251 (*.txt);;Текст UTF-8 (*.txt);;Текст UTF-16, Юникод (*.txt)";
constexpr qsizetype kLoadSlice = qsizetype{1} << 18;      // characters of an opened file per turn
constexpr std::size_t kReadPiece = std::size_t{4} << 20;  // bytes read between two looks at Cancel
constexpr int kProgressSteps = 1000;
constexpr int kProgressPeriodMs = 50;

// "2,0 ГБ", "256 МБ", "3 КБ": a size as the typist reads it.
QString SizeText(std::uintmax_t bytes) {
    const char* units[] = {"байт", "КБ", "МБ", "ГБ", "ТБ"};
    double size = static_cast<double>(bytes);
    int unit = 0;
    while (size >= 1024 && unit < 4) {
        size /= 1024;
        ++unit;
    }
    const bool whole = unit == 0 || size >= 10 || size == std::floor(size);
    QString number = QString::number(size, 'f', whole ? 0 : 1);
    number.replace(QLatin1Char('.'), QLatin1Char(','));
    return number + QLatin1Char(' ') + QString::fromUtf8(units[unit]);
}

[[noreturn]] void ThrowTooLarge(const std::string& path, std::uintmax_t size,
                                std::uintmax_t limit) {
    ThrowFileError("Не удалось открыть файл", path,
                   (U("в нём ") + SizeText(size) + U(", а документ может быть не больше ") +
                    SizeText(limit) + U(": больший текст окно не покажет без задержек"))
                       .toStdString());
}

// Paths this short are no file at all (the title already counts 4 as a file, saving needs 5).
bool NamesAFile(const std::string& path) {
    return QString::fromStdString(path).size() >= 5;
}

int FilterOfEncoding(DocumentEncoding encoding) {
    switch (encoding) {
        case DocumentEncoding::Cp1251:
            return 0;
        case DocumentEncoding::Utf8:
        case DocumentEncoding::Utf8WithBom:
            return 1;
        case DocumentEncoding::Utf16Le:
        case DocumentEncoding::Utf16Be:
            return 2;
    }
    return 0;
}

// A UTF-8 document with a byte-order mark keeps it, a UTF-16 one its byte order.
DocumentEncoding EncodingOfFilter(int filter, DocumentEncoding current) {
    if (filter == 0) return DocumentEncoding::Cp1251;
    if (FilterOfEncoding(current) == filter) return current;
    return filter == 1 ? DocumentEncoding::Utf8 : DocumentEncoding::Utf16Le;
}

}  // namespace

struct DocumentSession::LoadedFile {
    LongLineBlocks::SplitText split;
    DocumentEncoding encoding;
    LineEnd usualLineEnd;
};

DocumentSession::DocumentSession(SharedState& state, QPlainTextEdit* text, Dialogs& dialogs,
                                 QWidget* window)
    : QObject(text),
      state_(state),
      text_(text),
      dialogs_(dialogs),
      window_(window),
      longLines_(new LongLineBlocks(text->document())) {
    connect(text, &QPlainTextEdit::textChanged, this, &DocumentSession::TextChanged);
}

DocumentSession::~DocumentSession() {
    if (autosave_.valid()) autosave_.wait();  // its last message to the window is dropped
    ReleaseAutosaveFile();
}

void DocumentSession::OpenFirstIn(const QString& folder) {
    openFolder_ = folder;
}

void DocumentSession::SetEncoding(DocumentEncoding encoding) {
    state_.DocumentEncoding = encoding;
    emit EncodingChanged();
}

// A write in 1251 that had to become UTF-8 (characters the code page lacks, or bytes that would
// read back as another encoding) is said aloud: a program that reads only 1251 would show the
// file garbled.
void DocumentSession::SetWrittenEncoding(DocumentEncoding asked, DocumentEncoding written) {
    SetEncoding(written);
    if (asked != DocumentEncoding::Cp1251 || written == asked) return;
    emit Notice(
        written == DocumentEncoding::Utf8
            ? U("Документ сохранён в UTF-8: в нём есть знаки, которых нет в Windows-1251")
            : U("Документ сохранён в UTF-8: записанный в Windows-1251, он открылся бы в другой "
                "кодировке"));
}

// A file taken for an untitled document is given back when it holds no text (New or Open came
// first, every write failed, or the text was all deleted) or the text was just saved under a
// name of its own; otherwise it stays, as the document's file.
void DocumentSession::ReleaseAutosaveFile(bool savedElsewhere) {
    if (autosaveFile_.empty()) return;
    std::error_code ec;
    if (savedElsewhere || (std::filesystem::file_size(autosaveFile_, ec) == 0 && !ec)) {
        std::filesystem::remove(autosaveFile_, ec);
    }
    autosaveFile_.clear();
}

void DocumentSession::UpdateTitle(const std::string& path, bool saved) {
    const QString p = QString::fromStdString(path);
    const QString name = p.size() < 4 ? U("Новый.txt") : p.section(QLatin1Char('/'), -1);
    state_.DocumentSaved = saved;
    emit TitleChanged(U("Веларис 2 - ") + name + (saved ? QString() : U("*")));
}

void DocumentSession::TextChanged() {
    if (appendingSlice_) return;  // the rest of an opened file arriving is no change
    UpdateTitle(state_.DocumentPath, false);
}

void DocumentSession::Settle() {
    FinishAutosave();
}

QString DocumentSession::Text() const {
    return TextToSave().text;
}

// Taken from the document's own text (the plain-text export would turn no-break spaces into
// spaces and line separators into breaks), with the pieces of long lines joined again.
DocumentSession::TextAndLineEnds DocumentSession::TextToSave() const {
    TextAndLineEnds saved{{}, LineEnds{usualLineEnd_, {}}};
    if (longLines_->HasMarks()) {
        saved.text = longLines_->Text(&saved.lineEnds.others);
        return saved;
    }
    saved.text = text_->document()->toRawText();
    for (QChar& c : saved.text) {
        if (c == QChar::ParagraphSeparator) c = QLatin1Char('\n');  // the blocks' ends
    }
    return saved;
}

// Writes atomically; on failure nothing of the document's state has changed.
void DocumentSession::WriteTo(const std::string& path, DocumentEncoding encoding) {
    const ActionScope action("сохранение файла «" + path + "»");
    const DocumentEncoding asked = encoding;
    const TextAndLineEnds text = TextToSave();
    // 1251 that cannot hold it: UTF-8
    WriteDocument(path, text.text.toStdString(), encoding, text.lineEnds);
    if (path != state_.DocumentPath) ++generation_;
    // Saved under a name of its own: the autosaved copy of the untitled text has done its job.
    const bool ownName = path != autosaveFile_;
    if (ownName) ReleaseAutosaveFile(true);
    state_.DocumentPath = path;
    SetWrittenEncoding(asked, encoding);
    UpdateTitle(state_.DocumentPath, true);
    if (ownName) emit FileUsed(QString::fromStdString(path));
}

// False when the dialog was cancelled. The dialog offers both encodings, the document's own
// chosen first.
bool DocumentSession::SaveWithDialog(const QString& suggested) {
    int filter = FilterOfEncoding(state_.DocumentEncoding);
    const std::optional<QString> name =
        dialogs_.SaveFileName(window_, U("Сохранить как"), U(kSaveFilters), suggested, &filter);
    if (!name) return false;
    WriteTo(name->toStdString(), EncodingOfFilter(filter, state_.DocumentEncoding));
    return true;
}

// True when the caller may go on: the document was saved, or the user chose not to save it.
// Cancelling the save dialog stops the caller like Cancel, so no text is lost unasked.
bool DocumentSession::SavePrompt() {
    switch (dialogs_.ShowMessage(window_, MessageType::Plain, U("Сохранить файл?"),
                                 MessageButtons::YesNoCancel, U("Внимание!"))) {
        case MessageResult::Yes:
            return SaveWithDialog(QString::fromStdString(state_.DocumentPath));
        case MessageResult::No:
            return true;
        default:
            return false;
    }
}

void DocumentSession::New() {
    const CommandGuard command(commandDepth_);
    Settle();
    if (!SavePrompt()) return;
    emit Replaced();
    BecomeUntitled();
}

void DocumentSession::BecomeUntitled() {
    text_->clear();
    longLines_->Split({});
    usualLineEnd_ = LineEnd::CrLf;
    ++generation_;
    ReleaseAutosaveFile();
    state_.DocumentPath.clear();
    SetEncoding(DocumentEncoding::Cp1251);
    UpdateTitle({}, true);
}

void DocumentSession::Open() {
    const CommandGuard command(commandDepth_);
    Settle();
    if (!state_.DocumentSaved && !SavePrompt()) return;
    const std::optional<QString> name = dialogs_.OpenFileName(window_, U("Открыть"), U(kOpenFilter),
                                                              std::exchange(openFolder_, {}));
    if (!name) return;
    Load(*name);
}

void DocumentSession::OpenNamed(const QString& name) {
    const CommandGuard command(commandDepth_);
    Settle();
    if (!state_.DocumentSaved && !SavePrompt()) return;
    Load(name);
}

void DocumentSession::OpenFile(const QString& name) {
    const CommandGuard command(commandDepth_);
    Settle();
    Load(name);
}

// Opening reads nothing yet: a file too large is refused by its size alone.
void DocumentSession::Load(const QString& name) {
    const std::string path = name.toStdString();
    const ActionScope action("открытие файла «" + path + "»");
    auto reader = std::make_shared<FileReader>(path);
    if (reader->Size() > sizeLimit_) ThrowTooLarge(path, reader->Size(), sizeLimit_);
    std::unique_ptr<QProgressDialog> progress;
    // The keys go back where they were (the text, or the find bar), not wherever the closed
    // progress window would leave them.
    const QPointer<QWidget> focus = QApplication::focusWidget();
    const auto refocus = qScopeGuard([this, &progress, focus] {
        if (!progress) return;
        progress.reset();
        window_->activateWindow();
        (focus ? focus.data() : text_)->setFocus();
    });
    if (reader->Size() > std::uintmax_t{kLoadSlice}) progress = ShowOpenProgress(name);
    std::optional<LoadedFile> loaded = ReadFile(reader, sizeLimit_, progress.get());
    if (!loaded) {
        emit Notice(U("Открытие файла «") + QFileInfo(name).fileName() + U("» отменено"));
        return;  // nothing has changed
    }
    RemoveLeftoverTemporaryFiles(std::filesystem::path(path).parent_path());
    emit Replaced();
    if (!ShowFile(*loaded, progress.get())) {
        // The document so far is a part of the file, which must never be saved over it.
        BecomeUntitled();
        emit Notice(U("Открытие файла «") + QFileInfo(name).fileName() +
                    U("» отменено: документ пуст"));
        return;
    }
    ++generation_;
    ReleaseAutosaveFile();
    state_.DocumentPath = path;
    SetEncoding(loaded->encoding);

    UpdateTitle(state_.DocumentPath, true);
    emit FileUsed(name);
}

void DocumentSession::SetSizeLimit(std::uintmax_t bytes) {
    sizeLimit_ = bytes;
}

// Shown at once and modal: the window cannot be typed into while its text is replaced, and a
// typed space must not press Cancel (Esc still does).
std::unique_ptr<QProgressDialog> DocumentSession::ShowOpenProgress(const QString& name) {
    auto progress = std::make_unique<QProgressDialog>(
        U("Открывается файл «") + QFileInfo(name).fileName() + U("»…"), U("Отмена"), 0,
        kProgressSteps, window_);
    progress->setObjectName("OpenProgress");
    progress->setWindowTitle(U("Открытие файла"));
    progress->setAccessibleName(U("Открытие файла"));
    progress->setWindowModality(Qt::WindowModal);
    progress->setAutoReset(false);
    progress->setAutoClose(false);
    progress->setMinimumDuration(0);
    if (auto* bar = progress->findChild<QProgressBar*>()) bar->setAccessibleName(U("Открыто"));
    if (auto* cancel = progress->findChild<QPushButton*>()) {
        cancel->setAccessibleName(U("Отменить открытие"));
        cancel->setFocusPolicy(Qt::NoFocus);
    }
    progress->setValue(0);
    progress->show();
    return progress;
}

// Read and converted on a thread of its own while the window turns and shows the progress (the
// first half of the bar); a small file at once. Nullopt when cancelled.
std::optional<DocumentSession::LoadedFile> DocumentSession::ReadFile(
    const std::shared_ptr<FileReader>& reader, std::uintmax_t limit, QProgressDialog* progress) {
    struct Shared {
        std::atomic<bool> cancel{false};
        std::atomic<std::uintmax_t> done{0};
    };
    auto shared = std::make_shared<Shared>();
    auto read = [reader, limit, shared]() -> std::optional<LoadedFile> {
        std::string bytes;
        try {
            bytes.reserve(reader->Size());
        } catch (const std::bad_alloc&) {
            ThrowFileError("Не удалось прочитать файл", reader->Path(), ENOMEM);
        }
        while (!shared->cancel && reader->ReadSome(bytes, kReadPiece)) {
            shared->done = reader->Done();
            if (reader->Done() > limit)
                ThrowTooLarge(reader->Path().string(), reader->Done(), limit);
        }
        if (shared->cancel) return std::nullopt;
        DocumentText doc = DecodeDocument(bytes);
        std::string().swap(bytes);  // one copy of a large text at a time
        if (shared->cancel) return std::nullopt;
        QString text = QString::fromStdString(doc.utf8);
        std::string().swap(doc.utf8);
        LongLineBlocks::SplitText split =
            LongLineBlocks::SplitLines(std::move(text), doc.lineEnds.others);
        return LoadedFile{std::move(split), doc.encoding, doc.lineEnds.usual};
    };
    if (!progress) return read();
    QEventLoop loop;
    std::future<std::optional<LoadedFile>> reading = std::async(std::launch::async, [read, &loop] {
        struct Quit {
            QEventLoop* loop;
            ~Quit() { QMetaObject::invokeMethod(loop, "quit", Qt::QueuedConnection); }
        } quit{&loop};
        return read();
    });
    QTimer shown;
    connect(&shown, &QTimer::timeout, progress, [&] {
        const double share =
            double(shared->done) / double(std::max<std::uintmax_t>(reader->Size(), 1));
        progress->setValue(int(std::min(share, 1.0) * kProgressSteps / 2));
    });
    connect(progress, &QProgressDialog::canceled, &loop, [shared] { shared->cancel = true; });
    shown.start(kProgressPeriodMs);
    if (reading.wait_for(std::chrono::seconds(0)) != std::future_status::ready) loop.exec();
    reading.wait();
    if (progress->wasCanceled()) return std::nullopt;
    return reading.get();  // rethrows the thread's error: nothing has changed
}

// The text into the text area a slice per turn of the event loop, the progress bar's second
// half; false when cancelled midway.
bool DocumentSession::ShowFile(LoadedFile& loaded, QProgressDialog* progress) {
    usualLineEnd_ = loaded.usualLineEnd;
    longLines_->Use(std::move(loaded.split.marks));
    QString& text = loaded.split.text;
    appendingSlice_ = true;  // the file arriving is no change to it
    const bool undo = text_->document()->isUndoRedoEnabled();
    text_->document()->setUndoRedoEnabled(false);
    if (text.isEmpty()) text_->clear();
    bool finished = true;
    for (qsizetype from = 0; from < text.size();) {
        qsizetype to = std::min(from + kLoadSlice, text.size());
        // Whole lines where they are short enough; never between the halves of a pair.
        if (to < text.size()) {
            const qsizetype lineEnd = text.lastIndexOf(QLatin1Char('\n'), to - 1);
            if (lineEnd >= from) {
                to = lineEnd + 1;
            } else if (text[to - 1].isHighSurrogate()) {
                --to;
            }
        }
        if (from == 0) {
            text_->setPlainText(to == text.size() ? text : text.left(to));
        } else {
            QTextCursor at(text_->document());
            at.movePosition(QTextCursor::End);
            at.insertText(QStringView(text).mid(from, to - from).toString());
        }
        longLines_->MarkArrivedBlocks();
        from = to;
        if (progress && from < text.size()) {
            progress->setValue(kProgressSteps / 2 +
                               int(double(from) / double(text.size()) * kProgressSteps / 2));
            QCoreApplication::processEvents();
            if (progress->wasCanceled()) {
                finished = false;
                break;
            }
        }
    }
    text = QString();
    text_->document()->setUndoRedoEnabled(undo);
    text_->moveCursor(QTextCursor::Start);
    appendingSlice_ = false;
    return finished;
}

void DocumentSession::Save() {
    const CommandGuard command(commandDepth_);
    Settle();
    if (NamesAFile(state_.DocumentPath)) {
        WriteTo(state_.DocumentPath, state_.DocumentEncoding);
    } else {
        SaveWithDialog({});
    }
}

void DocumentSession::SaveAs() {
    const CommandGuard command(commandDepth_);
    Settle();
    SaveWithDialog({});
}

bool DocumentSession::CloseQuery() {
    const CommandGuard command(commandDepth_);
    Settle();
    return state_.DocumentSaved || SavePrompt();
}

// An untitled document is kept in an autosave file of its own, which becomes its path only once
// the write has succeeded. The text is taken here; converting and writing it happen on a thread
// of their own, so that a large document does not stop typing while the disk works.
void DocumentSession::AutosaveTick() {
    // Never in the middle of a command: its dialogs run the event loop, and the document may be
    // about to change. Nor while the previous write is still going.
    if (commandDepth_ > 0 || autosave_.valid()) return;
    // A file is written only when the document differs from it.
    if (state_.DocumentSaved) return;
    std::string path = state_.DocumentPath;
    if (path.empty()) {
        if (text_->document()->isEmpty()) return;  // nothing to keep, so no file
        if (autosaveFile_.empty()) {
            // A failure here is an autosave's like any other: a box would take the next keys.
            try {
                autosaveFile_ = ReserveAutosaveFile(state_.ProgramDir).string();
            } catch (...) {
                emit AutosaveEnded(
                    QString::fromStdString(DescribeException(std::current_exception())));
                return;
            }
        }
        path = autosaveFile_;
    }
    if (!NamesAFile(path)) return;
    autosaveRevision_ = text_->document()->revision();
    autosaveGeneration_ = generation_;
    autosave_ = std::async(std::launch::async, [this, path, text = TextToSave(),
                                                encoding = state_.DocumentEncoding]() mutable {
        // Whatever the write's outcome, it is taken on the window's thread, where a failure is
        // shown like any other.
        struct ReportBack {
            DocumentSession* session;
            ~ReportBack() {
                QMetaObject::invokeMethod(
                    session, [s = session] { s->FinishAutosave(); }, Qt::QueuedConnection);
            }
        } report{this};
        WriteDocument(path, text.text.toStdString(), encoding, text.lineEnds);
        return AutosaveResult{path, encoding};
    });
}

// The document is saved unless it changed meanwhile, and a document replaced meanwhile (New,
// Open, Save as) keeps its own file.
void DocumentSession::FinishAutosave() {
    if (!autosave_.valid()) return;
    std::optional<AutosaveResult> result;
    try {
        result = autosave_.get();  // rethrows the write's error
    } catch (...) {
        // A message box popping up while the typist types would take the next keys (a space
        // presses its button): the failure is told in the status bar; the next tick tries again.
        emit AutosaveEnded(QString::fromStdString(DescribeException(std::current_exception())));
        return;
    }
    emit AutosaveEnded(QString());
    if (autosaveGeneration_ != generation_) return;
    state_.DocumentPath = result->path;
    SetWrittenEncoding(state_.DocumentEncoding, result->encoding);
    UpdateTitle(state_.DocumentPath, text_->document()->revision() == autosaveRevision_);
}

QPrinter& DocumentSession::Printer() {
    if (!printer_) {
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
        SetDefaultPrintMargins(*printer_);
    }
    return *printer_;
}

// Through the print dialog: a printer, the copies and pages, or a PDF file.
void DocumentSession::Print() {
    if (!dialogs_.SetUpPrinter(window_, Printer())) return;
    const ActionScope action("печать документа");
    const QString file = Printer().outputFileName();
    if (Printer().outputFormat() != QPrinter::PdfFormat || file.isEmpty()) {
        PrintDocument(Printer(), Text(), text_->font());
        return;
    }
    const QByteArray pdf = PrintDocumentToPdf(Printer(), Text(), text_->font());
    try {
        WriteFileAtomically(file.toStdString(), std::string_view(pdf.constData(), pdf.size()));
    } catch (const FileError& e) {
        throw PrinterError(e.what());  // names the file and why it could not be written
    }
    emit Notice(QString::fromUtf8("Напечатано в файл «%1»").arg(file));
}

void DocumentSession::PrintPreview() {
    const QString text = Text();
    const QFont font = text_->font();
    dialogs_.PreviewPrint(window_, Printer(), [&text, &font](QPrinter& printer) {
        const ActionScope action("предварительный просмотр печати");
        PrintDocument(printer, text, font);
    });
}

void DocumentSession::PageSetup() {
    QPageSetupDialog dialog(&Printer(), window_);
    dialog.exec();
}

}  // namespace velaris

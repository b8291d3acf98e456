#pragma once
// The document's life, handed the text area: its file, encoding and saved flag, New, Open, Save,
// Save as with the save prompt, autosave on a thread of its own, the slices of a large file, very
// long lines shown in pieces, and printing. The window only shows what it says: the title, and
// that the document was replaced.

#include <QObject>
#include <QString>
#include <cstdint>
#include <future>
#include <memory>
#include <optional>
#include <string>

#include "core/typing/shared_state.h"

class QPlainTextEdit;
class QPrinter;
class QProgressDialog;
class QWidget;

namespace velaris {

class Dialogs;
class FileReader;
class LongLineBlocks;

class DocumentSession : public QObject {
    Q_OBJECT

  public:
    // Larger files are refused: opening one would cost tens of seconds and gigabytes (measured;
    // see the README).
    static constexpr std::uintmax_t kDocumentSizeLimit = std::uintmax_t{64} << 20;

    // `window` is the parent of the prompt and the file dialogs.
    DocumentSession(SharedState& state, QPlainTextEdit* text, Dialogs& dialogs, QWidget* window);
    ~DocumentSession() override;

    // The commands; each settles the document first (the whole text in, autosave done).
    void New();
    void Open();
    // The file as Open reads it, without a dialog or a question (the command line's file).
    void OpenFile(const QString& name);
    // A file named by the user outside the Open dialog (the recent files): the unsaved text is
    // asked about first, as Open does.
    void OpenNamed(const QString& name);
    // The next Open dialog starts in `folder` (once).
    void OpenFirstIn(const QString& folder);
    void Save();
    void SaveAs();
    void Print();
    void PrintPreview();
    void PageSetup();
    // One tick of the autosave timer.
    void AutosaveTick();
    // Whether the window may close: the document is saved, or the user chose not to save it.
    bool CloseQuery();

    // Takes the outcome of a running autosave, waiting for it if need be; a failed write throws.
    void FinishAutosave();
    // The largest file Open takes (bytes); a larger one is refused before it is read.
    void SetSizeLimit(std::uintmax_t bytes);

    // The title rule: "Веларис 2 - " + the file's name (or "Новый.txt"), "*" while unsaved.
    void UpdateTitle(const std::string& path, bool saved);
    // The text as the file holds it: line breaks as "\n", nothing else changed.
    QString Text() const;
    QPrinter& Printer();

  signals:
    void TitleChanged(const QString& title);
    // New or Open put another text into the text area.
    void Replaced();
    // The document's encoding (SharedState::DocumentEncoding) may have changed.
    void EncodingChanged();
    // A file was opened or saved under its own name (not the untitled text's autosave file).
    void FileUsed(const QString& path);
    // An autosave write ended: `problem` says why it failed, or is empty.
    void AutosaveEnded(const QString& problem);
    // Something the typist should know, for the status bar.
    void Notice(const QString& text);

  private:
    // Commands that may change the document raise this while they run; autosave waits for 0.
    struct CommandGuard {
        explicit CommandGuard(int& depth) : depth_(depth) { ++depth_; }
        ~CommandGuard() { --depth_; }
        int& depth_;
    };
    struct AutosaveResult {
        std::string path;
        DocumentEncoding encoding;
    };
    LineEnd usualLineEnd_ = LineEnd::CrLf;  // the file's, which typed lines take

    struct LoadedFile;

    void TextChanged();
    // The text as Text() gives it, with the line ends to write it with.
    struct TextAndLineEnds {
        QString text;
        LineEnds lineEnds;
    };
    TextAndLineEnds TextToSave() const;
    void Settle();
    bool SavePrompt();
    bool SaveWithDialog(const QString& suggested);
    void WriteTo(const std::string& path, DocumentEncoding encoding);
    void SetEncoding(DocumentEncoding encoding);
    void SetWrittenEncoding(DocumentEncoding asked, DocumentEncoding written);
    void ReleaseAutosaveFile(bool savedElsewhere = false);
    void Load(const QString& name);
    std::unique_ptr<QProgressDialog> ShowOpenProgress(const QString& name);
    static std::optional<LoadedFile> ReadFile(const std::shared_ptr<FileReader>& reader,
                                              std::uintmax_t limit, QProgressDialog* progress);
    bool ShowFile(LoadedFile& loaded, QProgressDialog* progress);
    void BecomeUntitled();

    SharedState& state_;
    QPlainTextEdit* text_;
    Dialogs& dialogs_;
    QWidget* window_;
    LongLineBlocks* longLines_;

    std::future<AutosaveResult> autosave_;  // valid while an autosave is written or not taken
    int autosaveRevision_ = 0;              // the text's revision that autosave is writing
    int commandDepth_ = 0;
    int generation_ = 0;  // counts New, Open and moves to another file
    int autosaveGeneration_ = 0;
    bool appendingSlice_ = false;  // an opened file is being shown
    std::uintmax_t sizeLimit_ = kDocumentSizeLimit;
    std::unique_ptr<QPrinter> printer_;
    std::string autosaveFile_;  // the file taken for the untitled document, while it is one
    QString openFolder_;        // where the next Open dialog starts, when set
};

}  // namespace velaris

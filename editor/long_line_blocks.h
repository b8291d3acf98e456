#pragma once
// Very long lines shown as several blocks of the text area. Qt lays a paragraph out whole after
// every change to it, so a file of one 5 MB line would cost seconds per key. Such a line is
// shown in pieces of at most kLongestBlock characters, each piece after the first marked as
// continuing the one before; the document's text joins them again, so the file is unchanged.

#include <QObject>
#include <QString>
#include <QTextBlockFormat>
#include <vector>

class QTextBlock;
class QTextCursor;
class QTextDocument;

namespace velaris {

class LongLineBlocks : public QObject {
  public:
    static constexpr qsizetype kLongestBlock = 10000;

    explicit LongLineBlocks(QTextDocument* document);

    struct SplitText {
        QString text;
        std::vector<int> pieces;  // block numbers of pieces, ascending
    };
    // The text with a break after every piece of a long line, as the text area is to hold it,
    // and the pieces' block numbers; touches nothing else, so any thread may split.
    static SplitText SplitLines(QString text);
    // The pieces of the text about to be shown, for Mark; any earlier pieces are forgotten.
    void Use(std::vector<int> pieces);
    // Both at once.
    QString Split(QString text);
    // Marks the pieces among the blocks now in the document (they may arrive in slices).
    void MarkArrivedBlocks();
    // Whether the document has pieces at all (a plain document takes the fast road).
    bool HasPieces() const { return hasPieces_; }
    // The document's text, lines joined again and line breaks as "\n".
    QString Text() const;

    static bool ContinuesPrevious(const QTextBlock& block);
    // The format for a block that a typed or pasted line break starts: a line of its own, even
    // inside a piece (Qt would give it the format of the block it was split from).
    static QTextBlockFormat LineStartFormat(const QTextBlock& splitFrom);
    // Inserts `text` at the cursor, each of its line breaks (CR, LF or CR LF) starting a line of
    // its own.
    static void InsertLines(QTextCursor& cursor, const QString& text);

  private:
    QTextDocument* document_;
    std::vector<int> pieces_;  // block numbers of pieces, ascending
    int checkedBlocks_ = 0;    // blocks before this have their marks right
    bool hasPieces_ = false;
};

}  // namespace velaris

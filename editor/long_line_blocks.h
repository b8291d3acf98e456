#pragma once
// Very long lines shown as several blocks of the text area. Qt lays a paragraph out whole after
// every change to it, so a file of one 5 MB line would cost seconds per key. Such a line is
// shown in pieces of at most kLongestBlock characters, each piece after the first marked as
// continuing the one before; the document's text joins them again, so the file is unchanged.
// The same marks keep what else ends a block in the file: a line end other than the file's
// usual one, or a character the text area takes as a block's end (U+2029).

#include <QObject>
#include <QString>
#include <QTextBlockFormat>
#include <cstddef>
#include <utility>
#include <vector>

#include "core/files/document_file.h"

class QTextBlock;
class QTextCursor;
class QTextDocument;

namespace velaris {

class LongLineBlocks : public QObject {
  public:
    static constexpr qsizetype kLongestBlock = 10000;

    explicit LongLineBlocks(QTextDocument* document);

    using OtherLineEnds = std::vector<std::pair<std::size_t, LineEnd>>;

    // What one block carries: a piece of a long line, or the line end or U+2029 before it.
    struct Mark {
        int block;
        int property;
        int value;
    };
    struct SplitText {
        QString text;
        std::vector<Mark> marks;  // ascending by block
    };
    // The text with a break after every piece of a long line, as the text area is to hold it,
    // and the marks of its blocks: the pieces, the blocks after a line end of `otherEnds`
    // (numbered among the text's "\n") and after a U+2029. Touches nothing else, so any thread
    // may split.
    static SplitText SplitLines(QString text, const OtherLineEnds& otherEnds = {});
    // The marks of the text about to be shown, for MarkArrivedBlocks; earlier ones are forgotten.
    void Use(std::vector<Mark> marks);
    // Both at once.
    QString Split(QString text, const OtherLineEnds& otherEnds = {});
    // Marks the blocks now in the document (they may arrive in slices).
    void MarkArrivedBlocks();
    // Whether the document has marks at all (a plain document takes the fast road).
    bool HasMarks() const { return hasMarks_; }
    // The document's text, lines joined again, line breaks as "\n" and each U+2029 as it was;
    // the breaks that end otherwise than usual go to `otherEnds`.
    QString Text(OtherLineEnds* otherEnds = nullptr) const;

    static bool ContinuesPrevious(const QTextBlock& block);
    // Whether the block carries any mark, which a block split from it must not inherit.
    static bool IsMarked(const QTextBlock& block);
    // The format for a block that a typed or pasted line break starts: a line of its own with
    // the usual line end, even inside a piece (Qt would give it the format of the block it was
    // split from).
    static QTextBlockFormat LineStartFormat(const QTextBlock& splitFrom);
    // Inserts `text` at the cursor, each of its line breaks (CR, LF, CR LF, U+2028 or U+2029)
    // starting a line of its own.
    static void InsertLines(QTextCursor& cursor, const QString& text);

  private:
    QTextDocument* document_;
    std::vector<Mark> marks_;  // ascending by block
    int checkedBlocks_ = 0;    // blocks before this have their marks right
    bool hasMarks_ = false;
};

}  // namespace velaris

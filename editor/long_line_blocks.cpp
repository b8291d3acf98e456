#include "editor/long_line_blocks.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

namespace velaris {
namespace {

constexpr int kContinuesPrevious = QTextFormat::UserProperty + 1;
// A piece ends after the last space of its final stretch, so words stay whole where they can.
constexpr qsizetype kLookBackForSpace = 128;

void SetContinues(QTextBlock block, bool continues) {
    QTextBlockFormat format = block.blockFormat();
    if (continues) {
        format.setProperty(kContinuesPrevious, true);
    } else {
        format.clearProperty(kContinuesPrevious);
    }
    QTextCursor(block).setBlockFormat(format);
}

}  // namespace

LongLineBlocks::LongLineBlocks(QTextDocument* document) : QObject(document), document_(document) {}

bool LongLineBlocks::ContinuesPrevious(const QTextBlock& block) {
    return block.blockFormat().boolProperty(kContinuesPrevious);
}

QTextBlockFormat LongLineBlocks::LineStartFormat(const QTextBlock& splitFrom) {
    QTextBlockFormat format = splitFrom.blockFormat();
    format.clearProperty(kContinuesPrevious);
    return format;
}

void LongLineBlocks::Use(std::vector<int> pieces) {
    pieces_ = std::move(pieces);
    checkedBlocks_ = 0;
    hasPieces_ = false;
}

QString LongLineBlocks::Split(QString text) {
    SplitText split = SplitLines(std::move(text));
    Use(std::move(split.pieces));
    return std::move(split.text);
}

LongLineBlocks::SplitText LongLineBlocks::SplitLines(QString text) {
    std::vector<int> pieces;
    QString out;
    qsizetype copiedUpTo = 0;  // text before this is in `out` (used only once a line is split)
    int block = 0;
    for (qsizetype start = 0; start <= text.size();) {
        qsizetype end = text.indexOf(QLatin1Char('\n'), start);
        if (end < 0) end = text.size();
        if (end - start > kLongestBlock) {
            out.append(QStringView(text).mid(copiedUpTo, start - copiedUpTo));
            for (qsizetype from = start; end - from > kLongestBlock;) {
                qsizetype cut = from + kLongestBlock;
                const qsizetype space =
                    text.lastIndexOf(QLatin1Char(' '), cut - 1) + 1;  // after the space
                if (space > cut - kLookBackForSpace) cut = space;
                if (text[cut - 1].isHighSurrogate()) --cut;  // never between a pair's halves
                out.append(QStringView(text).mid(from, cut - from));
                out.append(QLatin1Char('\n'));
                pieces.push_back(++block);
                from = cut;
                copiedUpTo = cut;
            }
        }
        start = end + 1;
        ++block;
    }
    if (pieces.empty()) return {std::move(text), {}};
    out.append(QStringView(text).mid(copiedUpTo));
    text = QString();  // one copy of a large text at a time
    return {std::move(out), std::move(pieces)};
}

// Blocks that arrive after a piece inherit its mark, so each arrived block is set as it should be.
void LongLineBlocks::MarkArrivedBlocks() {
    if (pieces_.empty()) return;
    const bool undo = document_->isUndoRedoEnabled();
    document_->setUndoRedoEnabled(false);  // part of loading, not a step to undo
    auto next = std::lower_bound(pieces_.begin(), pieces_.end(), checkedBlocks_);
    // One edit for all of them: the text area lays the marked blocks out once, not per mark.
    QTextCursor batch(document_);
    batch.beginEditBlock();
    for (QTextBlock b = document_->findBlockByNumber(checkedBlocks_); b.isValid(); b = b.next()) {
        const bool piece = next != pieces_.end() && *next == b.blockNumber();
        if (piece) ++next;
        if (piece != ContinuesPrevious(b)) SetContinues(b, piece);
        hasPieces_ = hasPieces_ || piece;
    }
    batch.endEditBlock();
    checkedBlocks_ = document_->blockCount();
    document_->setUndoRedoEnabled(undo);
}

QString LongLineBlocks::Text() const {
    QString text;
    text.reserve(document_->characterCount());
    for (QTextBlock b = document_->begin(); b.isValid(); b = b.next()) {
        if (b != document_->begin() && !ContinuesPrevious(b)) text += QLatin1Char('\n');
        text += b.text();
    }
    return text;
}

void LongLineBlocks::InsertLines(QTextCursor& cursor, const QString& text) {
    const QStringList lines = QString(text)
                                  .replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                                  .replace(QLatin1Char('\r'), QLatin1Char('\n'))
                                  .split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0) cursor.insertBlock(LineStartFormat(cursor.block()));
        cursor.insertText(lines[i]);
    }
}

}  // namespace velaris

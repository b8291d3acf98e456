#include "editor/long_line_blocks.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <iterator>

namespace velaris {
namespace {

constexpr int kContinuesPrevious = QTextFormat::UserProperty + 1;
constexpr int kLineEndBefore = QTextFormat::UserProperty + 2;    // a LineEnd
constexpr int kSeparatorBefore = QTextFormat::UserProperty + 3;  // a character code
constexpr int kMarkProperties[] = {kContinuesPrevious, kLineEndBefore, kSeparatorBefore};
// A piece ends after the last space of its final stretch, so words stay whole where they can.
constexpr qsizetype kLookBackForSpace = 128;

// Besides "\n", what ends a block when the text area takes text in (the last two are Qt's marks
// of a frame, which its plain text turns into block ends).
constexpr char16_t kBlockSeparators[] = {QChar::ParagraphSeparator, 0xFDD0, 0xFDD1};

bool IsBlockSeparator(QChar c) {
    return std::find(std::begin(kBlockSeparators), std::end(kBlockSeparators), c.unicode()) !=
           std::end(kBlockSeparators);
}

// Where the line from `from` ends, or -1; `separators`: whether the text holds any besides "\n".
qsizetype LineEndFrom(QStringView text, qsizetype from, bool separators) {
    const qsizetype lf = text.indexOf(QLatin1Char('\n'), from);
    if (!separators) return lf;
    const qsizetype limit = lf < 0 ? text.size() : lf;
    for (qsizetype i = from; i < limit; ++i) {
        if (IsBlockSeparator(text[i])) return i;
    }
    return lf;
}

// `property` set to `value`, the other marks cleared; 0 for `property` clears them all.
void SetMark(QTextBlock block, int property, int value) {
    QTextBlockFormat format = block.blockFormat();
    for (const int p : kMarkProperties) format.clearProperty(p);
    // The piece's mark stays a boolean, as ContinuesPrevious reads it.
    if (property == kContinuesPrevious) format.setProperty(property, true);
    if (property != 0 && property != kContinuesPrevious) format.setProperty(property, value);
    QTextCursor(block).setBlockFormat(format);
}

bool HasMark(const QTextBlock& block, int property, int value) {
    const QTextBlockFormat format = block.blockFormat();
    for (const int p : kMarkProperties) {
        if (format.hasProperty(p) != (p == property)) return false;
    }
    return property == 0 || property == kContinuesPrevious || format.intProperty(property) == value;
}

}  // namespace

LongLineBlocks::LongLineBlocks(QTextDocument* document) : QObject(document), document_(document) {}

bool LongLineBlocks::ContinuesPrevious(const QTextBlock& block) {
    return block.blockFormat().boolProperty(kContinuesPrevious);
}

bool LongLineBlocks::IsMarked(const QTextBlock& block) {
    return !HasMark(block, 0, 0);
}

QTextBlockFormat LongLineBlocks::LineStartFormat(const QTextBlock& splitFrom) {
    QTextBlockFormat format = splitFrom.blockFormat();
    for (const int p : kMarkProperties) format.clearProperty(p);
    return format;
}

void LongLineBlocks::Use(std::vector<Mark> marks) {
    marks_ = std::move(marks);
    checkedBlocks_ = 0;
    hasMarks_ = false;
}

QString LongLineBlocks::Split(QString text, const OtherLineEnds& otherEnds) {
    SplitText split = SplitLines(std::move(text), otherEnds);
    Use(std::move(split.marks));
    return std::move(split.text);
}

LongLineBlocks::SplitText LongLineBlocks::SplitLines(QString text, const OtherLineEnds& otherEnds) {
    std::vector<Mark> marks;
    const bool separators = std::any_of(std::begin(kBlockSeparators), std::end(kBlockSeparators),
                                        [&text](char16_t c) { return text.contains(QChar(c)); });
    auto otherEnd = otherEnds.begin();
    std::size_t lineBreaks = 0;  // "\n" passed
    QString out;
    qsizetype copiedUpTo = 0;  // text before this is in `out` (used only once a line is split)
    bool pieces = false;
    int block = 0;
    for (qsizetype start = 0; start <= text.size();) {
        qsizetype end = LineEndFrom(text, start, separators);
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
                marks.push_back({++block, kContinuesPrevious, true});
                pieces = true;
                from = cut;
                copiedUpTo = cut;
            }
        }
        if (end < text.size()) {
            if (text[end] != QLatin1Char('\n')) {
                marks.push_back({block + 1, kSeparatorBefore, text[end].unicode()});
            } else {
                if (otherEnd != otherEnds.end() && otherEnd->first == lineBreaks) {
                    marks.push_back({block + 1, kLineEndBefore, int(otherEnd->second)});
                    ++otherEnd;
                }
                ++lineBreaks;
            }
        }
        start = end + 1;
        ++block;
    }
    if (!pieces) return {std::move(text), std::move(marks)};
    out.append(QStringView(text).mid(copiedUpTo));
    text = QString();  // one copy of a large text at a time
    return {std::move(out), std::move(marks)};
}

// Blocks that arrive after a marked one inherit its mark, so each arrived block is set as it
// should be.
void LongLineBlocks::MarkArrivedBlocks() {
    if (marks_.empty()) return;
    const bool undo = document_->isUndoRedoEnabled();
    document_->setUndoRedoEnabled(false);  // part of loading, not a step to undo
    auto next = std::lower_bound(marks_.begin(), marks_.end(), checkedBlocks_,
                                 [](const Mark& m, int block) { return m.block < block; });
    // One edit for all of them: the text area lays the marked blocks out once, not per mark.
    QTextCursor batch(document_);
    batch.beginEditBlock();
    for (QTextBlock b = document_->findBlockByNumber(checkedBlocks_); b.isValid(); b = b.next()) {
        Mark wanted{b.blockNumber(), 0, 0};
        if (next != marks_.end() && next->block == b.blockNumber()) wanted = *next++;
        if (!HasMark(b, wanted.property, wanted.value)) SetMark(b, wanted.property, wanted.value);
        hasMarks_ = hasMarks_ || wanted.property != 0;
    }
    batch.endEditBlock();
    checkedBlocks_ = document_->blockCount();
    document_->setUndoRedoEnabled(undo);
}

QString LongLineBlocks::Text(OtherLineEnds* otherEnds) const {
    QString text;
    text.reserve(document_->characterCount());
    std::size_t lineBreaks = 0;
    for (QTextBlock b = document_->begin(); b.isValid(); b = b.next()) {
        if (b != document_->begin() && !ContinuesPrevious(b)) {
            const QTextBlockFormat format = b.blockFormat();
            if (format.hasProperty(kSeparatorBefore)) {
                text += QChar(format.intProperty(kSeparatorBefore));
            } else {
                if (otherEnds && format.hasProperty(kLineEndBefore)) {
                    otherEnds->emplace_back(
                        lineBreaks, static_cast<LineEnd>(format.intProperty(kLineEndBefore)));
                }
                text += QLatin1Char('\n');
                ++lineBreaks;
            }
        }
        text += b.text();
    }
    return text;
}

void LongLineBlocks::InsertLines(QTextCursor& cursor, const QString& text) {
    const QStringList lines = QString(text)
                                  .replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                                  .replace(QLatin1Char('\r'), QLatin1Char('\n'))
                                  .replace(QChar::LineSeparator, QLatin1Char('\n'))
                                  .replace(QChar::ParagraphSeparator, QLatin1Char('\n'))
                                  .split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0) cursor.insertBlock(LineStartFormat(cursor.block()));
        cursor.insertText(lines[i]);
    }
}

}  // namespace velaris

#include "editor/document_search.h"

#include <QStringView>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <string_view>

#include "editor/long_line_blocks.h"

namespace velaris {
namespace {

std::u16string_view View(const QString& text) {
    return {QStringView(text).utf16(), static_cast<std::size_t>(text.size())};
}

}  // namespace

DocumentSearch::Line DocumentSearch::LineOf(QTextBlock block) const {
    while (LongLineBlocks::ContinuesPrevious(block) && block.previous().isValid()) {
        block = block.previous();
    }
    Line line{block, block, block.text(), {}};
    for (QTextBlock next = block.next(); next.isValid() && LongLineBlocks::ContinuesPrevious(next);
         next = next.next()) {
        line.pieceStarts.push_back(static_cast<int>(line.text.size()));
        line.text += next.text();
        line.last = next;
    }
    return line;
}

// A piece's break stands between the offsets before and at its start: a match ending there
// ends before the break, one starting there starts after it.
int DocumentSearch::PositionOf(const Line& line, std::size_t offset, bool isEnd) const {
    const int at = static_cast<int>(offset);
    const auto breaks =
        isEnd ? std::lower_bound(line.pieceStarts.begin(), line.pieceStarts.end(), at)
              : std::upper_bound(line.pieceStarts.begin(), line.pieceStarts.end(), at);
    return line.first.position() + at + static_cast<int>(breaks - line.pieceStarts.begin());
}

std::size_t DocumentSearch::OffsetOf(const Line& line, int position) const {
    const int fromFirst = position - line.first.position();
    int offset = fromFirst;
    for (std::size_t i = 0; i < line.pieceStarts.size(); ++i) {
        // The piece's block starts after i + 1 breaks.
        if (line.pieceStarts[i] + static_cast<int>(i) + 1 > fromFirst) break;
        --offset;
    }
    return static_cast<std::size_t>(std::clamp(offset, 0, static_cast<int>(line.text.size())));
}

std::optional<DocumentSearch::Match> DocumentSearch::Find(const TextMatcher& matcher, int from,
                                                          bool forward) const {
    if (matcher.Empty()) return std::nullopt;
    const Line home = LineOf(document_->findBlock(std::max(0, from)));
    const std::size_t offset = OffsetOf(home, from);
    auto search = [&](const Line& line, bool whole) {
        const std::u16string_view text = View(line.text);
        if (forward) return matcher.FindNext(text, whole ? 0 : offset);
        return matcher.FindPrevious(text, whole ? TextMatcher::npos : offset);
    };
    auto found = [&](const Line& line, std::size_t at, bool wrapped) {
        return Match{PositionOf(line, at, false), PositionOf(line, at + matcher.Length(), true),
                     wrapped};
    };
    if (const std::size_t at = search(home, false); at != TextMatcher::npos) {
        return found(home, at, false);
    }
    bool wrapped = false;
    for (Line line = home;;) {
        QTextBlock next = forward ? line.last.next() : line.first.previous();
        if (!next.isValid()) {
            if (wrapped) return std::nullopt;
            wrapped = true;
            next = forward ? document_->begin() : document_->lastBlock();
        }
        line = LineOf(next);
        // Back at the caret's line after going round: only the part on the far side of the
        // caret is left, and a search of the whole line finds nothing else there.
        if (const std::size_t at = search(line, true); at != TextMatcher::npos) {
            return found(line, at, wrapped);
        }
        if (line.first == home.first) return std::nullopt;
    }
}

bool DocumentSearch::IsMatch(const TextMatcher& matcher, int start, int end) const {
    if (matcher.Empty() || start >= end) return false;
    const Line line = LineOf(document_->findBlock(start));
    const std::size_t at = OffsetOf(line, start);
    return PositionOf(line, at, false) == start &&
           PositionOf(line, at + matcher.Length(), true) == end &&
           matcher.MatchesAt(View(line.text), at);
}

int DocumentSearch::Replace(int start, int end, const QString& replacement) {
    QTextCursor cursor(document_);
    cursor.beginEditBlock();
    ReplaceRange(cursor, start, end, replacement);
    cursor.endEditBlock();
    return cursor.position();
}

int DocumentSearch::ReplaceAll(const TextMatcher& matcher, const QString& replacement) {
    if (matcher.Empty()) return 0;
    std::vector<std::pair<int, int>> matches;
    for (QTextBlock block = document_->begin(); block.isValid();) {
        const Line line = LineOf(block);
        for (const std::size_t at : matcher.FindAll(View(line.text))) {
            matches.emplace_back(PositionOf(line, at, false),
                                 PositionOf(line, at + matcher.Length(), true));
        }
        block = line.last.next();
    }
    if (matches.empty()) return 0;
    // From the last match back, so the places of the ones before stay as they were found.
    QTextCursor cursor(document_);
    cursor.beginEditBlock();
    for (auto m = matches.rbegin(); m != matches.rend(); ++m) {
        ReplaceRange(cursor, m->first, m->second, replacement);
    }
    cursor.endEditBlock();
    return static_cast<int>(matches.size());
}

// A match that runs on into the next pieces leaves their breaks where they are: its part there
// goes, and the replacement takes the place of its part in the first piece. Only a match that
// reaches the end of a piece takes that piece's break with it, so no piece is left empty.
void DocumentSearch::ReplaceRange(QTextCursor& cursor, int start, int end,
                                  const QString& replacement) {
    const QTextBlock first = document_->findBlock(start);
    const int firstBreak = first.position() + first.length() - 1;
    const QTextBlock last = document_->findBlock(end);
    const bool reachesPieceEnd = end == last.position() + last.length() - 1;
    if (end > firstBreak && !reachesPieceEnd) {
        cursor.setPosition(firstBreak + 1);
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        end = firstBreak;
    }
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    // Line breaks in a replacement start lines of their own, also inside a piece.
    LongLineBlocks::InsertLines(cursor, replacement);
}

}  // namespace velaris

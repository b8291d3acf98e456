#pragma once
// Find and Replace over the text area's document, line by line as the user sees the lines: the
// pieces a long line is shown in are searched as the one line they are, so a match may run on
// over the end of a piece, and a replacement keeps the pieces' marks, so the file still gets the
// line whole.

#include <QString>
#include <QTextBlock>
#include <optional>
#include <vector>

#include "core/text/text_search.h"

class QTextCursor;
class QTextDocument;

namespace velaris {

class DocumentSearch {
  public:
    explicit DocumentSearch(QTextDocument* document) : document_(document) {}

    struct Match {
        int start = 0;  // document positions
        int end = 0;
        bool wrapped = false;  // found after going round the document's end
    };
    // Forward: the first match starting at `from` or after it; backward: the last one starting
    // before `from`. The search goes round the document's end; nullopt when there is no match.
    std::optional<Match> Find(const TextMatcher& matcher, int from, bool forward) const;
    // Whether the document's text from `start` to `end` is one match.
    bool IsMatch(const TextMatcher& matcher, int start, int end) const;
    // One match replaced, as one undo step; returns where the replacement ends.
    int Replace(int start, int end, const QString& replacement);
    // Every match replaced, as one undo step; returns how many.
    int ReplaceAll(const TextMatcher& matcher, const QString& replacement);

  private:
    // A line as the user sees it: the blocks from `first` to `last`, each after the first a
    // piece continuing the one before.
    struct Line {
        QTextBlock first, last;
        QString text;
        std::vector<int> pieceStarts;  // offsets in `text` where the 2nd, 3rd … piece begins
    };
    Line LineOf(QTextBlock block) const;
    int PositionOf(const Line& line, std::size_t offset, bool isEnd) const;
    std::size_t OffsetOf(const Line& line, int position) const;
    void ReplaceRange(QTextCursor& cursor, int start, int end, const QString& replacement);

    QTextDocument* document_;
};

}  // namespace velaris

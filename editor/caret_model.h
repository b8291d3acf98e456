#pragma once
// (column, line) carets of the text area, where a line is a line as the control shows it (a
// wrapped piece of a paragraph is a line of its own). Both directions go through the document's
// block tree and the caret's own block layout: O(log n + line), never a walk over the text.

#include <QString>
#include <optional>

#include "core/typing/shared_state.h"

class QPlainTextEdit;

namespace velaris {

class CaretModel {
  public:
    explicit CaretModel(QPlainTextEdit* edit = nullptr) : edit_(edit) {}

    struct Line {
        int start = 0;   // document position of its first character
        int length = 0;  // characters shown in it, without the paragraph's end
    };

    CaretPosition Caret() const;
    // The (column, line) of a document position.
    CaretPosition CaretAt(int position) const;
    // Puts the caret at (column, line); a column beyond the line's end stops at its end, a line
    // beyond the last one leaves the caret where it is. Returns whether the line exists.
    bool SetCaret(CaretPosition caret);

    // The caret at a document position, clamped to the text. After an automatic edit the caret
    // goes to the line's start as taken before the edit plus the new column: the edit cannot
    // move that start, whereas the line's number may then name another piece of a rewrapped
    // paragraph.
    void SetPosition(int position);

    std::optional<Line> LineAt(int line) const;
    QString LineText(int line) const;
    // Replaces the text from `from` to `to` (document positions) as one undo step.
    void ReplaceRange(int from, int to, const QString& text);
    // Replaces part of a line as one undo step.
    void ReplaceInLine(int line, int column, int count, const QString& text);

  private:
    QPlainTextEdit* edit_;
};

}  // namespace velaris

#pragma once
// What the editor's parts keep about one paragraph, kept in its block: Qt gives a block one slot
// of data of its own, and what is kept there goes when the paragraph goes.

#include <QList>
#include <QRectF>
#include <QTextBlock>
#include <QTextBlockUserData>
#include <QTextDocument>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace velaris {

class BlockMemo : public QTextBlockUserData {
  public:
    // The block's memo, made at the first ask.
    static BlockMemo& Of(const QTextBlock& block);
    BlockMemo() = default;
    BlockMemo(const BlockMemo&) = delete;
    BlockMemo& operator=(const BlockMemo&) = delete;
    ~BlockMemo() override;

    // The paragraph's words, counted in a total of all paragraphs' words that the blocks share:
    // a count taken anew replaces the old one, and a paragraph that goes takes its words along.
    void CountWords(const std::shared_ptr<std::int64_t>& total, int words);

    // What was kept of the paragraphs an edit of `document` touched (`added` characters from
    // `position`, as QTextDocument::contentsChange tells) goes.
    static void ForgetTexts(const QTextDocument* document, int position, int added);

    using Ranges = std::vector<std::pair<int, int>>;
    // The paragraph's misspelt words, (start, length) in its characters, as the spelling check
    // answered them whole at its `generation` of answers.
    struct Misspelt {
        bool known = false;
        int generation = -1;
        Ranges ranges;
    };
    // Where the paragraph's underlines lie from its top left corner, as last measured for the
    // underlined ranges at the text area's `layoutGeneration` (its width and font).
    struct Waves {
        bool measured = false;
        int layoutGeneration = -1;
        Ranges ranges;
        QList<QRectF> strips;
    };
    // Made for a paragraph once it is painted: a large document's paragraphs mostly never are,
    // and each keeps no more than its word count.
    Misspelt& MisspeltKept() { return Painted().misspelt; }
    Waves& WavesKept() { return Painted().waves; }
    const Misspelt* MisspeltIfKept() const { return painted_ ? &painted_->misspelt : nullptr; }

  private:
    struct PaintedParts {
        Misspelt misspelt;
        Waves waves;
    };
    PaintedParts& Painted();

    std::shared_ptr<std::int64_t> wordTotal_;
    int words_ = 0;
    std::unique_ptr<PaintedParts> painted_;
};

}  // namespace velaris

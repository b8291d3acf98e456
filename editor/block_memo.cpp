/*
 * Finds or makes a block's memo, and keeps its word count folded into a total the blocks share,
 * which is taken out again when the memo is destroyed.
 */
#include "editor/block_memo.h"

namespace velaris {

BlockMemo& BlockMemo::Of(const QTextBlock& block) {
    if (auto* memo = static_cast<BlockMemo*>(block.userData())) return *memo;
    auto* memo = new BlockMemo;
    QTextBlock(block).setUserData(memo);  // the block owns it
    return *memo;
}

void BlockMemo::ForgetTexts(const QTextDocument* document, int position, int added) {
    // The walk stops at the block holding the edit's end; word counts are left alone.
    const QTextBlock last = document->findBlock(position + added);
    for (QTextBlock block = document->findBlock(position); block.isValid(); block = block.next()) {
        if (auto* memo = static_cast<BlockMemo*>(block.userData())) {
            if (memo->painted_) *memo->painted_ = {};
        }
        if (block == last) break;
    }
}

BlockMemo::PaintedParts& BlockMemo::Painted() {
    if (!painted_) painted_ = std::make_unique<PaintedParts>();
    return *painted_;
}

BlockMemo::~BlockMemo() {
    if (wordTotal_) *wordTotal_ -= words_;
}

void BlockMemo::CountWords(const std::shared_ptr<std::int64_t>& total, int words) {
    // The old share leaves first: recounting a paragraph from 3 to 5 words raises the total by 2.
    if (wordTotal_) *wordTotal_ -= words_;
    wordTotal_ = total;
    words_ = words;
    *wordTotal_ += words_;
}

}  // namespace velaris

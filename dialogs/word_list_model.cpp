/*
 * Shows a prefix of a word list that Show resets and Append grows, each with the view notified;
 * data reads a word only when a row is asked for.
 */
#include "dialogs/word_list_model.h"

#include "platform/text_codec.h"

namespace velaris {

void WordListModel::Show(const DictionaryWords* words, std::size_t rows) {
    beginResetModel();
    words_ = words;
    rows_ = words ? std::min(rows, words->size()) : 0;
    endResetModel();
}

void WordListModel::Append(std::size_t count) {
    if (!words_) return;
    // With 4 words and 3 shown, Append(5) adds only row 3.
    count = std::min(count, words_->size() - rows_);
    if (count == 0) return;
    beginInsertRows({}, static_cast<int>(rows_), static_cast<int>(rows_ + count - 1));
    rows_ += count;
    endInsertRows();
}

int WordListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_);
}

QVariant WordListModel::data(const QModelIndex& index, int role) const {
    // Nothing beyond the announced rows is served, even if the list holds more.
    if (!words_ || !index.isValid() || static_cast<std::size_t>(index.row()) >= rows_) return {};
    if (role == Qt::DisplayRole) return Q((*words_)[static_cast<std::size_t>(index.row())]);
    return {};
}

}  // namespace velaris

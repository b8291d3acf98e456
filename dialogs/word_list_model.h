#pragma once
// The rows of a word view: the first `rows` words of a word list, read from the list itself and
// turned into text only when a row is painted, so a view of a million-word list costs nothing.

#include <QAbstractListModel>

#include "core/dictionary/dictionary_words.h"

namespace velaris {

class WordListModel : public QAbstractListModel {
  public:
    using QAbstractListModel::QAbstractListModel;

    // Shows the first `rows` words of `words` (none for null) afresh.
    void Show(const DictionaryWords* words, std::size_t rows);
    // Shows `count` more rows after the last one.
    void Append(std::size_t count);
    std::size_t Rows() const { return rows_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

  private:
    const DictionaryWords* words_ = nullptr;
    std::size_t rows_ = 0;
};

}  // namespace velaris

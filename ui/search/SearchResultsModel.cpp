/*
 * A flat list model over the search hits, kept in the order given. Tool tip snippets are fetched
 * from snippetOf_ only when a tip is shown and then cached per row. A row whose source gave
 * nothing is asked again the next time.
 */
#include "ui/search/SearchResultsModel.h"

#include <stdexcept>

#include "core/encoding.h"

TSearchResultsModel::TSearchResultsModel(SnippetSource snippetOf, QObject* parent)
    : QAbstractListModel(parent), snippetOf_(std::move(snippetOf)) {}

void TSearchResultsModel::Fill(std::vector<search::SearchHit> hits) {
  beginResetModel();
  hits_ = std::move(hits);
  // Keeps snippets_ the same length as hits_, since data indexes both by row; the reset makes
  // views read everything again.
  snippets_.assign(hits_.size(), std::nullopt);
  endResetModel();
}

const std::u16string& TSearchResultsModel::RelativePath(int row) const {
  if (row < 0 || row >= rowCount()) throw std::out_of_range("No such entry among the results.");
  return hits_[static_cast<std::size_t>(row)].relativePath;
}

std::optional<int> TSearchResultsModel::RowOf(std::u16string_view relativePath) const {
  // Linear scan; the first row with that path wins.
  for (std::size_t row = 0; row < hits_.size(); ++row) {
    if (hits_[row].relativePath == relativePath) return static_cast<int>(row);
  }
  return std::nullopt;
}

int TSearchResultsModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(hits_.size());
}

QVariant TSearchResultsModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const auto row = static_cast<std::size_t>(index.row());
  const search::SearchHit& hit = hits_[row];
  switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
      return QString::fromStdU16String(core::ReadableText(hit.relativePath));
    case Qt::ToolTipRole: {
      const QString title = QString::fromStdU16String(hit.title);
      if (!snippets_[row]) snippets_[row] = snippetOf_(hit.relativePath);
      const QString snippet = QString::fromStdU16String(snippets_[row].value_or(u""));
      // Title "A" with snippet "words" gives "A", a line break, then "words"; with an empty
      // snippet it gives just "A".
      return title.isEmpty() || snippet.isEmpty() ? title + snippet : title + u'\n' + snippet;
    }
    default:
      return {};
  }
}

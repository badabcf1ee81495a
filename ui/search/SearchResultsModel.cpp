#include "ui/search/SearchResultsModel.h"

#include <stdexcept>

#include "core/encoding.h"

void TSearchResultsModel::Fill(std::vector<search::SearchHit> hits) {
  beginResetModel();
  hits_ = std::move(hits);
  endResetModel();
}

const std::u16string& TSearchResultsModel::RelativePath(int row) const {
  if (row < 0 || row >= rowCount()) throw std::out_of_range("No such entry among the results.");
  return hits_[static_cast<std::size_t>(row)].relativePath;
}

std::optional<int> TSearchResultsModel::RowOf(std::u16string_view relativePath) const {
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
  const search::SearchHit& hit = hits_[static_cast<std::size_t>(index.row())];
  switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
      return QString::fromStdU16String(core::ReadableText(hit.relativePath));
    case Qt::ToolTipRole: {
      const QString title = QString::fromStdU16String(hit.title);
      const QString snippet = QString::fromStdU16String(hit.snippet);
      return title.isEmpty() ? snippet : title + u'\n' + snippet;
    }
    default:
      return {};
  }
}

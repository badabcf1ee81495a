#pragma once

#include <QAbstractListModel>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "search/FolderIndex.h"

// The pages a folder search found, best first, as the file list shows them: each row is the page's
// path from the folder, names joined by "/", and its tool tip the page's title and the words
// around the match, looked up when it is first shown.
class TSearchResultsModel final : public QAbstractListModel {
  Q_OBJECT

 public:
  // The words around the match on a page, or nothing while they cannot be had at once.
  using SnippetSource = std::function<std::optional<std::u16string>(const std::u16string&)>;
  TSearchResultsModel(SnippetSource snippetOf, QObject* parent);

  void Fill(std::vector<search::SearchHit> hits);
  // The exact path of the row's page from the folder.
  const std::u16string& RelativePath(int row) const;
  std::optional<int> RowOf(std::u16string_view relativePath) const;

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

 private:
  const SnippetSource snippetOf_;
  std::vector<search::SearchHit> hits_;
  mutable std::vector<std::optional<std::u16string>> snippets_;
};

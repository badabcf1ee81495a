#pragma once

// Searching the viewed folder, the window's side. The folder's pages are indexed on one thread of
// the lowest priority, so the list and the page never wait for it; indexing starts when a folder
// opens and again on Reload, and a folder opened before is searchable from its kept index at once.
// Questions are answered on a thread of their own from what is indexed so far, and asked again as
// indexing goes on; only the latest question's answer is handed on. Leaving a folder stops its
// indexing at the next page, and the program's end waits for no more than that.

#include <QObject>
#include <QString>
#include <QThread>
#include <QThreadPool>
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "search/FolderIndex.h"

class TFolderSearch final : public QObject {
  Q_OBJECT

 public:
  // Indexes are kept in `cacheRoot`, one per folder.
  TFolderSearch(QString cacheRoot, QObject* parent);
  ~TFolderSearch() override;

  // Brings the folder's index up to date, first stopping the indexing of any other folder.
  void Index(const std::u16string& folder);
  // Looks for the pages that hold the words; `answered` follows. An empty question has no
  // answer and stops the questions asked again while indexing goes on.
  void Ask(const QString& question);
  // The words around the match of the last question on one of the pages found; nothing while the
  // index is busy.
  std::optional<std::u16string> Snippet(const std::u16string& relativePath) const;

 signals:
  void progressed(const search::IndexProgress& progress, bool finished);
  void answered(const QString& question, const std::vector<search::SearchHit>& hits);

 private:
  struct Job;
  void RunJob(const std::shared_ptr<Job>& job);
  void AnswerLatest();
  std::shared_ptr<search::FolderIndex> CurrentIndex() const;

  const QString cacheRoot_;
  QThread indexer_;
  QObject* indexerContext_;
  std::shared_ptr<Job> job_;
  std::u16string indexedFolder_;  // used by the indexing thread only
  mutable std::mutex indexMutex_;
  std::shared_ptr<search::FolderIndex> index_;
  QThreadPool answerer_;
  QString question_;
  std::atomic<quint64> questions_ = 0;
};

/*
 * Folder indexing and question answering run on separate threads and report back to the window's
 * thread through signals and queued calls. Index hands each job to the indexing thread and flags
 * the previous job's shared stop flag, so only one job does real work at a time. RunJob swaps the
 * shared index under indexMutex_, which CurrentIndex also takes for Snippet and for searches. Ask
 * bumps the questions_ counter, and AnswerLatest checks that counter both before searching and
 * before emitting, so only the latest question is answered.
 */
#include "ui/search/FolderSearch.h"

#include <QMetaObject>

// The window's thread sets stop and the indexing thread reads it; the shared_ptr keeps a job alive
// in its queued call after job_ moves on.
struct TFolderSearch::Job {
  std::u16string folder;
  std::atomic<bool> stop = false;
};

TFolderSearch::TFolderSearch(QString cacheRoot, QObject* parent)
    : QObject(parent), cacheRoot_(std::move(cacheRoot)), indexerContext_(new QObject) {
  qRegisterMetaType<search::IndexProgress>();
  qRegisterMetaType<std::vector<search::SearchHit>>();
  indexer_.setObjectName(QStringLiteral("Folder indexer"));
  // Queued calls to this context run on indexer_, in the order Index posted them.
  indexerContext_->moveToThread(&indexer_);
  connect(&indexer_, &QThread::finished, indexerContext_, &QObject::deleteLater);
  indexer_.start(QThread::IdlePriority);
  answerer_.setMaxThreadCount(1);
  // A question is asked again each time indexing has gone on.
  connect(this, &TFolderSearch::progressed, this, [this] {
    if (!question_.isEmpty()) AnswerLatest();
  });
}

TFolderSearch::~TFolderSearch() {
  if (job_) job_->stop = true;
  // Makes every answer still queued on answerer_ skip both its search and its emit.
  ++questions_;
  indexer_.quit();
  indexer_.wait();
  answerer_.waitForDone();
}

void TFolderSearch::Index(const std::u16string& folder) {
  // An older job that has not started returns at once; a running one ends at Update's next check
  // of the flag.
  if (job_) job_->stop = true;
  auto job = std::make_shared<Job>();
  job->folder = folder;
  job_ = job;
  QMetaObject::invokeMethod(
      indexerContext_, [this, job] { RunJob(job); }, Qt::QueuedConnection);
}

// Runs on the indexing thread, one job after the other. An index already open for the folder is
// brought up to date in place; another folder's is closed first.
void TFolderSearch::RunJob(const std::shared_ptr<Job>& job) {
  if (job->stop) return;
  std::shared_ptr<search::FolderIndex> index = CurrentIndex();
  if (!index || indexedFolder_ != job->folder) {
    {
      const std::lock_guard lock(indexMutex_);
      // The other folder's index is dropped before the new one is built, so searches meanwhile
      // find no index rather than the wrong folder's.
      index_.reset();
    }
    index = std::make_shared<search::FolderIndex>(job->folder, cacheRoot_.toStdU16String());
    indexedFolder_ = job->folder;
    const std::lock_guard lock(indexMutex_);
    index_ = index;
  }
  search::IndexProgress last;
  index->Update(job->stop, [this, &last](const search::IndexProgress& progress) {
    last = progress;
    emit progressed(progress, false);
  });
  // A stopped job never reports finished, so its progress stays shown as unfinished.
  if (!job->stop) emit progressed(last, true);
}

std::shared_ptr<search::FolderIndex> TFolderSearch::CurrentIndex() const {
  const std::lock_guard lock(indexMutex_);
  return index_;
}

std::optional<std::u16string> TFolderSearch::Snippet(const std::u16string& relativePath) const {
  const std::shared_ptr<search::FolderIndex> index = CurrentIndex();
  return index ? index->Snippet(relativePath) : std::u16string();
}

void TFolderSearch::Ask(const QString& question) {
  question_ = question;
  ++questions_;
  if (!question_.isEmpty()) AnswerLatest();
}

// Questions wait in line on one thread; one overtaken by a newer question is not looked up.
void TFolderSearch::AnswerLatest() {
  const quint64 asked = questions_;
  const QString question = question_;
  answerer_.start([this, asked, question] {
    if (asked != questions_) return;
    const std::shared_ptr<search::FolderIndex> index = CurrentIndex();
    std::vector<search::SearchHit> hits;
    if (index) hits = index->Search(question.toStdU16String(), search::kMostHits);
    QMetaObject::invokeMethod(
        this,
        [this, asked, question, hits = std::move(hits)] {
          // Checked again because a newer question may have arrived during the search.
          if (asked == questions_) emit answered(question, hits);
        },
        Qt::QueuedConnection);
  });
}

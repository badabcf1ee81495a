#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A folder's full-text index: every page under it (FolderWalk), its text as a reader sees it
// (PageText) decoded as the page is shown (PageDecoding), kept in a Xapian database of the cache
// folder, one per folder, named by the folder's final path. Nothing is written inside the folder.
//
// Matching ignores case and accents, finds English words in their other forms (stemming), the last
// word of a question also as the start of a word, and Chinese and Japanese words inside unspaced
// text (n-grams). Pages rank by BM25, words of the title and headings weighing more.
//
// The kept index is brought up to date page by page from each file's size and time of change. A
// damaged or foreign one is rebuilt; one that another run holds locked, or a cache folder that
// cannot be written, gives an index in memory for this run. The indexer holds one page at a time
// (at most PageText's kMostMarkupBytes of it, and its parse) and writes to disk every
// kMostPendingPages pages or kMostPendingBytes of text, whichever comes first. Each page's path,
// title and stamp stay in memory while the index is open (some 200 bytes a page), so that an
// answer reads nothing but the index's postings.
namespace search {

// The most pages one answer lists, best first.
inline constexpr std::size_t kMostHits = 1000;

struct IndexProgress {
  std::size_t indexed = 0;  // pages indexed, or found unchanged, so far
  std::size_t total = 0;    // pages found under the folder
  std::size_t skipped = 0;  // pages and folders that could not be read
};

struct SearchHit {
  std::u16string relativePath;  // "/" between names
  std::u16string title;
};

class FolderIndex {
 public:
  // Opens or makes the folder's index in the folder `cacheRoot` (in memory when it is empty);
  // never fails (see above).
  FolderIndex(std::u16string folder, const std::u16string& cacheRoot);
  ~FolderIndex();
  FolderIndex(const FolderIndex&) = delete;
  FolderIndex& operator=(const FolderIndex&) = delete;

  // Brings the index up to date with the folder, reporting as it goes (at most every fifth of a
  // second, and once at the end). Stops after the page at hand once `stop` is set. Searches may be
  // made meanwhile, from another thread, and see what is indexed so far.
  void Update(const std::atomic<bool>& stop,
              const std::function<void(const IndexProgress&)>& report);

  // The pages that hold every word of the question, best first, at most `limit` of them.
  std::vector<SearchHit> Search(std::u16string_view question, std::size_t limit) const;

  // The text around the words of the last question on one of its pages, for a reader who points
  // at it; empty when the page is not indexed. Nothing, rather than a wait, while an update holds
  // the index.
  std::optional<std::u16string> Snippet(std::u16string_view relativePath) const;

  // Whether the index lives only in memory, for this run.
  bool InMemory() const;

 private:
  struct Store;
  std::unique_ptr<Store> store_;
};

}  // namespace search

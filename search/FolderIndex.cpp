#include "search/FolderIndex.h"

#include <xapian.h>

#include <QString>
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <mutex>
#include <optional>
#include <system_error>
#include <unordered_map>
#include <unordered_set>

#include "core/encoding.h"
#include "core/paths.h"
#include "platform/platform.h"
#include "search/FolderWalk.h"
#include "search/PageDecoding.h"
#include "search/PageText.h"

namespace search {
namespace {

// What the kept index records: a page's path below the folder and its stamp. A format of another
// number, or another folder's name, makes the index foreign.
constexpr Xapian::valueno kPathSlot = 0;
constexpr Xapian::valueno kStampSlot = 1;
constexpr Xapian::valueno kTitleSlot = 2;
constexpr const char* kFormatKey = "vellumine-format";
constexpr const char* kFormat = "2";
constexpr const char* kFolderKey = "folder";

constexpr Xapian::termcount kTitleWeight = 5;
constexpr Xapian::termcount kHeadingWeight = 2;  // on top of the body, where headings count too
// How much of a page's text is kept for the snippets around the words found. A question's answer
// reads only the pages' values (path and title); the text is read for a snippet when asked.
constexpr std::size_t kSnippetSourceBytes = 8 * 1024;
constexpr std::size_t kSnippetBytes = 160;
// Wildcards of a last word that is the start of many words expand to the most frequent ones.
constexpr Xapian::termcount kMostExpansions = 100;

constexpr std::size_t kMostPendingPages = 1000;
constexpr std::size_t kMostPendingBytes = 32 * 1024 * 1024;
constexpr std::chrono::milliseconds kReportInterval{200};

// The combining marks of Latin, Greek and Cyrillic letters, all in the Basic Multilingual Plane.
bool IsFoldedMark(char16_t unit) {
  return (unit >= 0x0300 && unit <= 0x036F) || (unit >= 0x1AB0 && unit <= 0x1AFF) ||
         (unit >= 0x1DC0 && unit <= 0x1DFF) || (unit >= 0x20D0 && unit <= 0x20FF) ||
         (unit >= 0xFE20 && unit <= 0xFE2F);
}

bool IsAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char byte) { return static_cast<unsigned char>(byte) < 0x80; });
}

// Text is folded in pieces of about this many UTF-16 units: Qt's normalization takes time that
// grows with the square of a piece's decomposed characters.
constexpr qsizetype kFoldPiece = 128;
constexpr qsizetype kLongestFoldPiece = 4096;

// Whether normalizing the text before and after `at` apart gives what normalizing it whole gives:
// the character there starts a combining sequence (class 0) and is no character that composes
// with the one before it (only some Hangul jamo and Indic vowel signs do, none of them below
// U+0900 or between U+2E80 and U+D7FF).
bool MayFoldApartAt(QStringView text, qsizetype at) {
  const QChar unit = text[at];
  if (unit.isSurrogate()) return false;
  const char16_t code = unit.unicode();
  return QChar::combiningClass(code) == 0 && (code < 0x0900 || (code >= 0x2E80 && code <= 0xD7FF));
}

QString FoldedPiece(QStringView piece) {
  QString text = piece.toString().normalized(QString::NormalizationForm_KD);
  text.removeIf([](QChar unit) { return IsFoldedMark(unit.unicode()); });
  return text.normalized(QString::NormalizationForm_C);
}

// Text with its accents taken off ("café" is "cafe"), and compatibility forms made plain
// (full-width letters, ligatures). Only the marks of Latin, Greek and Cyrillic letters go: the
// voicing marks of kana stay, so "が" is not "か". A piece of text with no place to cut it for
// kLongestFoldPiece units (a script whose vowel signs compose, without spaces) is cut there.
std::string Folded(std::string_view utf8) {
  if (IsAscii(utf8)) return std::string(utf8);
  const QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
  QString folded;
  folded.reserve(text.size());
  qsizetype start = 0;
  for (qsizetype at = 1; at <= text.size(); ++at) {
    const qsizetype length = at - start;
    const bool cut = at == text.size() || (length >= kFoldPiece && MayFoldApartAt(text, at)) ||
                     (length >= kLongestFoldPiece && !text[at].isLowSurrogate());
    if (!cut) continue;
    folded += FoldedPiece(QStringView(text).mid(start, length));
    start = at;
  }
  const QByteArray bytes = folded.toUtf8();
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

std::u16string FromUtf8(std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())).toStdU16String();
}

// The text cut to at most `bytes`, at the start of a character.
std::string_view CutAtCharacter(std::string_view utf8, std::size_t bytes) {
  if (utf8.size() <= bytes) return utf8;
  while (bytes > 0 && (static_cast<unsigned char>(utf8[bytes]) & 0xC0) == 0x80) --bytes;
  return utf8.substr(0, bytes);
}

std::string StampText(const platform::FileStamp& stamp) {
  return std::to_string(stamp.size) + ':' + std::to_string(stamp.modified);
}

std::string FolderName(std::u16string_view folder) { return core::EncodeWtf8(folder); }

// The index's folder in the cache: named by a hash of the folder's final path (FNV-1a). None
// without a cache folder.
std::u16string IndexLocation(const std::u16string& cacheRoot, std::u16string_view folder) {
  if (cacheRoot.empty()) return {};
  std::uint64_t hash = 14695981039346656037ULL;
  for (const char byte : FolderName(folder)) {
    hash = (hash ^ static_cast<unsigned char>(byte)) * 1099511628211ULL;
  }
  char name[17];
  std::snprintf(name, sizeof name, "%016llx", static_cast<unsigned long long>(hash));
  return core::JoinPath(platform::kPathStyle, cacheRoot,
                        std::u16string(name, name + sizeof name - 1));
}

bool IsOurs(const Xapian::Database& database, const std::string& folder) {
  return database.get_metadata(kFormatKey) == kFormat &&
         database.get_metadata(kFolderKey) == folder;
}

constexpr int kKeptFlags = Xapian::DB_BACKEND_GLASS | Xapian::DB_NO_SYNC;

// The kept index, made anew when it is missing, damaged or foreign; nothing when it cannot be
// opened or made (another run holds it, or the cache cannot be written).
std::optional<Xapian::WritableDatabase> OpenKept(const std::u16string& location,
                                                 const std::string& folder) {
  if (location.empty()) return std::nullopt;
  const std::filesystem::path path = platform::NativePath(location);
  std::error_code ignored;
  std::filesystem::create_directories(path.parent_path(), ignored);
  for (const bool afresh : {false, true}) {
    try {
      Xapian::WritableDatabase database(path.string(), Xapian::DB_CREATE_OR_OPEN | kKeptFlags);
      if (IsOurs(database, folder)) return database;
      if (database.get_doccount() == 0 && database.get_metadata(kFormatKey).empty()) {
        database.set_metadata(kFormatKey, kFormat);
        database.set_metadata(kFolderKey, folder);
        database.commit();
        return database;
      }
    } catch (const Xapian::DatabaseLockError&) {
      return std::nullopt;
    } catch (const Xapian::Error&) {
      if (afresh) return std::nullopt;
    } catch (const std::exception&) {
      return std::nullopt;  // a path the system cannot name in its narrow characters (Windows)
    }
    std::filesystem::remove_all(path, ignored);
  }
  return std::nullopt;
}

Xapian::WritableDatabase MemoryIndex(const std::string& folder) {
  Xapian::WritableDatabase database(std::string(), Xapian::DB_BACKEND_INMEMORY);
  database.set_metadata(kFormatKey, kFormat);
  database.set_metadata(kFolderKey, folder);
  return database;
}

Xapian::Stem English() { return Xapian::Stem("en"); }

constexpr std::size_t kUnreadable = SIZE_MAX;

struct KeptPage {
  Xapian::docid id;
  std::string stamp;
};

// What an answer lists of a page, kept in memory: reading it from the index for each page found
// took most of a question's time.
struct ListedPage {
  std::string path;  // WTF-8
  std::string title;
};

}  // namespace

struct FolderIndex::Store {
  std::u16string folder;
  bool inMemory = false;
  mutable std::mutex mutex;  // guards the database, which Xapian does not share between threads
  mutable Xapian::WritableDatabase database;
  mutable Xapian::MSet lastFound;                  // the last question's answer, for its snippets
  std::unordered_map<std::string, KeptPage> kept;  // by path below the folder, in WTF-8
  std::unordered_map<Xapian::docid, ListedPage> listed;

  void LoadKept();
  // Indexes the page unless its stamp is the one kept; the bytes read (none when unchanged), or
  // kUnreadable.
  std::size_t Bring(const FolderPage& page, const std::string& path);
  Xapian::Document MakeDocument(const std::string& markup, bool whole, const std::string& path,
                                const std::string& stamp) const;
};

void FolderIndex::Store::LoadKept() {
  std::unordered_map<Xapian::docid, std::string> stamps;
  for (auto value = database.valuestream_begin(kStampSlot);
       value != database.valuestream_end(kStampSlot); ++value) {
    stamps[value.get_docid()] = *value;
  }
  for (auto value = database.valuestream_begin(kPathSlot);
       value != database.valuestream_end(kPathSlot); ++value) {
    kept[*value] = {value.get_docid(), std::move(stamps[value.get_docid()])};
    listed[value.get_docid()].path = *value;
  }
  for (auto value = database.valuestream_begin(kTitleSlot);
       value != database.valuestream_end(kTitleSlot); ++value) {
    const auto page = listed.find(value.get_docid());
    if (page != listed.end()) page->second.title = *value;
  }
}

std::size_t FolderIndex::Store::Bring(const FolderPage& page, const std::string& path) {
  const std::optional<platform::FileStamp> stamp = platform::StampOf(page.path);
  if (!stamp) return kUnreadable;
  const std::string stampText = StampText(*stamp);
  const auto known = kept.find(path);
  if (known != kept.end() && known->second.stamp == stampText) return 0;
  const std::optional<std::string> markup = platform::ReadFileStart(page.path, kMostMarkupBytes);
  if (!markup) return kUnreadable;
  // A file that changes while it is read keeps the stamp from before, so the next Update reads it
  // again.
  const Xapian::Document document =
      MakeDocument(*markup, markup->size() < kMostMarkupBytes, path, stampText);
  const std::lock_guard lock(mutex);
  Xapian::docid id = 0;
  if (known != kept.end()) {
    id = known->second.id;
    database.replace_document(id, document);
    known->second.stamp = stampText;
  } else {
    id = database.add_document(document);
    kept[path] = {id, stampText};
  }
  listed[id] = {path, document.get_value(kTitleSlot)};
  return std::max<std::size_t>(markup->size(), 1);
}

Xapian::Document FolderIndex::Store::MakeDocument(const std::string& markup, bool whole,
                                                  const std::string& path,
                                                  const std::string& stamp) const {
  const PageText text = ExtractPageText(PageUtf8(markup, whole));
  Xapian::Document document;
  Xapian::TermGenerator terms;
  terms.set_stemmer(English());
  terms.set_stemming_strategy(Xapian::TermGenerator::STEM_SOME);
  terms.set_flags(Xapian::TermGenerator::FLAG_CJK_NGRAM);
  terms.set_document(document);
  terms.index_text_without_positions(Folded(text.title), kTitleWeight);
  terms.index_text_without_positions(Folded(text.headings), kHeadingWeight);
  terms.index_text_without_positions(Folded(text.body));
  document.set_data(std::string(CutAtCharacter(text.body, kSnippetSourceBytes)));
  document.add_value(kPathSlot, path);
  document.add_value(kStampSlot, stamp);
  document.add_value(kTitleSlot, text.title);
  return document;
}

FolderIndex::FolderIndex(std::u16string folder, const std::u16string& cacheRoot)
    : store_(std::make_unique<Store>()) {
  store_->folder = std::move(folder);
  const std::u16string finalFolder = platform::FinalPath(store_->folder).value_or(store_->folder);
  const std::string name = FolderName(finalFolder);
  std::optional<Xapian::WritableDatabase> kept =
      OpenKept(IndexLocation(cacheRoot, finalFolder), name);
  store_->inMemory = !kept;
  store_->database = kept ? std::move(*kept) : MemoryIndex(name);
  try {
    store_->LoadKept();
  } catch (const Xapian::Error&) {
    // read as empty: the pages are indexed again as they are met
    store_->kept.clear();
    store_->listed.clear();
  }
}

FolderIndex::~FolderIndex() {
  try {
    store_->database.close();
  } catch (const Xapian::Error&) {
    // what was not written is indexed again next time
  }
}

bool FolderIndex::InMemory() const { return store_->inMemory; }

void FolderIndex::Update(const std::atomic<bool>& stop,
                         const std::function<void(const IndexProgress&)>& report) {
  Store& store = *store_;
  const FolderPages found = WalkFolder(store.folder, stop);
  IndexProgress progress{0, found.pages.size(), found.unreadableFolders};
  std::unordered_set<std::string> present;
  std::size_t pendingPages = 0;
  std::size_t pendingBytes = 0;
  auto reported = std::chrono::steady_clock::now();
  const auto commit = [&] {
    const std::lock_guard lock(store.mutex);
    store.database.commit();
    pendingPages = pendingBytes = 0;
  };
  try {
    for (const FolderPage& page : found.pages) {
      if (stop) break;
      std::string path = core::EncodeWtf8(page.relative);
      const std::size_t read = store.Bring(page, path);
      if (read == kUnreadable) {
        ++progress.skipped;
      } else {
        present.insert(std::move(path));
        ++progress.indexed;
        pendingPages += read > 0 ? 1 : 0;
        pendingBytes += read;
      }
      if (pendingPages >= kMostPendingPages || pendingBytes >= kMostPendingBytes) commit();
      if (std::chrono::steady_clock::now() - reported >= kReportInterval) {
        report(progress);
        reported = std::chrono::steady_clock::now();
      }
    }
    if (!stop) {
      // Pages gone from the folder, or no longer readable, leave the index.
      const std::lock_guard lock(store.mutex);
      for (auto page = store.kept.begin(); page != store.kept.end();) {
        if (present.contains(page->first)) {
          ++page;
        } else {
          store.database.delete_document(page->second.id);
          store.listed.erase(page->second.id);
          page = store.kept.erase(page);
        }
      }
    }
    commit();
  } catch (const Xapian::Error&) {
    // A cache that fails while in use (its disk full, its files removed) keeps what it has; the
    // next Update takes up the rest.
  }
  report(progress);
}

std::vector<SearchHit> FolderIndex::Search(std::u16string_view question, std::size_t limit) const {
  const QByteArray utf8 = QString::fromStdU16String(std::u16string(question)).toUtf8();
  const std::string words =
      Folded(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
  std::vector<SearchHit> hits;
  const std::lock_guard lock(store_->mutex);
  try {
    Xapian::QueryParser parser;
    parser.set_database(store_->database);
    parser.set_stemmer(English());
    parser.set_stemming_strategy(Xapian::QueryParser::STEM_SOME);
    parser.set_default_op(Xapian::Query::OP_AND);
    parser.set_max_expansion(kMostExpansions, Xapian::Query::WILDCARD_LIMIT_MOST_FREQUENT,
                             Xapian::QueryParser::FLAG_PARTIAL);
    const Xapian::Query query = parser.parse_query(
        words, Xapian::QueryParser::FLAG_PARTIAL | Xapian::QueryParser::FLAG_CJK_NGRAM);
    Xapian::Enquire enquire(store_->database);
    enquire.set_query(query);
    store_->lastFound = enquire.get_mset(0, static_cast<Xapian::doccount>(limit));
    for (auto item = store_->lastFound.begin(); item != store_->lastFound.end(); ++item) {
      const auto page = store_->listed.find(*item);
      if (page == store_->listed.end()) continue;
      hits.push_back(
          {core::DecodeWtf8(page->second.path).value_or(u""), FromUtf8(page->second.title)});
    }
  } catch (const Xapian::Error&) {
    hits.clear();  // a question the parser cannot read finds nothing
  }
  return hits;
}

std::optional<std::u16string> FolderIndex::Snippet(std::u16string_view relativePath) const {
  const std::unique_lock lock(store_->mutex, std::try_to_lock);
  if (!lock.owns_lock()) return std::nullopt;
  const auto page = store_->kept.find(core::EncodeWtf8(relativePath));
  if (page == store_->kept.end()) return std::u16string();
  try {
    const std::string text = store_->database.get_document(page->second.id).get_data();
    return FromUtf8(store_->lastFound.snippet(
        text, kSnippetBytes, English(),
        Xapian::MSet::SNIPPET_BACKGROUND_MODEL | Xapian::MSet::SNIPPET_CJK_NGRAM, {}, {}, "…"));
  } catch (const Xapian::Error&) {
    return std::u16string();
  }
}

}  // namespace search

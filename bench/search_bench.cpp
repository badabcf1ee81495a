// Searching a folder: building its index against reading and parsing its pages, questions against
// grep, reopening a kept index, the index's size and the indexer's memory. Usage:
//   search_bench [FOLDER]
// FOLDER is a real set of pages (Debian's openjdk-17-doc API docs by default); a made folder of
// 10,000 pages of about 20 KB in five languages is always measured.
#include <gumbo.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "bench/median.h"
#include "core/encoding.h"
#include "platform/platform.h"
#include "search/FolderIndex.h"
#include "search/FolderWalk.h"
#include "search/PageDecoding.h"
#include "search/PageText.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Ten thousand made pages of about 20 KB each, 200 questions, and three timed pairs per build
// ratio so that the median is the middle ratio.
constexpr int kMadePages = 10'000;
constexpr std::size_t kPageBytes = 20 * 1024;
constexpr int kQuestions = 200;
constexpr int kRepetitions = 3;

double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

std::u16string Text(const fs::path& path) { return core::DecodeLossless(path.string()); }

// A memory figure of the process in MB: "VmHWM" is the peak resident set since the last
// ResetPeak, "VmRSS" the resident set now.
double StatusMegabytes(std::string_view key) {
  // Reads lines such as "VmRSS:   204800 kB"; stod skips the blanks and stops at " kB", so that
  // line gives 200 MB. Returns 0 when the key never appears.
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    // The colon check keeps a key from matching a longer key that starts with the same letters.
    if (line.starts_with(key) && line[key.size()] == ':') {
      return std::stod(line.substr(key.size() + 1)) / 1024;
    }
  }
  return 0;
}
// Writing 5 to clear_refs is the kernel's way to reset VmHWM to the current resident set.
void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

class TemporaryPath {
 public:
  // mkdtemp fills in the six X's in place and creates the directory; the destructor removes it
  // with everything inside, ignoring errors.
  explicit TemporaryPath(const char* name) {
    std::string pattern = (fs::temp_directory_path() / (std::string(name) + "-XXXXXX")).string();
    path_ = mkdtemp(pattern.data());
  }
  ~TemporaryPath() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

// Words of five made languages, each drawn with Zipf's law as words of real text are.
struct Language {
  const char* code;
  std::vector<std::string> syllables;
  // Spaced languages join words with a space; the Japanese one runs its words together.
  bool spaced;
  std::vector<std::string> words;
};

std::vector<Language> MakeLanguages(std::mt19937& random) {
  std::vector<Language> languages = {
      {"en",
       {"ka", "lo", "ri", "men", "tor", "sel", "an", "ex", "pro", "dat", "ion", "er", "ing", "ty",
        "con", "ver", "st", "mo"},
       true,
       {}},
      {"fr",
       {"cé", "lè", "ron", "mé", "tra", "çon", "deu", "qué", "eau", "vre", "pâ", "ré"},
       true,
       {}},
      {"de",
       {"über", "straß", "ück", "schen", "ge", "lich", "keit", "ung", "wär", "bau", "ein"},
       true,
       {}},
      {"ru", {"пра", "вил", "ост", "ени", "ков", "лен", "ска", "тор", "ный", "да"}, true, {}},
      {"ja",
       {"検", "索", "デ", "ー", "タ", "例", "文", "書", "表", "示", "設", "定", "関",
        "数", "型", "値", "東", "京", "の", "が", "を", "に", "は", "ク", "ラ", "ス"},
       false,
       {}},
  };
  // Every language gets 5000 words, matching the Zipf(5000) ranks drawn in MakeFolder. Words of 2
  // to 4 syllables (2 to 3 when unspaced) may repeat.
  for (Language& language : languages) {
    std::uniform_int_distribution<std::size_t> syllable(0, language.syllables.size() - 1);
    std::uniform_int_distribution<int> length(2, language.spaced ? 4 : 3);
    for (int i = 0; i < 5000; ++i) {
      std::string word;
      for (int n = length(random); n > 0; --n) word += language.syllables[syllable(random)];
      language.words.push_back(word);
    }
  }
  return languages;
}

class Zipf {
 public:
  // cumulative_[r] is the harmonic sum up to rank r+1; for size 3 it holds 1, 1.5 and 1.833.
  explicit Zipf(std::size_t size) {
    double sum = 0;
    for (std::size_t rank = 0; rank < size; ++rank)
      cumulative_.push_back(sum += 1.0 / static_cast<double>(rank + 1));
  }
  // A uniform draw in [0, last sum) finds the first sum above it: with size 3, 0.7 gives rank 0,
  // 1.2 gives 1 and 1.7 gives 2, so rank 0 comes up about 55% of the time. Since the draw stays
  // below the last sum, the result is always a valid rank.
  std::size_t operator()(std::mt19937& random) const {
    std::uniform_real_distribution<double> uniform(0, cumulative_.back());
    return static_cast<std::size_t>(
        std::upper_bound(cumulative_.begin(), cumulative_.end(), uniform(random)) -
        cumulative_.begin());
  }

 private:
  std::vector<double> cumulative_;
};

std::string Words(const Language& language, const Zipf& zipf, std::mt19937& random, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) {
    if (language.spaced && i > 0) text += ' ';
    text += language.words[zipf(random)];
  }
  return text;
}

void MakePage(const fs::path& path, const Language& language, const Zipf& zipf,
              std::mt19937& random) {
  std::string page = "<!DOCTYPE html><html lang=\"" + std::string(language.code) +
                     "\"><head><meta charset=\"utf-8\"><title>" + Words(language, zipf, random, 4) +
                     "</title><style>body{font:16px serif}.nav a{margin:0 4px}</style>"
                     "<script>var page={kind:'doc',id:42};</script></head><body>"
                     "<nav class=\"nav\"><a href=\"../index.html\">index</a></nav><h1>" +
                     Words(language, zipf, random, 3) + "</h1>";
  // Paragraphs are appended until the page reaches kPageBytes, so each page ends a little over 20
  // KB. Paragraphs 4, 9, 14 and so on are preceded by a heading.
  for (int paragraph = 0; page.size() < kPageBytes; ++paragraph) {
    if (paragraph % 5 == 4) page += "<h2>" + Words(language, zipf, random, 3) + "</h2>";
    page += "<p class=\"text\">" + Words(language, zipf, random, 40) + " <a href=\"#s" +
            std::to_string(paragraph) + "\">" + Words(language, zipf, random, 2) + "</a></p>";
  }
  page += "</body></html>";
  std::ofstream(path, std::ios::binary) << page;
}

struct MadeSet {
  std::vector<std::vector<std::string>> questions;
};

MadeSet MakeFolder(const fs::path& folder) {
  // A fixed seed with one generator shared by the word lists, the pages and the questions, in that
  // order, makes every run build the same folder and ask the same questions.
  std::mt19937 random(20261212);
  const std::vector<Language> languages = MakeLanguages(random);
  const Zipf zipf(5000);
  // Page i goes to part(i % 100) in language i % 5; page 137, for example, is German and sits in
  // part37, and every part holds a single language.
  for (int i = 0; i < kMadePages; ++i) {
    const fs::path sub = folder / ("part" + std::to_string(i % 100));
    fs::create_directories(sub);
    MakePage(sub / ("page" + std::to_string(i) + ".html"), languages[i % languages.size()], zipf,
             random);
  }
  MadeSet set;
  std::uniform_int_distribution<int> wordCount(1, 3);
  // Questions cycle through the languages and take 1 to 3 words from the same Zipf ranks as the
  // pages, so frequent words dominate.
  for (int i = 0; i < kQuestions; ++i) {
    const Language& language = languages[i % languages.size()];
    std::vector<std::string> words;
    for (int n = wordCount(random); n > 0; --n) words.push_back(language.words[zipf(random)]);
    set.questions.push_back(words);
  }
  return set;
}

// What any indexer must do: find the pages, read them and parse them, nothing kept.
double FloorMilliseconds(const fs::path& folder) {
  const Clock::time_point start = Clock::now();
  const std::atomic<bool> stop = false;
  // The stop flag is never set; pages that cannot be read are skipped, and each parse tree is
  // freed at once.
  for (const search::FolderPage& page : search::WalkFolder(Text(folder), stop).pages) {
    const std::optional<std::string> bytes =
        platform::ReadFileStart(page.path, search::kMostMarkupBytes);
    if (!bytes) continue;
    GumboOutput* output =
        gumbo_parse_with_options(&kGumboDefaultOptions, bytes->data(), bytes->size());
    gumbo_destroy_output(&kGumboDefaultOptions, output);
  }
  return MillisecondsSince(start);
}

double BuildMilliseconds(const fs::path& folder, const fs::path& cache) {
  // Clearing the cache makes every build start from an empty index rather than updating a previous
  // one.
  fs::remove_all(cache);
  fs::create_directories(cache);
  const Clock::time_point start = Clock::now();
  search::FolderIndex index(Text(folder), Text(cache));
  const std::atomic<bool> stop = false;
  index.Update(stop, [](const search::IndexProgress&) {});
  return MillisecondsSince(start);
}

// The build against the floor, in pairs whose order alternates; the median of the ratios.
double BuildRatio(const char* name, const fs::path& folder, const fs::path& cache) {
  // An untimed pass, so that neither side of the first pair pays for cold reads.
  FloorMilliseconds(folder);  // the pages in the system's cache for both
  std::vector<double> ratios;
  for (int i = 0; i < kRepetitions; ++i) {
    // With three repetitions the orders are floor first, build first, floor first. A floor of 400
    // ms and a build of 1000 ms give 2.50.
    const bool floorFirst = i % 2 == 0;
    const double first = floorFirst ? FloorMilliseconds(folder) : BuildMilliseconds(folder, cache);
    const double second = floorFirst ? BuildMilliseconds(folder, cache) : FloorMilliseconds(folder);
    const double floor = floorFirst ? first : second;
    const double build = floorFirst ? second : first;
    std::printf("%-10s floor %8.0f ms   index %8.0f ms   %.2f\n", name, floor, build,
                build / floor);
    ratios.push_back(build / floor);
  }
  return MedianOf(ratios);
}

std::u16string Question(const std::vector<std::string>& words) {
  std::string joined;
  for (const std::string& word : words) joined += (joined.empty() ? "" : " ") + word;
  // Words are joined with single spaces and turned from UTF-8 into the UTF-16 the index searches
  // with.
  return *core::DecodeWtf8(joined);
}

// What a reader without an index does: grep for the first word, then within what it found for
// each further word.
double GrepMilliseconds(const fs::path& folder, const std::vector<std::string>& words) {
  // -r recurses, -l prints only file names, -i ignores case and -F treats the word as a fixed
  // string. Each further word is searched only among the files the previous stage listed.
  std::string command = "LC_ALL=C.UTF-8 grep -rliF --include='*.html' --include='*.htm' -e '" +
                        words[0] + "' '" + folder.string() + "'";
  for (std::size_t i = 1; i < words.size(); ++i) {
    // -d '\n' takes one file name per line, and -r runs no grep when the previous stage found
    // nothing.
    command += " | xargs -d '\\n' -r grep -liF -e '" + words[i] + "'";
  }
  command += " > /dev/null";
  const Clock::time_point start = Clock::now();
  // The timing includes starting the shell and the pipeline; the output is thrown away.
  if (std::system(command.c_str()) == -1) std::perror("grep");
  return MillisecondsSince(start);
}

std::uintmax_t FolderBytes(const fs::path& folder) {
  std::uintmax_t bytes = 0;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file()) bytes += entry.file_size();
  }
  return bytes;
}

std::uintmax_t TextBytes(const fs::path& folder) {
  std::uintmax_t bytes = 0;
  const std::atomic<bool> stop = false;
  for (const search::FolderPage& page : search::WalkFolder(Text(folder), stop).pages) {
    const std::optional<std::string> markup =
        platform::ReadFileStart(page.path, search::kMostMarkupBytes);
    if (!markup) continue;
    // The second argument tells PageUtf8 whether the whole file was read, that is, whether it was
    // shorter than the read limit. The title and body bytes summed here are the denominator of the
    // index size figure.
    const search::PageText text = search::ExtractPageText(
        search::PageUtf8(*markup, markup->size() < search::kMostMarkupBytes));
    bytes += text.title.size() + text.body.size();
  }
  return bytes;
}

// A folder no one should have to index: a 50 MB page, a page of a million nested elements, pages
// of invalid bytes; the indexer's peak memory on it.
void HostileFolder(const fs::path& folder) {
  std::string big;
  // About 50 MB of one repeated paragraph.
  while (big.size() < 50 * 1024 * 1024)
    big += "<p>a paragraph of ordinary words, <b>again</b></p>\n";
  std::ofstream(folder / "big.html", std::ios::binary) << big;
  std::string deep;
  // A million unclosed divs followed by a single word; the spans file is likewise a million
  // unclosed elements.
  for (int i = 0; i < 1'000'000; ++i) deep += "<div>";
  std::ofstream(folder / "deep.html", std::ios::binary) << deep << "words";
  std::string spans;
  for (int i = 0; i < 1'000'000; ++i) spans += "<span>x";
  std::ofstream(folder / "spans.html", std::ios::binary) << spans;
  // One MB of 0xFF bytes, which are never valid UTF-8.
  std::string invalid(1024 * 1024, '\xFF');
  std::ofstream(folder / "invalid.html", std::ios::binary) << invalid;
}

}  // namespace

int main(int argc, char** argv) {
  const fs::path real =
      argc > 1 ? fs::path(argv[1]) : fs::path("/usr/share/doc/openjdk-17-jre-headless/api");
  TemporaryPath cache("vellumine-search-cache");
  TemporaryPath made("vellumine-search-pages");
  TemporaryPath hostile("vellumine-search-hostile");

  HostileFolder(hostile.Path());
  // Memory is handed back and the resident set is read before the peak is reset, so hostilePeak
  // counts only growth during this build.
  platform::ReturnFreeMemory();
  const double before = StatusMegabytes("VmRSS");
  ResetPeak();
  const double hostileMs = BuildMilliseconds(hostile.Path(), cache.Path() / "hostile");
  const double hostilePeak = StatusMegabytes("VmHWM") - before;
  std::printf("hostile folder: indexed in %.0f ms, indexer peak %.0f MB\n", hostileMs, hostilePeak);

  const MadeSet set = MakeFolder(made.Path());
  platform::ReturnFreeMemory();
  ResetPeak();
  const double madeBefore = StatusMegabytes("VmRSS");
  // An untimed build that only measures peak memory; BuildRatio then rebuilds, and its last build
  // leaves the index that the questions below open.
  BuildMilliseconds(made.Path(), cache.Path() / "made");
  const double madePeak = StatusMegabytes("VmHWM") - madeBefore;
  const double buildRatio = BuildRatio("made", made.Path(), cache.Path() / "made");
  double realRatio = 0;
  if (fs::is_directory(real)) {
    realRatio = BuildRatio("real", real, cache.Path() / "real");
  } else {
    std::printf("no real set at %s\n", real.c_str());
  }

  // Questions on the made set's kept index, then the same by grep.
  std::vector<double> answers;
  double indexTotal = 0;
  double grepTotal = 0;
  std::size_t hits = 0;
  {
    // The index is opened once and every Search is timed alone. Hits count pages found, at most
    // kMostHits per question.
    search::FolderIndex index(Text(made.Path()), Text(cache.Path() / "made"));
    for (const std::vector<std::string>& words : set.questions) {
      const Clock::time_point start = Clock::now();
      hits += index.Search(Question(words), search::kMostHits).size();
      answers.push_back(MillisecondsSince(start));
      indexTotal += answers.back();
    }
  }
  for (const std::vector<std::string>& words : set.questions) {
    grepTotal += GrepMilliseconds(made.Path(), words);
  }
  std::sort(answers.begin(), answers.end());
  // With 200 sorted times this picks element 190.
  const double p95 = answers[answers.size() * 95 / 100];
  std::printf("questions: %d, %zu pages found in all; index %.0f ms, grep %.0f ms\n", kQuestions,
              hits, indexTotal, grepTotal);

  std::vector<double> reopens;
  std::vector<double> updates;
  // Each of the seven rounds times constructing the index together with its first search, using
  // the first seven questions. It then times an Update of the folder, which has not changed.
  for (int i = 0; i < 7; ++i) {
    const Clock::time_point start = Clock::now();
    search::FolderIndex index(Text(made.Path()), Text(cache.Path() / "made"));
    index.Search(Question(set.questions[static_cast<std::size_t>(i)]), search::kMostHits);
    reopens.push_back(MillisecondsSince(start));
    const Clock::time_point update = Clock::now();
    const std::atomic<bool> stop = false;
    index.Update(stop, [](const search::IndexProgress&) {});
    updates.push_back(MillisecondsSince(update));
  }
  const double indexBytes = static_cast<double>(FolderBytes(cache.Path() / "made"));
  const double textBytes = static_cast<double>(TextBytes(made.Path()));
  std::printf("made set: %d pages, %.0f MB of pages, %.0f MB of text, index %.0f MB\n", kMadePages,
              static_cast<double>(FolderBytes(made.Path())) / 1e6, textBytes / 1e6,
              indexBytes / 1e6);
  std::printf("update of the unchanged folder: %.0f ms\n", MedianOf(updates));

  std::printf("index build: %.2f\n", buildRatio);
  if (realRatio > 0) std::printf("index build real: %.2f\n", realRatio);
  std::printf("query median: %.1f\n", MedianOf(answers));
  std::printf("query p95: %.1f\n", p95);
  std::printf("query vs grep: %.4f\n", indexTotal / grepTotal);
  std::printf("reopen: %.0f\n", MedianOf(reopens));
  // Index bytes over extracted text bytes: 30 MB of index for 60 MB of text prints 0.50.
  std::printf("index size: %.2f\n", indexBytes / textBytes);
  std::printf("indexer peak: %.0f\n", madePeak);
  std::printf("indexer peak hostile: %.0f\n", hostilePeak);
}

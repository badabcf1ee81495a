// The search boxes of real documentation, run by the program's page layer: the time from asking
// for a word until the first results are shown, for Debian's Python (Sphinx), Rust standard library
// (rustdoc) and Java API (javadoc) documents. Sphinx and rustdoc are asked by opening the page with
// the word in its address, as their boxes do, so the time includes loading the page and its search
// index; javadoc's box is typed into once the page and its index have loaded.
// With --jitless, V8 runs without its JIT. Prints "docs search SET: MS" per set, the median over
// its words and rounds ("docs search jitless SET: MS" with --jitless).
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLoggingCategory>
#include <QTimer>
#include <QWebEngineView>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/median.h"
#include "core/paths.h"
#include "ui/page/PageScheme.h"
#include "ui/page/SilentWebPage.h"

namespace {

struct SearchBox {
  const char* label;
  const char* page;          // the documents' page that holds the box
  const char* pageForWord;   // the page to open for a word, "%s" standing for it; or empty
  const char* ready;         // a script expression, true once the box takes words
  const char* typeWord;      // a script typing the word in WORD into the box; or empty
  const char* resultsShown;  // a script expression, true once results are shown
  std::vector<const char*> words;
};

const std::vector<SearchBox>& SearchBoxes() {
  static const std::vector<SearchBox> boxes = {
      {"sphinx",
       "/usr/share/doc/python3/html/search.html",
       "/usr/share/doc/python3/html/search.html?q=%s",
       "true",
       "",
       "document.querySelectorAll('#search-results li').length > 0",
       {"dict", "asyncio", "open", "subprocess", "format"}},
      {"rustdoc",
       "/usr/share/doc/rust-doc/html/std/index.html",
       "/usr/share/doc/rust-doc/html/std/index.html?search=%s",
       "true",
       "",
       "document.querySelectorAll('#search .search-results a').length > 0",
       {"vec", "HashMap", "iter", "read_to_string", "Mutex"}},
      {"javadoc",
       "/usr/share/doc/openjdk-17-doc/api/index.html",
       "",
       "$('#search-input').catcomplete('instance') !== undefined && "
       "!$('#search-input').prop('disabled')",
       "const box = $('#search-input'); box.val(WORD); box.catcomplete('search', WORD);",
       "document.querySelectorAll('ul.ui-autocomplete li').length > 0 && "
       "$('ul.ui-autocomplete').is(':visible')",
       {"String", "HashMap", "stream", "Executor", "toList"}},
  };
  return boxes;
}

QUrl PageUrl(const std::string& path) {
  const std::string::size_type query = path.find('?');
  QUrl url(QString::fromStdString(core::EngineUrlFromPath(
      core::PathStyle::Posix, QString::fromStdString(path.substr(0, query)).toStdU16String())));
  if (query != std::string::npos) url.setQuery(QString::fromStdString(path.substr(query + 1)));
  return url;
}

void LoadAndWait(QWebEngineView& view, const QUrl& url) {
  QEventLoop loop;
  const auto connection =
      QObject::connect(&view, &QWebEngineView::loadFinished, &loop, &QEventLoop::quit);
  view.setUrl(url);
  loop.exec();
  QObject::disconnect(connection);
}

// Asks the page every few milliseconds until the expression is true; false after 30 s.
bool WaitUntil(QWebEngineView& view, const QString& expression) {
  QElapsedTimer waited;
  waited.start();
  while (waited.elapsed() < 30000) {
    QEventLoop loop;
    bool done = false;
    view.page()->runJavaScript(
        u"(() => { try { return !!(%1); } catch (e) { return false; } })()"_qs.arg(expression),
        [&](const QVariant& value) {
          done = value.toBool();
          loop.quit();
        });
    loop.exec();
    if (done) return true;
    QTimer::singleShot(5, &loop, &QEventLoop::quit);
    loop.exec();
  }
  return false;
}

// Milliseconds from typing the word until results are shown; negative when they never are.
double TimeSearch(QWebEngineView& view, const SearchBox& box, const char* word) {
  const QString quoted = u"'%1'"_qs.arg(QString::fromLatin1(word));
  QElapsedTimer timer;
  if (*box.pageForWord) {
    std::string page = box.pageForWord;
    page.replace(page.find("%s"), 2, word);
    // From a page without results, so that only the new page's results count.
    LoadAndWait(view, PageUrl(box.page));
    timer.start();
    view.setUrl(PageUrl(page));
  } else {
    LoadAndWait(view, PageUrl(box.page));
    // The box's scripts and index load with the page; typing starts once they are there.
    if (!WaitUntil(view, QString::fromLatin1(box.ready))) return -1;
    timer.start();
    view.page()->runJavaScript(QString::fromLatin1(box.typeWord).replace(u"WORD"_qs, quoted));
  }
  if (!WaitUntil(view, QString::fromLatin1(box.resultsShown))) return -1;
  return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
  const bool jitless = argc > 1 && std::strcmp(argv[1], "--jitless") == 0;
  if (jitless) qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--js-flags=--jitless");
  QLoggingCategory::setFilterRules(QStringLiteral("qt.webenginecontext.info=false"));
  AddEngineSwitches();
  RegisterPageScheme();
  QApplication application(argc, argv);
  QWebEngineView view;
  view.setPage(new TSilentWebPage(MakePageProfile(&view), &view));
  view.resize(1024, 768);
  view.show();
  constexpr int kRounds = 5;
  for (const SearchBox& box : SearchBoxes()) {
    if (!std::filesystem::exists(box.page)) {
      std::printf("%s: %s is not installed\n", box.label, box.page);
      continue;
    }
    std::vector<double> times;
    for (const char* word : box.words) {
      for (int round = 0; round < kRounds; ++round) {
        const double ms = TimeSearch(view, box, word);
        if (ms < 0) {
          std::printf("%s: no results for %s\n", box.label, word);
          break;
        }
        times.push_back(ms);
      }
    }
    if (times.empty()) continue;
    std::printf("%s: %zu searches, median %.1f ms, slowest %.1f ms\n", box.label, times.size(),
                MedianOf(times), *std::max_element(times.begin(), times.end()));
    std::printf("docs search %s%s: %.1f\n", jitless ? "jitless " : "", box.label, MedianOf(times));
  }
  return 0;
}

// Searching the folder from the window: the field, the results in the list, moving through them
// and back to the folder's own list, through the real engine and a real index.
#include <QApplication>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QStandardPaths>
#include <QTest>
#include <QWebEngineView>
#include <algorithm>
#include <filesystem>
#include <memory>

#include <gtest/gtest.h>

#include "support/TemporaryFolder.h"
#include "ui/WindowProbe.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Lookups go by object name. FindCount gives an empty string while the find bar is missing or
// hidden, so it can be polled before the bar shows.
QFrame* Panel(const TfrmMain& window) { return window.findChild<QFrame*>(u"TSearchPanel"_s); }
QLineEdit* Field(const TfrmMain& window) {
  return Panel(window)->findChild<QLineEdit*>(u"edtSearch"_s);
}
QString FoundText(const TfrmMain& window) {
  return Panel(window)->findChild<QLabel*>(u"lblSearchCount"_s)->text();
}
QString FindCount(const TfrmMain& window) {
  const auto* bar = window.findChild<QFrame*>(u"TFindBar"_s);
  return bar == nullptr || bar->isHidden() ? QString()
                                           : bar->findChild<QLabel*>(u"lblFindCount"_s)->text();
}

// Takes the list by value, so the caller's list stays in its order.
QStringList Sorted(QStringList entries) {
  entries.sort();
  return entries;
}

// Waits until the list holds exactly these entries, in any order; returns whether it did.
bool ListsEntries(const TfrmMain& window, const QStringList& expected) {
  return QTest::qWaitFor([&] { return Sorted(Entries(window)) == Sorted(expected); },
                         kPageTimeoutMs);
}

// The iterator's order is unspecified, so the paths are sorted. That makes the before and after
// lists comparable.
std::vector<std::filesystem::path> FolderContents(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> contents(std::filesystem::recursive_directory_iterator(folder),
                                              {});
  std::sort(contents.begin(), contents.end());
  return contents;
}

class FolderSearch : public testing::Test {
 protected:
  void SetUp() override {
    // Index folders already there, so the one this run adds can be told apart.
    indexesBefore_ = Indexes().entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    std::filesystem::create_directories(folder_.Path() / "sub" / "deep");
    folder_.Page("a.html", "Alpha", "<p>apple banana</p>");
    folder_.Page("b.html", "Beta", "<p>banana cherry</p>");
    folder_.Page("d.html", "Delta", "<p>nothing here</p>");
    // c.html sits two levels down. The folder list shows only the three top pages, while results
    // carry its relative path.
    folder_.Page("sub/deep/c.html", "Gamma", "<h1>Orchard</h1><p>apple cherry</p>");
    before_ = FolderContents(folder_.Path());
    window_ = Open({folder_.Text()});
    ASSERT_TRUE(Activate(*window_));
    // b.html is selected first so that Escape can be checked to restore row 1.
    Select(*window_, 1);
    ASSERT_TRUE(ShowsPage(*window_, u"Beta"_s));
    List(*window_)->setFocus();
  }

  void Press(QKeyCombination key) {
    QTest::keyClick(QApplication::focusWidget(), key.key(), key.keyboardModifiers());
  }

  void Search(const QString& words) {
    // A repeated Ctrl+Shift+F selects the earlier words, so the typed words replace them: "zzzz"
    // replaces "ban".
    Press(Qt::CTRL | Qt::SHIFT | Qt::Key_F);
    QTest::keyClicks(Field(*window_), words);
  }

  const QStringList folderList_ = {u"a.html"_s, u"b.html"_s, u"d.html"_s};
  // The indexes kept in the cache folder, which the suite's tests share.
  static QDir Indexes() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
                u"/vellumine"_s);
  }

  QStringList indexesBefore_;
  TemporaryFolder folder_;
  std::vector<std::filesystem::path> before_;
  std::unique_ptr<TfrmMain> window_;
};

TEST_F(FolderSearch, ListsThePagesWithEveryWordAndEscBringsTheFolderListBack) {
  ASSERT_TRUE(Panel(*window_)->isHidden()) << "the designed look holds until a search is asked for";
  Search(u"apple"_s);
  EXPECT_TRUE(Panel(*window_)->isVisible());
  EXPECT_EQ(QApplication::focusWidget(), Field(*window_));
  // "apple" is in a.html and c.html. Adding " CHERRY" keeps only c.html, so every word must match,
  // without regard to case.
  EXPECT_TRUE(ListsEntries(*window_, {u"a.html"_s, u"sub/deep/c.html"_s}));
  QTest::keyClicks(Field(*window_), u" CHERRY"_s);
  ASSERT_TRUE(ListsEntries(*window_, {u"sub/deep/c.html"_s}));
  EXPECT_EQ(FoundText(*window_), u"1 page found"_s);
  EXPECT_EQ(Field(*window_)->accessibleDescription(), u"1 page found"_s);
  EXPECT_TRUE(List(*window_)
                  ->model()
                  ->index(0, 0)
                  .data(Qt::ToolTipRole)
                  .toString()
                  .startsWith(u"Gamma\n"_s));
  // The tool tip opens with the title and a line break. The words around the match come later,
  // hence the polling.
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        return List(*window_)
            ->model()
            ->index(0, 0)
            .data(Qt::ToolTipRole)
            .toString()
            .contains(u"apple cherry"_s);
      },
      kPageTimeoutMs))
      << "the tool tip holds the words around the match";

  // Down moves from the field into the results and shows the first one. The find bar then counts
  // the searched word on that page.
  Press(QKeyCombination(Qt::Key_Down));
  EXPECT_EQ(SelectedRow(*window_), 0);
  EXPECT_EQ(QApplication::focusWidget(), List(*window_));
  EXPECT_TRUE(ShowsPage(*window_, u"Gamma"_s));
  EXPECT_TRUE(QTest::qWaitFor([&] { return FindCount(*window_) == u"1 of 1"_s; }, kPageTimeoutMs))
      << "the page found highlights the word: " << FindCount(*window_).toStdString();

  // Escape restores the folder list and the earlier selection, but the found page stays.
  Press(QKeyCombination(Qt::Key_Escape));
  EXPECT_EQ(Entries(*window_), folderList_);
  EXPECT_EQ(SelectedRow(*window_), 1) << "the entry selected before the search";
  EXPECT_EQ(View(*window_)->title(), u"Gamma"_s) << "the page found stays on show";
  EXPECT_TRUE(Panel(*window_)->isHidden());
  EXPECT_EQ(FolderContents(folder_.Path()), before_) << "nothing is written in the folder";
}

TEST_F(FolderSearch, TheLastWordIsAlsoAStartAndNoMatchIsAnEmptyList) {
  // "ban" matches banana, since the last word also counts as a start. Return selects the first
  // result.
  Search(u"ban"_s);
  EXPECT_TRUE(ListsEntries(*window_, {u"a.html"_s, u"b.html"_s}));
  Press(QKeyCombination(Qt::Key_Return));
  EXPECT_EQ(SelectedRow(*window_), 0);
  Search(u"zzzz"_s);
  EXPECT_TRUE(
      QTest::qWaitFor([&] { return FoundText(*window_) == u"No pages found"_s; }, kPageTimeoutMs));
  EXPECT_TRUE(Entries(*window_).isEmpty());
  // Clearing the field restores the folder list and row 1.
  Field(*window_)->clear();
  EXPECT_EQ(Entries(*window_), folderList_) << "clearing the field brings the list back";
  EXPECT_EQ(SelectedRow(*window_), 1);
}

TEST_F(FolderSearch, ReloadEndsTheSearchAndFindsAChangedPage) {
  Search(u"cherry"_s);
  ASSERT_TRUE(ListsEntries(*window_, {u"b.html"_s, u"sub/deep/c.html"_s}));
  Press(Qt::CTRL | Qt::SHIFT | Qt::Key_F);
  EXPECT_EQ(Field(*window_)->selectedText(), u"cherry"_s);
  // d.html gains "cherry" after the index was built. After the reload a new search finds it.
  folder_.Page("d.html", "Delta", "<p>cherry season now</p>");
  Command(*window_, "actReloadFile")->trigger();
  EXPECT_EQ(Entries(*window_), folderList_);
  EXPECT_TRUE(Panel(*window_)->isHidden());
  EXPECT_TRUE(Field(*window_)->text().isEmpty());
  Search(u"cherry"_s);
  EXPECT_TRUE(ListsEntries(*window_, {u"b.html"_s, u"d.html"_s, u"sub/deep/c.html"_s}));
}

TEST_F(FolderSearch, TheIndexIsKeptInTheUsersCacheFolder) {
  Search(u"orchard"_s);
  ASSERT_TRUE(ListsEntries(*window_, {u"sub/deep/c.html"_s}));
  QStringList added = Indexes().entryList(QDir::Dirs | QDir::NoDotAndDotDot);
  // Removing each earlier folder leaves what this run added, which must be exactly one.
  for (const QString& index : indexesBefore_) added.removeOne(index);
  ASSERT_EQ(added.size(), 1);
  EXPECT_TRUE(QDir(Indexes().filePath(added.front())).exists(u"iamglass"_s))
      << "an index of its own, straight in the cache folder";
}

}  // namespace

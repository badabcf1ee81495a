// The folder's index through the real library, on real files: what a question finds, which pages
// are walked, and how the kept index lives in the cache.
#include "search/FolderIndex.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "search/PageText.h"
#include "support/TemporaryFolder.h"

namespace {

namespace fs = std::filesystem;

// Keeps only each hit's relative path, in the order the hits came.
std::vector<std::u16string> Paths(const std::vector<search::SearchHit>& hits) {
  std::vector<std::u16string> paths;
  for (const search::SearchHit& hit : hits) paths.push_back(hit.relativePath);
  return paths;
}

// Sorting lets cases compare the found pages without depending on ranking.
std::vector<std::u16string> Sorted(std::vector<std::u16string> paths) {
  std::sort(paths.begin(), paths.end());
  return paths;
}

void Write(const fs::path& path, const std::string& content) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << content;
}

// Lists every entry below the folder, sorted, so two snapshots compare equal only if nothing was
// added or removed; the iterator does not descend into directory links by default, so the loop
// link below cannot trap it.
std::vector<fs::path> Contents(const fs::path& folder) {
  std::vector<fs::path> contents(fs::recursive_directory_iterator(folder), {});
  std::sort(contents.begin(), contents.end());
  return contents;
}

class FolderIndexTest : public testing::Test {
 protected:
  // Runs one update against the shared stop flag and keeps only the last progress report the
  // callback received; with no report it stays default-constructed.
  search::IndexProgress Update(search::FolderIndex& index) {
    search::IndexProgress last;
    index.Update(stop_, [&](const search::IndexProgress& progress) { last = progress; });
    return last;
  }

  // A limit of 100 hits exceeds every page these tests write, and sorting makes the result
  // independent of ranking.
  std::vector<std::u16string> Find(const search::FolderIndex& index, std::u16string_view words) {
    return Sorted(Paths(index.Search(words, 100)));
  }

  TemporaryFolder folder_;
  TemporaryFolder cache_;
  std::atomic<bool> stop_ = false;
};

struct QuestionCase {
  const char16_t* question;
  std::vector<std::u16string> found;
};

class Questions : public FolderIndexTest, public testing::WithParamInterface<QuestionCase> {};

// Each case builds six pages and a fresh index, then checks one question against them.
TEST_P(Questions, FindThePagesThatHoldEveryWord) {
  folder_.Page("cafe.html", "Menu", "<p>Le caf\xC3\xA9 est ouvert. <b>Running</b> late.</p>");
  folder_.Page("ja.html", "日本語", "<p>これはデータ検索の例です</p>");
  folder_.Page("check.html", "検査", "<p>検査する</p>");
  folder_.Page("code.html", "Code",
               "<script>var hiddenword = 1;</script><style>.styleword{}</style>"
               "<p title=\"attributeword\">orchard apples <!-- commentword --></p>");
  // A long run of text with no place to fold it apart but between its characters.
  std::string voiced;
  // 3000 three-byte characters make 9000 bytes on each side of the word sought.
  for (int i = 0; i < 3000; ++i) voiced += "\xE3\x81\x8C";  // が
  folder_.Page("long.html", "Long", "<p>" + voiced + "ガイドブック" + voiced + "</p>");
  // Written as raw markup two folders down, so its relative path and its heading are tested too.
  Write(folder_.Path() / "sub" / "deep" / "nested.htm",
        "<title>Nested</title><h2>Orchard</h2><p>apples and pears</p>");
  search::FolderIndex index(folder_.Text(), cache_.Text());
  Update(index);
  EXPECT_EQ(Find(index, GetParam().question), GetParam().found);
}

// "orch" finds code.html through its body and nested.htm through its heading; the last case must
// find nothing rather than fail on stray quotes and operators.
INSTANTIATE_TEST_SUITE_P(
    Cases, Questions,
    testing::Values(
        QuestionCase{u"cafe", {u"cafe.html"}},         // accents ignored
        QuestionCase{u"CAFÉ ouvert", {u"cafe.html"}},  // case too, every word needed
        QuestionCase{u"runs", {u"cafe.html"}},         // other forms of English words
        QuestionCase{u"検索", {u"ja.html"}},           // inside unspaced text, not 検査
        QuestionCase{u"検査", {u"check.html"}},
        QuestionCase{u"ガイド", {u"long.html"}},    // voicing marks are kept
        QuestionCase{u"ｃａｆｅ", {u"cafe.html"}},  // full-width letters are letters
        QuestionCase{u"orch", {u"code.html", u"sub/deep/nested.htm"}},  // the last word as a start
        QuestionCase{u"apples pea", {u"sub/deep/nested.htm"}},
        QuestionCase{u"hiddenword", {}},  // scripts, styles, attributes, comments are not text
        QuestionCase{u"styleword", {}}, QuestionCase{u"attributeword", {}},
        QuestionCase{u"commentword", {}}, QuestionCase{u"nowhere", {}},
        QuestionCase{u"\"unbalanced (AND", {}}));

TEST_F(FolderIndexTest, TitlesAndHeadingsWeighMoreAndHitsHaveTitlesAndSnippets) {
  folder_.Page("body.html", "Other", "<p>Words about an orchard among many other words.</p>");
  folder_.Page("title.html", "Orchard", "<p>Fruit trees.</p>");
  search::FolderIndex index(folder_.Text(), cache_.Text());
  Update(index);
  // The word is only in title.html's title and only in body.html's body, so title.html coming
  // first shows the title weighs more.
  const std::vector<search::SearchHit> hits = index.Search(u"orchard", 10);
  ASSERT_EQ(hits.size(), 2U);
  EXPECT_EQ(hits[0].relativePath, u"title.html");
  EXPECT_EQ(hits[1].title, u"Other");
  EXPECT_NE(index.Snippet(u"body.html").value_or(u"").find(u"about an orchard"),
            std::u16string::npos);
  // A page not in the index gives an empty string, not an absent value.
  EXPECT_EQ(index.Snippet(u"not-found.html"), std::u16string());
}

// Sets up a link out of the folder, a link back to its parent, a second name for sub, a pipe and a
// dangling link.
TEST_F(FolderIndexTest, WalksNoLinkOutOrRoundALoopAndCountsWhatItCannotRead) {
  TemporaryFolder outside;
  outside.Page("outside.html", "Outside", "<p>fruit</p>");
  folder_.Page("in.html", "In", "<p>fruit</p>");
  Write(folder_.Path() / "sub" / "below.html", "<p>fruit</p>");
  fs::create_directory_symlink(outside.Path(), folder_.Path() / "out");  // leads out
  fs::create_directory_symlink("..", folder_.Path() / "sub" / "loop");   // leads round
  fs::create_directory_symlink(folder_.Path() / "sub", folder_.Path() / "again");
  // A named pipe whose name matches the mask but is not a regular file.
  ASSERT_EQ(mkfifo((folder_.Path() / "fifo.html").c_str(), 0644), 0);
  fs::create_symlink("missing.html", folder_.Path() / "dangling.html");
  // Snapshot before indexing, compared at the end to show the index writes only to the cache.
  const auto before = Contents(folder_.Path());
  search::FolderIndex index(folder_.Text(), cache_.Text());
  const search::IndexProgress progress = Update(index);
  const std::vector<std::u16string> found = Find(index, u"fruit");
  // The subfolder is walked once, through whichever name was met first.
  const std::vector<std::u16string> throughSub{u"in.html", u"sub/below.html"};
  const std::vector<std::u16string> throughLink{u"again/below.html", u"in.html"};
  EXPECT_TRUE(found == throughSub || found == throughLink);
  // Four are met: in.html, below.html once, the pipe and the dangling link; outside.html is never
  // reached, and the last two are counted as skipped.
  EXPECT_EQ(progress.total, 4U);
  EXPECT_EQ(progress.indexed, 2U);
  EXPECT_EQ(progress.skipped, 2U);
  EXPECT_EQ(Contents(folder_.Path()), before);  // nothing written inside the folder
}

TEST_F(FolderIndexTest, HostilePagesAreReadUpToTheirBounds) {
  // Whole filler paragraphs are added until the markup passes kMostMarkupBytes, so lastword lies
  // beyond the bound and firstword within it.
  std::string big = "<title>Big</title><p>firstword</p>";
  while (big.size() <= search::kMostMarkupBytes) big += "<p>filler words</p>\n";
  Write(folder_.Path() / "big.html", big + "<p>lastword</p>");
  std::string deep = "<p>shallowword</p>";
  // A million unclosed elements put deepword past the bound on open elements.
  for (int i = 0; i < 1'000'000; ++i) deep += "<div>";
  Write(folder_.Path() / "deep.html", deep + "deepword");
  Write(folder_.Path() / "invalid.html", "<p>validword \xFF\xFE\xC0\x80 \xED\xA0\x80</p>");
  search::FolderIndex index(folder_.Text(), cache_.Text());
  const search::IndexProgress progress = Update(index);
  // Pages cut at a bound or holding invalid bytes still count as indexed, not skipped.
  EXPECT_EQ(progress.indexed, 3U);
  EXPECT_EQ(progress.skipped, 0U);
  EXPECT_EQ(Find(index, u"firstword"), std::vector<std::u16string>{u"big.html"});
  EXPECT_TRUE(Find(index, u"lastword").empty()) << "past the bound on bytes read";
  EXPECT_EQ(Find(index, u"shallowword"), std::vector<std::u16string>{u"deep.html"});
  EXPECT_TRUE(Find(index, u"deepword").empty()) << "past the bound on open elements";
  EXPECT_EQ(Find(index, u"validword"), std::vector<std::u16string>{u"invalid.html"});
}

TEST_F(FolderIndexTest, AKeptIndexAnswersAtOnceAndUpdatesByStamp) {
  folder_.Page("kept.html", "Kept", "<p>plum</p>");
  folder_.Page("changed.html", "Changed", "<p>plum</p>");
  folder_.Page("gone.html", "Gone", "<p>plum</p>");
  {
    search::FolderIndex index(folder_.Text(), cache_.Text());
    Update(index);
    EXPECT_FALSE(index.InMemory());
  }
  folder_.Page("changed.html", "Changed", "<p>quince, now longer</p>");
  fs::remove(folder_.Path() / "gone.html");
  folder_.Page("new.html", "New", "<p>plum</p>");
  search::FolderIndex index(folder_.Text(), cache_.Text());
  // Before any update, the reopened index answers from what was kept, so the removed page and the
  // page's old word still show.
  EXPECT_EQ(Find(index, u"plum"),
            (std::vector<std::u16string>{u"changed.html", u"gone.html", u"kept.html"}));
  // After the update, stamps decide: kept.html stays, changed.html is read again, gone.html goes
  // and new.html comes in.
  Update(index);
  EXPECT_EQ(Find(index, u"plum"), (std::vector<std::u16string>{u"kept.html", u"new.html"}));
  EXPECT_EQ(Find(index, u"quince"), std::vector<std::u16string>{u"changed.html"});
}

// Each folder's index has a folder of its own in the cache.
fs::path OnlyIndexIn(const fs::path& cache) {
  // Records a failure unless the cache holds exactly one entry, and gives an empty path when there
  // is none.
  std::vector<fs::path> indexes(fs::directory_iterator(cache), {});
  EXPECT_EQ(indexes.size(), 1U);
  return indexes.empty() ? fs::path() : indexes.front();
}

TEST_F(FolderIndexTest, ADamagedOrForeignIndexIsRebuilt) {
  folder_.Page("page.html", "Page", "<p>damson</p>");
  TemporaryFolder other;
  other.Page("other.html", "Other", "<p>greengage</p>");
  TemporaryFolder otherCache;
  {
    search::FolderIndex index(folder_.Text(), cache_.Text());
    Update(index);
    search::FolderIndex foreign(other.Text(), otherCache.Text());
    Update(foreign);
  }
  const fs::path kept = OnlyIndexIn(cache_.Path());
  fs::remove_all(kept);
  fs::copy(OnlyIndexIn(otherCache.Path()), kept);  // another folder's index in its place
  {
    search::FolderIndex index(folder_.Text(), cache_.Text());
    // The foreign index must not be trusted, so the other folder's word is never found.
    EXPECT_TRUE(Find(index, u"greengage").empty());
    Update(index);
    EXPECT_EQ(Find(index, u"damson"), std::vector<std::u16string>{u"page.html"});
    EXPECT_FALSE(index.InMemory());
  }
  // Every file of the kept index is overwritten, and the next update must still rebuild it in the
  // cache.
  for (const fs::directory_entry& file : fs::directory_iterator(kept)) {
    Write(file.path(), "damaged");
  }
  search::FolderIndex index(folder_.Text(), cache_.Text());
  Update(index);
  EXPECT_EQ(Find(index, u"damson"), std::vector<std::u16string>{u"page.html"});
  EXPECT_FALSE(index.InMemory());
}

TEST_F(FolderIndexTest, ALockedOrUnwritableCacheGivesAnIndexInMemory) {
  folder_.Page("page.html", "Page", "<p>medlar</p>");
  // holder keeps the cache while it lives, so second, on the same cache, falls back to memory.
  search::FolderIndex holder(folder_.Text(), cache_.Text());
  search::FolderIndex second(folder_.Text(), cache_.Text());
  EXPECT_TRUE(second.InMemory());
  Write(cache_.Path() / "file", "not a folder");
  // A path below a regular file cannot become a folder, so this index is in memory too.
  search::FolderIndex unwritable(folder_.Text(), (cache_.Text() + u"/file"));
  EXPECT_TRUE(unwritable.InMemory());
  // Both fallback indexes still update and answer questions.
  for (search::FolderIndex* index : {&second, &unwritable}) {
    Update(*index);
    EXPECT_EQ(Find(*index, u"medlar"), std::vector<std::u16string>{u"page.html"});
  }
}

TEST_F(FolderIndexTest, AStoppedUpdateIndexesNothingAndLeavesTheIndexWhole) {
  folder_.Page("page.html", "Page", "<p>sloe</p>");
  search::FolderIndex index(folder_.Text(), cache_.Text());
  // Set before the update starts, so nothing is indexed; the later run shows the stopped one left
  // the index usable.
  stop_ = true;
  Update(index);
  EXPECT_TRUE(Find(index, u"sloe").empty());
  stop_ = false;
  Update(index);
  EXPECT_EQ(Find(index, u"sloe"), std::vector<std::u16string>{u"page.html"});
}

}  // namespace

#include "search/PageText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct TextCase {
  const char* markup;
  const char* title;
  const char* headings;
  const char* body;
};

class PageTextCases : public testing::TestWithParam<TextCase> {};

TEST_P(PageTextCases, AreWhatAReaderSees) {
  const search::PageText text = search::ExtractPageText(GetParam().markup);
  EXPECT_EQ(text.title, GetParam().title);
  EXPECT_EQ(text.headings, GetParam().headings);
  EXPECT_EQ(text.body, GetParam().body);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PageTextCases,
    testing::Values(
        // scripts, styles, templates and the head are never text; comments neither
        TextCase{"<title>T</title><style>p{color:red}</style><script>var secret=1</script>"
                 "<body><!-- hidden --><p>shown</p><template>kept out</template>"
                 "<noscript>no script</noscript></body>",
                 "T", "", "shown"},
        // entities are decoded, white space collapsed, attribute values left out
        TextCase{"<p title=\"attribute\" class=\"x\">caf&eacute; &amp;\n\t bold&nbsp;x</p>", "", "",
                 "caf\xC3\xA9 & bold\xC2\xA0x"},
        // images speak their alternative texts; inline elements join their words
        TextCase{"<p>a<b>b</b>c <img src=x.png alt=\"picture words\"> d</p>", "", "",
                 "abc picture words d"},
        // blocks and cells keep their words apart
        TextCase{"<table><tr><td>one</td><td>two</td></tr></table><div>three</div>four", "", "",
                 "one two three four"},
        // headings count twice: as headings, and as the text they are
        TextCase{"<h1>Head <i>ing</i></h1><p>text</p><h3>Other</h3>", "", "Head ing Other",
                 "Head ing text Other"},
        // broken markup reads as a browser reads it: a stray end tag is dropped, an unclosed
        // element closes at the end
        TextCase{"<title>A  Title</title></td><p>open <b>bold", "A Title", "", "open bold"},
        // invalid bytes read as U+FFFD
        TextCase{"<p>a\xFF"
                 "b</p>",
                 "", "",
                 "a\xEF\xBF\xBD"
                 "b"}));

TEST(PageText, APageOfAMillionNestedElementsIsReadUpToItsBound) {
  std::string markup = "<title>Deep</title><p>before the depths</p>";
  for (int i = 0; i < 1'000'000; ++i) markup += "<div>";
  markup += "lost in the depths";
  const search::PageText text = search::ExtractPageText(markup);
  EXPECT_EQ(text.title, "Deep");
  EXPECT_EQ(text.body, "before the depths");
}

TEST(PageText, ElementsThatCloseThemselvesDoNotCountTowardsTheBound) {
  std::string markup;
  for (std::size_t i = 0; i < 3 * search::kMostOpenElements; ++i) markup += "<p>x<li>y<br>";
  markup += "<p>the end";
  EXPECT_TRUE(search::ExtractPageText(markup).body.ends_with("the end"));
}

}  // namespace

#include "search/PageDecoding.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct DecodingCase {
  std::string bytes;
  std::string utf8;
};

class PageDecodingCases : public testing::TestWithParam<DecodingCase> {};

TEST_P(PageDecodingCases, ReadThePageAsTheEngineShowsIt) {
  EXPECT_EQ(search::PageUtf8(GetParam().bytes, true), GetParam().utf8);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PageDecodingCases,
    testing::Values(
        // valid UTF-8 passes as it is; its byte order mark goes
        DecodingCase{"caf\xC3\xA9", "caf\xC3\xA9"},
        DecodingCase{"\xEF\xBB\xBF"
                     "caf\xC3\xA9",
                     "caf\xC3\xA9"},
        // a UTF-16 byte order mark wins over any declaration
        DecodingCase{std::string("\xFF\xFE<\0p\0>\0\xE9\0", 10), "<p>\xC3\xA9"},
        // a declared character set; Latin-1 is read as windows-1252, as browsers do
        DecodingCase{"<meta charset=shift_jis>\x8C\x9F\x8D\xF5",
                     "<meta charset=shift_jis>\xE6\xA4\x9C\xE7\xB4\xA2"},
        DecodingCase{"<meta charset=iso-8859-1>\x93q\x94",
                     "<meta charset=iso-8859-1>\xE2\x80\x9Cq\xE2\x80\x9D"},
        // invalid UTF-8 without a declaration, and an unknown declaration: the engine's default
        DecodingCase{"caf\xE9 \x80", "caf\xC3\xA9 \xE2\x82\xAC"},
        DecodingCase{"<meta charset=no-such-set>\xE9", "<meta charset=no-such-set>\xC3\xA9"}));

TEST(PageDecoding, ASequenceCutOffByTheEndOfWhatWasReadStillCountsAsUtf8) {
  const std::string start = "caf\xC3\xA9 \xE6\xA4";  // the file goes on past the cut
  EXPECT_EQ(search::PageUtf8(start, false), start);
  EXPECT_NE(search::PageUtf8(start, true), start);
}

}  // namespace

#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// What a reader sees of a page, as words to search: the text of its body, its title, its headings
// and the alternative texts of its images; never scripts, styles, templates, comments, tags or
// attribute values. The page is parsed as a browser parses it (an HTML5 parser), so broken markup
// yields the text a browser would show.
namespace search {

struct PageText {
  std::string title;     // UTF-8, white space collapsed
  std::string headings;  // the text of h1 to h6, one after the other
  std::string body;      // everything shown, headings included
};

// The parser's time grows with the square of the elements left open at once, and its tree with the
// markup, so a page is read only so far: the markup up to the point where, by a cheap count of
// start and end tags, more than `kMostOpenElements` elements would be open (real pages stay below a
// few hundred; a page of a million nested elements is read up to there). Callers read no more than
// `kMostMarkupBytes` of a file.
inline constexpr std::size_t kMostOpenElements = 2000;
inline constexpr std::size_t kMostMarkupBytes = 8 * 1024 * 1024;

// The page's text. The markup is UTF-8; invalid bytes read as U+FFFD.
PageText ExtractPageText(std::string_view utf8Markup);

}  // namespace search

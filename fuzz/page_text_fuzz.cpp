// The text of any markup is valid UTF-8 with its white space collapsed, and plain text reads as
// itself with its white space collapsed, the rule a browser follows for such text.
#include <cstdlib>
#include <string>

#include "core/encoding.h"
#include "fuzz/FuzzInput.h"
#include "search/PageText.h"

namespace {

bool IsSpace(char byte) {
  return byte == ' ' || byte == '\t' || byte == '\n' || byte == '\r' || byte == '\f';
}

bool IsCollapsed(const std::string& text) {
  if (!text.empty() && (text.front() == ' ' || text.back() == ' ')) return false;
  for (const char byte : text) {
    if (IsSpace(byte) && byte != ' ') return false;
  }
  return text.find("  ") == std::string::npos;
}

bool IsValidUtf8(const std::string& text) {
  core::Utf8Check check;
  check.Feed(text);
  return check.Valid();
}

// Plain text as a reader sees it: runs of white space one space, none at the ends.
std::string Collapsed(std::string_view text) {
  std::string collapsed;
  for (const char byte : text) {
    if (!IsSpace(byte)) {
      collapsed += byte;
    } else if (!collapsed.empty() && collapsed.back() != ' ') {
      collapsed += ' ';
    }
  }
  if (!collapsed.empty() && collapsed.back() == ' ') collapsed.pop_back();
  return collapsed;
}

// Printable ASCII and white space, with no tag, reference or carriage return (which the parser
// makes a line feed).
bool IsPlainText(std::string_view bytes) {
  for (const char byte : bytes) {
    const bool printable = (byte >= ' ' && byte < 0x7F) || (IsSpace(byte) && byte != '\r');
    if (!printable || byte == '<' || byte == '&') return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view markup = fuzz_input::Bytes(data, size);
  const search::PageText text = search::ExtractPageText(markup);
  for (const std::string* part : {&text.title, &text.headings, &text.body}) {
    if (!IsValidUtf8(*part) || !IsCollapsed(*part)) std::abort();
  }
  if (IsPlainText(markup) && text.body != Collapsed(markup)) std::abort();
  return 0;
}

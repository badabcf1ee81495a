#include "search/PageText.h"

#include <gumbo.h>

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

namespace search {
namespace {

// Elements whose content a reader never sees as text.
bool IsHidden(GumboTag tag) {
  switch (tag) {
    case GUMBO_TAG_SCRIPT:
    case GUMBO_TAG_STYLE:
    case GUMBO_TAG_TEMPLATE:
    case GUMBO_TAG_NOSCRIPT:
    case GUMBO_TAG_NOEMBED:
    case GUMBO_TAG_NOFRAMES:
    case GUMBO_TAG_IFRAME:
    case GUMBO_TAG_OBJECT:
    case GUMBO_TAG_HEAD:
      return true;
    default:
      return false;
  }
}

// Elements shown apart from the text around them, so that their words do not run together with
// their neighbours' ("<td>a</td><td>b</td>" is "a b", "<b>a</b>b" is "ab").
bool IsBlock(GumboTag tag) {
  static constexpr std::array kBlocks = {
      GUMBO_TAG_ADDRESS,  GUMBO_TAG_ARTICLE,    GUMBO_TAG_ASIDE,   GUMBO_TAG_BLOCKQUOTE,
      GUMBO_TAG_BR,       GUMBO_TAG_BUTTON,     GUMBO_TAG_CAPTION, GUMBO_TAG_DD,
      GUMBO_TAG_DETAILS,  GUMBO_TAG_DIV,        GUMBO_TAG_DL,      GUMBO_TAG_DT,
      GUMBO_TAG_FIELDSET, GUMBO_TAG_FIGCAPTION, GUMBO_TAG_FIGURE,  GUMBO_TAG_FOOTER,
      GUMBO_TAG_FORM,     GUMBO_TAG_H1,         GUMBO_TAG_H2,      GUMBO_TAG_H3,
      GUMBO_TAG_H4,       GUMBO_TAG_H5,         GUMBO_TAG_H6,      GUMBO_TAG_HEADER,
      GUMBO_TAG_HR,       GUMBO_TAG_IMG,        GUMBO_TAG_INPUT,   GUMBO_TAG_LEGEND,
      GUMBO_TAG_LI,       GUMBO_TAG_MAIN,       GUMBO_TAG_NAV,     GUMBO_TAG_OL,
      GUMBO_TAG_OPTION,   GUMBO_TAG_P,          GUMBO_TAG_PRE,     GUMBO_TAG_SECTION,
      GUMBO_TAG_SELECT,   GUMBO_TAG_SUMMARY,    GUMBO_TAG_TABLE,   GUMBO_TAG_TD,
      GUMBO_TAG_TEXTAREA, GUMBO_TAG_TH,         GUMBO_TAG_TR,      GUMBO_TAG_UL,
      GUMBO_TAG_AREA,     GUMBO_TAG_BODY,       GUMBO_TAG_TITLE,
  };
  return std::find(kBlocks.begin(), kBlocks.end(), tag) != kBlocks.end();
}

bool IsHeading(GumboTag tag) { return tag >= GUMBO_TAG_H1 && tag <= GUMBO_TAG_H6; }

bool IsSpace(char byte) {
  return byte == ' ' || byte == '\t' || byte == '\n' || byte == '\r' || byte == '\f';
}

// Appends text with its white space collapsed to single spaces.
void AppendCollapsed(std::string& out, std::string_view text) {
  for (const char byte : text) {
    if (!IsSpace(byte)) {
      out += byte;
    } else if (!out.empty() && out.back() != ' ') {
      out += ' ';
    }
  }
}

void AppendBreak(std::string& out) {
  if (!out.empty() && out.back() != ' ') out += ' ';
}

void Trim(std::string& text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
}

// The image's alternative text, which a reader sees in its place or hears read.
const char* AlternativeText(const GumboElement& element) {
  if (element.tag != GUMBO_TAG_IMG && element.tag != GUMBO_TAG_AREA &&
      element.tag != GUMBO_TAG_INPUT) {
    return nullptr;
  }
  const GumboAttribute* alt = gumbo_get_attribute(&element.attributes, "alt");
  return alt ? alt->value : nullptr;
}

const GumboVector& ChildrenOf(const GumboNode& node) {
  return node.type == GUMBO_NODE_DOCUMENT ? node.v.document.children : node.v.element.children;
}

class TextCollector {
 public:
  explicit TextCollector(PageText& text) : text_(text) {}

  // Walks the tree with a stack of its own: a step enters a node, and a node's closing step
  // (its end, for block and heading bookkeeping) comes after its children's.
  void Collect(const GumboNode* root) {
    std::vector<Step> steps{{root, false}};
    while (!steps.empty()) {
      const Step step = steps.back();
      steps.pop_back();
      if (step.leaving) {
        Leave(step.node->v.element);
        continue;
      }
      if (!Enter(step.node)) continue;
      if (step.node->type == GUMBO_NODE_ELEMENT) steps.push_back({step.node, true});
      const GumboVector& children = ChildrenOf(*step.node);
      for (unsigned i = children.length; i > 0; --i) {
        steps.push_back({static_cast<const GumboNode*>(children.data[i - 1]), false});
      }
    }
    Trim(text_.title);
    Trim(text_.headings);
    Trim(text_.body);
  }

 private:
  struct Step {
    const GumboNode* node;
    bool leaving;
  };

  // Takes a node's own text; true when its children are to be walked.
  bool Enter(const GumboNode* node) {
    switch (node->type) {
      case GUMBO_NODE_TEXT:
      case GUMBO_NODE_CDATA:
      case GUMBO_NODE_WHITESPACE:
        AddText(node->v.text.text);
        return false;
      case GUMBO_NODE_DOCUMENT:
      case GUMBO_NODE_ELEMENT:
        break;
      default:  // comments and templates
        return false;
    }
    if (node->type == GUMBO_NODE_DOCUMENT) {
      WalkTitle(node);
      return true;
    }
    const GumboElement& element = node->v.element;
    if (IsHidden(element.tag) || element.tag == GUMBO_TAG_TITLE) return false;
    if (IsBlock(element.tag)) AppendBreak(text_.body);
    if (IsHeading(element.tag)) ++inHeading_;
    if (const char* alt = AlternativeText(element)) {
      AddText(alt);
      AppendBreak(text_.body);
    }
    return true;
  }

  void Leave(const GumboElement& element) {
    if (IsBlock(element.tag)) AppendBreak(text_.body);
    if (IsHeading(element.tag)) {
      --inHeading_;
      AppendBreak(text_.headings);
    }
  }

  void AddText(std::string_view text) {
    AppendCollapsed(text_.body, text);
    if (inHeading_ > 0) AppendCollapsed(text_.headings, text);
  }

  // The document's title is the first <title> element's text, wherever the parser put it.
  void WalkTitle(const GumboNode* document) {
    std::vector<const GumboNode*> pending{document};
    while (!pending.empty()) {
      const GumboNode* node = pending.back();
      pending.pop_back();
      if (node->type == GUMBO_NODE_ELEMENT) {
        const GumboElement& element = node->v.element;
        if (element.tag == GUMBO_TAG_TITLE) {
          for (unsigned i = 0; i < element.children.length; ++i) {
            const auto* child = static_cast<const GumboNode*>(element.children.data[i]);
            if (child->type == GUMBO_NODE_TEXT || child->type == GUMBO_NODE_WHITESPACE) {
              AppendCollapsed(text_.title, child->v.text.text);
            }
          }
          return;
        }
        // the title lies in the head, or straight below the document's root
        if (element.tag != GUMBO_TAG_HTML && element.tag != GUMBO_TAG_HEAD) continue;
      } else if (node->type != GUMBO_NODE_DOCUMENT) {
        continue;
      }
      const GumboVector& children = ChildrenOf(*node);
      for (unsigned i = children.length; i > 0; --i) {
        pending.push_back(static_cast<const GumboNode*>(children.data[i - 1]));
      }
    }
  }

  PageText& text_;
  int inHeading_ = 0;
};

// Elements that hold no content or that the next of their kind closes: they do not stay open.
bool LeavesNothingOpen(std::string_view name) {
  static constexpr std::array<std::string_view, 26> kNames = {
      "area",  "base",  "br",   "col",   "dd",     "dt",    "embed", "hr",      "img",
      "input", "li",    "link", "meta",  "option", "p",     "param", "source",  "tbody",
      "td",    "tfoot", "th",   "thead", "tr",     "track", "wbr",   "optgroup"};
  return std::find(kNames.begin(), kNames.end(), name) != kNames.end();
}

bool IsAsciiLetter(char byte) {
  return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z');
}

// The markup up to the point where more than kMostOpenElements elements would be open, counted
// roughly: a start tag opens one unless it names an element that stays empty or closes by itself,
// an end tag closes one. Comments and the text of scripts and styles are passed over.
std::string_view WithinOpenElementBound(std::string_view markup) {
  std::size_t open = 0;
  std::size_t tagEnd = 0;  // the first ">" after the tag's name, kept so that no byte is looked
                           // at twice however many "<" come before one ">"
  std::size_t at = markup.find('<');
  while (at != std::string_view::npos && at + 1 < markup.size()) {
    const char next = markup[at + 1];
    std::size_t end = at + 1;
    if (markup.compare(at, 4, "<!--") == 0) {
      end = markup.find("-->", at + 4);
    } else if (next == '/') {
      if (open > 0) --open;
    } else if (IsAsciiLetter(next)) {
      std::size_t nameEnd = at + 1;
      while (nameEnd < markup.size() && IsAsciiLetter(markup[nameEnd])) ++nameEnd;
      std::string name(markup.substr(at + 1, nameEnd - at - 1));
      std::transform(name.begin(), name.end(), name.begin(), [](char byte) {
        return byte >= 'A' && byte <= 'Z' ? static_cast<char>(byte + ('a' - 'A')) : byte;
      });
      if (tagEnd < nameEnd) tagEnd = markup.find('>', nameEnd);
      if (tagEnd == std::string_view::npos) break;  // no tag after this one is ever finished
      const bool selfClosing = markup[tagEnd - 1] == '/';
      if (name == "script" || name == "style") {
        end = markup.find("</", tagEnd);
        if (end != std::string_view::npos) end += 2;  // its end tag closes nothing counted
      } else if (!selfClosing && !LeavesNothingOpen(name) && ++open > kMostOpenElements) {
        return markup.substr(0, at);
      }
    }
    if (end == std::string_view::npos) break;
    at = markup.find('<', end);
  }
  return markup;
}

struct OutputDeleter {
  void operator()(GumboOutput* output) const {
    gumbo_destroy_output(&kGumboDefaultOptions, output);
  }
};

}  // namespace

PageText ExtractPageText(std::string_view utf8Markup) {
  utf8Markup = WithinOpenElementBound(utf8Markup);
  GumboOptions options = kGumboDefaultOptions;
  options.max_errors = 0;  // the parse errors are not wanted, only the tree
  const std::unique_ptr<GumboOutput, OutputDeleter> output(
      gumbo_parse_with_options(&options, utf8Markup.data(), utf8Markup.size()));
  PageText text;
  if (output) TextCollector(text).Collect(output->document);
  return text;
}

}  // namespace search

/*
 * Types local files by name and chooses the character set they are served and read in.
 * ContentTypeByName binary-searches the lower-cased extension in a table that must stay sorted.
 * PublishedName strips what savers add to a name, and MayServeWithoutType decides when a file
 * without an extension may still be served. CharsetToDeclare and PageCharset look at a file's
 * first bytes in a fixed order: a byte order mark, then a <meta> charset found by
 * HtmlCharsetDeclaration, then whether the start is valid UTF-8.
 */
#include "core/content_types.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <string>

namespace core {
namespace {

struct TypeByExtension {
  std::u16string_view extension;  // lower case, without the dot
  std::string_view type;
};

// The types a browser's file loader gives the names pages use, sorted by extension.
constexpr std::array kTypesByExtension = {
    TypeByExtension{u"apng", "image/apng"},
    TypeByExtension{u"avif", "image/avif"},
    TypeByExtension{u"bmp", "image/bmp"},
    TypeByExtension{u"css", "text/css"},
    TypeByExtension{u"csv", "text/csv"},
    TypeByExtension{u"eot", "application/vnd.ms-fontobject"},
    TypeByExtension{u"flac", "audio/flac"},
    TypeByExtension{u"gif", "image/gif"},
    TypeByExtension{u"htm", "text/html"},
    TypeByExtension{u"html", "text/html"},
    TypeByExtension{u"ico", "image/vnd.microsoft.icon"},
    TypeByExtension{u"jfif", "image/jpeg"},
    TypeByExtension{u"jpeg", "image/jpeg"},
    TypeByExtension{u"jpg", "image/jpeg"},
    TypeByExtension{u"js", "text/javascript"},
    TypeByExtension{u"json", "application/json"},
    TypeByExtension{u"m4a", "audio/x-m4a"},
    TypeByExtension{u"m4v", "video/mp4"},
    TypeByExtension{u"mjs", "text/javascript"},
    TypeByExtension{u"mp3", "audio/mpeg"},
    TypeByExtension{u"mp4", "video/mp4"},
    TypeByExtension{u"oga", "audio/ogg"},
    TypeByExtension{u"ogg", "audio/ogg"},
    TypeByExtension{u"ogv", "video/ogg"},
    TypeByExtension{u"opus", "audio/ogg"},
    TypeByExtension{u"otf", "font/otf"},
    TypeByExtension{u"pdf", "application/pdf"},
    TypeByExtension{u"png", "image/png"},
    TypeByExtension{u"shtml", "text/html"},
    TypeByExtension{u"svg", "image/svg+xml"},
    TypeByExtension{u"text", "text/plain"},
    TypeByExtension{u"tif", "image/tiff"},
    TypeByExtension{u"tiff", "image/tiff"},
    TypeByExtension{u"ttc", "font/collection"},
    TypeByExtension{u"ttf", "font/ttf"},
    TypeByExtension{u"txt", "text/plain"},
    TypeByExtension{u"vtt", "text/vtt"},
    TypeByExtension{u"wasm", "application/wasm"},
    TypeByExtension{u"wav", "audio/wav"},
    TypeByExtension{u"webm", "video/webm"},
    TypeByExtension{u"webp", "image/webp"},
    TypeByExtension{u"woff", "font/woff"},
    TypeByExtension{u"woff2", "font/woff2"},
    TypeByExtension{u"xht", "application/xhtml+xml"},
    TypeByExtension{u"xhtml", "application/xhtml+xml"},
    TypeByExtension{u"xml", "text/xml"},
    TypeByExtension{u"xsl", "text/xml"},
    TypeByExtension{u"xslt", "text/xml"},
};

// ContentTypeByName's lower_bound depends on this order. A row added out of place stops the build
// instead of silently making lookups miss.
static_assert(std::is_sorted(kTypesByExtension.begin(), kTypesByExtension.end(),
                             [](const TypeByExtension& a, const TypeByExtension& b) {
                               return a.extension < b.extension;
                             }));

char AsciiLower(char byte) { return byte >= 'A' && byte <= 'Z' ? byte + ('a' - 'A') : byte; }

std::string AsciiLower(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](char byte) { return AsciiLower(byte); });
  return lower;
}

std::u16string AsciiLower(std::u16string_view text) {
  std::u16string lower(text);
  for (char16_t& unit : lower) {
    if (unit >= u'A' && unit <= u'Z') unit += u'a' - u'A';
  }
  return lower;
}

bool StartsWithByteOrderMark(std::string_view bytes) {
  // These are the UTF-8, UTF-16 big-endian and UTF-16 little-endian marks, the same three that
  // PageCharset maps to character sets.
  return bytes.starts_with("\xEF\xBB\xBF") || bytes.starts_with("\xFE\xFF") ||
         bytes.starts_with("\xFF\xFE");
}

bool IsHtmlSpace(char byte) {
  return byte == ' ' || byte == '\t' || byte == '\n' || byte == '\f' || byte == '\r';
}

// The name after "charset" in a <meta> element: "=", then the name, quoted or not.
std::string CharsetName(std::string_view rest) {
  std::size_t at = 0;
  const auto skipSpaces = [&] {
    while (at < rest.size() && IsHtmlSpace(rest[at])) ++at;
  };
  skipSpaces();
  // When no "=" follows, the word named no value and the result is empty. For example, `charsetx`
  // gives an empty name.
  if (at == rest.size() || rest[at] != '=') return {};
  ++at;
  skipSpaces();
  // An opening quote is skipped, and no closing quote is required. The name stops at the first
  // byte that is not a letter, a digit or one of -_.:, so `="utf-8"` gives utf-8.
  if (at < rest.size() && (rest[at] == '"' || rest[at] == '\'')) ++at;
  const std::size_t start = at;
  while (at < rest.size() && (std::isalnum(static_cast<unsigned char>(rest[at])) ||
                              std::string_view("-_.:").find(rest[at]) != std::string_view::npos)) {
    ++at;
  }
  return std::string(rest.substr(start, at - start));
}

// The character set a <meta> element among the first bytes of an HTML document names, either as
// <meta charset=...> or as <meta http-equiv="Content-Type" content="...; charset=...">, in lower
// case; empty when a <meta> mentions a character set without a readable name. Nothing when no
// <meta> mentions one. Comments are skipped as a browser's prescan skips them.
std::optional<std::string> HtmlCharsetDeclaration(std::string_view head) {
  // The text is lowered so that <META and CHARSET match too, and only the first
  // kCharsetDeclarationReach bytes are searched.
  const std::string text = AsciiLower(head.substr(0, kCharsetDeclarationReach));
  for (std::size_t at = text.find('<'); at != std::string::npos; at = text.find('<', at + 1)) {
    if (text.compare(at, 4, "<!--") == 0) {
      // A comment with no "-->" within reach hides everything after it, so the result is nothing.
      at = text.find("-->", at + 4);
      if (at == std::string::npos) return std::nullopt;
      continue;
    }
    constexpr std::string_view kMeta = "<meta";
    const std::size_t after = at + kMeta.size();
    // A space or "/" must follow "<meta". This passes over <metadata>, a bare <meta>, and a
    // "<meta" at the very end of the reach.
    if (text.compare(at, kMeta.size(), kMeta) != 0 || after >= text.size() ||
        !(IsHtmlSpace(text[after]) || text[after] == '/')) {
      continue;
    }
    const std::size_t end = text.find('>', after);
    // When no '>' follows, end is npos and the attributes run to the end of the reach.
    const std::string_view attributes = std::string_view(text).substr(after, end - after);
    // The first "charset" anywhere in the element decides, whether it is an attribute or inside
    // content. For example, `content="text/html; charset=Shift_JIS"` gives shift_jis.
    if (const std::size_t charset = attributes.find("charset"); charset != std::string::npos) {
      return CharsetName(attributes.substr(charset + std::string_view("charset").size()));
    }
    if (end == std::string::npos) return std::nullopt;
    // Resuming at '>' skips any '<' inside the element's attribute values.
    at = end;
  }
  return std::nullopt;
}

bool HtmlDeclaresCharset(std::string_view head) { return HtmlCharsetDeclaration(head).has_value(); }

bool IsXmlType(std::string_view type) {
  return type == "text/xml" || type == "application/xml" || type.ends_with("+xml");
}

bool IsTextType(std::string_view type) {
  return type.starts_with("text/") || type == "application/json" ||
         type == "application/javascript";
}

// Names of keys and configuration files that carry no extension, as SSH and cloud tools write them.
constexpr std::array<std::u16string_view, 10> kKeyAndConfigurationNames = {
    u"authorized_keys", u"config",     u"credentials",   u"id_dsa", u"id_ecdsa",
    u"id_ecdsa_sk",     u"id_ed25519", u"id_ed25519_sk", u"id_rsa", u"known_hosts",
};

}  // namespace

std::u16string_view PublishedName(std::u16string_view fileName) {
  constexpr std::u16string_view kSavedSuffix = u".download";
  // The suffix is dropped only from a longer name, and case is ignored, so
  // "jquery.min.js.DOWNLOAD" becomes "jquery.min.js".
  if (fileName.size() > kSavedSuffix.size() &&
      AsciiLower(fileName.substr(fileName.size() - kSavedSuffix.size())) == kSavedSuffix) {
    fileName.remove_suffix(kSavedSuffix.size());
  }
  const std::u16string_view beforeQuery = fileName.substr(0, fileName.find(u'?'));
  // A name without '?' gives the whole name as beforeQuery, so the name comes back unchanged
  // whenever it has a dot.
  return beforeQuery.find(u'.') == std::u16string_view::npos ? fileName : beforeQuery;
}

bool MayServeWithoutType(PathStyle style, std::u16string_view pageFolder,
                         std::u16string_view path) {
  const std::optional<std::u16string_view> below = PartBelow(style, pageFolder, path);
  if (!below) return false;
  const std::u16string_view name = FileNamePart(style, *below);
  // A name with any '.' is refused here; it already had a chance to be typed by its extension.
  // Hidden file names fall under this test too.
  if (name.empty() || name.find(u'.') != std::u16string_view::npos) return false;
  if (std::find(kKeyAndConfigurationNames.begin(), kKeyAndConfigurationNames.end(),
                AsciiLower(name)) != kKeyAndConfigurationNames.end()) {
    return false;
  }
  // Checks every name along the relative path, folders included. A '.' at the start or right after
  // a separator marks a hidden folder, as in "assets/.cache/x".
  for (std::size_t at = 0; at < below->size(); ++at) {
    const bool startsName = at == 0 || IsNameSeparator(style, (*below)[at - 1]);
    if (startsName && (*below)[at] == u'.') return false;
  }
  return true;
}

std::string_view ContentTypeByName(std::u16string_view fileName) {
  // The last '.' decides, so "archive.tar.gz" is looked up as "gz". A name ending in '.' has an
  // empty extension, which matches no row.
  const std::size_t dot = fileName.rfind(u'.');
  if (dot == std::u16string_view::npos) return {};
  const std::u16string extension = AsciiLower(fileName.substr(dot + 1));
  // lower_bound finds the first row not below the key. The equality test then rejects a row that
  // only sorts after a missing key; for example, "jsx" lands on "m4a".
  const auto found = std::lower_bound(kTypesByExtension.begin(), kTypesByExtension.end(), extension,
                                      [](const TypeByExtension& entry, const std::u16string& key) {
                                        return entry.extension < key;
                                      });
  if (found == kTypesByExtension.end() || found->extension != extension) return {};
  return found->type;
}

bool IsFontType(std::string_view type) {
  return type.starts_with("font/") || type == "application/vnd.ms-fontobject";
}

bool IsMediaType(std::string_view type) {
  return type.starts_with("audio/") || type.starts_with("video/") || type == "text/vtt";
}

std::string_view CharsetToDeclare(std::string_view type, std::string_view head, bool validUtf8) {
  if (!validUtf8 || !IsTextType(type) || IsXmlType(type) || StartsWithByteOrderMark(head)) {
    return {};
  }
  // HTML that names a set, even an unreadable one, is left to its own declaration.
  if (type == "text/html" && HtmlDeclaresCharset(head)) return {};
  // Only the exact start `@charset "`, in lower case with a double quote, counts. Any other
  // stylesheet is given utf-8.
  if (type == "text/css" && head.starts_with("@charset \"")) return {};
  return "utf-8";
}

std::string PageCharset(std::string_view head, bool validUtf8) {
  if (head.starts_with("\xEF\xBB\xBF")) return "utf-8";
  if (head.starts_with("\xFE\xFF")) return "utf-16be";
  if (head.starts_with("\xFF\xFE")) return "utf-16le";
  if (const std::optional<std::string> declared = HtmlCharsetDeclaration(head)) {
    // A page cannot declare itself UTF-16 from inside; such a declaration reads as UTF-8, and the
    // labels of Latin-1 and ASCII name windows-1252, as the web's encoding rules say.
    if (declared->starts_with("utf-16")) return "utf-8";
    for (const std::string_view latin : {"iso-8859-1", "latin1", "l1", "ascii", "us-ascii",
                                         "iso8859-1", "iso_8859-1", "x-user-defined"}) {
      // `<meta charset="latin1">` gives kDefaultPageCharset, not latin1.
      if (*declared == latin) return std::string(kDefaultPageCharset);
    }
    // An empty name gives the default even when the start is valid UTF-8, because any declaration
    // takes precedence over the UTF-8 check.
    if (!declared->empty()) return *declared;
    return std::string(kDefaultPageCharset);
  }
  return validUtf8 ? "utf-8" : std::string(kDefaultPageCharset);
}

}  // namespace core

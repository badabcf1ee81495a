#pragma once

#include <string>
#include <string_view>

namespace search {

// A page's bytes as UTF-8 text, decoded as the page layer has the engine decode it for display:
// by its byte order mark, else the character set its <meta> declares, else as UTF-8 when its start
// is valid UTF-8, else in the engine's default. `whole` tells whether `bytes` is the whole file or
// only its start. Bytes that are not valid in the character set become U+FFFD, as in a browser.
std::string PageUtf8(std::string_view bytes, bool whole);

}  // namespace search

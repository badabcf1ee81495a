#include "search/PageDecoding.h"

#include <QByteArray>
#include <QString>
#include <QStringDecoder>

#include "core/content_types.h"
#include "core/encoding.h"

namespace search {
namespace {

constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// Qt's decoders know the web's labels through ICU; a label it does not know reads in the default,
// as PageCharset promises its callers.
QStringDecoder DecoderFor(const std::string& charset) {
  QStringDecoder decoder(charset.c_str());
  if (decoder.isValid()) return decoder;
  return QStringDecoder(std::string(core::kDefaultPageCharset).c_str());
}

}  // namespace

std::string PageUtf8(std::string_view bytes, bool whole) {
  const std::string_view start = bytes.substr(0, core::kUtf8CheckReach);
  const bool startWhole = whole && start.size() == bytes.size();
  const std::string charset = core::PageCharset(start, core::StartIsUtf8(start, startWhole));
  if (charset == "utf-8") {
    if (bytes.starts_with(kUtf8ByteOrderMark)) bytes.remove_prefix(kUtf8ByteOrderMark.size());
    return std::string(bytes);  // the parser reads invalid sequences as U+FFFD itself
  }
  QStringDecoder decoder = DecoderFor(charset);
  const QString text =
      decoder.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
  const QByteArray utf8 = text.toUtf8();
  return std::string(utf8.constData(), static_cast<std::size_t>(utf8.size()));
}

}  // namespace search

#include "ui/page/LocalRequestGuard.h"

#include <optional>

#include "core/content_types.h"
#include "platform/platform.h"
#include "ui/page/LoadPasses.h"
#include "ui/page/LocalFiles.h"

namespace {

using Request = QWebEngineUrlRequestInfo;

bool IsDocument(Request::ResourceType type) {
  return type == Request::ResourceTypeMainFrame || type == Request::ResourceTypeSubFrame ||
         type == Request::ResourceTypeObject ||
         type == Request::ResourceTypeNavigationPreloadMainFrame ||
         type == Request::ResourceTypeNavigationPreloadSubFrame;
}

bool IsScript(Request::ResourceType type) {
  return type == Request::ResourceTypeScript || type == Request::ResourceTypeWorker ||
         type == Request::ResourceTypeSharedWorker || type == Request::ResourceTypeServiceWorker;
}

bool IsTypedByName(Request::ResourceType type) {
  return IsScript(type) || type == Request::ResourceTypeStylesheet ||
         type == Request::ResourceTypeFontResource || type == Request::ResourceTypeMedia;
}

// The folder of the page a request is made for, links resolved.
std::optional<std::u16string> PageFolderOf(const QWebEngineUrlRequestInfo& info) {
  const std::optional<std::u16string> page = LocalFileOf(info.firstPartyUrl());
  if (!page) return std::nullopt;
  return platform::FinalPath(std::u16string(core::FolderPart(platform::kPathStyle, *page)));
}

// Whether the file a path leads to may serve a request of this kind, judged by that file's name.
bool MayLoadAs(const QWebEngineUrlRequestInfo& info, const std::u16string& path) {
  const Request::ResourceType type = info.resourceType();
  if (!IsTypedByName(type)) return true;
  const std::optional<std::u16string> target = platform::FinalPath(path);
  if (!target) return false;
  const std::string content = ContentTypeOf(*target).toStdString();
  if (type == Request::ResourceTypeMedia) return core::IsMediaType(content);
  if (content == kUnknownType) {
    const std::optional<std::u16string> pageFolder = PageFolderOf(info);
    return pageFolder && core::MayServeWithoutType(platform::kPathStyle, *pageFolder, *target);
  }
  if (IsScript(type)) return content == core::kScriptType;
  if (type == Request::ResourceTypeStylesheet) return content == core::kStylesheetType;
  return core::IsFontType(content);
}

// A media player reads on (seeking, or past what it has buffered) with a load of its own from the
// address its first load was redirected to, and gives up on a load that is redirected to another
// origin once it holds some of the file. So media at a "file:" address load from there at once:
// the file loader marks what they play as another origin's, and the server has nothing to add,
// since a media load's mode shows neither to it nor to the guard.
bool IsMediaReadingOn(const QWebEngineUrlRequestInfo& info, const QUrl& url) {
  return info.resourceType() == Request::ResourceTypeMedia && KindOf(url) == LocalUrlKind::File;
}

void LoadAt(Request& info, const QUrl& url, LocalUrlKind kind) {
  if (KindOf(url) != kind) info.redirect(AtScheme(url, kind));
}

#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
// From Qt 6.5 the guard sees a request's headers: a load in CORS mode carries the page's origin
// and is refused here, and every other resource goes straight to the engine's "file:" loader.
constexpr bool kGuardSeesCorsMode = true;
bool InCorsMode(const Request& info) { return info.httpHeaders().contains("Origin"); }
#else
// Qt 6.4 shows the guard no headers: resources go through the page scheme's server, which sees a
// load's origin, and come back to the "file:" loader with a one-time pass.
constexpr bool kGuardSeesCorsMode = false;
bool InCorsMode(const Request&) { return false; }
#endif

}  // namespace

TLocalRequestGuard::TLocalRequestGuard(TLoadPasses* passes, QObject* parent)
    : QWebEngineUrlRequestInterceptor(parent), passes_(passes) {}

void TLocalRequestGuard::interceptRequest(QWebEngineUrlRequestInfo& info) {
  if (info.resourceType() == Request::ResourceTypeWebSocket) return info.block(true);
  const QUrl url = info.requestUrl();
  if (KindOf(url) == LocalUrlKind::Other) return;
  if (info.resourceType() == Request::ResourceTypeXhr) return info.block(true);
  if (!IsDocument(info.resourceType())) return RouteResource(info, url);
  if (!LocalFileOf(url)) return info.block(true);
  LoadAt(info, url, LocalUrlKind::Page);
}

void TLocalRequestGuard::RouteResource(QWebEngineUrlRequestInfo& info, const QUrl& url) {
  if (KindOf(url) == LocalUrlKind::File && passes_->Redeem(url)) return;
  const std::optional<std::u16string> path = LocalFileOf(url);
  if (!path || !MayLoadAs(info, *path)) return info.block(true);
  // Fonts load in CORS mode, as a "file:" page's own do; every other load in that mode is refused.
  if (info.resourceType() != Request::ResourceTypeFontResource) {
    if (InCorsMode(info)) return info.block(true);
    if (!kGuardSeesCorsMode && !IsMediaReadingOn(info, url)) {
      info.setHttpHeader(kResourceHeader, "1");
      return LoadAt(info, url, LocalUrlKind::Page);
    }
  }
  // The engine's file loader reads whatever a path names, so only a regular file gets that far.
  // It marks what it reads as another origin's, so a page's scripts never see its content.
  if (!platform::IsRegularFile(*path)) return info.block(true);
  LoadAt(info, url, LocalUrlKind::File);
}

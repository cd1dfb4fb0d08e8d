/*
 * Serves the redirecting hosts from memory, without resource files. A controller's constructor
 * adds a data source for the host of its URL, and the source's filter hands each requested path to
 * a response function. That function returns either a tiny document or the script the document
 * loads, so a redirect takes two requests: the document first, then "go.js".
 */
#include "halvex/browser/ui/webui/shell_redirect_ui.h"

#include <utility>

#include "base/functional/bind.h"
#include "content/public/browser/web_contents.h"
#include "content/public/browser/web_ui.h"
#include "content/public/browser/web_ui_data_source.h"
#include "halvex/browser/core/halvex_features.h"
#include "url/gurl.h"

namespace halvex {

namespace {

// The leading slash loads the script from the host's root whatever the document's own path, so the
// response function can compare with the exact path "go.js".
constexpr char kBookmarksDocument[] =
    "<!doctype html><meta charset=utf-8><script src=/go.js></script>";
constexpr char kBookmarksScript[] = "location.replace('chrome://favorites/');";
constexpr char kFootprintsDocument[] =
    "<!doctype html><meta charset=utf-8><script src=go.js></script>";
constexpr char kHistoryScript[] = "location.replace('chrome://footprints/');";
constexpr char kDownloadsScript[] =
    "location.replace('chrome://footprints/?filter=dl');";

// A data source of `host` that answers every request through `respond`.
void AddRedirectSource(
    content::WebUI* web_ui,
    const std::string& host,
    base::RepeatingCallback<std::string(std::string_view)> respond) {
  content::WebContents* contents = web_ui->GetWebContents();
  if (!contents || !contents->GetBrowserContext()) {
    return;
  }
  content::WebUIDataSource* source = content::WebUIDataSource::CreateAndAdd(
      contents->GetBrowserContext(), host);
  // The first callback claims every path, so every request reaches the second, which runs `done`
  // before it returns.
  source->SetRequestFilter(
      base::BindRepeating([](const std::string&) { return true; }),
      base::BindRepeating(
          [](const base::RepeatingCallback<std::string(std::string_view)>&
                 respond,
             const std::string& path,
             content::WebUIDataSource::GotDataCallback done) {
            std::move(done).Run(respond.Run(path));
          },
          std::move(respond)));
}

}  // namespace

template <typename Controller>
bool ShellRedirectUIConfig<Controller>::IsWebUIEnabled(
    content::BrowserContext* browser_context) {
  return IsOneWindowEnabled();
}

// IsWebUIEnabled is defined here and not in the header, so a controller used with this config
// needs its instantiation here; without it other files would fail to link.
template class ShellRedirectUIConfig<BookmarksRedirectUI>;
template class ShellRedirectUIConfig<FootprintsRedirectUI>;

std::string BookmarksRedirectResponse(std::string_view path) {
  return path == "go.js" ? kBookmarksScript : kBookmarksDocument;
}

std::string FootprintsRedirectResponse(std::string_view host,
                                       std::string_view path) {
  // The document loads "go.js" relative to its own address, so below a
  // nested path the script is asked for under that path: the last segment
  // decides.
  const size_t slash = path.rfind('/');
  // In "a/b/go.js" the last slash is at 3, which leaves "go.js". A path ending in a slash leaves
  // an empty segment and gets the document.
  const std::string_view last =
      slash == std::string_view::npos ? path : path.substr(slash + 1);
  // This is a prefix test, unlike the bookmarks one: "go.js.map" gets the script too.
  if (last.starts_with("go.js")) {
    return host == "downloads" ? kDownloadsScript : kHistoryScript;
  }
  return kFootprintsDocument;
}

BookmarksRedirectUI::BookmarksRedirectUI(content::WebUI* web_ui,
                                         const GURL& url)
    : content::WebUIController(web_ui) {
  AddRedirectSource(web_ui, url.host(),
                    base::BindRepeating(&BookmarksRedirectResponse));
}
BookmarksRedirectUI::~BookmarksRedirectUI() = default;
WEB_UI_CONTROLLER_TYPE_IMPL(BookmarksRedirectUI)

FootprintsRedirectUI::FootprintsRedirectUI(content::WebUI* web_ui,
                                           const GURL& url)
    : content::WebUIController(web_ui) {
  // Binding the host leaves a callback that takes only the path, so one controller class can serve
  // both history and downloads.
  AddRedirectSource(
      web_ui, url.host(),
      base::BindRepeating(&FootprintsRedirectResponse, url.host()));
}
FootprintsRedirectUI::~FootprintsRedirectUI() = default;
WEB_UI_CONTROLLER_TYPE_IMPL(FootprintsRedirectUI)

}  // namespace halvex

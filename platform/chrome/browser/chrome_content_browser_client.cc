/*
 * Answers the content layer's questions about URLs, request throttles, failed navigations and
 * interface binders. Typed URLs pass through a chain of handler pairs that
 * BrowserURLHandlerCreated builds, where the first handler to return true ends the pass, so the
 * order of registration decides which rule wins. A failed navigation goes through a similar chain:
 * the early override, then the platform's pages, then the halvex page. State kept between calls is
 * limited to the added parts and the early override, and the URL handlers are static functions
 * that depend on their arguments and the profile's preferences.
 */
#include "chrome/browser/chrome_content_browser_client.h"

#include <utility>

#include "chrome/browser/browser_about_handler.h"
#include "chrome/browser/chrome_browser_interface_binders.h"
#include "chrome/browser/plugins/plugin_response_interceptor_url_loader_throttle.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/web_applications/web_app_registrar.h"
#include "chrome/common/pref_names.h"
#include "chrome/common/url_constants.h"
#include "chrome/common/webui_url_constants.h"
#include "components/prefs/pref_service.h"
#include "content/public/browser/browser_url_handler.h"
#include "content/public/browser/navigation_handle.h"
#include "content/public/browser/webui_config_map.h"
#include "net/base/net_errors.h"
#include "services/network/public/cpp/resource_request.h"
// Halvex: the display-scheme handlers, its page background and its error
// page.
#include "halvex/browser/ui/webui/display_scheme.h"
#include "halvex/browser/ui/webui/shell_error_pages.h"
#include "halvex/browser/ui/webui/shell_page_look.h"

namespace {

// Compares scheme and host exactly and ignores path and query, so a new tab URL with a path after
// its host still counts as that host.
bool IsChromeUIHost(const GURL& url, std::string_view host) {
  return url.SchemeIs(content::kChromeUIScheme) && url.host_piece() == host;
}

// The platform's own pages for a failed navigation, in the order it tries
// them: the isolated-app page, then an installed web app's offline page.
std::unique_ptr<content::AlternativeErrorPageOverrideInfo> GetPlatformErrorPage(
    content::NavigationHandle* navigation,
    content::BrowserContext* browser_context,
    int32_t error_code) {
  const GURL& url = navigation->GetURL();
  // This test needs neither the error code nor a browser context, so an isolated app gets its own
  // page for every kind of failure.
  if (url.SchemeIs(chrome::kIsolatedAppScheme)) {
    auto info = std::make_unique<content::AlternativeErrorPageOverrideInfo>();
    info->alternative_error_page_params.Set("isolated_app_error", true);
    info->alternative_error_page_params.Set("url", url.spec());
    return info;
  }
  // Only a lost connection leads to the offline page; a DNS failure or a timeout falls through.
  // The null check matters because the registrar is looked up from the context.
  if (error_code == net::ERR_INTERNET_DISCONNECTED && browser_context) {
    std::optional<std::string> app =
        web_app::WebAppRegistrar::FromBrowserContext(browser_context)
            ->FindBestAppWithUrlInScope(url);
    // The app found for the URL is passed on in the page's parameters; with no app in scope, the
    // function ends at the null below.
    if (app) {
      auto info = std::make_unique<content::AlternativeErrorPageOverrideInfo>();
      info->alternative_error_page_params.Set("web_app_offline", *app);
      info->alternative_error_page_params.Set("url", url.spec());
      return info;
    }
  }
  // Null is not an error here: it lets GetAlternativeErrorPageOverrideInfo go on to its next
  // source.
  return nullptr;
}

}  // namespace

ChromeContentBrowserClient::ChromeContentBrowserClient() = default;
ChromeContentBrowserClient::~ChromeContentBrowserClient() = default;

void ChromeContentBrowserClient::AddExtraPart(
    std::unique_ptr<ChromeContentBrowserClientParts> part) {
  extra_parts_.push_back(std::move(part));
}

void ChromeContentBrowserClient::SetEarlyErrorPageOverride(
    EarlyErrorPageOverride early_override) {
  // Replaces any earlier override; passing a null callback removes it, since the caller tests
  // is_null() before running it.
  early_error_page_override_ = std::move(early_override);
}

void ChromeContentBrowserClient::BrowserURLHandlerCreated(
    content::BrowserURLHandler* handler) {
  // Halvex: before every handler the browser client adds.
  halvex::AddDisplaySchemeRewriter(handler);
  // Has to come before HandleNewTabURLRewrite: both match the new tab host, and the rewrite
  // returns true for it unconditionally, so in the other order the preference would never be read.
  // The null handler means a location set by preference is not turned back for display.
  handler->AddHandlerPair(&HandleNewTabPageLocationOverride,
                          content::BrowserURLHandler::null_handler());
  // The parts' handlers run in the order the parts were added, after the new tab override and
  // before the about handler, so a part can claim a URL ahead of the about handler and the new tab
  // rewrite but not ahead of the override.
  for (const auto& part : extra_parts_) {
    part->BrowserURLHandlerCreated(handler);
  }
  handler->AddHandlerPair(&WillHandleBrowserAboutURL,
                          content::BrowserURLHandler::null_handler());
  // The two directions belong together: the first turns the new tab URL into the page that loads,
  // the second turns that page back for display. The reverse half must precede HandleWebUIReverse,
  // which accepts every URL of the WebUI scheme and would end the pass with the loaded page's URL
  // still showing.
  handler->AddHandlerPair(&HandleNewTabURLRewrite,
                          &HandleNewTabURLReverseRewrite);
  // Halvex: directly before the WebUI pair, which stays last.
  halvex::AddDisplaySchemeReverser(handler);
  handler->AddHandlerPair(&HandleWebUI, &HandleWebUIReverse);
}

void ChromeContentBrowserClient::GetAdditionalViewSourceSchemes(
    std::vector<std::string>* additional_schemes) {
  additional_schemes->push_back(chrome::kExtensionScheme);
}

std::vector<std::unique_ptr<blink::URLLoaderThrottle>>
ChromeContentBrowserClient::CreateURLLoaderThrottles(
    const network::ResourceRequest& request,
    content::BrowserContext* browser_context,
    int frame_tree_node_id,
    std::optional<int64_t> navigation_id) {
  std::vector<std::unique_ptr<blink::URLLoaderThrottle>> throttles;
  // Requests without a navigation id get an empty list. The check also guards the dereference of
  // the optional below.
  if (navigation_id) {
    // Halvex: the page background of the PDF viewer's embedder page.
    throttles.push_back(
        std::make_unique<PluginResponseInterceptorURLLoaderThrottle>(
            request.destination, frame_tree_node_id, *navigation_id,
            halvex::GetPageBackgroundStyleSheet()));
  }
  return throttles;
}

std::unique_ptr<content::AlternativeErrorPageOverrideInfo>
ChromeContentBrowserClient::GetAlternativeErrorPageOverrideInfo(
    content::NavigationHandle* navigation,
    content::BrowserContext* browser_context,
    int32_t error_code) {
  // Running a null callback would crash, hence the test. An override that returns null has
  // declined this failure, and the search goes on.
  if (!early_error_page_override_.is_null()) {
    if (auto info = early_error_page_override_.Run(navigation, error_code)) {
      return info;
    }
  }
  if (auto info =
          GetPlatformErrorPage(navigation, browser_context, error_code)) {
    return info;
  }
  // Halvex: its error page where the platform has no alternative.
  return halvex::BuildNetErrorPage(navigation, browser_context, error_code);
}

void ChromeContentBrowserClient::RegisterBrowserInterfaceBindersForFrame(
    content::RenderFrameHost* render_frame_host,
    mojo::BinderMapWithContext<content::RenderFrameHost*>* map) {
  chrome::internal::PopulateChromeWebUIFrameBinders(map, render_frame_host);
}

// static
bool ChromeContentBrowserClient::HandleNewTabPageLocationOverride(
    GURL* url,
    content::BrowserContext* browser_context) {
  // Each refusal in this function returns false before the URL is written, so
  // HandleNewTabURLRewrite later in the chain still sees the original new tab URL.
  if (!browser_context || !IsChromeUIHost(*url, chrome::kChromeUINewTabHost)) {
    return false;
  }
  Profile* profile = Profile::FromBrowserContext(browser_context);
  const PrefService* prefs = profile ? profile->GetPrefs() : nullptr;
  // Looks the preference up before reading it, so a profile whose preferences do not register it
  // falls back to the normal new tab page.
  if (!prefs || !prefs->FindPreference(prefs::kNewTabPageLocationOverride)) {
    return false;
  }
  // A value that does not parse as a URL, an empty one included, is treated as no override.
  GURL location(prefs->GetString(prefs::kNewTabPageLocationOverride));
  if (!location.is_valid()) {
    return false;
  }
  *url = location;
  // True ends the pass, so the new location is not examined by the handlers registered after this
  // one.
  return true;
}

// static
bool ChromeContentBrowserClient::HandleNewTabURLRewrite(
    GURL* url,
    content::BrowserContext*) {
  // Reached only when the location override declined. The whole URL is replaced, so a path or
  // query on the new tab URL is dropped.
  if (!IsChromeUIHost(*url, chrome::kChromeUINewTabHost)) {
    return false;
  }
  *url = GURL(chrome::kChromeUINewTabPageURL);
  return true;
}

// static
bool ChromeContentBrowserClient::HandleNewTabURLReverseRewrite(
    GURL* url,
    content::BrowserContext*) {
  // Matches the host of the loaded page, not the new tab host, which makes it the inverse of
  // HandleNewTabURLRewrite.
  if (!IsChromeUIHost(*url, chrome::kChromeUINewTabPageHost)) {
    return false;
  }
  *url = GURL(chrome::kChromeUINewTabURL);
  return true;
}

// static
bool ChromeContentBrowserClient::HandleWebUI(
    GURL* url,
    content::BrowserContext* browser_context) {
  // A WebUI page loads as it is; the pass stops here.
  return content::WebUIConfigMap::GetInstance().GetConfig(browser_context,
                                                          *url) != nullptr;
}

// static
bool ChromeContentBrowserClient::HandleWebUIReverse(GURL* url,
                                                    content::BrowserContext*) {
  // A loaded WebUI page is shown as it is.
  return url->SchemeIs(content::kChromeUIScheme);
}

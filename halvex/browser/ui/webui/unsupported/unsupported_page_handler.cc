/*
 * Lists the hosts that are turned away and loads one of them in the notice's own tab when asked.
 * Both calls rely on the display-scheme helpers, so the list and the check follow the same source
 * as the redirect.
 */
#include "halvex/browser/ui/webui/unsupported/unsupported_page_handler.h"

#include <utility>
#include <vector>

#include "chrome/browser/browser_process.h"
#include "chrome/common/pref_names.h"
#include "components/prefs/pref_service.h"
#include "content/public/browser/internal_webui_config.h"
#include "content/public/browser/navigation_controller.h"
#include "content/public/browser/web_contents.h"
#include "halvex/browser/core/internal_url.h"
#include "halvex/browser/ui/webui/display_scheme.h"
#include "url/gurl.h"

namespace halvex {

UnsupportedPageHandler::UnsupportedPageHandler(
    mojo::PendingReceiver<unsupported::mojom::PageHandler> receiver,
    content::WebContents* contents)
    : receiver_(this, std::move(receiver)), contents_(contents) {}

UnsupportedPageHandler::~UnsupportedPageHandler() = default;

void UnsupportedPageHandler::GetBlockedPages(GetBlockedPagesCallback callback) {
  // Without a browser process or local state, the pref counts as off, so debugging pages are
  // marked.
  PrefService* local_state =
      g_browser_process ? g_browser_process->local_state() : nullptr;
  const bool enabled =
      local_state && local_state->GetBoolean(prefs::kInternalOnlyUisEnabled);
  std::vector<unsupported::mojom::BlockedPagePtr> pages;
  for (const std::string& host : GetUnsupportedHosts()) {
    unsupported::mojom::BlockedPagePtr page =
        unsupported::mojom::BlockedPage::New();
    page->host = host;
    // With the pref off, actor-internals is marked and webui-browser is not; with it on, none is.
    page->internal_only =
        !enabled && content::IsInternalWebUI(GURL("chrome://" + host + "/"));
    pages.push_back(std::move(page));
  }
  std::move(callback).Run(std::move(pages));
}

void UnsupportedPageHandler::OpenBlockedPage(const std::string& url) {
  const GURL page = ToInternalUrl(GURL(url));
  if (!IsUnsupportedChromeUrl(page) || !contents_) {
    return;
  }
  content::NavigationController::LoadURLParams params(page);
  params.transition_type = ui::PAGE_TRANSITION_LINK;
  // Replaces the notice's history entry, so Back leads to the page before it.
  params.should_replace_current_entry = true;
  // The load commits inside the call, and the notice with this handler may
  // be gone when it returns: nothing of `this` is touched afterwards.
  content::NavigationController& controller = contents_->GetController();
  // Kept on the stack, not in the handler, so it ends with this call even if the handler dies
  // during the load.
  ScopedUnsupportedPageBypass bypass(page);
  controller.LoadURLWithParams(params);
}

}  // namespace halvex

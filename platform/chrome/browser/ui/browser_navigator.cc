/*
 * Carries out a NavigateParams by loading its address in an existing page or in a new tab.
 * Navigate clears the result, turns back requests it cannot or may not run, and hands the rest to
 * NavigateNow, which picks the page by disposition. InsertTab makes a page when there is none to
 * reuse or a new one is asked for, and both ways load through LoadInContents. A new page ends up
 * owned by the tab strip, so the pointer handed back is borrowed.
 */
#include "chrome/browser/ui/browser_navigator.h"

#include <memory>
#include <utility>

#include "base/logging.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/tab_helpers.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "content/public/browser/navigation_controller.h"
#include "content/public/browser/web_contents.h"

namespace {

// Used both for the initiator check in Navigate and for the load itself, so the two judge and run
// the same address, transition and initiator. A field added here reaches both.
content::NavigationController::LoadURLParams LoadParamsFor(
    const NavigateParams& params) {
  content::NavigationController::LoadURLParams load(params.url);
  load.transition_type = params.transition;
  load.is_renderer_initiated = params.is_renderer_initiated;
  load.initiator_origin = params.initiator_origin;
  return load;
}

void LoadInContents(content::WebContents* contents,
                    const NavigateParams& params) {
  contents->GetController().LoadURLWithParams(LoadParamsFor(params));
}

content::WebContents* InsertTab(const NavigateParams& params, bool foreground) {
  Browser* browser = params.browser;
  TabStripModel* tab_strip = browser->tab_strip_model();
  std::unique_ptr<content::WebContents> contents = content::WebContents::Create(
      content::WebContents::CreateParams(browser->profile()));
  // Taken before the move into the strip, which leaves `contents` empty.
  content::WebContents* raw = contents.get();
  // The helpers go on before the load, so they are in place when it starts.
  TabHelpers::AttachTabHelpers(raw);
  const int add_types =
      foreground
          ? (TabStripModel::ADD_ACTIVE | TabStripModel::ADD_INHERIT_OPENER)
          : TabStripModel::ADD_NONE;
  // The tab comes into the strip showing its address, as a new tab shows
  // the address it is loading; the session writes the whole tab then.
  LoadInContents(raw, params);
  // A negative index or one beyond the count becomes the end: with two tabs, -1 and 40 both give
  // 2, while 2 itself passes unchanged.
  const int index =
      params.tabstrip_index < 0 || params.tabstrip_index > tab_strip->count()
          ? tab_strip->count()
          : params.tabstrip_index;
  tab_strip->InsertWebContentsAt(index, std::move(contents), add_types);
  return raw;
}

content::WebContents* NavigateNow(const NavigateParams& params) {
  switch (params.disposition) {
    case WindowOpenDisposition::CURRENT_TAB: {
      content::WebContents* target =
          params.source_contents
              ? params.source_contents
              : params.browser->tab_strip_model()->GetActiveWebContents();
      // With neither a source page nor an active one there is nothing to reuse, so the load gets a
      // new tab.
      if (!target) {
        return InsertTab(params, /*foreground=*/true);
      }
      LoadInContents(target, params);
      return target;
    }
    case WindowOpenDisposition::NEW_FOREGROUND_TAB:
      return InsertTab(params, /*foreground=*/true);
    case WindowOpenDisposition::NEW_BACKGROUND_TAB:
      return InsertTab(params, /*foreground=*/false);
    default:
      LOG(WARNING) << "Navigate: disposition "
                   << static_cast<int>(params.disposition)
                   << " is not handled here; nothing opened";
      return nullptr;
  }
}

}  // namespace

NavigateParams::NavigateParams(Browser* browser,
                               const GURL& url,
                               ui::PageTransition transition)
    : browser(browser), url(url), transition(transition) {}
NavigateParams::NavigateParams(const NavigateParams&) = default;
NavigateParams& NavigateParams::operator=(const NavigateParams&) = default;
NavigateParams::~NavigateParams() = default;

content::WebContents* Navigate(NavigateParams* params) {
  // Cleared before the early returns, so params used a second time do not keep the page of the
  // first navigation.
  params->navigated_or_inserted_contents = nullptr;
  if (!params->browser) {
    LOG(WARNING) << "Navigate: no browser for " << params->url.spec();
    return nullptr;
  }
  // Refused before a tab is made for it: a page's request opens nothing.
  if (!content::NavigationController::IsAllowedFromInitiator(
          LoadParamsFor(*params), params->browser->profile())) {
    return nullptr;
  }
  params->navigated_or_inserted_contents = NavigateNow(*params);
  return params->navigated_or_inserted_contents;
}

/*
 * Rebuilds a saved tab and puts it into a browser's strip. AddRestoredTab first decides whether
 * the tab starts hidden, has CreateRestoredTab build the contents with history and extra data,
 * then inserts them and settles the visibility. Being selected in the strip and being shown are
 * separate matters here: a tab can be the active one and still start hidden.
 */
#include "chrome/browser/ui/browser_tabrestore.h"

#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/browser_window.h"
#include "chrome/browser/ui/tab_helpers.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "components/sessions/content/content_serialized_navigation_builder.h"
#include "content/public/browser/navigation_controller.h"
#include "content/public/browser/navigation_entry.h"
#include "content/public/browser/web_contents.h"
#include "halvex/browser/core/halvex_features.h"
#include "halvex/browser/core/tab_identity_data.h"

namespace chrome {

std::unique_ptr<content::WebContents> CreateRestoredTab(
    Browser* browser,
    const std::vector<sessions::SerializedNavigationEntry>& navigations,
    int selected_navigation,
    base::Time last_active_time,
    const std::map<std::string, std::string>& extra_data,
    bool initially_hidden,
    bool from_session_restore) {
  content::WebContents::CreateParams create_params(browser->profile());
  create_params.initially_hidden = initially_hidden;
  create_params.last_active_time = last_active_time;
  std::unique_ptr<content::WebContents> contents =
      content::WebContents::Create(create_params);
  // Attached before the history and the extra data are put back, so the helpers are there for both
  // steps.
  TabHelpers::AttachTabHelpers(contents.get());

  std::vector<std::unique_ptr<content::NavigationEntry>> entries =
      sessions::ContentSerializedNavigationBuilder::ToNavigationEntries(
          navigations, browser->profile());
  contents->GetController().Restore(
      selected_navigation,
      content::NavigationController::RestoreType::kRestored, &entries);

  // Halvex: the tab gets its records back.
  halvex::ApplyTabSessionData(contents.get(), extra_data);
  return contents;
}

content::WebContents* AddRestoredTab(
    Browser* browser,
    const std::vector<sessions::SerializedNavigationEntry>& navigations,
    int tab_index,
    int selected_navigation,
    bool select,
    bool pin,
    base::Time last_active_time,
    const std::map<std::string, std::string>& extra_data,
    bool from_session_restore,
    std::optional<bool> is_active_browser) {
  // For example, a selected tab of a normal window starts visible, and the same tab in a minimised
  // window starts hidden.
  bool initially_hidden = !select || browser->window()->IsMinimized();
  // Halvex: the selected tab of a browser that does not restore the active
  // window comes back in the background.
  if (halvex::IsOneWindowEnabled() && select && is_active_browser.has_value() &&
      !*is_active_browser) {
    // Only the visibility changes: `select` stays true, so the tab is still inserted as the active
    // one. An unset `is_active_browser` never gets here, and testing has_value() first keeps the
    // dereference valid.
    initially_hidden = true;
  }

  std::unique_ptr<content::WebContents> contents = CreateRestoredTab(
      browser, navigations, selected_navigation, last_active_time, extra_data,
      initially_hidden, from_session_restore);
  // Kept for the calls after the insertion, when the strip owns the contents and the unique_ptr is
  // empty.
  content::WebContents* raw = contents.get();

  int add_types = select ? TabStripModel::ADD_ACTIVE : TabStripModel::ADD_NONE;
  if (pin) {
    add_types |= TabStripModel::ADD_PINNED;
  }
  TabStripModel* tab_strip = browser->tab_strip_model();
  // Only a negative index is turned into the end; others go to the strip as given.
  tab_strip->InsertWebContentsAt(tab_index < 0 ? tab_strip->count() : tab_index,
                                 std::move(contents), add_types);
  // A hidden tab never activates the window, so a background restore does not bring it forward. A
  // visible one does so only outside session restore.
  if (initially_hidden) {
    raw->WasHidden();
  } else if (!from_session_restore) {
    browser->window()->Activate();
  }
  return raw;
}

}  // namespace chrome

/*
 * Keeps a placeholder tab ready in the shell window's tab strip so that closing the last ordinary
 * tab does not empty it, and leaves that tab out of visible counts and positions.
 * HandleShellCloseTab and OnShellTabClosing add it in the background before the close, and
 * ChooseShellTabToActivate falls back to it when no other tab of the same space is left. A
 * placeholder is recognised by its URL, so a tab stops being one once it navigates elsewhere.
 * Suppressed insertions are remembered in one shared set until they are asked about or the
 * contents is destroyed.
 */
#include "halvex/browser/window/shell_empty_tab.h"

#include <utility>

#include "base/no_destructor.h"
#include "base/supports_user_data.h"
#include "chrome/browser/task_manager/web_contents_tags.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/browser_list.h"
#include "chrome/browser/ui/browser_tabstrip.h"
#include "chrome/browser/ui/tabs/tab_interface.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "content/public/browser/web_contents.h"
#include "halvex/browser/core/halvex_features.h"
#include "halvex/browser/core/tab_identity_data.h"
#include "halvex/browser/window/shell_browser_window.h"
#include "url/gurl.h"

namespace halvex {

namespace {

// Placeholders whose insertion was not announced. Only compared, never
// dereferenced.
std::set<const content::WebContents*>& SuppressedTabs() {
  // NoDestructor keeps the set alive until the process ends, so a mark destroyed during shutdown
  // can still erase its entry.
  static base::NoDestructor<std::set<const content::WebContents*>> tabs;
  return *tabs;
}

// Attached to a suppressed contents, so that a contents destroyed without
// its removal being seen leaves no entry behind for a later contents at the
// same address.
class SuppressedMark : public base::SupportsUserData::Data {
 public:
  // User data is keyed by the address of this member, so its value has no meaning.
  static constexpr int kKey = 0;
  explicit SuppressedMark(const content::WebContents* contents)
      : contents_(contents) {}
  ~SuppressedMark() override { SuppressedTabs().erase(contents_); }

 private:
  const content::WebContents* const contents_;
};

bool IsShellBrowser(const Browser* browser) {
  return IsOneWindowEnabled() && IsInMainShellWindow(browser);
}

// The window is found through the first tab, so an empty strip counts as not being a shell strip.
bool IsShellTabStrip(const TabStripModel* tab_strip) {
  if (!tab_strip || tab_strip->empty() || !IsOneWindowEnabled()) {
    return false;
  }
  tabs::TabInterface* first = tab_strip->GetTabAtIndex(0);
  return IsInMainShellWindow(first->GetBrowser());
}

// For a tab of a shell tab strip.
bool IsHiddenAt(const TabStripModel* tab_strip, int index) {
  tabs::TabInterface* tab = tab_strip->GetTabAtIndex(index);
  // A placeholder in a split view is shown beside another tab, so it counts as visible.
  return !tab->IsSplit() && IsShellEmptyTab(tab->GetContents());
}

bool IsRealTab(content::WebContents* contents) {
  return !IsShellEmptyTab(contents) && !IsTabInBox(contents);
}

// The placeholder is counted too: one ordinary tab and a placeholder give 2.
int CountTabsOutsideBox(const TabStripModel* tab_strip) {
  int outside = 0;
  for (int i = 0; i < tab_strip->count(); ++i) {
    if (!IsTabInBox(tab_strip->GetWebContentsAt(i))) {
      ++outside;
    }
  }
  return outside;
}

}  // namespace

// The visible URL includes a new tab's browser-started load before it commits, so a placeholder
// can be found right after it is added. The legacy URL is still recognised, but new placeholders
// use the first one.
bool IsShellEmptyTab(content::WebContents* contents) {
  if (!contents) {
    return false;
  }
  static const base::NoDestructor<GURL> kEmpty(kShellEmptyTabUrl);
  static const base::NoDestructor<GURL> kLegacy(kLegacyShellEmptyTabUrl);
  const GURL& url = contents->GetVisibleURL();
  return url == *kEmpty || url == *kLegacy;
}

// Reuses an unsplit placeholder if there is one, so repeated calls do not pile up tabs.
void EnsureShellEmptyTab(Browser* browser, bool activate) {
  if (!browser) {
    return;
  }
  TabStripModel* tab_strip = browser->tab_strip_model();
  const int index = FindShellEmptyTab(tab_strip);
  if (index == -1) {
    chrome::AddTabAt(browser, GURL(kShellEmptyTabUrl), -1, activate);
    // The new tab was appended by index -1 and is not known here by its contents, so all tabs are
    // walked; ForgetShellEmptyTab ignores ordinary ones.
    for (int i = 0; i < tab_strip->count(); ++i) {
      ForgetShellEmptyTab(tab_strip->GetWebContentsAt(i));
    }
    return;
  }
  if (activate && index != tab_strip->active_index()) {
    tab_strip->ActivateTabAt(index);
  }
}

// Without its tag the placeholder is not listed in the Task Manager.
void ForgetShellEmptyTab(content::WebContents* contents) {
  if (IsShellEmptyTab(contents)) {
    task_manager::WebContentsTags::ClearTag(contents);
  }
}

// Searches from the end, so the rightmost placeholder wins, the same one that CloseExtraEmptyTabs
// spares.
int FindShellEmptyTab(const TabStripModel* tab_strip) {
  if (!tab_strip) {
    return -1;
  }
  for (int i = tab_strip->count() - 1; i >= 0; --i) {
    tabs::TabInterface* tab = tab_strip->GetTabAtIndex(i);
    if (!tab->IsSplit() && IsShellEmptyTab(tab->GetContents())) {
      return i;
    }
  }
  return -1;
}

int GetOrAddShellEmptyTab(Browser* browser) {
  if (!browser) {
    return -1;
  }
  const int index = FindShellEmptyTab(browser->tab_strip_model());
  if (index != -1) {
    return index;
  }
  EnsureShellEmptyTab(browser, /*activate=*/false);
  return FindShellEmptyTab(browser->tab_strip_model());
}

// Going from the end keeps the rightmost unsplit placeholder, and closing tab i does not shift the
// lower indexes still to be visited. An active one is spared too, since closing it would force
// another tab to be activated: with placeholders at 1, 3 and 5 and 3 active, 1 is closed.
void CloseExtraEmptyTabs(TabStripModel* tab_strip) {
  if (!tab_strip) {
    return;
  }
  bool seen_unsplit = false;
  for (int i = tab_strip->count() - 1; i >= 0; --i) {
    tabs::TabInterface* tab = tab_strip->GetTabAtIndex(i);
    if (!IsShellEmptyTab(tab->GetContents()) || tab->IsSplit()) {
      continue;
    }
    if (seen_unsplit && i != tab_strip->active_index()) {
      tab_strip->CloseWebContentsAt(i, TabStripModel::CLOSE_NONE);
    }
    seen_unsplit = true;
  }
}

bool HandleShellCloseTab(Browser* browser) {
  if (!IsShellBrowser(browser)) {
    return false;
  }
  TabStripModel* tab_strip = browser->tab_strip_model();
  if (IsShellEmptyTab(tab_strip->GetActiveWebContents())) {
    return true;
  }
  const int selected = static_cast<int>(tab_strip->GetSelectedIndices().size());
  // With 2 of 3 tabs selected one remains, so no placeholder is needed. With 3 of 3 it is added
  // before the close, because a strip that loses its last tab takes its window down too.
  if (!tab_strip->empty() && selected < CountTabsOutsideBox(tab_strip)) {
    return false;
  }
  EnsureShellEmptyTab(browser, /*activate=*/false);
  return false;
}

void OnShellTabClosing(Browser* browser, content::WebContents* contents) {
  if (!IsShellBrowser(browser) || !contents) {
    return;
  }
  TabStripModel* tab_strip = browser->tab_strip_model();
  // Goes on just when the closing tab is the one tab left outside the box. An existing placeholder
  // raises the count to 2 and ends the call here.
  if (tab_strip->empty() || CountTabsOutsideBox(tab_strip) != 1 ||
      IsTabInBox(contents) ||
      tab_strip->GetIndexOfWebContents(contents) == TabStripModel::kNoTab ||
      IsShellEmptyTab(contents)) {
    return;
  }
  EnsureShellEmptyTab(browser, /*activate=*/false);
}

// Picks the tab to activate when those in [first, end) go away; nullopt means no choice was made.
// Candidates are ordinary tabs of the active tab's space outside that range. The opener is tried
// first, then the nearest tab after the range, then the nearest before it: with six tabs and the
// range [2, 4) the order is 4, 5, 1, 0.
std::optional<int> ChooseShellTabToActivate(const TabStripModel* tab_strip,
                                            int first,
                                            int end) {
  if (!IsShellTabStrip(tab_strip)) {
    return std::nullopt;
  }
  const int active = tab_strip->active_index();
  if (active == TabStripModel::kNoTab || active < first || active >= end) {
    return std::nullopt;
  }
  content::WebContents* active_contents = tab_strip->GetWebContentsAt(active);
  if (!IsRealTab(active_contents)) {
    return std::nullopt;
  }
  const std::string space = GetTabSpaceIdOrEmpty(active_contents);
  auto is_candidate = [&](int i) {
    if (i >= first && i < end) {
      return false;
    }
    content::WebContents* contents = tab_strip->GetWebContentsAt(i);
    return contents && IsRealTab(contents) && IsTabInSpace(contents, space);
  };
  const int opener = tab_strip->GetIndexOfWebContents(
      tab_strip->GetOpenerOfWebContentsAt(active));
  if (opener != TabStripModel::kNoTab && is_candidate(opener)) {
    return opener;
  }
  for (int i = end; i < tab_strip->count(); ++i) {
    if (is_candidate(i)) {
      return i;
    }
  }
  for (int i = first - 1; i >= 0; --i) {
    if (is_candidate(i)) {
      return i;
    }
  }
  // Showing the placeholder keeps a tab of another space from being brought up instead. It is no
  // use if it lies in the range itself.
  const int empty = FindShellEmptyTab(tab_strip);
  if (empty == -1 || (empty >= first && empty < end)) {
    return std::nullopt;
  }
  return empty;
}

// Applies the rule of IsHiddenAt starting from the contents. Contents that belong to no tab have
// no TabInterface and count as not hidden.
bool IsHiddenShellTab(content::WebContents* contents) {
  if (!IsOneWindowEnabled() || !IsShellEmptyTab(contents)) {
    return false;
  }
  tabs::TabInterface* tab = tabs::TabInterface::MaybeGetFromContents(contents);
  return tab && !tab->IsSplit() && IsInMainShellWindow(tab->GetBrowser());
}

// Has to run while the contents is in the shell window's strip, since the check looks up its tab.
// Repeated calls still return true but attach a single mark.
bool SuppressShellEmptyTabNotification(content::WebContents* contents) {
  if (!IsHiddenShellTab(contents)) {
    return false;
  }
  if (SuppressedTabs().insert(contents).second) {
    contents->SetUserData(&SuppressedMark::kKey,
                          std::make_unique<SuppressedMark>(contents));
  }
  return true;
}

// Answers true once for a recorded suppression, because asking erases the entry. It goes by the
// set and not by the current URL or window, so it still works after the contents has left the
// strip.
bool WasShellEmptyTabNotificationSuppressed(content::WebContents* contents) {
  if (!contents || SuppressedTabs().erase(contents) == 0) {
    return false;
  }
  // Destroys the mark, whose destructor erases the entry again; it is already gone, so that has no
  // effect.
  contents->RemoveUserData(&SuppressedMark::kKey);
  return true;
}

int CountVisibleShellTabs(const TabStripModel* tab_strip) {
  if (!tab_strip) {
    return 0;
  }
  if (!IsShellTabStrip(tab_strip)) {
    return tab_strip->count();
  }
  int visible = 0;
  for (int i = 0; i < tab_strip->count(); ++i) {
    if (!IsHiddenAt(tab_strip, i)) {
      ++visible;
    }
  }
  return visible;
}

// The position just past the last visible tab is accepted as the end of the strip. For the tabs A,
// placeholder, B, visible 0, 1 and 2 map to 0, 2 and 3, and visible 3 gives -1. For other strips
// the index is passed through unchecked.
int VisibleToModelTabIndex(const TabStripModel* tab_strip, int visible_index) {
  if (!IsShellTabStrip(tab_strip)) {
    return visible_index;
  }
  if (visible_index < 0) {
    return -1;
  }
  int visible = 0;
  for (int i = 0; i < tab_strip->count(); ++i) {
    if (IsHiddenAt(tab_strip, i)) {
      continue;
    }
    if (visible == visible_index) {
      return i;
    }
    ++visible;
  }
  return visible_index == visible ? tab_strip->count() : -1;
}

// For the tabs A, placeholder, B the result is 0, -1 and 1. An index equal to the count gives -1,
// so the end position does not convert back.
int ModelToVisibleTabIndex(const TabStripModel* tab_strip, int model_index) {
  if (!IsShellTabStrip(tab_strip)) {
    return model_index;
  }
  if (!tab_strip->ContainsIndex(model_index) ||
      IsHiddenAt(tab_strip, model_index)) {
    return -1;
  }
  int visible = 0;
  for (int i = 0; i < model_index; ++i) {
    if (!IsHiddenAt(tab_strip, i)) {
      ++visible;
    }
  }
  return visible;
}

// Null contents and a tab without a space id both give an empty string, so IsTabInSpace with an
// empty id matches either.
std::string GetTabSpaceIdOrEmpty(content::WebContents* contents) {
  if (!contents) {
    return std::string();
  }
  return GetTabSpaceId(contents).value_or(std::string());
}

bool IsTabInSpace(content::WebContents* contents, const std::string& space_id) {
  return GetTabSpaceIdOrEmpty(contents) == space_id;
}

content::WebContents* FindLastActiveSpaceTab(const TabStripModel* tab_strip,
                                             const std::string& space_id) {
  if (!tab_strip) {
    return nullptr;
  }
  content::WebContents* latest = nullptr;
  for (int i = 0; i < tab_strip->count(); ++i) {
    content::WebContents* contents = tab_strip->GetWebContentsAt(i);
    if (!IsRealTab(contents) || !IsTabInSpace(contents, space_id)) {
      continue;
    }
    // The strict comparison keeps the leftmost tab when two have the same time.
    if (!latest ||
        contents->GetLastActiveTime() > latest->GetLastActiveTime()) {
      latest = contents;
    }
  }
  return latest;
}

// Adds up ordinary tabs over all browsers that have a shell window. A space without such tabs gets
// no entry, so callers must allow for a missing key.
std::map<std::string, int> SpacesWithOpenTabs() {
  std::map<std::string, int> spaces;
  for (Browser* browser : *BrowserList::GetInstance()) {
    if (!ShellBrowserWindow::FromBrowser(browser)) {
      continue;
    }
    const TabStripModel* tab_strip = browser->tab_strip_model();
    for (int i = 0; i < tab_strip->count(); ++i) {
      content::WebContents* contents = tab_strip->GetWebContentsAt(i);
      std::string space = GetTabSpaceIdOrEmpty(contents);
      if (IsRealTab(contents) && !space.empty()) {
        ++spaces[std::move(space)];
      }
    }
  }
  return spaces;
}

}  // namespace halvex

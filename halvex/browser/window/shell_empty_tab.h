// The placeholder tab that keeps a shell window's browser alive when its
// space has no page, and the tabs hidden from the platform's tab lists.
//
// A placeholder is an ordinary tab showing "about:blank#halvex-empty" (or
// the former name's "about:blank#norvik-empty", recognised, never made).
// In a shell tab strip (the feature is on, the strip has tabs, and the
// browser of its first tab is shown in a main shell window) an unsplit
// placeholder is hidden: the platform's tab lists skip it, their indices
// are translated around it and their observers hear nothing of it. Every
// function answers the platform's own value for any other strip, and is
// null-safe.
#ifndef HALVEX_BROWSER_WINDOW_SHELL_EMPTY_TAB_H_
#define HALVEX_BROWSER_WINDOW_SHELL_EMPTY_TAB_H_

#include <map>
#include <optional>
#include <set>
#include <string>

class Browser;
class TabStripModel;

namespace content {
class WebContents;
}

namespace halvex {

inline constexpr char kShellEmptyTabUrl[] = "about:blank#halvex-empty";
inline constexpr char kLegacyShellEmptyTabUrl[] = "about:blank#norvik-empty";

// Whether |contents| shows the placeholder address (either form).
bool IsShellEmptyTab(content::WebContents* contents);

// Makes sure |browser|'s strip holds an unsplit placeholder: adds one at
// the end when there is none (in the foreground when |activate|), else
// activates the existing one when |activate|.
void EnsureShellEmptyTab(Browser* browser, bool activate);
// The index of the last unsplit placeholder, or -1.
int FindShellEmptyTab(const TabStripModel* tab_strip);
// For a placeholder page: takes it off the platform's task manager list.
// Other pages are left as they are.
void ForgetShellEmptyTab(content::WebContents* contents);
// The index of an unsplit placeholder, added in the background when there
// is none; -1 when adding gave none.
int GetOrAddShellEmptyTab(Browser* browser);
// Closes every unsplit placeholder but the rightmost one and the active
// one; split placeholders stay.
void CloseExtraEmptyTabs(TabStripModel* tab_strip);

// The close-tab keyboard command: true when it must do nothing (the
// active tab is the placeholder). When closing the selection would leave
// no tab outside the Temporary Box, the placeholder is added first.
bool HandleShellCloseTab(Browser* browser);
// A page closes itself: when it is the last tab outside the Temporary Box
// the placeholder is added first.
void OnShellTabClosing(Browser* browser, content::WebContents* contents);

// The tab to activate when the tabs [first, end) go with the active tab:
// a tab of the active tab's space outside the range (its opener, else the
// first after the range, else the nearest before it), else the
// placeholder; no value leaves the choice to the platform.
std::optional<int> ChooseShellTabToActivate(const TabStripModel* tab_strip,
                                            int first,
                                            int end);

// Whether |contents| is a hidden placeholder.
bool IsHiddenShellTab(content::WebContents* contents);
// Inserting |contents|: true (and it is remembered) when the insertion must
// not be announced. The memory ends with the contents.
bool SuppressShellEmptyTabNotification(content::WebContents* contents);
// Removing |contents|: true when its insertion was not announced (and it
// is forgotten).
bool WasShellEmptyTabNotificationSuppressed(content::WebContents* contents);

// The number of tabs that are not hidden.
int CountVisibleShellTabs(const TabStripModel* tab_strip);
// The model index of visible tab |visible_index|; the model's count for
// one past the last visible tab; -1 for a negative or a larger index.
int VisibleToModelTabIndex(const TabStripModel* tab_strip, int visible_index);
// The visible index of model tab |model_index|; -1 for a hidden tab or an
// index outside the model.
int ModelToVisibleTabIndex(const TabStripModel* tab_strip, int model_index);

// The tab's space id; empty when it has none.
std::string GetTabSpaceIdOrEmpty(content::WebContents* contents);
bool IsTabInSpace(content::WebContents* contents, const std::string& space_id);
// The real tab (neither placeholder nor in the Temporary Box) of |space_id|
// that was active last; the earlier one on a tie; null when none.
content::WebContents* FindLastActiveSpaceTab(const TabStripModel* tab_strip,
                                             const std::string& space_id);
// The number of real tabs (neither placeholder nor in the Temporary Box) of
// each space, over every browser in a shell window; tabs without a space
// are not counted, and a space without counted tabs has no entry.
std::map<std::string, int> SpacesWithOpenTabs();

}  // namespace halvex

#endif  // HALVEX_BROWSER_WINDOW_SHELL_EMPTY_TAB_H_

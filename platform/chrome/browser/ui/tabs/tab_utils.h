// Tab-level helpers over a page: muting its sound with the reason the user
// (or an extension) gave, which the tab keeps for its audio indicator.
#ifndef CHROME_BROWSER_UI_TABS_TAB_UTILS_H_
#define CHROME_BROWSER_UI_TABS_TAB_UTILS_H_

#include <string>

namespace content {
class WebContents;
}

// Why a tab's sound was last muted or unmuted.
enum class TabMutedReason {
  kNone = 0,
  // The tab's audio indicator (or a control standing for it).
  kAudioIndicator = 1,
  // The tab's context menu.
  kContextMenu = 2,
  // An extension; its id is kept with the reason.
  kExtension = 3,
};

// Mutes or unmutes the page and records why. `extension_id` must be empty
// unless the reason is kExtension, and set when it is; false (and nothing
// changes) otherwise or without a page.
bool SetTabAudioMuted(content::WebContents* contents,
                      bool mute,
                      TabMutedReason reason,
                      const std::string& extension_id);
// The reason recorded by the last SetTabAudioMuted of the page; kNone when
// none was.
TabMutedReason GetTabAudioMutedReason(content::WebContents* contents);
// The extension that last muted or unmuted the page; empty when none.
std::string GetTabAudioMutedExtensionId(content::WebContents* contents);

#endif  // CHROME_BROWSER_UI_TABS_TAB_UTILS_H_

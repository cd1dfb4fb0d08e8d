/*
 * Builds a snapshot of the tabs that can be shared by walking the browser list and each browser's
 * tab strip. Titles and addresses are stored as read, so they stay unchanged until the next
 * Refresh.
 */
#include "chrome/browser/media/webrtc/tab_desktop_media_list.h"

#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/browser_list.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "content/public/browser/web_contents.h"
// Halvex: placeholder tabs are never offered.
#include "halvex/browser/window/shell_empty_tab.h"

TabDesktopMediaList::TabDesktopMediaList(Profile* profile)
    : profile_(profile) {}

TabDesktopMediaList::~TabDesktopMediaList() = default;

void TabDesktopMediaList::Refresh() {
  sources_.clear();
  // Both sides are reduced to the original profile, so incognito windows of the same profile match
  // too.
  Profile* original = profile_->GetOriginalProfile();
  for (Browser* browser : *BrowserList::GetInstance()) {
    if (browser->profile()->GetOriginalProfile() != original) {
      continue;
    }
    TabStripModel* tab_strip = browser->tab_strip_model();
    for (int i = 0; i < tab_strip->count(); ++i) {
      content::WebContents* contents = tab_strip->GetWebContentsAt(i);
      // Halvex: skipped.
      if (halvex::IsShellEmptyTab(contents)) {
        continue;
      }
      // Skipped tabs leave no gap, so a source's index can differ from its tab strip index.
      sources_.push_back({tab_strip->GetTabAtIndex(i)->GetHandle(),
                          contents->GetTitle(), contents->GetVisibleURL()});
    }
  }
}

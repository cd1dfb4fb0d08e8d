/*
 * Gives session code a view of a tab's navigation history. The object is attached to its
 * WebContents and asks the navigation controller on each call, so it keeps no copy that could go
 * stale.
 */
#include "components/sessions/content/content_live_tab.h"

#include "components/sessions/content/content_serialized_navigation_builder.h"
#include "content/public/browser/navigation_controller.h"
#include "content/public/browser/navigation_entry.h"

namespace sessions {

// static
ContentLiveTab* ContentLiveTab::GetForWebContents(
    content::WebContents* contents) {
  // The first call for a tab creates the object; later calls return the same one.
  return GetOrCreateForWebContents(contents);
}

ContentLiveTab::ContentLiveTab(content::WebContents* contents)
    : content::WebContentsUserData<ContentLiveTab>(*contents) {}

ContentLiveTab::~ContentLiveTab() = default;

int ContentLiveTab::GetCurrentEntryIndex() {
  return GetWebContents().GetController().GetLastCommittedEntryIndex();
}

int ContentLiveTab::GetEntryCount() {
  return GetWebContents().GetController().GetEntryCount();
}

SerializedNavigationEntry ContentLiveTab::GetEntryAtIndex(int index) {
  content::NavigationEntry* entry =
      GetWebContents().GetController().GetEntryAtIndex(index);
  // An index without an entry yields a default-constructed one, so callers need no null check.
  return entry ? ContentSerializedNavigationBuilder::FromNavigationEntry(index,
                                                                         *entry)
               : SerializedNavigationEntry();
}

WEB_CONTENTS_USER_DATA_KEY_IMPL(ContentLiveTab);

}  // namespace sessions

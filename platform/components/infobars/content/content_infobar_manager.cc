/*
 * Ties an infobar manager to one tab's contents, shutting it down when they are destroyed or when
 * the manager itself is, whichever comes first.
 */
#include "components/infobars/content/content_infobar_manager.h"

namespace infobars {

WEB_CONTENTS_USER_DATA_KEY_IMPL(ContentInfoBarManager);

ContentInfoBarManager::ContentInfoBarManager(content::WebContents* contents)
    : content::WebContentsObserver(contents),
      content::WebContentsUserData<ContentInfoBarManager>(*contents) {}

ContentInfoBarManager::~ContentInfoBarManager() {
  ShutDown();
}

void ContentInfoBarManager::WebContentsDestroyed() {
  // The destructor calls ShutDown again later; that second call returns at once, so observers hear
  // of the end once.
  ShutDown();
  Observe(nullptr);
}

}  // namespace infobars

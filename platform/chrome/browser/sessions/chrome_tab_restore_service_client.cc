/*
 * Forwards the restore service's requests to BrowserLiveTabContext, adding the profile where a
 * window is created or looked up by id.
 */
#include "chrome/browser/sessions/chrome_tab_restore_service_client.h"

#include "chrome/browser/ui/browser_live_tab_context.h"
#include "components/sessions/content/content_live_tab.h"

ChromeTabRestoreServiceClient::ChromeTabRestoreServiceClient(Profile* profile)
    : profile_(profile) {}

ChromeTabRestoreServiceClient::~ChromeTabRestoreServiceClient() = default;

sessions::LiveTabContext* ChromeTabRestoreServiceClient::CreateLiveTabContext(
    const sessions::tab_restore::Window& window) {
  return BrowserLiveTabContext::Create(profile_, window);
}

sessions::LiveTabContext*
ChromeTabRestoreServiceClient::FindLiveTabContextForTab(
    const sessions::LiveTab* tab) {
  // Every live tab of the browser layer is a web contents' one.
  auto* content_tab = static_cast<sessions::ContentLiveTab*>(
      const_cast<sessions::LiveTab*>(tab));
  return BrowserLiveTabContext::FindContextForWebContents(
      content_tab->web_contents());
}

sessions::LiveTabContext*
ChromeTabRestoreServiceClient::FindLiveTabContextWithID(SessionID id) {
  return BrowserLiveTabContext::FindContextWithID(id, profile_);
}

/*
 * Attaches a session tab helper to a tab's contents, handing it a function that finds the delegate
 * through the profile.
 */
#include "chrome/browser/sessions/session_tab_helper_factory.h"

#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/sessions/session_service.h"
#include "chrome/browser/sessions/session_service_factory.h"
#include "components/sessions/content/session_tab_helper.h"
#include "content/public/browser/web_contents.h"

namespace {

sessions::SessionTabHelperDelegate* GetSessionTabHelperDelegate(
    content::WebContents* contents) {
  // Null while the profile has no session service; looking one up for a tab never creates it.
  return SessionServiceFactory::GetForProfileIfExisting(
      Profile::FromBrowserContext(contents->GetBrowserContext()));
}

}  // namespace

void CreateSessionServiceTabHelper(content::WebContents* contents) {
  sessions::SessionTabHelper::CreateForWebContents(
      contents, &GetSessionTabHelperDelegate);
}

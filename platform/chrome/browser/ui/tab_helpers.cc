/*
 * Equips a tab with its helper objects. Two depend on conditions, the session helper on not being
 * there yet and the history recorder on the profile, while the others are requested for every tab.
 */
#include "chrome/browser/ui/tab_helpers.h"

#include "chrome/browser/history/history_service_factory.h"
#include "chrome/browser/history/history_tab_helper.h"
#include "chrome/browser/picture_in_picture/auto_picture_in_picture_tab_helper.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/sessions/session_tab_helper_factory.h"
#include "chrome/browser/ssl/security_state_tab_helper.h"
#include "chrome/browser/task_manager/web_contents_tags.h"
#include "chrome/browser/translate/chrome_translate_client.h"
#include "components/content_settings/browser/page_specific_content_settings.h"
#include "components/infobars/content/content_infobar_manager.h"
#include "components/permissions/permission_request_manager.h"
#include "components/sessions/content/session_tab_helper.h"

// static
void TabHelpers::AttachTabHelpers(content::WebContents* contents) {
  // The check keeps an existing session helper when the method runs again on the same contents.
  if (!sessions::SessionTabHelper::FromWebContents(contents)) {
    CreateSessionServiceTabHelper(contents);
  }
  // Off-the-record tabs leave no history: they get no recorder.
  Profile* profile = Profile::FromBrowserContext(contents->GetBrowserContext());
  // Contents without a profile get no recorder either, as there would be no profile to take a
  // history service from.
  if (profile && !profile->IsOffTheRecord()) {
    HistoryTabHelper::CreateForWebContents(
        contents, HistoryServiceFactory::GetForProfile(
                      profile, ServiceAccessType::IMPLICIT_ACCESS));
  }
  // From here on the profile plays no part, so off-the-record tabs get these too.
  // CreateForWebContents leaves a helper that is already attached in place.
  infobars::ContentInfoBarManager::CreateForWebContents(contents);
  content_settings::PageSpecificContentSettings::CreateForWebContents(contents);
  SecurityStateTabHelper::CreateForWebContents(contents);
  AutoPictureInPictureTabHelper::CreateForWebContents(contents);
  permissions::PermissionRequestManager::CreateForWebContents(contents);
  task_manager::WebContentsTags::CreateForTabContents(contents);
  ChromeTranslateClient::CreateForWebContents(contents);
}

/*
 * Puts permission requests to a tab's manager and keeps what they were told, so a test can read
 * the outcome back. Request builds a group through MakeRequest and hands it to the manager; the
 * answers land in decisions_, in the order the requests were made. The constructor also subscribes
 * to the changed notices of prompts and page requests, which collect the tabs they name.
 */
#include "halvex/browser/window/test/shell_prompt_test.h"

#include <utility>

#include "base/functional/bind.h"
#include "chrome/browser/content_settings/host_content_settings_map_factory.h"
#include "chrome/browser/permissions/chrome_permissions_client.h"
#include "chrome/browser/ui/views/permissions/permission_prompt_factory.h"
#include "components/permissions/permissions_client.h"
#include "content/public/browser/web_contents.h"
#include "halvex/browser/window/shell_page_request.h"
#include "halvex/browser/window/shell_permission_prompt.h"

namespace halvex {
ShellPromptTest::ShellPromptTest() {
  // The client and the prompt factory are set through static calls and outlast the fixture, so the
  // destructor has to undo both.
  permissions::PermissionsClient::Set(ChromePermissionsClient::GetInstance());
  permissions::PermissionRequestManager::SetPromptFactory(
      base::BindRepeating(&CreatePermissionPrompt));
  // The callbacks write through plain pointers to the notice vectors. The subscriptions are
  // declared after those vectors and so are destroyed before them, which ends the notices in time.
  permission_subscription_ =
      ShellPermissionPrompt::AddChangedCallback(base::BindRepeating(
          [](std::vector<content::WebContents*>* notices,
             content::WebContents* contents) { notices->push_back(contents); },
          &permission_notices_));
  page_request_subscription_ =
      ShellPageRequest::AddChangedCallback(base::BindRepeating(
          [](std::vector<content::WebContents*>* notices,
             content::WebContents* contents) { notices->push_back(contents); },
          &page_request_notices_));
}

ShellPromptTest::~ShellPromptTest() {
  permissions::PermissionRequestManager::SetPromptFactory({});
  permissions::PermissionsClient::Set(nullptr);
}

HostContentSettingsMap* ShellPromptTest::settings_map() {
  return HostContentSettingsMapFactory::GetForProfile(&profile_);
}

void ShellPromptTest::SetSiteSetting(ContentSettingsType type,
                                     ContentSetting setting,
                                     bool managed) {
  for (const char* name : {"a", "b", "c", "d"}) {
    const GURL site = TabUrl(name);
    // Writes both layers on every call and gives the unused one CONTENT_SETTING_DEFAULT, so an
    // earlier call does not linger. With BLOCK and managed true, the policy gets BLOCK and the
    // user's setting goes back to the default.
    settings_map()->SetPolicySetting(
        site, type, managed ? setting : CONTENT_SETTING_DEFAULT);
    settings_map()->SetContentSettingDefaultScope(
        site, site, type, managed ? CONTENT_SETTING_DEFAULT : setting);
  }
}

content::WebContents* ShellPromptTest::AddShellTab(const std::string& name) {
  return AddTab(CreateBrowser(), name);
}

permissions::PermissionRequestManager* ShellPromptTest::ManagerOf(
    content::WebContents* contents) {
  return permissions::PermissionRequestManager::GetOrCreateForWebContents(
      contents);
}

std::unique_ptr<permissions::PermissionRequest> ShellPromptTest::MakeRequest(
    content::WebContents* contents,
    permissions::RequestType type,
    bool from_element) {
  // The record has its own heap allocation because the callback keeps its address; growth of
  // decisions_ moves the owning pointers, not the records. `decided` tells an answer apart from a
  // record still holding its initial values.
  decisions_.push_back(std::make_unique<RecordedDecision>());
  auto request = std::make_unique<permissions::PermissionRequest>(
      contents->GetVisibleURL().DeprecatedGetOriginAsURL(), type,
      base::BindOnce(
          [](RecordedDecision* decision, ContentSetting setting,
             bool one_time) {
            decision->decided = true;
            decision->setting = setting;
            decision->one_time = one_time;
          },
          decisions_.back().get()));
  request->set_embedded_permission_element_initiated(from_element);
  return request;
}

void ShellPromptTest::Request(content::WebContents* contents,
                              std::vector<permissions::RequestType> types,
                              bool from_element,
                              std::optional<permissions::QuietUiReason> quiet) {
  std::vector<std::unique_ptr<permissions::PermissionRequest>> requests;
  for (permissions::RequestType type : types) {
    requests.push_back(MakeRequest(contents, type, from_element));
  }
  // One call hands over the whole group; calling Request twice makes two groups instead.
  ManagerOf(contents)->AddRequests(std::move(requests), quiet);
}

}  // namespace halvex

// The model behind the site information panel of one tab: it owns the
// platform's page info for the tab's page (none on the browser's own
// pages), keeps what the page info presents, builds the panel's record
// and runs the panel's actions. It asks the window to rebuild the panel
// when something changed and to close it when the page is left.
#ifndef HALVEX_BROWSER_WINDOW_SHELL_SITE_INFO_MODEL_H_
#define HALVEX_BROWSER_WINDOW_SHELL_SITE_INFO_MODEL_H_

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/callback_list.h"
#include "base/functional/callback.h"
#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"
#include "components/page_info/page_info_ui.h"
#include "content/public/browser/web_contents_observer.h"
#include "halvex/browser/window/shell_site_info.h"
#include "url/gurl.h"

class PageInfo;
class PageInfoUiDelegate;

namespace content {
class WebContents;
}

namespace net {
class X509Certificate;
}

namespace halvex {

// Action codes of the panel's rows.
enum ShellSiteInfoAction : int32_t {
  kSiteInfoAllow = 1,
  kSiteInfoAllowThisTime = 2,
  kSiteInfoDeny = 3,
  kSiteInfoTranslate = 4,
  kSiteInfoAlwaysTranslate = 5,
  kSiteInfoNeverTranslate = 6,
  kSiteInfoCertificate = 7,
  kSiteInfoRevokeDecision = 8,
  kSiteInfoBackToSafety = 9,
  kSiteInfoSwitch = 10,
  kSiteInfoRemember = 11,
  kSiteInfoOpenSettings = 12,
  kSiteInfoRemoveDevice = 13,
  kSiteInfoReset = 14,
  kSiteInfoManageData = 15,
  kSiteInfoAllSettings = 16,
  kSiteInfoReload = 18,
};

class ShellSiteInfoModel : public PageInfoUI,
                           public content::WebContentsObserver {
 public:
  ShellSiteInfoModel(content::WebContents* contents,
                     base::RepeatingClosure changed,
                     base::RepeatingClosure closed);
  ShellSiteInfoModel(const ShellSiteInfoModel&) = delete;
  ShellSiteInfoModel& operator=(const ShellSiteInfoModel&) = delete;
  ~ShellSiteInfoModel() override;

  int32_t tab_id() const { return tab_id_; }

  ShellSiteInfo GetSiteInfo();
  // True: the window closes the panel.
  bool RunAction(const std::string& row_id, int32_t action, int32_t value);
  // The identity's certificate; null when none was received.
  scoped_refptr<net::X509Certificate> GetCertificate() const;

  // PageInfoUI:
  void SetCookieInfo(const CookiesNewInfo& cookie_info) override;
  void SetPermissionInfo(const PermissionInfoList& permission_info_list,
                         ChosenObjectInfoList chosen_object_info_list) override;
  void SetIdentityInfo(const IdentityInfo& identity_info) override;

  // content::WebContentsObserver:
  void DidFinishNavigation(content::NavigationHandle* navigation) override;
  void OnVisibilityChanged(content::Visibility visibility) override;
  void WebContentsDestroyed() override;

 private:
  struct Identity {
    std::u16string summary;
    std::u16string details;
    bool not_secure = false;
    bool dangerous = false;
    scoped_refptr<net::X509Certificate> certificate;
    bool bypass_revocable = false;
  };

  GURL PageUrl();
  void NotifyChanged();
  void OnPromptChanged(content::WebContents* contents);

  // The sections of GetSiteInfo.
  ShellSiteInfoSection BuildFirstSection();
  std::optional<ShellSiteInfoSection> BuildPermissionsSection();
  ShellSiteInfoSection BuildDataSection();
  ShellSiteInfoSection BuildSettingsSection();
  ShellSiteInfoRow BuildConnectionRow();
  ShellSiteInfoRow BuildThirdPartyRow();
  GURL SiteSettingsUrl();

  // The actions of RunAction.
  void RunSwitch(const std::string& row_id, int32_t value);
  void RunRemember(const std::string& row_id, int32_t value);
  void RunRemoveDevice(const std::string& row_id);
  void RunReset();
  void BackToSafety();
  void OpenSiteSettings();
  const PermissionInfo* FindPermission(const std::string& row_id) const;
  void ReportPermission(const PermissionInfo& permission);

  int32_t tab_id_ = 0;
  base::RepeatingClosure changed_callback_;
  base::RepeatingClosure closed_callback_;
  std::unique_ptr<PageInfoUiDelegate> ui_delegate_;
  std::unique_ptr<PageInfo> page_info_;
  std::optional<Identity> identity_;
  PermissionInfoList permissions_;
  ChosenObjectInfoList chosen_objects_;
  bool cookies_known_ = false;
  int32_t sites_count_ = -1;
  int32_t third_party_state_ = 0;
  int32_t third_party_enforcement_ = 0;
  bool third_party_attention_ = false;
  bool closed_ = false;
  bool ready_ = false;
  base::CallbackListSubscription prompt_subscription_;
  base::WeakPtrFactory<ShellSiteInfoModel> weak_factory_{this};
};

// The id of a permission row: "perm:<type>", with ":<origin>" for a
// permission asked by an embedded site.
std::string SiteInfoPermissionRowId(const PageInfoUI::PermissionInfo& info);

}  // namespace halvex

#endif  // HALVEX_BROWSER_WINDOW_SHELL_SITE_INFO_MODEL_H_

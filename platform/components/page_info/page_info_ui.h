// The view of a page info: it receives the page's identity, its site
// permissions with the chosen objects, and its cookie state, and turns
// them into texts with the helpers here.
#ifndef COMPONENTS_PAGE_INFO_PAGE_INFO_UI_H_
#define COMPONENTS_PAGE_INFO_PAGE_INFO_UI_H_

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/memory/scoped_refptr.h"
#include "base/values.h"
#include "components/content_settings/core/browser/cookie_settings.h"
#include "components/content_settings/core/browser/host_content_settings_map.h"
#include "components/content_settings/core/common/content_settings.h"
#include "components/content_settings/core/common/content_settings_types.h"
#include "net/cert/x509_certificate.h"
#include "url/origin.h"

class PageInfoUiDelegate;

class PageInfoUI {
 public:
  enum class SiteIdentityStatus {
    kUnknown,
    // A certificate that verified.
    kCert,
    // A certificate error the user went past.
    kCertError,
    kNoCert,
    kInternalPage,
    kFile,
  };
  enum class SafetyStatus {
    kNone,
    kMalware,
    kSocialEngineering,
    kUnwantedSoftware,
    kSafetyTip,
  };
  enum class SecuritySummaryColor { kRed, kGreen, kGrey };
  enum class SecurityDescriptionType {
    kConnection,
    kInternal,
    kSafeBrowsing,
    kSafetyTip,
  };

  struct SecurityDescription {
    SecuritySummaryColor summary_style = SecuritySummaryColor::kGrey;
    std::u16string summary;
    std::u16string details;
    SecurityDescriptionType type = SecurityDescriptionType::kConnection;
  };

  struct IdentityInfo {
    IdentityInfo();
    IdentityInfo(const IdentityInfo&);
    IdentityInfo& operator=(const IdentityInfo&);
    ~IdentityInfo();

    std::string site_identity;
    SiteIdentityStatus identity_status = SiteIdentityStatus::kUnknown;
    SafetyStatus safety_status = SafetyStatus::kNone;
    scoped_refptr<net::X509Certificate> certificate;
    // The user went past a certificate error here and may take it back.
    bool show_ssl_decision_revoke_button = false;
  };

  struct CookiesNewInfo {
    // Sites allowed to store data on the page.
    int allowed_sites_count = 0;
    content_settings::CookieControlsState controls_state =
        content_settings::CookieControlsState::kHidden;
    content_settings::CookieControlsEnforcement enforcement =
        content_settings::CookieControlsEnforcement::kNoEnforcement;
  };

  struct PermissionInfo {
    ContentSettingsType type = ContentSettingsType::DEFAULT;
    // The site's own setting; DEFAULT when it follows |default_setting|.
    ContentSetting setting = CONTENT_SETTING_DEFAULT;
    ContentSetting default_setting = CONTENT_SETTING_ASK;
    SettingSource source = SettingSource::kUser;
    bool is_one_time = false;
    // The embedded site that asked, for permissions asked from a frame.
    std::optional<url::Origin> requesting_origin;
  };

  // How one kind of chosen object is described.
  struct ChooserUIInfo {
    ContentSettingsType content_settings_type;
    // "$1" stands for the object's name.
    const char16_t* description;
    const char16_t* allowed_by_policy_description;
  };

  struct ChosenObjectInfo {
    ChosenObjectInfo(const ChooserUIInfo& ui_info,
                     url::Origin origin,
                     base::Value::Dict value,
                     SettingSource source,
                     std::u16string name);
    ~ChosenObjectInfo();

    const ChooserUIInfo& ui_info;
    url::Origin origin;
    base::Value::Dict value;
    SettingSource source;
    std::u16string name;
  };

  using PermissionInfoList = std::vector<PermissionInfo>;
  using ChosenObjectInfoList = std::vector<std::unique_ptr<ChosenObjectInfo>>;

  virtual ~PageInfoUI();

  virtual void SetCookieInfo(const CookiesNewInfo& cookie_info) = 0;
  virtual void SetPermissionInfo(
      const PermissionInfoList& permission_info_list,
      ChosenObjectInfoList chosen_object_info_list) = 0;
  virtual void SetIdentityInfo(const IdentityInfo& identity_info) = 0;
  // The page's features (none kept here).
  virtual void SetPageFeatureInfo() {}

  // The kinds of chosen objects, in the order the page info lists them.
  static const std::vector<ChooserUIInfo>& GetChooserUIInfos();

  static std::unique_ptr<SecurityDescription> GetSecurityDescription(
      const IdentityInfo& identity_info);
  static std::u16string PermissionTypeToUIString(ContentSettingsType type);
  // The state of the permission as a short text ("Allowed", "Blocked",
  // "Allowed this time"...).
  static std::u16string PermissionStateToUIString(
      PageInfoUiDelegate* delegate,
      const PermissionInfo& permission);
  // Who decided the permission when not the user; empty for the user.
  static std::u16string PermissionManagedTooltipToUIString(
      PageInfoUiDelegate* delegate,
      const PermissionInfo& permission);
  static std::u16string ChosenObjectToUIString(const ChosenObjectInfo& object);
  // The reset button's text for |count| permissions and devices.
  static std::u16string GetPermissionResetText(int count);
  // The close button's label.
  static std::u16string GetCloseLabel();
  // The label of the button that takes a certificate decision back.
  static std::u16string GetRevokeCertificateDecisionLabel();

  // Whether the permission's switch shows "on" (allowed).
  static bool IsToggleOn(const PermissionInfo& permission);
  // Allow becomes block and block becomes allow.
  static void ToggleBetweenAllowAndBlock(PermissionInfo& permission);
  // A remembered grant becomes one for this visit only, and back.
  static void ToggleBetweenRememberAndForget(PermissionInfo& permission);
};

#endif  // COMPONENTS_PAGE_INFO_PAGE_INFO_UI_H_

/*
 * Gathers what is known about one site and pushes it to a PageInfoUI in three sections: cookies,
 * permissions with chosen objects, and identity. InitializeUiState sets the UI and presents all
 * three; afterwards a user's change is written through the delegate's services and the section it
 * affects is presented again from fresh values. Each Present method returns early without a UI, so
 * updates before InitializeUiState or after OnUIClosing are dropped. Setting changes also raise
 * settings_changed_, which OnUIClosing turns into a reload prompt.
 */
#include "components/page_info/page_info.h"

#include <utility>
#include <vector>

#include "components/content_settings/core/browser/cookie_settings.h"
#include "components/content_settings/core/browser/host_content_settings_map.h"
#include "components/page_info/page_info_delegate.h"
#include "components/permissions/object_permission_context_base.h"
#include "components/url_formatter/url_formatter.h"
#include "content/public/browser/web_contents.h"

namespace {

// The permissions the page info lists when the site has a setting of its
// own, in this order.
constexpr ContentSettingsType kPermissionTypes[] = {
    ContentSettingsType::GEOLOCATION,
    ContentSettingsType::MEDIASTREAM_CAMERA,
    ContentSettingsType::CAMERA_PAN_TILT_ZOOM,
    ContentSettingsType::MEDIASTREAM_MIC,
    ContentSettingsType::NOTIFICATIONS,
    ContentSettingsType::JAVASCRIPT,
    ContentSettingsType::IMAGES,
    ContentSettingsType::POPUPS,
    ContentSettingsType::AUTOMATIC_DOWNLOADS,
    ContentSettingsType::MIDI_SYSEX,
    ContentSettingsType::CLIPBOARD_READ_WRITE,
    ContentSettingsType::WINDOW_MANAGEMENT,
    ContentSettingsType::AUTO_PICTURE_IN_PICTURE,
};

// Fixed defaults that PresentSitePermissions compares with the site's setting to decide whether a
// user's choice is worth a row. They are not read from the settings map.
ContentSetting DefaultSettingOf(ContentSettingsType type) {
  switch (type) {
    case ContentSettingsType::JAVASCRIPT:
    case ContentSettingsType::IMAGES:
      return CONTENT_SETTING_ALLOW;
    case ContentSettingsType::POPUPS:
      return CONTENT_SETTING_BLOCK;
    default:
      return CONTENT_SETTING_ASK;
  }
}

// Has no default case, so a compiler that checks enum switches can point out a status added later.
// NONE leaves the switch and gives kNone.
PageInfoUI::SafetyStatus SafetyStatusOf(
    security_state::MaliciousContentStatus status) {
  switch (status) {
    case security_state::MALICIOUS_CONTENT_STATUS_MALWARE:
      return PageInfoUI::SafetyStatus::kMalware;
    case security_state::MALICIOUS_CONTENT_STATUS_SOCIAL_ENGINEERING:
      return PageInfoUI::SafetyStatus::kSocialEngineering;
    case security_state::MALICIOUS_CONTENT_STATUS_UNWANTED_SOFTWARE:
      return PageInfoUI::SafetyStatus::kUnwantedSoftware;
    case security_state::MALICIOUS_CONTENT_STATUS_SAFETY_TIP:
      return PageInfoUI::SafetyStatus::kSafetyTip;
    case security_state::MALICIOUS_CONTENT_STATUS_NONE:
      break;
  }
  return PageInfoUI::SafetyStatus::kNone;
}

}  // namespace

PageInfo::PageInfo(std::unique_ptr<PageInfoDelegate> delegate,
                   content::WebContents* web_contents,
                   const GURL& url)
    : content::WebContentsObserver(web_contents),
      delegate_(std::move(delegate)),
      web_contents_(web_contents),
      site_url_(url) {
  // Use delegate_ here, as the parameter has been moved from. Without site data nothing is
  // observed, and PresentSiteData leaves the site count at its initial value.
  if (content_settings::PageSpecificContentSettings* site_data =
          delegate_->GetPageSpecificContentSettings()) {
    site_data_observation_.Observe(site_data);
  }
}

// site_data_observation_ is declared last and so destroyed first, which unregisters this observer
// while the other members still exist.
PageInfo::~PageInfo() = default;

void PageInfo::InitializeUiState(PageInfoUI* ui, base::OnceClosure done) {
  // Must come before the Present calls, which do nothing while ui_ is null. The pointer is not
  // owned and has to stay valid until OnUIClosing.
  ui_ = ui;
  PresentSiteData();
  PresentSitePermissions();
  PresentSiteIdentity();
  if (done) {
    std::move(done).Run();
  }
}

std::u16string PageInfo::GetSubjectNameForDisplay() const {
  if (site_url_.SchemeIsFile()) {
    return url_formatter::FormatUrl(site_url_,
                                    url_formatter::kFormatUrlOmitNothing, true);
  }
  // URLs such as about:blank have no host to show, so the whole URL is the name.
  if (!site_url_.has_host()) {
    return url_formatter::FormatUrl(site_url_,
                                    url_formatter::kFormatUrlOmitNothing, true);
  }
  return url_formatter::IDNToUnicode(site_url_.host());
}

// Reads the security state anew each time, so it can be called again after a bypass is revoked.
void PageInfo::PresentSiteIdentity() {
  if (!ui_) {
    return;
  }
  const security_state::VisibleSecurityState state =
      delegate_->GetVisibleSecurityState();
  PageInfoUI::IdentityInfo info;
  info.site_identity = site_url_.host();
  info.safety_status = SafetyStatusOf(state.malicious_content_status);
  info.certificate = state.certificate;
  // The scheme decides before the certificate does; otherwise a local or internal page without a
  // certificate would be reported as kNoCert. A certificate error counts only when there is a
  // certificate.
  if (site_url_.SchemeIsFile()) {
    info.identity_status = PageInfoUI::SiteIdentityStatus::kFile;
  } else if (site_url_.SchemeIs("chrome") || site_url_.SchemeIs("devtools")) {
    info.identity_status = PageInfoUI::SiteIdentityStatus::kInternalPage;
  } else if (!state.certificate) {
    info.identity_status = PageInfoUI::SiteIdentityStatus::kNoCert;
  } else if (state.cert_error) {
    info.identity_status = PageInfoUI::SiteIdentityStatus::kCertError;
  } else {
    info.identity_status = PageInfoUI::SiteIdentityStatus::kCert;
  }
  // The button appears only if the certificate has an error and the delegate holds a bypass for
  // this host. A URL without a host cannot have one.
  info.show_ssl_decision_revoke_button =
      state.cert_error && site_url_.has_host() &&
      delegate_->HasCertificateErrorBypass(site_url_.host());
  ui_->SetIdentityInfo(info);
}

void PageInfo::PresentSitePermissions() {
  if (!ui_) {
    return;
  }
  PageInfoUI::PermissionInfoList permissions;
  if (HostContentSettingsMap* map = delegate_->GetContentSettings()) {
    for (ContentSettingsType type : kPermissionTypes) {
      // kNone meets none of the conditions for a row below.
      SettingSource source = SettingSource::kNone;
      const ContentSetting setting =
          map->GetContentSetting(site_url_, site_url_, type, &source);
      const ContentSetting default_setting = DefaultSettingOf(type);
      // Policy and one-time settings are listed whatever their value. A user setting must differ
      // from the default and not be ASK: POPUPS set to ALLOW is listed, POPUPS set to BLOCK equals
      // its default and is skipped, and JAVASCRIPT set to ASK is skipped by the last test.
      const bool own =
          source == SettingSource::kPolicy ||
          source == SettingSource::kOneTime ||
          (source == SettingSource::kUser && setting != default_setting &&
           setting != CONTENT_SETTING_ASK);
      if (!own) {
        continue;
      }
      PageInfoUI::PermissionInfo permission;
      permission.type = type;
      permission.setting = setting;
      permission.default_setting = default_setting;
      // The UI sees just two sources. A one-time grant is reported as the user's, with is_one_time
      // keeping the difference.
      permission.source = source == SettingSource::kPolicy
                              ? SettingSource::kPolicy
                              : SettingSource::kUser;
      permission.is_one_time = source == SettingSource::kOneTime;
      permissions.push_back(permission);
    }
  }
  PageInfoUI::ChosenObjectInfoList objects;
  const url::Origin origin = url::Origin::Create(site_url_);
  for (const PageInfoUI::ChooserUIInfo& ui_info :
       PageInfoUI::GetChooserUIInfos()) {
    permissions::ObjectPermissionContextBase* context =
        delegate_->GetChooserContext(ui_info.content_settings_type);
    // A kind of object without a context is skipped and the remaining kinds are still listed.
    if (!context) {
      continue;
    }
    for (const auto& object : context->GetGrantedObjects(origin)) {
      // Each entry gets its own clone of the value. The display name is worked out now, while the
      // context that can read the object is at hand.
      objects.push_back(std::make_unique<PageInfoUI::ChosenObjectInfo>(
          ui_info, object->origin, object->value.Clone(), object->source,
          context->GetObjectDisplayName(object->value)));
    }
  }
  // Called even when both lists are empty, so that rows from an earlier presentation can go away.
  ui_->SetPermissionInfo(permissions, std::move(objects));
}

// Takes the site data from the observation rather than the delegate, so after WebContentsDestroyed
// it is no longer touched. Whatever source is missing leaves its fields at their initial values.
void PageInfo::PresentSiteData() {
  if (!ui_) {
    return;
  }
  PageInfoUI::CookiesNewInfo info;
  if (content_settings::PageSpecificContentSettings* site_data =
          site_data_observation_.GetSource()) {
    info.allowed_sites_count = site_data->GetAllowedSitesCount();
  }
  if (content_settings::CookieSettings* cookies =
          delegate_->GetCookieSettings()) {
    info.controls_state = cookies->GetControlsState(site_url_);
    info.enforcement = cookies->GetControlsEnforcement(site_url_);
  }
  ui_->SetCookieInfo(info);
}

void PageInfo::OnSitePermissionChanged(
    ContentSettingsType type,
    ContentSetting setting,
    std::optional<url::Origin> requesting_origin,
    bool is_one_time) {
  HostContentSettingsMap* map = delegate_->GetContentSettings();
  if (!map) {
    return;
  }
  // Settings asked from an embedded site are kept on the page's site here.
  map->SetContentSettingDefaultScope(site_url_, site_url_, type, setting,
                                     is_one_time);
  // Remembered until the UI closes, when it leads to the reload prompt.
  settings_changed_ = true;
  // The list is rebuilt from the map, so a setting that no longer passes the test for a row
  // disappears.
  PresentSitePermissions();
}

void PageInfo::OnSiteChosenObjectDeleted(
    const PageInfoUI::ChooserUIInfo& ui_info,
    const base::Value::Dict& object) {
  permissions::ObjectPermissionContextBase* context =
      delegate_->GetChooserContext(ui_info.content_settings_type);
  if (!context) {
    return;
  }
  // Permission is revoked for the same origin PresentSitePermissions lists by, so the new
  // presentation reflects the change.
  context->RevokeObjectPermission(url::Origin::Create(site_url_), object);
  PresentSitePermissions();
}

void PageInfo::OnRevokeSSLErrorBypassButtonPressed() {
  if (site_url_.has_host()) {
    delegate_->RevokeCertificateErrorBypass(site_url_.host());
  }
  // Presented again even without a host; the revoke button's state is worked out afresh from the
  // delegate.
  PresentSiteIdentity();
}

void PageInfo::OpenCertificateDialog(net::X509Certificate* certificate) {
  if (certificate) {
    delegate_->ShowCertificateViewer(certificate);
  }
}

void PageInfo::OnThirdPartyToggleClicked(bool block_third_party_cookies) {
  content_settings::CookieSettings* cookies = delegate_->GetCookieSettings();
  if (!cookies) {
    return;
  }
  // Blocking is written as CONTENT_SETTING_DEFAULT, not as a block for this site, while allowing
  // writes an explicit ALLOW.
  cookies->SetThirdPartyCookieSetting(site_url_, block_third_party_cookies
                                                     ? CONTENT_SETTING_DEFAULT
                                                     : CONTENT_SETTING_ALLOW);
  settings_changed_ = true;
  PresentSiteData();
}

void PageInfo::OnUIClosing(bool* reload_prompt) {
  // web_contents() is the observer's accessor and turns null once the tab is destroyed, so no
  // prompt is shown for a page that is gone. The web_contents_ member is not cleared and cannot
  // serve as this test.
  const bool ask = settings_changed_ && web_contents();
  if (ask) {
    delegate_->ShowReloadPrompt();
  }
  // Cleared after the decision, so a second close without new changes does not prompt again.
  settings_changed_ = false;
  // From here on, site data events reach PresentSiteData but stop at its null check.
  ui_ = nullptr;
  // The caller may pass null if it does not need the answer; the prompt is shown either way.
  if (reload_prompt) {
    *reload_prompt = ask;
  }
}

std::u16string PageInfo::GetChosenObjectName(
    const PageInfoUI::ChooserUIInfo& ui_info,
    const base::Value::Dict& object) const {
  permissions::ObjectPermissionContextBase* context =
      delegate_->GetChooserContext(ui_info.content_settings_type);
  // Without a context for this kind of object the name is empty.
  return context ? context->GetObjectDisplayName(object) : std::u16string();
}

// Unregisters from the tab's site data while handling its destruction, instead of leaving that to
// this object's destructor, which may run later.
void PageInfo::WebContentsDestroyed() {
  site_data_observation_.Reset();
}

// Can arrive at any time while observing, including after the UI has closed, when the presentation
// does nothing.
void PageInfo::OnSiteDataAccessed() {
  PresentSiteData();
}

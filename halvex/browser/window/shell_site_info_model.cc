/*
 * Builds the site information panel's record for one tab and carries out the actions its rows send
 * back. Chromium's PageInfo pushes cookie, permission and identity data through the Set* methods,
 * which store it and signal a change; GetSiteInfo then assembles a fresh record from that stored
 * state, the pending permission prompt, the reload bar and the translate state. RunAction goes the
 * other way: it finds the target by the row's id and reports the change to PageInfo or to the
 * helper in charge. The ids are therefore a contract between the Build* and Run* methods.
 * Callbacks run only between the end of construction and closing.
 */
#include "halvex/browser/window/shell_site_info_model.h"

#include <utility>

#include "base/i18n/time_formatting.h"
#include "base/strings/escape.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/string_util.h"
#include "base/strings/utf_string_conversions.h"
#include "chrome/browser/browser_process.h"
#include "chrome/browser/ui/page_info/chrome_page_info_delegate.h"
#include "chrome/browser/ui/page_info/chrome_page_info_ui_delegate.h"
#include "chrome/browser/ui/tabs/tab_interface.h"
#include "components/page_info/page_info.h"
#include "components/page_info/page_info_ui_delegate.h"
#include "components/permissions/permission_util.h"
#include "content/public/browser/navigation_controller.h"
#include "content/public/browser/navigation_entry.h"
#include "content/public/browser/navigation_handle.h"
#include "content/public/browser/page_navigator.h"
#include "content/public/browser/web_contents.h"
#include "content/public/browser/web_contents_delegate.h"
#include "halvex/browser/core/internal_url.h"
#include "halvex/browser/window/shell_command_bar_model.h"
#include "halvex/browser/window/shell_permission_prompt.h"
#include "halvex/browser/window/shell_prompt_support.h"
#include "halvex/browser/window/shell_tab_watchers.h"
#include "halvex/browser/window/shell_translate_state.h"
#include "net/cert/x509_certificate.h"

namespace halvex {
namespace {

// Appended to a permission row's id to name its checkbox child; RunRemember strips it again to
// find the permission.
constexpr char kRememberSuffix[] = ":remember";
// Followed by the object's position in chosen_objects_, which RunRemoveDevice parses back.
constexpr char kDevicePrefix[] = "device:";

// Icons of the panel's rows.
constexpr int32_t kIconSecure = 1;
constexpr int32_t kIconNotSecure = 2;
constexpr int32_t kIconWarning = 3;
constexpr int32_t kIconDanger = 4;
constexpr int32_t kIconInformation = 5;
constexpr int32_t kIconTranslate = 6;
constexpr int32_t kIconCertificate = 7;
constexpr int32_t kIconCookies = 8;
constexpr int32_t kIconSettings = 9;
// The same number SiteInfoIconForContentSettingsType falls back to, so a request without a type
// looks like one whose type has no icon of its own.
constexpr int32_t kIconPermission = 10;

ShellSiteInfoButton Button(std::u16string label,
                           int32_t action,
                           bool primary,
                           bool outline = false) {
  ShellSiteInfoButton button;
  button.label = std::move(label);
  button.action = action;
  button.primary = primary;
  button.outline = outline;
  return button;
}

// Decides whether a permission can be edited: its row is enabled, counted for the reset button and
// accepted by the Run* methods only when this holds.
bool IsUserSource(SettingSource source) {
  return source == SettingSource::kUser;
}

std::u16string PrincipalName(const net::CertPrincipal& principal) {
  return base::UTF8ToUTF16(principal.GetDisplayName());
}

// Puts the break between lines and not after the last, so {a, b} gives "a\nb" and an empty list
// gives an empty string.
std::u16string JoinLines(const std::vector<std::u16string>& lines) {
  std::u16string text;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i) {
      text += u"\n";
    }
    text += lines[i];
  }
  return text;
}

std::string ApplicationLocale() {
  // The fallback keeps date formatting working when there is no browser process object, as can
  // happen in tests.
  return g_browser_process ? g_browser_process->GetApplicationLocale()
                           : std::string("en-US");
}

}  // namespace

std::string SiteInfoPermissionRowId(const PageInfoUI::PermissionInfo& info) {
  std::string id = "perm:" + base::NumberToString(static_cast<int>(info.type));
  if (info.requesting_origin) {
    id += ":" + info.requesting_origin->Serialize();
  }
  return id;
}

ShellSiteInfoModel::ShellSiteInfoModel(content::WebContents* contents,
                                       base::RepeatingClosure changed,
                                       base::RepeatingClosure closed)
    : content::WebContentsObserver(contents),
      changed_callback_(std::move(changed)),
      closed_callback_(std::move(closed)) {
  tabs::TabInterface* tab =
      contents ? tabs::TabInterface::MaybeGetFromContents(contents) : nullptr;
  tab_id_ = tab ? static_cast<int32_t>(tab->GetHandle().raw_value()) : 0;
  // Without a tab the model is born closed: ready_ is not set here, no prompt subscription is
  // made, and GetSiteInfo returns little more than the close label.
  if (!contents) {
    closed_ = true;
    return;
  }
  const GURL url = PageUrl();
  // The browser's own pages get no PageInfo. The null page_info_ is what GetSiteInfo later reads
  // as "own page" and what makes RunAction do nothing.
  if (!IsBrowserOwnPage(url)) {
    ui_delegate_ = std::make_unique<ChromePageInfoUiDelegate>(contents, url);
    page_info_ = std::make_unique<PageInfo>(
        std::make_unique<ChromePageInfoDelegate>(contents), contents, url);
    // Hands this object over as the UI, so the Set* methods may run before the constructor ends.
    // They store their data, while NotifyChanged stays silent because ready_ is not yet true.
    page_info_->InitializeUiState(this, base::OnceClosure());
  }
  // The weak pointer turns a late prompt notification into a no-op once the model is gone.
  prompt_subscription_ =
      ShellPermissionPrompt::AddChangedCallback(base::BindRepeating(
          &ShellSiteInfoModel::OnPromptChanged, weak_factory_.GetWeakPtr()));
  // Set last, so that the owner hears of no change before it holds a complete model.
  ready_ = true;
}

ShellSiteInfoModel::~ShellSiteInfoModel() {
  // Already closed means the tab was destroyed or never existed, so there is nothing to tell
  // PageInfo about.
  if (!closed_) {
    // Set before OnUIClosing, so that anything PageInfo reports while closing does not reach the
    // owner's callbacks.
    closed_ = true;
    content::WebContents* contents = web_contents();
    if (page_info_ && contents && !contents->IsBeingDestroyed()) {
      // PageInfo needs somewhere to write its answer; the value is not used here.
      bool reload_prompt = false;
      page_info_->OnUIClosing(&reload_prompt);
    }
  }
  // Notifications are cut off first, then the data goes, then PageInfo, and the UI delegate last.
  // This object is PageInfo's UI, so PageInfo is released while the members are still alive.
  prompt_subscription_ = base::CallbackListSubscription();
  weak_factory_.InvalidateWeakPtrs();
  chosen_objects_.clear();
  page_info_.reset();
  ui_delegate_.reset();
}

GURL ShellSiteInfoModel::PageUrl() {
  content::WebContents* contents = web_contents();
  if (!contents) {
    return GURL();
  }
  // The visible entry is what the address bar stands for, which can be a pending navigation.
  // Without an entry the tab's visible URL is used, and either one is converted to its internal
  // form, so callers compare schemes and hosts on that form.
  content::NavigationEntry* entry = contents->GetController().GetVisibleEntry();
  return ToInternalUrl(entry ? entry->GetURL() : contents->GetVisibleURL());
}

void ShellSiteInfoModel::NotifyChanged() {
  // The gate for change signals: nothing is sent during construction or after closing, and an
  // empty callback is allowed.
  if (ready_ && !closed_ && changed_callback_) {
    changed_callback_.Run();
  }
}

void ShellSiteInfoModel::OnPromptChanged(content::WebContents* contents) {
  // The subscription is not tied to one tab, so prompts of other tabs arrive here too and are
  // dropped.
  if (contents == web_contents()) {
    NotifyChanged();
  }
}

scoped_refptr<net::X509Certificate> ShellSiteInfoModel::GetCertificate() const {
  // Null until SetIdentityInfo has run, and also for a page whose identity carries no certificate,
  // such as one loaded over plain HTTP.
  return identity_ ? identity_->certificate : nullptr;
}

// PageInfoUI.

void ShellSiteInfoModel::SetCookieInfo(const CookiesNewInfo& cookie_info) {
  cookies_known_ = true;
  sites_count_ = cookie_info.allowed_sites_count;
  // The enums are kept as plain numbers. BuildThirdPartyRow and BuildDataSection read the state as
  // 0 for no row, 1 for blocked and 2 for allowed, and the enforcement as 0 for a switch the user
  // may change; a reordering of the platform's enums would break both.
  third_party_state_ = static_cast<int32_t>(cookie_info.controls_state);
  third_party_enforcement_ = static_cast<int32_t>(cookie_info.enforcement);
  NotifyChanged();
}

void ShellSiteInfoModel::SetPermissionInfo(
    const PermissionInfoList& permission_info_list,
    ChosenObjectInfoList chosen_object_info_list) {
  // Both lists are replaced whole. Pointers from FindPermission and references into
  // chosen_objects_ end here, and device row ids count positions in the new list.
  permissions_ = permission_info_list;
  chosen_objects_ = std::move(chosen_object_info_list);
  NotifyChanged();
}

void ShellSiteInfoModel::SetIdentityInfo(const IdentityInfo& identity_info) {
  // The platform picks the wording and the severity; this method only reduces them to text and
  // flags.
  std::unique_ptr<SecurityDescription> description =
      GetSecurityDescription(identity_info);
  Identity identity;
  identity.summary = description->summary;
  identity.details = description->details;
  // Red marks an insecure connection, while the dangerous flag below depends on the kind of
  // description and not on its colour. A page can carry both.
  identity.not_secure =
      description->summary_style == SecuritySummaryColor::kRed;
  identity.dangerous =
      description->type == SecurityDescriptionType::kSafeBrowsing ||
      description->type == SecurityDescriptionType::kSafetyTip;
  identity.certificate = identity_info.certificate;
  identity.bypass_revocable = identity_info.show_ssl_decision_revoke_button;
  // Replaced as a unit, so a record never mixes the text of one identity with the certificate of
  // another.
  identity_ = std::move(identity);
  NotifyChanged();
}

// content::WebContentsObserver.

void ShellSiteInfoModel::DidFinishNavigation(
    content::NavigationHandle* navigation) {
  // Only a new document in the tab's main frame ends the panel, because page_info_ was created for
  // the old page's URL. A jump to "#section", a subframe load or a navigation that did not commit
  // leaves it open.
  if (navigation->IsInPrimaryMainFrame() && navigation->HasCommitted() &&
      !navigation->IsSameDocument() && ready_ && !closed_ && closed_callback_) {
    closed_callback_.Run();
  }
}

void ShellSiteInfoModel::OnVisibilityChanged(content::Visibility visibility) {
  // Switching to another tab asks the owner to close the panel. The callback is the last thing
  // done here, so nothing is read from the model after it returns.
  if (visibility == content::Visibility::HIDDEN && ready_ && !closed_ &&
      closed_callback_) {
    closed_callback_.Run();
  }
}

void ShellSiteInfoModel::WebContentsDestroyed() {
  // Makes the destructor skip OnUIClosing and RunAction ignore late clicks; no callback is run.
  closed_ = true;
}

// The record.

ShellSiteInfo ShellSiteInfoModel::GetSiteInfo() {
  ShellSiteInfo info;
  info.tab_id = tab_id_;
  info.close_text = PageInfoUI::GetCloseLabel();
  content::WebContents* contents = web_contents();
  // A record for a closed model still carries the tab id and the close label, with no sections.
  if (!contents || closed_) {
    return info;
  }
  const GURL url = PageUrl();
  info.title = page_info_ ? page_info_->GetSubjectNameForDisplay()
                          : base::UTF8ToUTF16(ToDisplayUrl(url).spec());

  // File, view-source and developer tools pages do have a PageInfo, so their single row shows the
  // platform's identity text. Own pages get the fixed text instead. Until the identity is known,
  // the row of a page with PageInfo has just its icon.
  if (!page_info_ || url.SchemeIs("chrome") || url.SchemeIs("devtools") ||
      url.SchemeIs("view-source") || url.SchemeIsFile()) {
    info.internal = true;
    ShellSiteInfoRow row;
    row.id = "internal";
    row.kind = kSiteInfoRowPlain;
    row.icon = kIconInformation;
    if (!page_info_) {
      row.title = PickUiText(u"这是浏览器自己的页面",
                             u"This is the browser's own page");
      row.detail = PickUiText(u"没有网站信息，也没有权限和数据。",
                              u"It has no site information, permissions or "
                              u"data.");
    } else if (identity_) {
      row.title = identity_->summary;
      row.detail = identity_->details;
    }
    ShellSiteInfoSection section;
    section.rows.push_back(std::move(row));
    info.sections.push_back(std::move(section));
    return info;
  }

  ShellSiteInfoSection first = BuildFirstSection();
  info.danger = identity_ && identity_->dangerous;
  // Request mode changes only these header fields; the sections below are built the same way, with
  // the request row already at the top of the first one.
  if (ShellPermissionPrompt::GetInfo(contents)) {
    info.request_mode = true;
    info.more_title = PickUiText(u"查看网站信息", u"Site information");
    info.more_detail = PickUiText(u"连接、权限、Cookie 与数据",
                                  u"Connection, permissions, cookies and data");
  }
  info.sections.push_back(std::move(first));
  if (std::optional<ShellSiteInfoSection> permissions =
          BuildPermissionsSection()) {
    info.sections.push_back(std::move(*permissions));
  }
  info.sections.push_back(BuildDataSection());
  info.sections.push_back(BuildSettingsSection());
  return info;
}

ShellSiteInfoSection ShellSiteInfoModel::BuildFirstSection() {
  content::WebContents* contents = web_contents();
  ShellSiteInfoSection section;

  // The order of the blocks below is the order on screen: request, reload notice, danger,
  // translation, connection. Each block adds its row only when its own condition holds, so the
  // section can end up empty.
  if (std::optional<ShellPermissionPromptInfo> prompt =
          ShellPermissionPrompt::GetInfo(contents)) {
    ShellSiteInfoRow row;
    row.id = "request";
    row.kind = kSiteInfoRowRequest;
    row.icon = prompt->type ? SiteInfoIconForContentSettingsType(
                                  static_cast<int32_t>(*prompt->type))
                            : kIconPermission;
    row.title = prompt->title;
    row.detail = JoinLines(prompt->lines);
    // Exactly one allow button is primary. With a one-time text the row has three buttons and the
    // one-time choice is highlighted; without it there are two and the plain allow button takes
    // the highlight.
    if (!prompt->allow_once_text.empty()) {
      row.buttons.push_back(
          Button(prompt->allow_once_text, kSiteInfoAllowThisTime, true));
    }
    row.buttons.push_back(Button(prompt->allow_text, kSiteInfoAllow,
                                 prompt->allow_once_text.empty()));
    row.buttons.push_back(
        Button(prompt->deny_text, kSiteInfoDeny, false, /*outline=*/true));
    section.rows.push_back(std::move(row));
  }

  if (ShellReloadInfoBarWatcher* watcher =
          ShellReloadInfoBarWatcher::FromWebContents(contents);
      watcher && watcher->has_infobar()) {
    ShellSiteInfoRow row;
    row.id = "reload";
    row.kind = kSiteInfoRowReload;
    row.title = watcher->GetMessage();
    row.buttons.push_back(
        Button(watcher->GetButtonLabel(), kSiteInfoReload, true));
    section.rows.push_back(std::move(row));
  }

  // A dangerous page gets this row in place of the connection row added at the end of this method;
  // the two conditions exclude each other, so the summary is not shown twice.
  if (identity_ && identity_->dangerous) {
    ShellSiteInfoRow row;
    row.id = "danger";
    row.kind = kSiteInfoRowDanger;
    row.icon = kIconDanger;
    row.title = identity_->summary;
    row.detail = identity_->details;
    row.buttons.push_back(Button(PickUiText(u"返回安全页面", u"Back to safety"),
                                 kSiteInfoBackToSafety, true));
    section.rows.push_back(std::move(row));
  }

  const ShellTranslateState translate = GetShellTranslateState(contents);
  if (translate.state != 0) {
    ShellSiteInfoRow row;
    row.id = "translate";
    row.kind = kSiteInfoRowPlain;
    row.icon = kIconTranslate;
    row.title = ShellTranslateActionText(translate);
    row.detail = ShellTranslateDetailText(translate);
    // In state 2 the row is shown but a click does nothing, as action 0 means. RunAction picks
    // between translating and showing the original by reading the state again at click time.
    row.action = translate.state == 2 ? 0 : kSiteInfoTranslate;
    // The same action serves both labels because it toggles; the label tells which way the next
    // press goes.
    if (translate.can_always_translate &&
        (translate.state == 1 || translate.state == 3)) {
      row.links.push_back(Button(
          translate.always_translate
              ? PickUiText(u"不再总是翻译", u"Stop Always Translating ") +
                    translate.source
              : PickUiText(u"总是翻译", u"Always Translate ") +
                    translate.source,
          kSiteInfoAlwaysTranslate, false));
    }
    if (translate.can_never_translate_site) {
      row.links.push_back(
          Button(PickUiText(u"不翻译这个网站", u"Never Translate This Site"),
                 kSiteInfoNeverTranslate, false));
    }
    section.rows.push_back(std::move(row));
  }

  if (identity_ && !identity_->dangerous) {
    section.rows.push_back(BuildConnectionRow());
  }
  return section;
}

// Reads identity_ without a check, so the caller must make sure it is set.
ShellSiteInfoRow ShellSiteInfoModel::BuildConnectionRow() {
  ShellSiteInfoRow row;
  row.id = "conn";
  row.kind = kSiteInfoRowPlain;
  // A certificate warning the user has clicked through outranks the general insecure state, so a
  // page with both shows the warning icon.
  row.icon = identity_->bypass_revocable ? kIconWarning
             : identity_->not_secure     ? kIconNotSecure
                                         : kIconSecure;
  row.title = identity_->summary;
  row.detail = identity_->details;
  // A page without a certificate gets no child row. With one, the detail reads like "example.com ·
  // Example CA · Expires" and then the date in the application's locale.
  if (const net::X509Certificate* certificate = identity_->certificate.get()) {
    ShellSiteInfoRow cert;
    cert.id = "cert";
    cert.kind = kSiteInfoRowPlain;
    cert.icon = kIconCertificate;
    cert.title = PickUiText(u"证书", u"Certificate");
    cert.detail = PrincipalName(certificate->subject()) + u" · " +
                  PrincipalName(certificate->issuer()) + u" · " +
                  PickUiText(u"有效期至 ", u"Expires ") +
                  base::TimeFormatShortDate(certificate->valid_expiry(),
                                            ApplicationLocale());
    cert.action = kSiteInfoCertificate;
    row.children.push_back(std::move(cert));
  }
  // Offered only while there is a decision to take back. It sits beside the certificate row, and a
  // page can have both.
  if (identity_->bypass_revocable) {
    ShellSiteInfoRow revoke;
    revoke.id = "revoke";
    revoke.kind = kSiteInfoRowPlain;
    revoke.icon = kIconWarning;
    revoke.title = PageInfoUI::GetRevokeCertificateDecisionLabel();
    revoke.detail =
        PickUiText(u"下次打开这个网站会再次拦截。",
                   u"The warning page comes back the next time you open this "
                   u"site.");
    revoke.action = kSiteInfoRevokeDecision;
    row.children.push_back(std::move(revoke));
  }
  return row;
}

std::optional<ShellSiteInfoSection>
ShellSiteInfoModel::BuildPermissionsSection() {
  // No section at all rather than an empty heading; chosen devices alone are enough to show it.
  if (permissions_.empty() && chosen_objects_.empty()) {
    return std::nullopt;
  }
  ShellSiteInfoSection section;
  section.title = PickUiText(u"权限", u"Permissions");
  // Counts what RunReset would clear, using the same source tests. Two user-set permissions, one
  // managed permission and one device not set by policy give 3. Change the tests in both places
  // together.
  int resettable = 0;
  for (const PermissionInfo& permission : permissions_) {
    const bool by_user = IsUserSource(permission.source);
    resettable += by_user ? 1 : 0;
    ShellSiteInfoRow row;
    row.id = SiteInfoPermissionRowId(permission);
    row.kind = kSiteInfoRowSwitch;
    row.icon = SiteInfoIconForContentSettingsType(
        static_cast<int32_t>(permission.type));
    row.title = PermissionTypeToUIString(permission.type);
    if (permission.requesting_origin) {
      row.title +=
          u" · " + base::UTF8ToUTF16(permission.requesting_origin->host());
    }
    row.detail = PermissionStateToUIString(ui_delegate_.get(), permission);
    // A managed row is read-only, so the reason is joined to the state text; if there is no state
    // text the reason stands alone, without a leading separator.
    if (!by_user) {
      const std::u16string managed =
          PermissionManagedTooltipToUIString(ui_delegate_.get(), permission);
      if (!managed.empty()) {
        row.detail =
            row.detail.empty() ? managed : row.detail + u" · " + managed;
      }
    }
    row.on = IsToggleOn(permission);
    row.enabled = by_user;
    row.action = kSiteInfoSwitch;
    // The checkbox makes sense only for a permission that is on, that the user controls and whose
    // type can be granted for a single visit. Other permissions get no child row.
    if (by_user && row.on &&
        permissions::PermissionUtil::DoesSupportTemporaryGrants(
            permission.type)) {
      ShellSiteInfoRow remember;
      remember.id = row.id + kRememberSuffix;
      remember.kind = kSiteInfoRowCheckbox;
      remember.title = PickUiText(u"每次访问都允许", u"Allow on every visit");
      remember.detail =
          PickUiText(u"不勾的话，关掉这个网站的标签页后要重新问。",
                     u"Otherwise the site asks again once its tabs are "
                     u"closed.");
      // The box is the inverse of the stored flag: a one-time grant shows it unticked. RunRemember
      // compares the sent value the same way round.
      remember.on = !permission.is_one_time;
      remember.action = kSiteInfoRemember;
      row.children.push_back(std::move(remember));
    }
    section.rows.push_back(std::move(row));
  }
  for (size_t i = 0; i < chosen_objects_.size(); ++i) {
    const ChosenObjectInfo& object = *chosen_objects_[i];
    // Only policy locks an object, unlike permissions, where each source other than the user does.
    const bool from_policy = object.source == SettingSource::kPolicy;
    resettable += from_policy ? 0 : 1;
    ShellSiteInfoRow row;
    // The position is the whole identity of the row: the third object becomes "device:2".
    row.id = kDevicePrefix + base::NumberToString(i);
    row.kind = kSiteInfoRowDevice;
    row.icon = SiteInfoIconForContentSettingsType(
        static_cast<int32_t>(object.ui_info.content_settings_type));
    row.title = page_info_ ? page_info_->GetChosenObjectName(object.ui_info,
                                                             object.value)
                           : std::u16string();
    row.detail = ChosenObjectToUIString(object);
    row.enabled = !from_policy;
    row.action = from_policy ? 0 : kSiteInfoRemoveDevice;
    section.rows.push_back(std::move(row));
  }
  // With nothing to reset the label stays empty, which means the heading has no button.
  if (resettable > 0) {
    section.button.label = GetPermissionResetText(resettable);
    section.button.action = kSiteInfoReset;
  }
  return section;
}

ShellSiteInfoRow ShellSiteInfoModel::BuildThirdPartyRow() {
  ShellSiteInfoRow row;
  row.id = "cookies:3p";
  row.kind = kSiteInfoRowSwitch;
  row.icon = kIconCookies;
  row.title = PickUiText(u"第三方 Cookie", u"Third-party cookies");
  // State 2 is allowed, so the switch reads as "third-party cookies on" and not as "blocking on".
  row.on = third_party_state_ == 2;
  row.enabled = third_party_enforcement_ == 0;
  row.action = kSiteInfoSwitch;
  switch (third_party_enforcement_) {
    case 0:
      row.detail = PickUiText(u"网站不正常时可以临时放开",
                              u"Allow them if the site does not work");
      break;
    case 1:
      row.detail = PickUiText(u"由策略控制", u"Managed by policy");
      break;
    case 2:
      row.detail = PickUiText(u"由扩展控制", u"Managed by an extension");
      break;
    case 3:
      row.detail =
          PickUiText(u"由 Cookie 设置决定", u"Set by the cookie settings");
      break;
    // An enforcement number not listed above leaves the detail empty, and the row is still
    // disabled because only 0 enables it.
    default:
      break;
  }
  // The hint takes the place of the ordinary detail, and only when the user could act on it:
  // cookies are blocked, the switch is free and the watcher suspects breakage.
  if (third_party_enforcement_ == 0 && third_party_state_ == 1 &&
      ShellThirdPartyCookieWatcher::MayBreakSite(web_contents())) {
    row.detail.clear();
    row.hint = PickUiText(u"网站不正常？可以暂时允许第三方 Cookie",
                          u"Site not working? You can allow third-party "
                          u"cookies for now");
    // Read by BuildDataSection to lift the row out of the cookie row's children. It stays set, so
    // the row keeps its place in later records, even after the user has allowed the cookies.
    third_party_attention_ = true;
  }
  return row;
}

ShellSiteInfoSection ShellSiteInfoModel::BuildDataSection() {
  ShellSiteInfoSection section;
  section.title = PickUiText(u"数据", u"Data");
  ShellSiteInfoRow cookies;
  cookies.id = "cookies";
  cookies.kind = kSiteInfoRowPlain;
  cookies.icon = kIconCookies;
  cookies.title = PickUiText(u"Cookie 与网站数据", u"Cookies and site data");
  // Until PageInfo has reported, the detail stays empty instead of claiming that no site stores
  // data.
  if (cookies_known_) {
    if (sites_count_ < 1) {
      cookies.detail = PickUiText(u"没有网站在这个网页上存数据",
                                  u"No site stores data on this page");
    } else {
      const std::u16string count = base::NumberToString16(sites_count_);
      cookies.detail = PickUiText(
          count + u" 个网站在这个网页上存了数据",
          count + (sites_count_ == 1 ? u" site stores data on this page"
                                     : u" sites store data on this page"));
    }
    // Appended to the count text: one site with state 1 gives "1 site stores data on this page ·
    // Third-party cookies blocked".
    if (third_party_state_ == 1) {
      cookies.detail += PickUiText(u" · 第三方 Cookie 已阻止",
                                   u" · Third-party cookies blocked");
    } else if (third_party_state_ == 2) {
      cookies.detail += PickUiText(u" · 第三方 Cookie 已允许",
                                   u" · Third-party cookies allowed");
    }
  }
  std::optional<ShellSiteInfoRow> third_party;
  if (third_party_state_ != 0) {
    third_party = BuildThirdPartyRow();
  }
  // Must come after BuildThirdPartyRow, which may set the flag in this same pass. The row is then
  // moved to exactly one place: nested under the cookie row, or directly after it.
  const bool top_level = third_party && third_party_attention_;
  if (third_party && !top_level) {
    cookies.children.push_back(std::move(*third_party));
  }
  ShellSiteInfoRow manage;
  manage.id = "cookies:manage";
  manage.kind = kSiteInfoRowLink;
  manage.icon = kIconSettings;
  manage.title = PickUiText(u"管理这个网站的数据", u"Manage this site's data");
  manage.detail = PickUiText(u"在网站设置页里看和删",
                             u"See and delete it on the site's page");
  manage.action = kSiteInfoManageData;
  cookies.children.push_back(std::move(manage));
  section.rows.push_back(std::move(cookies));
  if (top_level) {
    section.rows.push_back(std::move(*third_party));
  }
  return section;
}

GURL ShellSiteInfoModel::SiteSettingsUrl() {
  // Only the host goes into the address, without scheme or port. Escaping keeps it a single path
  // segment: "example.com" stays as it is, while "[::1]" becomes "%5B%3A%3A1%5D".
  return MakeDisplayUrl(
      "sites", "/site/" + base::EscapeQueryParamValue(PageUrl().host(),
                                                      /*use_plus=*/false));
}

ShellSiteInfoSection ShellSiteInfoModel::BuildSettingsSection() {
  ShellSiteInfoSection section;
  ShellSiteInfoRow row;
  row.id = "settings";
  row.kind = kSiteInfoRowLink;
  row.icon = kIconSettings;
  row.title =
      PickUiText(u"这个网站的所有设置…", u"All settings for this site…");
  // Shows the same address that OpenSiteSettings opens, since both come from SiteSettingsUrl.
  row.detail = base::UTF8ToUTF16(SiteSettingsUrl().spec());
  row.action = kSiteInfoAllSettings;
  section.rows.push_back(std::move(row));
  return section;
}

// The actions.

bool ShellSiteInfoModel::RunAction(const std::string& row_id,
                                   int32_t action,
                                   int32_t value) {
  content::WebContents* contents = web_contents();
  // From here on the cases may use contents and page_info_ without checking. Own pages have no
  // page_info_, so none of their actions run.
  if (!contents || closed_ || !page_info_) {
    return true;
  }
  // Answers to a prompt, switches, checkboxes, device removal and reset return false, as does an
  // unknown action. Translation, the certificate, navigation, settings and reload return true.
  switch (action) {
    case kSiteInfoAllow:
      ShellPermissionPrompt::Answer(contents, ShellPermissionPrompt::kAllow);
      return false;
    case kSiteInfoAllowThisTime:
      ShellPermissionPrompt::Answer(contents,
                                    ShellPermissionPrompt::kAllowThisTime);
      return false;
    case kSiteInfoDeny:
      ShellPermissionPrompt::Answer(contents, ShellPermissionPrompt::kDeny);
      return false;
    case kSiteInfoTranslate:
      RunShellTranslateAction(
          contents, GetShellTranslateState(contents).state == 3 ? kShowOriginal
                                                                : kTranslate);
      return true;
    case kSiteInfoAlwaysTranslate:
      RunShellTranslateAction(contents, kToggleAlwaysTranslate);
      return true;
    case kSiteInfoNeverTranslate:
      RunShellTranslateAction(contents, kNeverTranslateSite);
      return true;
    case kSiteInfoCertificate:
      // The identity may have been replaced since the row was drawn, so the certificate is checked
      // again.
      if (identity_ && identity_->certificate) {
        page_info_->OpenCertificateDialog(identity_->certificate.get());
      }
      return true;
    case kSiteInfoRevokeDecision:
      page_info_->OnRevokeSSLErrorBypassButtonPressed();
      return true;
    case kSiteInfoBackToSafety:
      BackToSafety();
      return true;
    case kSiteInfoSwitch:
      RunSwitch(row_id, value);
      return false;
    case kSiteInfoRemember:
      RunRemember(row_id, value);
      return false;
    case kSiteInfoOpenSettings:
    case kSiteInfoManageData:
    case kSiteInfoAllSettings:
      OpenSiteSettings();
      return true;
    case kSiteInfoRemoveDevice:
      RunRemoveDevice(row_id);
      return false;
    case kSiteInfoReset:
      RunReset();
      return false;
    case kSiteInfoReload:
      if (ShellReloadInfoBarWatcher* watcher =
              ShellReloadInfoBarWatcher::FromWebContents(contents)) {
        watcher->Accept();
      }
      return true;
    default:
      return false;
  }
}

const PageInfoUI::PermissionInfo* ShellSiteInfoModel::FindPermission(
    const std::string& row_id) const {
  // Compares rebuilt ids one by one and returns null for an id no longer in the list. The pointer
  // leads into permissions_ and is valid only until the next SetPermissionInfo.
  for (const PermissionInfo& permission : permissions_) {
    if (SiteInfoPermissionRowId(permission) == row_id) {
      return &permission;
    }
  }
  return nullptr;
}

// Sends the setting, the origin and the one-time flag together, so callers pass a full copy of the
// permission with just the toggled part changed.
void ShellSiteInfoModel::ReportPermission(const PermissionInfo& permission) {
  page_info_->OnSitePermissionChanged(permission.type, permission.setting,
                                      permission.requesting_origin,
                                      permission.is_one_time);
}

void ShellSiteInfoModel::RunSwitch(const std::string& row_id, int32_t value) {
  // The cookie switch shares the action with the permission switches but is not in permissions_,
  // so it is handled before the lookup.
  if (row_id == "cookies:3p") {
    if (ShellThirdPartyCookieWatcher* watcher =
            ShellThirdPartyCookieWatcher::FromWebContents(web_contents())) {
      watcher->AllowThirdPartyCookies();
    }
    // The platform asks whether to block, the row says whether to allow, hence the negation: value
    // 1 passes false.
    page_info_->OnThirdPartyToggleClicked(/*block_third_party_cookies=*/!value);
    return;
  }
  const PermissionInfo* found = FindPermission(row_id);
  // The toggle below flips whatever it finds, so a repeated message must stop here: value 1 for a
  // permission already on would otherwise turn it off. Managed permissions are refused even if a
  // click gets through.
  if (!found || !IsUserSource(found->source) ||
      (value != 0) == IsToggleOn(*found)) {
    return;
  }
  // Works on a copy, because reporting the change can make PageInfo call SetPermissionInfo and
  // replace the list that found points into.
  PermissionInfo permission = *found;
  ToggleBetweenAllowAndBlock(permission);
  ReportPermission(permission);
}

void ShellSiteInfoModel::RunRemember(const std::string& row_id, int32_t value) {
  std::string id = row_id;
  if (id.size() > sizeof(kRememberSuffix) - 1 &&
      base::EndsWith(id, kRememberSuffix)) {
    // sizeof counts the terminating zero, so the suffix is 9 characters long: "perm:9:remember"
    // shrinks from 15 characters to 6, leaving "perm:9".
    id.resize(id.size() - (sizeof(kRememberSuffix) - 1));
  }
  const PermissionInfo* found = FindPermission(id);
  if (!found || !IsUserSource(found->source) ||
      found->is_one_time == (value == 0)) {
    return;
  }
  PermissionInfo permission = *found;
  ToggleBetweenRememberAndForget(permission);
  ReportPermission(permission);
}

void ShellSiteInfoModel::RunRemoveDevice(const std::string& row_id) {
  if (!base::StartsWith(row_id, kDevicePrefix)) {
    return;
  }
  const std::string index_text = row_id.substr(sizeof(kDevicePrefix) - 1);
  size_t index = 0;
  // Accepts plain digits only, so a sign or a space is refused; the conversion then rejects
  // numbers too large for size_t, and the last test rejects positions past the end of the current
  // list.
  if (index_text.empty() ||
      index_text.find_first_not_of("0123456789") != std::string::npos ||
      !base::StringToSizeT(index_text, &index) ||
      index >= chosen_objects_.size()) {
    return;
  }
  const ChosenObjectInfo& object = *chosen_objects_[index];
  if (object.source == SettingSource::kPolicy) {
    return;
  }
  // Cloned so that the value passed on does not live in chosen_objects_, which PageInfo can
  // replace while it handles the deletion.
  const base::Value::Dict value = object.value.Clone();
  page_info_->OnSiteChosenObjectDeleted(object.ui_info, value);
}

void ShellSiteInfoModel::RunReset() {
  // Iterates over a copy, since each report can bring a new list through SetPermissionInfo and
  // invalidate the iterators.
  const PermissionInfoList permissions = permissions_;
  for (const PermissionInfo& permission : permissions) {
    if (IsUserSource(permission.source)) {
      page_info_->OnSitePermissionChanged(permission.type,
                                          CONTENT_SETTING_DEFAULT,
                                          permission.requesting_origin,
                                          /*is_one_time=*/false);
    }
  }
  // Collected completely before the first deletion, for the same reason; the values are cloned
  // because the list that owns them may be replaced midway.
  std::vector<std::pair<const ChooserUIInfo*, base::Value::Dict>> objects;
  for (const auto& object : chosen_objects_) {
    if (object->source != SettingSource::kPolicy) {
      objects.emplace_back(&object->ui_info, object->value.Clone());
    }
  }
  for (const auto& [ui_info, value] : objects) {
    page_info_->OnSiteChosenObjectDeleted(*ui_info, value);
  }
}

void ShellSiteInfoModel::BackToSafety() {
  content::NavigationController& controller = web_contents()->GetController();
  // Goes back one entry if there is one. A tab opened directly on the dangerous page has no
  // history, so it is sent to a blank page.
  if (controller.CanGoBack()) {
    controller.GoBack();
    return;
  }
  controller.LoadURLWithParams(
      content::NavigationController::LoadURLParams(GURL("about:blank")));
}

void ShellSiteInfoModel::OpenSiteSettings() {
  content::WebContents* contents = web_contents();
  // A tab without a delegate has nobody to open the new tab, and the request is dropped. Otherwise
  // the settings open in a new foreground tab, and the current page stays where it is.
  if (content::WebContentsDelegate* delegate = contents->GetDelegate()) {
    delegate->OpenURLFromTab(
        contents,
        content::OpenURLParams(SiteSettingsUrl(),
                               WindowOpenDisposition::NEW_FOREGROUND_TAB,
                               /*is_renderer_initiated=*/false));
  }
}

}  // namespace halvex

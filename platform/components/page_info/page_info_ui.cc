/*
 * Turns the identity, permission and chosen-object data of the page info into the texts, colours
 * and switch states that a view shows. The functions are static and keep nothing between calls
 * apart from one constant table of chooser kinds, so they can be called in any order. Permission
 * texts and both toggles resolve a default setting through the same helper, which keeps the
 * wording and the switch in agreement. The toggles change only the record they are given; nothing
 * is stored here.
 */
#include "components/page_info/page_info_ui.h"

#include <utility>

#include "base/no_destructor.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/string_util.h"
#include "components/page_info/page_info_ui_delegate.h"

namespace {

// Resolves a site that has no setting of its own to the default. With setting DEFAULT and
// default_setting ASK the result is ASK; with setting BLOCK the default is ignored. Callers
// compare the result with concrete values, so reading permission.setting directly would miss sites
// that follow the default.
ContentSetting EffectiveSetting(const PageInfoUI::PermissionInfo& permission) {
  return permission.setting == CONTENT_SETTING_DEFAULT
             ? permission.default_setting
             : permission.setting;
}

}  // namespace

PageInfoUI::IdentityInfo::IdentityInfo() = default;
PageInfoUI::IdentityInfo::IdentityInfo(const IdentityInfo&) = default;
PageInfoUI::IdentityInfo& PageInfoUI::IdentityInfo::operator=(
    const IdentityInfo&) = default;
PageInfoUI::IdentityInfo::~IdentityInfo() = default;

// The origin, value and name are moved in, but ui_info is bound as a reference, so the entry
// passed here must outlive the object. Entries of GetChooserUIInfos() do; a temporary would leave
// the member dangling.
PageInfoUI::ChosenObjectInfo::ChosenObjectInfo(const ChooserUIInfo& ui_info,
                                               url::Origin origin,
                                               base::Value::Dict value,
                                               SettingSource source,
                                               std::u16string name)
    : ui_info(ui_info),
      origin(std::move(origin)),
      value(std::move(value)),
      source(source),
      name(std::move(name)) {}

PageInfoUI::ChosenObjectInfo::~ChosenObjectInfo() = default;

PageInfoUI::~PageInfoUI() = default;

// static
const std::vector<PageInfoUI::ChooserUIInfo>& PageInfoUI::GetChooserUIInfos() {
  // Built on the first call and, being a NoDestructor, not destroyed at exit, so references to its
  // entries stay valid for the life of the process.
  static const base::NoDestructor<std::vector<ChooserUIInfo>> infos(
      std::vector<ChooserUIInfo>{
          {ContentSettingsType::USB_CHOOSER_DATA, u"USB device",
           u"USB device allowed by your administrator"},
          {ContentSettingsType::SERIAL_CHOOSER_DATA, u"Serial port",
           u"Serial port allowed by your administrator"},
          {ContentSettingsType::HID_CHOOSER_DATA, u"HID device",
           u"HID device allowed by your administrator"},
          {ContentSettingsType::BLUETOOTH_CHOOSER_DATA, u"Bluetooth device",
           u"Bluetooth device allowed by your administrator"},
      });
  return *infos;
}

// static
std::unique_ptr<PageInfoUI::SecurityDescription>
PageInfoUI::GetSecurityDescription(const IdentityInfo& identity_info) {
  auto description = std::make_unique<SecurityDescription>();
  // Safety verdicts come first and return at once, so a flagged site with a valid certificate gets
  // the red warning and not the green connection text.
  switch (identity_info.safety_status) {
    case SafetyStatus::kMalware:
    case SafetyStatus::kSocialEngineering:
    case SafetyStatus::kUnwantedSoftware:
      description->summary_style = SecuritySummaryColor::kRed;
      description->summary = u"This site is dangerous";
      description->details =
          u"Attackers on this site might try to trick you into installing "
          u"harmful software or revealing your passwords.";
      description->type = SecurityDescriptionType::kSafeBrowsing;
      return description;
    case SafetyStatus::kSafetyTip:
      description->summary_style = SecuritySummaryColor::kRed;
      description->summary = u"This site looks suspicious";
      description->details =
          u"Its address looks like another site's. Attackers sometimes "
          u"copy sites to trick you.";
      description->type = SecurityDescriptionType::kSafetyTip;
      return description;
    case SafetyStatus::kNone:
      break;
  }
  // Cases that leave type alone keep its kConnection default, and those that leave summary_style
  // alone stay grey. A kCert page thus ends as green with kConnection, a kFile page as grey with
  // kInternal.
  switch (identity_info.identity_status) {
    case SiteIdentityStatus::kInternalPage:
      // The details stay empty for this status, so a view has only the summary to show.
      description->summary = u"You're viewing a secure browser page";
      description->type = SecurityDescriptionType::kInternal;
      break;
    case SiteIdentityStatus::kFile:
      description->summary = u"You're viewing a local or shared file";
      description->details = u"This file is on your computer or your network.";
      description->type = SecurityDescriptionType::kInternal;
      break;
    case SiteIdentityStatus::kCert:
      description->summary_style = SecuritySummaryColor::kGreen;
      description->summary = u"Connection is secure";
      description->details =
          u"Your information (for example, passwords or credit card "
          u"numbers) is private when it is sent to this site.";
      break;
    case SiteIdentityStatus::kCertError:
      description->summary_style = SecuritySummaryColor::kRed;
      description->summary = u"Your connection to this site is not secure";
      description->details =
          u"The site's certificate is not valid. You should not enter any "
          u"sensitive information on this site.";
      break;
    case SiteIdentityStatus::kNoCert:
    // The default of an IdentityInfo whose status was not filled in; it gets the cautious wording
    // rather than a reassuring one.
    case SiteIdentityStatus::kUnknown:
      description->summary_style = SecuritySummaryColor::kRed;
      description->summary = u"Connection is not secure";
      description->details =
          u"You should not enter any sensitive information on this site "
          u"(for example, passwords or credit cards), because attackers "
          u"could steal it.";
      break;
  }
  return description;
}

// static
std::u16string PageInfoUI::PermissionTypeToUIString(ContentSettingsType type) {
  switch (type) {
    case ContentSettingsType::COOKIES:
      return u"Cookies";
    case ContentSettingsType::IMAGES:
      return u"Images";
    case ContentSettingsType::JAVASCRIPT:
      return u"JavaScript";
    case ContentSettingsType::POPUPS:
      return u"Pop-ups and redirects";
    case ContentSettingsType::GEOLOCATION:
      return u"Location";
    case ContentSettingsType::NOTIFICATIONS:
      return u"Notifications";
    case ContentSettingsType::MEDIASTREAM_MIC:
      return u"Microphone";
    case ContentSettingsType::MEDIASTREAM_CAMERA:
      return u"Camera";
    case ContentSettingsType::AUTOMATIC_DOWNLOADS:
      return u"Automatic downloads";
    case ContentSettingsType::MIDI_SYSEX:
      return u"MIDI device control & reprogram";
    case ContentSettingsType::CLIPBOARD_READ_WRITE:
      return u"Clipboard";
    case ContentSettingsType::CAMERA_PAN_TILT_ZOOM:
      return u"Camera use & movement";
    case ContentSettingsType::WINDOW_MANAGEMENT:
      return u"Window management";
    case ContentSettingsType::STORAGE_ACCESS:
      return u"Embedded content";
    case ContentSettingsType::AUTO_PICTURE_IN_PICTURE:
      return u"Automatic picture-in-picture";
    default:
      // Empty means that the type has no name here. A type newly shown to users needs a case
      // above, or its label is blank.
      return std::u16string();
  }
}

// static
std::u16string PageInfoUI::PermissionStateToUIString(
    PageInfoUiDelegate* delegate,
    const PermissionInfo& permission) {
  // A site without its own setting is described by the default: DEFAULT over ASK reads "Ask
  // (default)", and so does an explicit ASK.
  switch (EffectiveSetting(permission)) {
    case CONTENT_SETTING_ALLOW:
      // The system's block matters only once the site is allowed, and it takes precedence over the
      // one-time wording. A null delegate skips the check.
      if (delegate && delegate->IsBlockedBySystem(permission.type)) {
        return u"Turned off in system settings";
      }
      return permission.is_one_time ? u"Allowed this time" : u"Allowed";
    case CONTENT_SETTING_BLOCK:
      return u"Not allowed";
    case CONTENT_SETTING_ASK:
      return u"Ask (default)";
    default:
      return std::u16string();
  }
}

// static
std::u16string PageInfoUI::PermissionManagedTooltipToUIString(
    PageInfoUiDelegate*,
    const PermissionInfo& permission) {
  return permission.source == SettingSource::kPolicy
             ? u"Managed by your organization"
             : std::u16string();
}

// static
std::u16string PageInfoUI::ChosenObjectToUIString(
    const ChosenObjectInfo& object) {
  const char16_t* format = object.source == SettingSource::kPolicy
                               ? object.ui_info.allowed_by_policy_description
                               : object.ui_info.description;
  return format;
}

// static
std::u16string PageInfoUI::GetPermissionResetText(int count) {
  // Only exactly 1 takes the singular: 3 gives "Reset 3 permissions" and 0 gives "Reset 0
  // permissions".
  return count == 1
             ? u"Reset permission"
             : u"Reset " + base::NumberToString16(count) + u" permissions";
}

// static
std::u16string PageInfoUI::GetCloseLabel() {
  return u"Close";
}

// static
std::u16string PageInfoUI::GetRevokeCertificateDecisionLabel() {
  return u"Turn on warnings";
}

// static
bool PageInfoUI::IsToggleOn(const PermissionInfo& permission) {
  // An undecided permission (ASK) shows as off, just like a blocked one.
  return EffectiveSetting(permission) == CONTENT_SETTING_ALLOW;
}

// static
void PageInfoUI::ToggleBetweenAllowAndBlock(PermissionInfo& permission) {
  // Starts from the effective value and writes an explicit setting. DEFAULT over ASK counts as off
  // and becomes ALLOW; DEFAULT over ALLOW becomes BLOCK. Toggling twice therefore does not bring
  // back DEFAULT.
  permission.setting =
      IsToggleOn(permission) ? CONTENT_SETTING_BLOCK : CONTENT_SETTING_ALLOW;
  // The one-time mark belongs to the grant being replaced; left set, a later ALLOW would read
  // "Allowed this time".
  permission.is_one_time = false;
}

// static
void PageInfoUI::ToggleBetweenRememberAndForget(PermissionInfo& permission) {
  // Without a grant there is nothing to remember or forget, so a blocked or undecided permission
  // stays unchanged.
  if (IsToggleOn(permission)) {
    // A grant that came from the default becomes the site's own here, so that the one-time mark
    // qualifies an explicit ALLOW.
    permission.setting = CONTENT_SETTING_ALLOW;
    permission.is_one_time = !permission.is_one_time;
  }
}

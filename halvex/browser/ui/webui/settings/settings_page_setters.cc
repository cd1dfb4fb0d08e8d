// The settings page's switches, choices, device, window frame, app icon,
// languages and site searches.
#include "halvex/browser/ui/webui/settings/settings_page_setters.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "base/logging.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/string_util.h"
#include "base/strings/utf_string_conversions.h"
#include "chrome/browser/browser_process.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/common/pref_names.h"
#include "components/content_settings/core/browser/cookie_settings.h"
#include "components/language/core/browser/language_prefs.h"
#include "components/prefs/pref_service.h"
#include "components/search_engines/template_url.h"
#include "components/search_engines/template_url_service.h"
#include "content/public/browser/host_zoom_map.h"
#include "halvex/browser/core/halvex_prefs.h"
#include "halvex/browser/library/device_tabs.h"
#include "halvex/browser/ui/mac/shell_settings_mac.h"
#include "halvex/browser/ui/webui/settings/settings_page_handler.h"
#include "halvex/browser/ui/webui/sites/site_search_engines.h"
#include "halvex/browser/window/shell_app_icon.h"
#include "halvex/browser/window/shell_translate_state.h"
#include "halvex/browser/window/shell_window_frame.h"
#include "ui/base/l10n/l10n_util.h"

namespace halvex {

namespace mojom = settings::mojom;

namespace {

// Membership counts, not range: 19 and 21 lie between listed sizes and are still refused as a
// minimum font size.
constexpr int kFontSizes[] = {0,  6,  7,  8,  9,  10, 11, 12, 13,
                              14, 15, 16, 17, 18, 20, 22, 24};

// Null when there is no browser process, so each setter that uses local state tests the pointer
// before writing.
PrefService* SettingsLocalState() {
  return g_browser_process ? g_browser_process->local_state() : nullptr;
}

// What a valid site-search input becomes in the service: its keyword (the
// test address's host), title and template.
struct SiteSearchFields {
  std::u16string title;
  std::u16string keyword;
  std::string url;
};

SiteSearchFields MakeSiteSearchFields(const mojom::SiteSearchInput& input,
                                      const GURL& test_url) {
  SiteSearchFields fields;
  fields.keyword = base::UTF8ToUTF16(test_url.host());
  fields.title =
      input.name.empty() ? fields.keyword : base::UTF8ToUTF16(input.name);
  // Built from the text as typed, not from `test_url`, where the place of the terms is already
  // lost. "%s" becomes "{searchTerms}", and the rest keeps its spelling, capitals in the host
  // included.
  fields.url = TemplateURLRef::DisplayURLToURLRef(base::UTF8ToUTF16(input.url));
  return fields;
}

}  // namespace

GURL MakeSiteSearchTestUrl(std::string_view url) {
  std::string text(url);
  base::ReplaceSubstringsAfterOffset(&text, 0, "%s", "x");
  return GURL(text);
}

// The form of the address is judged before duplicates are looked for, so a malformed address gets
// kInvalid even when its host is already taken. `test_url` is written on kOk alone and otherwise
// left as it was.
mojom::EditResult ValidateSiteSearchInput(TemplateURLService* service,
                                          const mojom::SiteSearchInput& input,
                                          const TemplateURL* except,
                                          GURL* test_url) {
  const GURL url = MakeSiteSearchTestUrl(input.url);
  // Looks at the typed text, because the parsed URL no longer shows whether a placeholder was
  // there. The match is case-sensitive: an address with just "%S" is invalid.
  if (input.url.find("%s") == std::string::npos) {
    return mojom::EditResult::kInvalid;
  }
  // A user name or password in a search address would be sent to the site
  // with every search, and hides the real host from a quick look.
  if (!url.is_valid() || !url.SchemeIsHTTPOrHTTPS() || url.host().empty() ||
      url.has_username() || url.has_password()) {
    return mojom::EditResult::kInvalid;
  }
  const std::string host = url.host();
  // Hosts alone are compared, so a second path on wiki.test is a duplicate too. Both sides come
  // from GURL, which makes letter case and the Unicode or ASCII spelling of a host irrelevant.
  // `except` lets an edited engine keep its own host.
  for (const TemplateURL* engine : GetSiteSearchEngines(service)) {
    if (engine != except && GURL(engine->url()).host() == host) {
      return mojom::EditResult::kRejected;
    }
  }
  if (test_url) {
    *test_url = url;
  }
  return mojom::EditResult::kOk;
}

std::optional<int> ParseSettingsNumber(std::string_view text) {
  // Nine digits reach 999999999 at most, below the int limit of 2147483647, so the conversion
  // further down cannot overflow.
  if (text.empty() || text.size() > 9) {
    return std::nullopt;
  }
  // Checked by hand because StringToInt alone would accept a minus sign.
  for (char c : text) {
    if (!base::IsAsciiDigit(c)) {
      return std::nullopt;
    }
  }
  int value = 0;
  if (!base::StringToInt(text, &value)) {
    return std::nullopt;
  }
  return value;
}

std::optional<int> ParseZoomChoice(std::string_view value) {
  if (!value.ends_with('%')) {
    return std::nullopt;
  }
  // A lone "%" leaves an empty text here, which ParseSettingsNumber turns down. Leading zeros
  // pass, so "0125%" is 125.
  std::optional<int> percent =
      ParseSettingsNumber(value.substr(0, value.size() - 1));
  if (!percent || *percent < 25 || *percent > 500) {
    return std::nullopt;
  }
  return percent;
}

// Most cases just write and leave it to the preference watches to tell the page. kDockSpaces and
// kMemorySaver push their section themselves, and do so even when nothing was written.
void SettingsPageHandler::SetToggle(mojom::Toggle toggle, bool on) {
  PrefService* prefs = profile_->GetPrefs();
  PrefService* local_state = SettingsLocalState();
  switch (toggle) {
    case mojom::Toggle::kBlockThirdPartyCookies:
      prefs->SetInteger(
          content_settings::CookieSettings::kCookieControlsModePref,
          on ? 1 : 0);
      return;
    case mojom::Toggle::kHttpsOnly:
      prefs->SetBoolean(::prefs::kHttpsOnlyModeEnabled, on);
      return;
    case mojom::Toggle::kSecureDns:
      if (local_state) {
        local_state->SetString(::prefs::kDnsOverHttpsMode,
                               on ? "automatic" : "off");
      }
      return;
    case mojom::Toggle::kPreload:
      prefs->SetInteger(::prefs::kNetworkPredictionOptions, on ? 0 : 2);
      return;
    case mojom::Toggle::kDoNotTrack:
      prefs->SetBoolean(::prefs::kEnableDoNotTrack, on);
      return;
    case mojom::Toggle::kDockSpaces:
      if (local_state) {
        local_state->SetBoolean(prefs::kDockSpaces, on);
      }
      PushGeneral();
      return;
    case mojom::Toggle::kCaretBrowsing:
      prefs->SetBoolean(::prefs::kCaretBrowsingEnabled, on);
      return;
    case mojom::Toggle::kFocusHighlight:
      // Availability is asked again at the moment of the switch, so a request from the page cannot
      // store a value for a feature that the page is told it lacks.
      if (BuildAccessibility()->focus_highlight_available) {
        prefs->SetBoolean(::prefs::kAccessibilityFocusHighlightEnabled, on);
      }
      return;
    case mojom::Toggle::kLiveCaption:
      if (BuildAccessibility()->live_caption_available) {
        prefs->SetBoolean(::prefs::kLiveCaptionEnabled, on);
      }
      return;
    case mojom::Toggle::kMemorySaver:
      // Policy's choice stands; the page is shown it again.
      if (local_state &&
          !local_state->IsManagedPreference(::prefs::kMemorySaverModeState)) {
        local_state->SetInteger(::prefs::kMemorySaverModeState, on ? 2 : 0);
      }
      PushAdvanced();
      return;
  }
}

void SettingsPageHandler::SetChoice(mojom::ChoiceKind kind,
                                    const std::string& value) {
  switch (kind) {
    case mojom::ChoiceKind::kDefaultZoom: {
      // Tested before the text is read: for a profile without zoom level prefs even a valid "150%"
      // leaves the zoom map alone.
      if (!profile_->GetZoomLevelPrefs()) {
        return;
      }
      // The percentage is turned into a zoom level, the logarithm to base 1.2 of the factor: 100%
      // is level 0, 120% is 1, 25% about -7.6 and 500% about 8.83. Dividing by 100.0 keeps the
      // fraction that integer division would drop.
      const std::optional<int> percent = ParseZoomChoice(value);
      if (!percent) {
        return;
      }
      // The map's change pushes General.
      content::HostZoomMap::GetDefaultForBrowserContext(profile_)
          ->SetDefaultZoomLevel(std::log(*percent / 100.0) / std::log(1.2));
      return;
    }
    case mojom::ChoiceKind::kReserved:
      return;
    case mojom::ChoiceKind::kUiLanguage:
      // Exact, case-sensitive matches, with the empty text as a choice of its own. "zh-cn" or
      // "zh-Hans" ends here, with neither a write nor a push.
      if (value != "" && value != "zh-CN" && value != "en-US") {
        return;
      }
      SetUiLanguageSetting(value);
      PushGeneral();
      return;
    case mojom::ChoiceKind::kMinimumFontSize: {
      const std::optional<int> size = ParseSettingsNumber(value);
      // The parser has already refused signs and blanks; this refuses whole numbers outside the
      // list, so 19 leaves the stored size unchanged.
      if (!size || std::find(std::begin(kFontSizes), std::end(kFontSizes),
                             *size) == std::end(kFontSizes)) {
        return;
      }
      profile_->GetPrefs()->SetInteger(::prefs::kWebKitMinimumFontSize, *size);
      return;
    }
  }
}

// The push follows the write so that the page shows the name as it was kept: "  Studio Mac  "
// comes back as "Studio Mac".
void SettingsPageHandler::SetDeviceName(const std::string& name) {
  DeviceTabs::Get()->SetDeviceName(base::UTF8ToUTF16(name));
  PushGeneral();
}

void SettingsPageHandler::SetShareTabs(bool on) {
  DeviceTabs::Get()->SetShareTabs(on);
  PushGeneral();
}

void SettingsPageHandler::SetWindowFrame(bool enabled,
                                         mojom::WindowFrameStyle style,
                                         int32_t width) {
  PrefService* local_state = SettingsLocalState();
  // A wrong width drops the whole request, enabled flag and style included, whereas an unknown
  // style merely falls back to a default below.
  if (!local_state || !IsWindowFrameAvailable() ||
      (width != 8 && width != 16)) {
    return;
  }
  ShellWindowFrameSettings settings;
  settings.enabled = enabled;
  const int32_t style_number = static_cast<int32_t>(style);
  // Styles 0 and 2 pass through and everything else becomes 1, so a number outside the enum, such
  // as 7 or -1, is never stored.
  settings.style = style_number == 0 || style_number == 2 ? style_number : 1;
  settings.width = width;
  WriteWindowFrameSettings(local_state, settings);
}

// The icon ids are handed on unchecked; SetAppIconSettings is where unknown ones are dropped.
void SettingsPageHandler::SetAppIcon(bool follow_system,
                                     const std::string& icon,
                                     const std::string& light,
                                     const std::string& dark) {
  PrefService* local_state = SettingsLocalState();
  if (!local_state) {
    return;
  }
  AppIconSettings settings;
  settings.follow_system = follow_system;
  settings.icon = icon;
  settings.light = light;
  settings.dark = dark;
  SetAppIconSettings(local_state, settings);
}

void SettingsPageHandler::SetLanguages(std::vector<std::string> languages) {
  std::set<std::string, std::less<>> candidates;
  // Accept-language codes without a display name for translation are left out, so a code needs
  // both to be taken.
  for (const std::string& code : l10n_util::GetAcceptLanguageCodes()) {
    if (!TranslateLanguageDisplayName(code).empty()) {
      candidates.insert(code);
    }
  }
  std::set<std::string, std::less<>> seen;
  std::vector<std::string> taken;
  for (std::string& code : languages) {
    // The candidate test comes first, so unknown codes never enter `seen`. The set keeps its own
    // copy, which makes moving `code` out afterwards harmless. "fr", "xx-not-one", "fr", "de"
    // gives "fr", "de" in that order.
    if (candidates.contains(code) && seen.insert(code).second) {
      taken.push_back(std::move(code));
    }
  }
  // An empty result never replaces the stored list. As nothing is written, no watch fires, and the
  // page has to be pushed its old list here.
  if (taken.empty()) {
    PushGeneral();
    return;
  }
  // The watch of the accepted languages pushes General and Translate.
  language::LanguagePrefs(profile_->GetPrefs())
      .SetUserSelectedLanguagesList(taken);
}

// Ids are compared as text, so " 1", "-1" or a million digits simply match nothing and no parsing
// can overflow. The pointer belongs to the service and must not be used after the engine is
// removed.
TemplateURL* SettingsPageHandler::FindSiteSearchById(const std::string& id) {
  for (TemplateURL* engine : GetSiteSearchEngines(template_url_service())) {
    if (base::NumberToString(engine->id()) == id) {
      return engine;
    }
  }
  return nullptr;
}

// For refusals where the page's list may be stale: no service, an unknown id, or a keyword the
// service turns down. Failures found by ValidateSiteSearchInput do not come this way and push
// nothing.
mojom::EditResult SettingsPageHandler::RefuseSiteSearchEdit() {
  PushSiteSearches();
  return mojom::EditResult::kRejected;
}

void SettingsPageHandler::SetSiteSearchActive(const std::string& id,
                                              bool active) {
  // An unknown id is ignored without a push, as in RemoveSiteSearch; neither call has a reply to
  // carry a refusal.
  if (TemplateURL* engine = FindSiteSearchById(id)) {
    template_url_service()->SetIsActiveTemplateURL(engine, active);
  }
}

// Each path runs the callback exactly once; the early return keeps the null service away from the
// code below.
void SettingsPageHandler::AddSiteSearch(mojom::SiteSearchInputPtr input,
                                        AddSiteSearchCallback callback) {
  TemplateURLService* service = template_url_service();
  if (!service) {
    std::move(callback).Run(RefuseSiteSearchEdit());
    return;
  }
  GURL test_url;
  mojom::EditResult result =
      ValidateSiteSearchInput(service, *input, nullptr, &test_url);
  if (result == mojom::EditResult::kOk) {
    const SiteSearchFields fields = MakeSiteSearchFields(*input, test_url);
    TemplateURLData data;
    data.SetShortName(fields.title);
    data.SetKeyword(fields.keyword);
    data.SetURL(fields.url);
    // Marks the engine as the user's own, so the browser does not replace it by itself.
    data.safe_for_autoreplace = false;
    data.is_active = TemplateURLData::ActiveStatus::kTrue;
    // The service refuses a keyword another engine has.
    if (!service->Add(std::make_unique<TemplateURL>(data))) {
      result = RefuseSiteSearchEdit();
    }
  }
  std::move(callback).Run(result);
}

void SettingsPageHandler::EditSiteSearch(const std::string& id,
                                         mojom::SiteSearchInputPtr input,
                                         EditSiteSearchCallback callback) {
  TemplateURL* engine = FindSiteSearchById(id);
  if (!engine) {
    std::move(callback).Run(RefuseSiteSearchEdit());
    return;
  }
  TemplateURLService* service = template_url_service();
  GURL test_url;
  // Passing `engine` as the exception allows a new path on the same host, while another engine's
  // host is still kRejected.
  mojom::EditResult result =
      ValidateSiteSearchInput(service, *input, engine, &test_url);
  if (result == mojom::EditResult::kOk) {
    const SiteSearchFields fields = MakeSiteSearchFields(*input, test_url);
    // Changes the engine in place, so its id stays valid after the host and keyword change. An
    // empty name resets the title to the new host.
    if (!service->ResetTemplateURL(engine, fields.title, fields.keyword,
                                   fields.url)) {
      result = RefuseSiteSearchEdit();
    }
  }
  std::move(callback).Run(result);
}

void SettingsPageHandler::RemoveSiteSearch(const std::string& id) {
  if (TemplateURL* engine = FindSiteSearchById(id)) {
    template_url_service()->Remove(engine);
  }
}

}  // namespace halvex

/*
 * Gathers permission rules, stored data, zoom levels, site searches and last visits into one
 * snapshot keyed by host, and carries out the page's changes to them. Platform observers and a few
 * direct calls lead to ScheduleSend, which folds a burst of changes into one task; that task looks
 * up the last visits still unknown and then pushes a whole new snapshot. Stored data is read from
 * disk only when the page asks for a snapshot or clears data. Replies that come later are bound to
 * weak pointers, so they may arrive after the handler is gone. Revoking permissions and dismissing
 * a suggestion share a single undo record, so just the latest of them can be undone.
 */
#include "halvex/browser/ui/webui/sites/sites_page_handler.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

#include "base/barrier_closure.h"
#include "base/functional/bind.h"
#include "base/no_destructor.h"
#include "base/task/sequenced_task_runner.h"
#include "chrome/browser/browser_process.h"
#include "chrome/browser/content_settings/cookie_settings_factory.h"
#include "chrome/browser/content_settings/host_content_settings_map_factory.h"
#include "chrome/browser/history/history_service_factory.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/profiles/profile_manager.h"
#include "chrome/browser/search_engines/template_url_service_factory.h"
#include "chrome/common/pref_names.h"
#include "components/content_settings/core/browser/cookie_settings.h"
#include "components/content_settings/core/browser/host_content_settings_map.h"
#include "components/history/core/browser/history_service.h"
#include "components/keyed_service/core/service_access_type.h"
#include "components/prefs/pref_service.h"
#include "components/search_engines/template_url.h"
#include "components/search_engines/template_url_service.h"
#include "content/public/browser/host_zoom_map.h"
#include "halvex/browser/library/profile_display_name.h"
#include "halvex/browser/ui/webui/shell_page_time.h"
#include "halvex/browser/ui/webui/sites/site_search_engines.h"
#include "url/gurl.h"

namespace halvex {

namespace {

using sites::mojom::PermissionSetting;
using sites::mojom::PermissionType;

constexpr int32_t kCookiesType = static_cast<int32_t>(PermissionType::kCookies);
// The upper bound WriteRule checks before it dereferences the result of ContentTypeOf. A type
// added to the page must keep this the highest value and, unless it is cookies, have a row in the
// table below.
constexpr int32_t kMaxType =
    static_cast<int32_t>(PermissionType::kAutoPictureInPicture);

// The page's permission types other than cookies, in the page's order,
// with the platform setting each reads and writes.
constexpr struct {
  PermissionType type;
  ContentSettingsType content_type;
} kPermissionTable[] = {
    {PermissionType::kNotifications, ContentSettingsType::NOTIFICATIONS},
    {PermissionType::kCamera, ContentSettingsType::MEDIASTREAM_CAMERA},
    {PermissionType::kMicrophone, ContentSettingsType::MEDIASTREAM_MIC},
    {PermissionType::kLocation, ContentSettingsType::GEOLOCATION},
    {PermissionType::kPopups, ContentSettingsType::POPUPS},
    {PermissionType::kAutomaticDownloads,
     ContentSettingsType::AUTOMATIC_DOWNLOADS},
    {PermissionType::kClipboard, ContentSettingsType::CLIPBOARD_READ_WRITE},
    {PermissionType::kSound, ContentSettingsType::SOUND},
    {PermissionType::kAutomaticFullscreen,
     ContentSettingsType::AUTOMATIC_FULLSCREEN},
    {PermissionType::kUsbDevices, ContentSettingsType::USB_GUARD},
    {PermissionType::kMidi, ContentSettingsType::MIDI_SYSEX},
    {PermissionType::kAutoPictureInPicture,
     ContentSettingsType::AUTO_PICTURE_IN_PICTURE},
};

// The platform setting of a non-cookie type; DEFAULT for cookies and
// values out of range.
std::optional<ContentSettingsType> ContentTypeOf(int32_t type) {
  for (const auto& row : kPermissionTable) {
    if (static_cast<int32_t>(row.type) == type) {
      return row.content_type;
    }
  }
  // Cookies end here too, having no row: their site rules are keyed by the secondary pattern, so
  // callers handle them apart.
  return std::nullopt;
}

ContentSetting WrittenValue(PermissionSetting setting) {
  switch (setting) {
    case PermissionSetting::kAsk:
      return CONTENT_SETTING_ASK;
    case PermissionSetting::kAllow:
      return CONTENT_SETTING_ALLOW;
    case PermissionSetting::kBlock:
      return CONTENT_SETTING_BLOCK;
    // In WriteRule the platform's default value means removing the site's rule, so this choice
    // must not turn into a real setting.
    case PermissionSetting::kDefault:
      break;
  }
  return CONTENT_SETTING_DEFAULT;
}

// Rules from other providers, such as policy, are neither listed under a site nor rewritten by
// this handler.
bool IsUserRule(const ContentSettingPatternSource& rule) {
  return rule.source == content_settings::ProviderType::kPrefProvider;
}

// A site's own rule of a non-cookie type: a user rule naming a host.
bool IsSiteRule(const ContentSettingPatternSource& rule) {
  // Several patterns can give the same host: one for example.com alone and one that also covers
  // its subdomains both return example.com. Code that looks for a site's rules must therefore
  // expect more than one.
  return IsUserRule(rule) && !rule.primary_pattern.MatchesAllHosts() &&
         !rule.primary_pattern.GetHost().empty();
}

// A site's cross-site cookie rule: a user rule of every cookie's site on
// the site's pages.
bool IsCrossSiteCookieRule(const ContentSettingPatternSource& rule) {
  // The patterns swap roles here: the primary one stands for the cookie's own site and is a
  // wildcard, while the secondary one names the site whose pages the rule applies to.
  return IsUserRule(rule) &&
         rule.primary_pattern == ContentSettingsPattern::Wildcard() &&
         !rule.secondary_pattern.MatchesAllHosts() &&
         !rule.secondary_pattern.GetHost().empty();
}

// The page's percent of a zoom level, halves away from zero.
int32_t PercentOfLevel(double level) {
  // A zoom level is an exponent of 1.2, so level 0 gives 100, level 1 gives 120 and level -1 gives
  // 83.33, rounded to 83.
  const double percent =
      content::HostZoomMap::ZoomLevelToZoomFactor(level) * 100;
  // Tested before the cast, as clamping leaves NaN unchanged and converting NaN to an integer is
  // undefined. Positive infinity becomes INT_MAX; NaN and negative infinity become 0.
  if (!std::isfinite(percent)) {
    return percent > 0 ? INT_MAX : 0;
  }
  return static_cast<int32_t>(std::clamp(std::round(percent),
                                         static_cast<double>(INT_MIN),
                                         static_cast<double>(INT_MAX)));
}

// The pattern of every scheme and port of the host `site`; invalid when
// the key is no host.
ContentSettingsPattern SitePattern(const std::string& site) {
  if (site.empty()) {
    return ContentSettingsPattern();
  }
  return ContentSettingsPattern::Builder()
      .WithSchemeWildcard()
      .WithHost(site)
      .WithPortWildcard()
      .WithPathWildcard()
      .Build();
}

sites::mojom::PermissionPtr MakePermission(PermissionType type,
                                           PermissionSetting setting) {
  auto permission = sites::mojom::Permission::New();
  permission->type = type;
  permission->setting = setting;
  return permission;
}

sites::mojom::ProfilePtr ToPageProfile(const ProfileInfo& info) {
  auto profile = sites::mojom::Profile::New();
  profile->key = info.key;
  profile->name = info.name;
  profile->spaces = info.spaces;
  return profile;
}

}  // namespace

PermissionSetting ReadPermissionSetting(int value) {
  switch (value) {
    case CONTENT_SETTING_ALLOW:
    // Allowing for the session reads the same as allowing, so the page's value cannot restore such
    // a rule. RevokePermissions keeps the platform's value for that reason.
    case CONTENT_SETTING_SESSION_ONLY:
      return PermissionSetting::kAllow;
    case CONTENT_SETTING_BLOCK:
      return PermissionSetting::kBlock;
    case CONTENT_SETTING_ASK:
      return PermissionSetting::kAsk;
    default:
      return PermissionSetting::kDefault;
  }
}

std::set<std::string>& DismissedSuggestionsOf(
    const base::FilePath& profile_dir) {
  // The map is never destroyed, and adding elements to a std::map does not move the others, so
  // returned references stay valid. The first request for a folder creates its empty set.
  static base::NoDestructor<std::map<base::FilePath, std::set<std::string>>>
      dismissed;
  return (*dismissed)[profile_dir];
}

SitesPageHandler::SitesPageHandler(
    Profile* profile,
    SitesDataModelBuilder data_model_builder,
    mojo::PendingReceiver<sites::mojom::PageHandler> receiver,
    mojo::PendingRemote<sites::mojom::Page> page)
    : profile_(profile),
      map_(HostContentSettingsMapFactory::GetForProfile(profile)),
      data_model_builder_(std::move(data_model_builder)),
      receiver_(this, std::move(receiver)),
      page_(std::move(page)) {
  // The map can be null; each use of it in this class tests for that, and the page then gets no
  // rules and default settings.
  if (map_) {
    map_->AddObserver(this);
  }
  template_url_service_ = TemplateURLServiceFactory::GetForProfile(profile_);
  if (template_url_service_) {
    // Observing starts before loading, so the notice that the engines have loaded reaches this
    // handler and leads to a new snapshot.
    template_url_service_->AddObserver(this);
    template_url_service_->Load();
  }
  if (PrefService* prefs = profile_->GetPrefs()) {
    pref_registrar_.Init(prefs);
    // Unretained works here because the registrar and both zoom subscriptions are members: they
    // drop their callbacks when the handler is destroyed.
    const base::RepeatingClosure send = base::BindRepeating(
        &SitesPageHandler::ScheduleSend, base::Unretained(this));
    for (const char* path :
         {content_settings::CookieSettings::kCookieControlsModePref,
          prefs::kUnusedSitePermissionsRevocationEnabled}) {
      // A preference that is not registered can be neither observed nor read, so it is skipped
      // here and tested again before each read in BuildSnapshot.
      if (prefs->FindPreference(path)) {
        pref_registrar_.Add(path, send);
      }
    }
  }
  content::HostZoomMap* zoom =
      content::HostZoomMap::GetDefaultForBrowserContext(profile_);
  zoom_subscription_ = zoom->AddZoomLevelChangedCallback(base::BindRepeating(
      [](SitesPageHandler* handler,
         const content::HostZoomMap::ZoomLevelChange&) {
        handler->ScheduleSend();
      },
      base::Unretained(this)));
  default_zoom_subscription_ =
      zoom->AddDefaultZoomLevelChangedCallback(base::BindRepeating(
          &SitesPageHandler::ScheduleSend, base::Unretained(this)));
}

SitesPageHandler::~SitesPageHandler() {
  if (map_) {
    map_->RemoveObserver(this);
  }
  // Null when the service shut down first, in which case the observer was already removed.
  if (template_url_service_) {
    template_url_service_->RemoveObserver(this);
  }
}

sites::mojom::SnapshotPtr SitesPageHandler::BuildSnapshot() const {
  // Keyed by host, so rules, data and zoom of the same host meet in one site, and the page
  // receives the sites sorted by host.
  std::map<std::string, sites::mojom::SitePtr> sites;
  // Creates the site on first mention. Only permission rules, stored data and zoom levels go
  // through here, so these alone decide which sites are listed.
  auto site_of = [&sites](const std::string& key) -> sites::mojom::Site& {
    sites::mojom::SitePtr& site = sites[key];
    if (!site) {
      site = sites::mojom::Site::New();
      site->site = key;
    }
    return *site;
  };
  auto add_permission = [&](const std::string& host, PermissionType type,
                            ContentSetting value) {
    // Appends without looking for an earlier entry of the type, so two rules that share a host
    // give two entries.
    site_of(host).permissions.push_back(
        MakePermission(type, ReadPermissionSetting(value)));
  };
  if (map_) {
    for (const auto& row : kPermissionTable) {
      for (const ContentSettingPatternSource& rule :
           map_->GetSettingsForOneType(row.content_type)) {
        if (IsSiteRule(rule)) {
          add_permission(rule.primary_pattern.GetHost(), row.type,
                         rule.GetContentSetting());
        }
      }
    }
    for (const ContentSettingPatternSource& rule :
         map_->GetSettingsForOneType(ContentSettingsType::COOKIES)) {
      if (IsCrossSiteCookieRule(rule)) {
        add_permission(rule.secondary_pattern.GetHost(),
                       PermissionType::kCookies, rule.GetContentSetting());
      }
    }
  }
  // Null until a first build succeeds; the sites are then listed without data sizes.
  if (data_model_) {
    for (const SitesDataEntry& entry : data_model_->entries()) {
      if (!entry.host.empty()) {
        // A host can have several owners and entries, so sizes add up: 1000 bytes under the host
        // and 500 under its https origin show as 1500. Opaque origins have no host and are left
        // out of the sum.
        site_of(entry.host).data_bytes += static_cast<double>(entry.bytes);
      }
    }
  }
  content::HostZoomMap* zoom =
      content::HostZoomMap::GetDefaultForBrowserContext(profile_);
  for (const content::HostZoomMap::ZoomLevelChange& level :
       zoom->GetAllZoomLevels()) {
    // Levels set for a scheme together with a host are skipped, since SetZoom writes by host
    // alone.
    if (level.mode == content::HostZoomMap::ZOOM_CHANGED_FOR_HOST &&
        !level.host.empty()) {
      site_of(level.host).zoom = PercentOfLevel(level.zoom_level);
    }
  }

  // The first site search of each host, as FindSiteSearchForHost finds
  // it, with the engines read once for all sites.
  std::map<std::string, TemplateURL*> searches;
  for (TemplateURL* engine : GetSiteSearchEngines(template_url_service_)) {
    searches.try_emplace(GURL(engine->url()).host(), engine);
  }
  auto snapshot = sites::mojom::Snapshot::New();
  // Searches and visits only add to sites already found, so a host with nothing but a site search
  // is not listed.
  for (auto& [key, site] : sites) {
    if (auto found = searches.find(key); found != searches.end()) {
      TemplateURL* engine = found->second;
      site->has_site_search = true;
      // Only an explicit false counts as off; an engine whose status was never set shows as
      // active.
      site->site_search_active =
          engine->is_active() != TemplateURLData::ActiveStatus::kFalse;
    }
    // A null time records that history was asked and knew of no visit, so the page's field stays
    // unset.
    if (auto visit = last_visits_.find(key);
        visit != last_visits_.end() && !visit->second.is_null()) {
      site->last_visit = ToPageTime(visit->second);
    }
    // The local map's pointers are emptied here, so nothing below may use `sites`.
    snapshot->sites.push_back(std::move(site));
  }
  snapshot->default_zoom = PercentOfLevel(zoom->GetDefaultZoomLevel());
  for (const auto& row : kPermissionTable) {
    snapshot->defaults.push_back(MakePermission(
        row.type, map_ ? ReadPermissionSetting(
                             map_->GetDefaultContentSetting(row.content_type))
                       : PermissionSetting::kDefault));
  }
  PrefService* prefs = profile_->GetPrefs();
  // Yields 0 when there is no preference service or the path is not registered.
  auto pref_int = [prefs](const char* path) {
    return prefs && prefs->FindPreference(path) ? prefs->GetInteger(path) : 0;
  };
  // Cookies come after the table's types. Mode 1 reads as block, and other numbers or an
  // unregistered preference read as allow; SetDefaultPermission writes 1 or 0, so its choices read
  // back unchanged.
  snapshot->defaults.push_back(MakePermission(
      PermissionType::kCookies,
      pref_int(content_settings::CookieSettings::kCookieControlsModePref) == 1
          ? PermissionSetting::kBlock
          : PermissionSetting::kAllow));
  snapshot->auto_revoke =
      prefs &&
      prefs->FindPreference(prefs::kUnusedSitePermissionsRevocationEnabled) &&
      prefs->GetBoolean(prefs::kUnusedSitePermissionsRevocationEnabled);
  const std::set<std::string>& dismissed =
      DismissedSuggestionsOf(profile_->GetPath());
  snapshot->dismissed.assign(dismissed.begin(), dismissed.end());
  // Without a profile manager (a profile of its own, as in tools) the page
  // knows only its own profile's folder.
  ProfileList profiles;
  if (g_browser_process && g_browser_process->profile_manager()) {
    profiles = ListProfiles(*profile_);
  } else {
    profiles.current =
        MakeProfileInfo(profile_->GetPath().BaseName().AsUTF8Unsafe(), u"");
  }
  snapshot->profile = ToPageProfile(profiles.current);
  for (const ProfileInfo& other : profiles.others) {
    snapshot->other_profiles.push_back(ToPageProfile(other));
  }
  return snapshot;
}

// Applies the same rule tests, in the same order, as BuildSnapshot, so when several rules share
// the host this is the value the page lists first.
ContentSetting SitesPageHandler::CurrentRuleValue(const std::string& site,
                                                  int32_t type) const {
  if (!map_ || site.empty()) {
    return CONTENT_SETTING_DEFAULT;
  }
  if (type == kCookiesType) {
    for (const ContentSettingPatternSource& rule :
         map_->GetSettingsForOneType(ContentSettingsType::COOKIES)) {
      if (IsCrossSiteCookieRule(rule) &&
          rule.secondary_pattern.GetHost() == site) {
        return rule.GetContentSetting();
      }
    }
    return CONTENT_SETTING_DEFAULT;
  }
  const std::optional<ContentSettingsType> content_type = ContentTypeOf(type);
  if (!content_type) {
    return CONTENT_SETTING_DEFAULT;
  }
  for (const ContentSettingPatternSource& rule :
       map_->GetSettingsForOneType(*content_type)) {
    if (IsSiteRule(rule) && rule.primary_pattern.GetHost() == site) {
      return rule.GetContentSetting();
    }
  }
  return CONTENT_SETTING_DEFAULT;
}

PermissionSetting SitesPageHandler::CurrentSetting(const std::string& site,
                                                   int32_t type) const {
  return ReadPermissionSetting(CurrentRuleValue(site, type));
}

void SitesPageHandler::WriteRule(const std::string& site,
                                 int32_t type,
                                 ContentSetting value) {
  // A type outside the range has to stop here: below it would find no table row, and an empty
  // optional would be dereferenced.
  if (!map_ || site.empty() || type < 0 || type > kMaxType) {
    return;
  }
  if (type == kCookiesType) {
    // Ask has no meaning for cross-site cookies, so it is handled like the default: setting a
    // site's cookies to ask removes its rule.
    if (value != CONTENT_SETTING_DEFAULT && value != CONTENT_SETTING_ASK) {
      // Checked before the key is pasted into an address, so text that is not a host does not end
      // up in one.
      if (!SitePattern(site).IsValid()) {
        return;
      }
      if (content_settings::CookieSettings* cookies =
              CookieSettingsFactory::GetForProfile(profile_)) {
        cookies->SetThirdPartyCookieSetting(GURL("https://" + site + "/"),
                                            value);
      }
      return;
    }
    for (const ContentSettingPatternSource& rule :
         map_->GetSettingsForOneType(ContentSettingsType::COOKIES)) {
      if (IsCrossSiteCookieRule(rule) &&
          rule.secondary_pattern.GetHost() == site) {
        // A rule is identified by its pair of patterns, so removal passes back the exact pair that
        // was read. A pattern rebuilt from the host could miss a rule limited to one scheme or
        // port.
        map_->SetContentSettingCustomScope(
            rule.primary_pattern, rule.secondary_pattern,
            ContentSettingsType::COOKIES, CONTENT_SETTING_DEFAULT);
      }
    }
    return;
  }
  const ContentSettingsType content_type = *ContentTypeOf(type);
  for (const ContentSettingPatternSource& rule :
       map_->GetSettingsForOneType(content_type)) {
    if (IsSiteRule(rule) && rule.primary_pattern.GetHost() == site) {
      map_->SetContentSettingCustomScope(rule.primary_pattern,
                                         rule.secondary_pattern, content_type,
                                         CONTENT_SETTING_DEFAULT);
    }
  }
  if (value == CONTENT_SETTING_DEFAULT) {
    return;
  }
  const ContentSettingsPattern pattern = SitePattern(site);
  if (pattern.IsValid()) {
    map_->SetContentSettingCustomScope(
        pattern, ContentSettingsPattern::Wildcard(), content_type, value);
  }
}

void SitesPageHandler::GetSnapshot(GetSnapshotCallback callback) {
  // Each request rebuilds the data model from disk before answering. If the handler is destroyed
  // meanwhile, the receiver closes with it and the reply is dropped.
  RefreshDataModelThen(base::BindOnce(
      [](base::WeakPtr<SitesPageHandler> handler,
         GetSnapshotCallback callback) {
        if (handler) {
          std::move(callback).Run(handler->BuildSnapshot());
        }
      },
      weak_factory_.GetWeakPtr(), std::move(callback)));
}

void SitesPageHandler::SetPermission(const std::string& site,
                                     PermissionType type,
                                     PermissionSetting setting) {
  // Nothing is pushed from here: the settings map notifies its observers of the change, and
  // OnContentSettingChanged schedules the snapshot.
  WriteRule(site, static_cast<int32_t>(type), WrittenValue(setting));
}

void SitesPageHandler::SetDefaultPermission(PermissionType type,
                                            PermissionSetting setting) {
  // A default cannot itself fall back to a default, so this choice is ignored.
  if (setting == PermissionSetting::kDefault) {
    return;
  }
  if (type == PermissionType::kCookies) {
    if (PrefService* prefs = profile_->GetPrefs()) {
      prefs->SetInteger(
          content_settings::CookieSettings::kCookieControlsModePref,
          setting == PermissionSetting::kBlock ? 1 : 0);
    }
    return;
  }
  const std::optional<ContentSettingsType> content_type =
      ContentTypeOf(static_cast<int32_t>(type));
  if (content_type && map_) {
    map_->SetDefaultContentSetting(*content_type, WrittenValue(setting));
  }
}

void SitesPageHandler::SetAutoRevoke(bool enabled) {
  if (PrefService* prefs = profile_->GetPrefs()) {
    prefs->SetBoolean(prefs::kUnusedSitePermissionsRevocationEnabled, enabled);
  }
}

void SitesPageHandler::SetZoom(const std::string& site, int32_t percent) {
  if (!SitePattern(site).IsValid()) {
    return;
  }
  content::HostZoomMap* zoom =
      content::HostZoomMap::GetDefaultForBrowserContext(profile_);
  // A percent from 25 to 500 is converted, for example 110 to the level of factor 1.1. Other
  // values, such as 0 or 600, return the site to the default zoom.
  const double level =
      percent >= 25 && percent <= 500
          ? content::HostZoomMap::ZoomFactorToZoomLevel(percent / 100.0)
          : zoom->GetDefaultZoomLevel();
  // Setting a host to the default level drops its own entry in the zoom map, so a reset site no
  // longer counts as having a zoom of its own.
  zoom->SetZoomLevelForHost(site, level);
}

void SitesPageHandler::SetSiteSearchActive(const std::string& site,
                                           bool active) {
  // The engine is looked up again for each request, so no engine pointer is kept while the service
  // may change its list.
  if (TemplateURL* engine =
          FindSiteSearchForHost(template_url_service_, site)) {
    template_url_service_->SetIsActiveTemplateURL(engine, active);
  }
}

std::string SitesPageHandler::NextUndoToken() {
  // Tokens count up from 1 within this handler, and a new one replaces the last, so an older token
  // no longer matches in UndoRevoke.
  ++undo_counter_;
  undo_token_ = std::to_string(undo_counter_);
  return undo_token_;
}

void SitesPageHandler::RevokePermissions(
    std::vector<sites::mojom::PermissionRefPtr> items,
    RevokePermissionsCallback callback) {
  // Both halves of the undo record are cleared, so undoing this revocation cannot also bring back
  // an earlier dismissed suggestion.
  revoked_.clear();
  dismissed_id_.clear();
  for (const sites::mojom::PermissionRefPtr& item : items) {
    const int32_t type = static_cast<int32_t>(item->type);
    // Read before the rule is removed, as it is the value undo writes back. An item listed twice
    // reads as default the second time and is skipped, so it is recorded once.
    const ContentSetting current = CurrentRuleValue(item->site, type);
    if (ReadPermissionSetting(current) == PermissionSetting::kDefault) {
      continue;
    }
    WriteRule(item->site, type, CONTENT_SETTING_DEFAULT);
    revoked_.push_back({item->site, type, current});
  }
  // A token is issued even when no item had a rule; undoing it then restores nothing.
  std::move(callback).Run(NextUndoToken());
}

void SitesPageHandler::DismissSuggestion(const std::string& id,
                                         DismissSuggestionCallback callback) {
  DismissedSuggestionsOf(profile_->GetPath()).insert(id);
  revoked_.clear();
  dismissed_id_ = id;
  std::move(callback).Run(NextUndoToken());
  // Needed because the dismissed set has no observer, unlike permission rules, whose changes
  // report themselves.
  ScheduleSend();
}

void SitesPageHandler::UndoRevoke(const std::string& undo_token) {
  // The stored token is empty before the first action and after an undo, so without the first test
  // an empty token would match it.
  if (undo_token.empty() || undo_token != undo_token_) {
    return;
  }
  undo_token_.clear();
  // A permission the user set again since keeps its new value.
  for (const RevokedRule& rule : revoked_) {
    // If camera was allowed, then revoked, and the user has since chosen block, the setting is no
    // longer the default and block stays.
    if (CurrentSetting(rule.site, rule.type) == PermissionSetting::kDefault) {
      WriteRule(rule.site, rule.type,
                static_cast<ContentSetting>(rule.setting));
    }
  }
  revoked_.clear();
  if (!dismissed_id_.empty()) {
    DismissedSuggestionsOf(profile_->GetPath()).erase(dismissed_id_);
    dismissed_id_.clear();
    ScheduleSend();
  }
}

void SitesPageHandler::ClearData(const std::string& site,
                                 ClearDataCallback callback) {
  // Without a model there are no owners to look up, so the page is told that nothing was cleared.
  if (!data_model_) {
    std::move(callback).Run(false);
    return;
  }
  // Keys are copied out before removal starts, because RemoveOwner erases from the very vector
  // that entries() refers to.
  std::vector<std::string> owners;
  std::set<std::string> seen;
  for (const SitesDataEntry& entry : data_model_->entries()) {
    // An empty site selects every owner, including opaque origins, which have no host and so match
    // no named site. The set lets an owner with several entries through once, since one removal
    // covers all its data.
    if ((site.empty() || entry.host == site) &&
        seen.insert(entry.owner_key).second) {
      owners.push_back(entry.owner_key);
    }
  }
  base::OnceClosure completion =
      base::BindOnce(&SitesPageHandler::OnDataCleared,
                     weak_factory_.GetWeakPtr(), std::move(callback));
  // Having nothing to remove still goes through OnDataCleared, so the page gets true after a
  // rebuild, just as it does after a real removal.
  if (owners.empty()) {
    std::move(completion).Run();
    return;
  }
  // Runs the completion after exactly as many calls as there are owners: with three owners, the
  // third finished removal triggers it. Each RemoveOwner must therefore run its callback once.
  const base::RepeatingClosure barrier =
      base::BarrierClosure(owners.size(), std::move(completion));
  for (const std::string& owner : owners) {
    data_model_->RemoveOwner(owner, barrier);
  }
}

void SitesPageHandler::OnDataCleared(ClearDataCallback callback) {
  RefreshDataModelThen(base::BindOnce(
      [](base::WeakPtr<SitesPageHandler> handler, ClearDataCallback callback) {
        // Replying needs no handler state, so it stands outside the check. It comes before the
        // push, so the reply is sent ahead of the new snapshot.
        std::move(callback).Run(true);
        if (handler) {
          handler->PushSnapshot();
        }
      },
      weak_factory_.GetWeakPtr(), std::move(callback)));
}

void SitesPageHandler::RefreshDataModelThen(base::OnceClosure continuation) {
  // Numbered before the builder runs, so the order of starting, not of finishing, decides which
  // model is newer.
  const uint64_t build = ++builds_started_;
  data_model_builder_.Run(base::BindOnce(&SitesPageHandler::OnDataModelBuilt,
                                         weak_factory_.GetWeakPtr(), build,
                                         std::move(continuation)));
}

void SitesPageHandler::OnDataModelBuilt(uint64_t build,
                                        base::OnceClosure continuation,
                                        std::unique_ptr<SitesDataModel> model) {
  // A build that started before the kept one ended later: its model is
  // older than the kept one and is dropped.
  if (model && build > kept_build_) {
    kept_build_ = build;
    data_model_ = std::move(model);
  }
  // Runs even when the model was dropped or null, because the request that started this build
  // still waits for its answer.
  LoadLastVisitsThen(std::move(continuation));
}

void SitesPageHandler::LoadLastVisitsThen(base::OnceClosure continuation) {
  history::HistoryService* history = HistoryServiceFactory::GetForProfile(
      profile_, ServiceAccessType::EXPLICIT_ACCESS);
  if (!history) {
    std::move(continuation).Run();
    return;
  }
  std::vector<std::string> missing;
  // Built only to learn which hosts the page would list; the snapshot itself is thrown away.
  const sites::mojom::SnapshotPtr snapshot = BuildSnapshot();
  for (const sites::mojom::SitePtr& site : snapshot->sites) {
    // A host with a recorded answer, even a null one, is not asked about again by this handler.
    // One whose answer is still pending counts as unknown, so overlapping calls each wait for
    // their own lookups.
    if (!last_visits_.contains(site->site)) {
      missing.push_back(site->site);
    }
  }
  if (missing.empty()) {
    std::move(continuation).Run();
    return;
  }
  const base::RepeatingClosure barrier =
      base::BarrierClosure(missing.size(), std::move(continuation));
  const base::Time now = base::Time::Now();
  for (const std::string& site : missing) {
    // The null start time leaves the range open at the beginning. The tracker is a member, so
    // destroying the handler cancels lookups still under way.
    history->GetLastVisitToHost(
        site, base::Time(), now, history::LastVisitKind::kVisibleVisit,
        base::BindOnce(&SitesPageHandler::OnLastVisit,
                       weak_factory_.GetWeakPtr(), site, barrier),
        &history_tracker_);
  }
}

void SitesPageHandler::OnLastVisit(const std::string& site,
                                   base::RepeatingClosure barrier,
                                   history::HistoryLastVisitResult result) {
  // Stored before the barrier runs, since the last call goes on to build a snapshot that reads
  // this map.
  last_visits_[site] = result.success ? result.last_visit : base::Time();
  barrier.Run();
}

void SitesPageHandler::ScheduleSend() {
  // Revoking twenty permissions can bring twenty notices, but the first one posts the task and the
  // rest return here.
  if (send_pending_) {
    return;
  }
  send_pending_ = true;
  base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
      FROM_HERE,
      base::BindOnce(&SitesPageHandler::SendNow, weak_factory_.GetWeakPtr()));
}

void SitesPageHandler::SendNow() {
  // Cleared before the history lookup, so a change that arrives during the wait schedules another
  // send. The data model is not rebuilt on this path, so the sizes are those of the kept model.
  send_pending_ = false;
  LoadLastVisitsThen(base::BindOnce(&SitesPageHandler::PushSnapshot,
                                    weak_factory_.GetWeakPtr()));
}

void SitesPageHandler::PushSnapshot() {
  if (page_.is_bound()) {
    page_->OnChanged(BuildSnapshot());
  }
}

void SitesPageHandler::OnContentSettingChanged(const ContentSettingsPattern&,
                                               const ContentSettingsPattern&,
                                               ContentSettingsType) {
  // The patterns and type are not needed, because each push carries the whole state rather than a
  // difference.
  ScheduleSend();
}

void SitesPageHandler::OnTemplateURLServiceChanged() {
  ScheduleSend();
}

void SitesPageHandler::OnTemplateURLServiceShuttingDown() {
  if (template_url_service_) {
    template_url_service_->RemoveObserver(this);
    // The service goes away before this handler does. With the pointer null, the destructor skips
    // it and GetSiteSearchEngines returns an empty list.
    template_url_service_ = nullptr;
  }
}

}  // namespace halvex

/*
 * Feeds a settings page over Mojo with whole-section snapshots. A getter answers one request with
 * a Build* result, while a Push* method sends a freshly built section when something it shows has
 * changed. The constructor wires preferences, the library, device tabs, search engines, browsers
 * and the updater to those pushes. Nothing is patched field by field, so a section's state is read
 * again from its source each time it is sent. The snapshots read from profile_, so on profile
 * teardown the observers and pending replies are dropped before that pointer is cleared.
 */
#include "halvex/browser/ui/webui/settings/settings_page_handler.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

#include "base/base64.h"
#include "base/functional/bind.h"
#include "base/location.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/string_split.h"
#include "base/strings/stringprintf.h"
#include "base/strings/utf_string_conversions.h"
#include "base/task/thread_pool.h"
#include "chrome/browser/browser_process.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/profiles/profile_manager.h"
#include "chrome/browser/search_engines/template_url_service_factory.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/browser_list.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "chrome/common/pref_names.h"
#include "components/content_settings/core/browser/cookie_settings.h"
#include "components/language/core/browser/language_model.h"
#include "components/prefs/pref_service.h"
#include "components/search_engines/template_url.h"
#include "components/translate/core/browser/translate_manager.h"
#include "components/translate/core/browser/translate_prefs.h"
#include "components/version_info/version_info.h"
#include "content/public/browser/host_zoom_map.h"
#include "content/public/browser/web_contents.h"
#include "halvex/browser/core/halvex_prefs.h"
#include "halvex/browser/core/halvex_ui_util.h"
#include "halvex/browser/core/mac_device_name.h"
#include "halvex/browser/core/resource_string_override.h"
#include "halvex/browser/import/shell_import_summary.h"
#include "halvex/browser/library/profile_display_name.h"
#include "halvex/browser/library/sync_folder.h"
#include "halvex/browser/ui/mac/shell_settings_mac.h"
#include "halvex/browser/ui/webui/display_scheme.h"
#include "halvex/browser/ui/webui/settings/settings_page_setters.h"
#include "halvex/browser/ui/webui/sites/site_search_engines.h"
#include "halvex/browser/window/shell_app_icon.h"
#include "halvex/browser/window/shell_empty_tab.h"
#include "halvex/browser/window/shell_shortcut_sheet.h"
#include "halvex/browser/window/shell_tips.h"
#include "halvex/browser/window/shell_translate_backend.h"
#include "halvex/browser/window/shell_translate_state.h"
#include "halvex/browser/window/shell_window_frame.h"
#include "ui/base/l10n/l10n_util.h"
#include "url/gurl.h"

namespace halvex {

namespace mojom = settings::mojom;

namespace {

// Upper bound on how long tab changes are gathered before the open-tab counts are compared again;
// see ScheduleOpenTabs().
constexpr base::TimeDelta kOpenTabsDelay = base::Milliseconds(400);
// Must stay in ascending order: BuildZoomChoices() finds the place for an unlisted percentage by
// comparing it with each preset in turn.
constexpr int kZoomPresets[] = {75, 90, 100, 110, 125, 150, 175, 200};
constexpr int kFontSizes[] = {0,  6,  7,  8,  9,  10, 11, 12, 13,
                              14, 15, 16, 17, 18, 20, 22, 24};

// Holds the UI language setting as it was before this process changed it. Being a function-local
// static, it is shared by all handlers and outlives each of them. The optional tells "not captured
// yet" apart from any captured value.
std::optional<std::string>& LaunchLanguageSlot() {
  static std::optional<std::string> language;
  return language;
}

mojom::ChoicePtr MakeChoice(std::string value, std::string label) {
  auto choice = mojom::Choice::New();
  choice->value = std::move(value);
  choice->label = std::move(label);
  return choice;
}

// Gives the UTF-8 name of a language code. The result can be empty for some codes, which is why
// the language lists test it before offering a choice.
std::string DisplayName(const std::string& code) {
  return base::UTF16ToUTF8(TranslateLanguageDisplayName(code));
}

// Picks one of two literals by the current UI language. The check runs on each call, so a snapshot
// built later can use the other language.
std::string Text(const char* english, const char* chinese) {
  return IsUiLanguageChinese() ? chinese : english;
}

// Accepts "en" itself and regional forms such as "en-GB". The hyphen in the prefix keeps out other
// codes that merely begin with "en", and "en-XA" is a pseudo-locale, so it is not grouped with
// real English.
bool IsEnglish(const std::string& code) {
  return code != "en-XA" && (code == "en" || code.starts_with("en-"));
}

// Any stored value other than "openai" or "off", including an unknown one, reads as the on-device
// backend, so the page gets a valid enum value whatever the preference holds.
mojom::TranslateBackend ReadTranslateBackend(PrefService* prefs) {
  const std::string value = prefs->GetString(prefs::kTranslateBackend);
  if (value == "openai") {
    return mojom::TranslateBackend::kOpenAI;
  }
  if (value == "off") {
    return mojom::TranslateBackend::kOff;
  }
  return mojom::TranslateBackend::kOnDevice;
}

// Counts leaves only, descending into folders. One page beside a folder of two pages gives 1 + 2 =
// 3; the folder itself adds nothing, and an empty folder counts as 0.
int CountFavorites(const std::vector<LibraryNode>& nodes) {
  int count = 0;
  for (const LibraryNode& node : nodes) {
    count += node.is_folder() ? CountFavorites(node.children) : 1;
  }
  return count;
}

// Null when there is no browser process object, so callers need a fallback for each value they
// read from it.
PrefService* LocalState() {
  return g_browser_process ? g_browser_process->local_state() : nullptr;
}

// Null when the browser process or its profile manager is absent. The result is a borrowed pointer
// into the profile manager.
ProfileAttributesStorage* ProfileStorage() {
  ProfileManager* manager =
      g_browser_process ? g_browser_process->profile_manager() : nullptr;
  return manager ? &manager->GetProfileAttributesStorage() : nullptr;
}

}  // namespace

// Maps the updater's integer state to the page's smaller set by using it as an index, so the order
// of the table is the contract. Several inputs share a result: 5 and 6 both give kDownloading, 7
// and 10 both give kReady, 8 and 9 both give kFailed.
mojom::UpdateState ToPageUpdateState(int32_t state) {
  static constexpr mojom::UpdateState kTable[] = {
      mojom::UpdateState::kIdle,        mojom::UpdateState::kChecking,
      mojom::UpdateState::kUpToDate,    mojom::UpdateState::kCheckFailed,
      mojom::UpdateState::kAvailable,   mojom::UpdateState::kDownloading,
      mojom::UpdateState::kDownloading, mojom::UpdateState::kReady,
      mojom::UpdateState::kFailed,      mojom::UpdateState::kFailed,
      mojom::UpdateState::kReady,
  };
  // The table has 11 entries, so 0 to 10 are valid. A negative value or 11 falls back to kIdle
  // instead of reading outside the array.
  if (state < 0 || state >= static_cast<int32_t>(std::size(kTable))) {
    return mojom::UpdateState::kIdle;
  }
  return kTable[state];
}

// Zoom levels are logarithmic, with a factor of 1.2 per level: level 0 gives 100 and level 1 gives
// 120. Rounding absorbs floating-point error, so a level stored for 110% comes back as 110 and
// matches its preset.
int ZoomPercentForLevel(double level) {
  // NaN or infinity has no meaningful percentage, and NaN would pass through std::clamp unchanged,
  // so both become the neutral 100.
  if (!std::isfinite(level)) {
    return 100;
  }
  const double percent =
      std::round(content::HostZoomMap::ZoomLevelToZoomFactor(level) * 100.0);
  // The clamp works on the double, before the cast, because converting an out-of-range double to
  // int is undefined behaviour. A finite but huge level can still overflow to an infinite factor,
  // which ends up as 1000000 here.
  return static_cast<int>(std::clamp(percent, 1.0, 1000000.0));
}

// Returns the presets with the current percentage merged in at its sorted place, so the page has
// an entry for the value in use. With 105 the list runs 75, 90, 100, 105, 110 and on; with 100 it
// is just the presets.
std::vector<mojom::ChoicePtr> BuildZoomChoices(int percent) {
  std::vector<mojom::ChoicePtr> choices;
  auto add = [&choices](int value) {
    std::string text = base::StringPrintf("%d%%", value);
    choices.push_back(MakeChoice(text, text));
  };
  // Becomes true once the current percentage is in the list, whether inserted or matched by a
  // preset. It prevents a second insertion before a later, larger preset.
  bool placed = false;
  for (int preset : kZoomPresets) {
    if (!placed && percent < preset) {
      add(percent);
      placed = true;
    }
    // An exact match counts as placed. Without this, 100 would be added again ahead of 110, since
    // 100 < 110.
    if (preset == percent) {
      placed = true;
    }
    add(preset);
  }
  // Reached when the percentage is above the last preset, such as 300, which then goes at the end.
  if (!placed) {
    add(percent);
  }
  return choices;
}

// Lists the fixed sizes, with 0 shown as "None". A current size outside the table, such as 19, is
// appended after 24 instead of being sorted in, so that the page still has an entry for it.
std::vector<mojom::ChoicePtr> BuildMinFontSizeChoices(int current) {
  std::vector<mojom::ChoicePtr> choices;
  bool listed = false;
  for (int size : kFontSizes) {
    listed |= size == current;
    std::string value = base::NumberToString(size);
    choices.push_back(
        MakeChoice(value, size == 0 ? Text("None", "无") : value));
  }
  if (!listed) {
    choices.push_back(MakeChoice(base::NumberToString(current),
                                 base::NumberToString(current)));
  }
  return choices;
}

// Splits the comma-separated preference, trimming blanks and dropping empty pieces: "en-US,
// ,zh-CN" gives "en-US" and "zh-CN". Order is kept, and an empty preference gives an empty list.
std::vector<std::string> SplitAcceptLanguages(const std::string& value) {
  return base::SplitString(value, ",", base::TRIM_WHITESPACE,
                           base::SPLIT_WANT_NONEMPTY);
}

// Puts the English variants first, then orders each group by label. The sort is stable, so entries
// with equal labels keep their incoming order.
void SortLanguageChoices(std::vector<mojom::ChoicePtr>& choices) {
  // std::string's comparison is bytewise with a prefix first.
  std::stable_sort(choices.begin(), choices.end(),
                   [](const mojom::ChoicePtr& a, const mojom::ChoicePtr& b) {
                     const bool a_english = IsEnglish(a->value);
                     const bool b_english = IsEnglish(b->value);
                     // Only a mixed pair is settled here. When both or neither are English the
                     // labels decide, which keeps the comparison a strict weak ordering as
                     // std::stable_sort requires.
                     if (a_english != b_english) {
                       return a_english;
                     }
                     return a->label < b->label;
                   });
}

// Captures the override on the first call and returns that same value from then on, whatever is
// stored later. Comparing it with the current override tells whether a restart is needed.
const std::string& LaunchUiLanguage() {
  std::optional<std::string>& slot = LaunchLanguageSlot();
  if (!slot) {
    slot = GetAppLanguageOverride();
  }
  return *slot;
}

// Changes to the language should go through here, because the launch value has to be captured
// before the override is overwritten. If the write came first, a later first call to
// LaunchUiLanguage() would record the new language and no restart would be reported.
void SetUiLanguageSetting(const std::string& language) {
  LaunchUiLanguage();
  SetAppLanguageOverride(language);
}

// Empties the slot so that the next LaunchUiLanguage() call captures again. References returned by
// earlier calls point into the slot and must not be used after this.
void ResetLaunchUiLanguageForTesting() {
  LaunchLanguageSlot().reset();
}

// Subscribes to each source whose state appears in a snapshot. Registration made here has to be
// undone in StopObserving(), which runs when the profile goes away before the handler does.
SettingsPageHandler::SettingsPageHandler(
    content::WebContents* web_contents,
    mojo::PendingRemote<mojom::Page> page,
    mojo::PendingReceiver<mojom::PageHandler> receiver)
    : web_contents_(web_contents),
      profile_(Profile::FromBrowserContext(web_contents->GetBrowserContext())),
      page_(std::move(page)),
      receiver_(this, std::move(receiver)) {
  profile_observation_.Observe(profile_);
  library_observation_.Observe(LibraryModel::Get(), this);
  device_tabs_observation_.Observe(DeviceTabs::Get());

  // Finding the default sync folder may block on disk, so it runs on the thread pool and the reply
  // returns to this sequence. The weak pointer drops the reply if the handler or its profile has
  // gone by then.
  base::ThreadPool::PostTaskAndReplyWithResult(
      FROM_HERE, {base::MayBlock()}, base::BindOnce(&GetDefaultSyncFolder),
      base::BindOnce(&SettingsPageHandler::OnSuggestedSyncFolder,
                     weak_factory_.GetWeakPtr()));

  template_url_service_ = TemplateURLServiceFactory::GetForProfile(profile_);
  if (template_url_service_) {
    // Observed before Load(), so that the change notice from a finished load reaches
    // OnTemplateURLServiceChanged() and refreshes the engine lists.
    template_url_observation_.Observe(template_url_service_);
    template_url_service_->Load();
  }
  if (ProfileAttributesStorage* storage = ProfileStorage()) {
    profile_storage_observation_.Observe(storage);
  }
  if (BrowserList* list = BrowserList::GetInstance()) {
    BrowserList::AddObserver(this);
    // Remembers that the browser list was available, so that removal happens only after a matching
    // add.
    observing_browser_list_ = true;
    // Browsers that are already open get no OnBrowserAdded() call, so their tab strips are picked
    // up here.
    for (Browser* browser : *list) {
      ObserveTabStrip(browser->tab_strip_model());
    }
  }
  ShellUpdate::Get()->AddObserver(this);

  // Each preference, and the sections its change pushes.
  if (profile_ && profile_->GetPrefs()) {
    profile_registrar_.Init(profile_->GetPrefs());
    // Binds one preference path to one push method. Unretained works because the registrar is a
    // member: its callbacks go when it is destroyed, or earlier through RemoveAll().
    auto on = [this](const char* path, void (SettingsPageHandler::*push)()) {
      profile_registrar_.Add(path,
                             base::BindRepeating(push, base::Unretained(this)));
    };
    // The general section repeats the translate backend and target name, so a change to one of
    // these has to refresh both sections or they would disagree on the page.
    for (const char* path :
         {language::prefs::kAcceptLanguages, prefs::kTranslateBackend,
          translate::prefs::kPrefTranslateRecentTarget}) {
      on(path, &SettingsPageHandler::PushGeneralAndTranslate);
    }
    for (const char* path :
         {prefs::kTranslateOpenAiEndpoint, prefs::kTranslateOpenAiModel,
          prefs::kTranslateOpenAiKey, prefs::kTranslateOpenAiKeyHint,
          prefs::kTranslateOpenAiBatchChars, prefs::kTranslateOpenAiConcurrency,
          translate::prefs::kPrefBlockedLanguages,
          translate::prefs::kPrefNeverPromptSitesWithTime,
          translate::prefs::kPrefAlwaysTranslateLanguages}) {
      on(path, &SettingsPageHandler::PushTranslate);
    }
    on(::prefs::kDownloadDefaultDirectory, &SettingsPageHandler::PushGeneral);
    for (const char* path :
         {content_settings::CookieSettings::kCookieControlsModePref,
          ::prefs::kHttpsOnlyModeEnabled, ::prefs::kNetworkPredictionOptions,
          ::prefs::kEnableDoNotTrack}) {
      on(path, &SettingsPageHandler::PushAdvanced);
    }
    for (const char* path :
         {::prefs::kCaretBrowsingEnabled,
          ::prefs::kAccessibilityFocusHighlightEnabled,
          ::prefs::kLiveCaptionEnabled, ::prefs::kWebKitMinimumFontSize}) {
      on(path, &SettingsPageHandler::PushAccessibility);
    }
  }
  // The profile's default zoom level, when its preferences keep one.
  if (profile_->GetZoomLevelPrefs()) {
    // The zoom callback lives as long as this subscription. Assigning an empty one in
    // StopObserving() cancels it, which is what lets the callback hold an unretained pointer.
    zoom_subscription_ =
        content::HostZoomMap::GetDefaultForBrowserContext(profile_)
            ->AddDefaultZoomLevelChangedCallback(base::BindRepeating(
                &SettingsPageHandler::PushGeneral, base::Unretained(this)));
  }
  if (PrefService* local_state = LocalState()) {
    local_state_registrar_.Init(local_state);
    local_state_registrar_.Add(
        ::prefs::kDnsOverHttpsMode,
        base::BindRepeating(&SettingsPageHandler::PushAdvanced,
                            base::Unretained(this)));
    // Window frame and app icon settings live in browser-wide local state instead of the profile,
    // and they are sent as nested parts of the general section.
    for (const char* path : {prefs::kWindowFrameEnabled,
                             prefs::kWindowFrameStyle, prefs::kWindowFrameWidth,
                             prefs::kAppIconIcon, prefs::kAppIconFollowSystem,
                             prefs::kAppIconLight, prefs::kAppIconDark}) {
      local_state_registrar_.Add(
          path, base::BindRepeating(&SettingsPageHandler::PushGeneral,
                                    base::Unretained(this)));
    }
  }
}

// Tab strips and the browser list hold raw observer pointers, so they are detached by hand. If
// StopObserving() has already run, tab_strips_ is empty and the flag is false, so those two parts
// do nothing.
SettingsPageHandler::~SettingsPageHandler() {
  ShellUpdate::Get()->RemoveObserver(this);
  for (TabStripModel* tab_strip : tab_strips_) {
    tab_strip->RemoveObserver(this);
  }
  weak_factory_.InvalidateWeakPtrs();
  if (observing_browser_list_) {
    BrowserList::RemoveObserver(this);
  }
}

// Detaches from the observed sources and cancels the open-tabs timer. A new subscription in the
// constructor needs its counterpart here, or a late notification would build a snapshot from a
// profile that is gone.
void SettingsPageHandler::StopObserving() {
  ShellUpdate::Get()->RemoveObserver(this);
  for (TabStripModel* tab_strip : tab_strips_) {
    tab_strip->RemoveObserver(this);
  }
  // Cleared so that the destructor does not call RemoveObserver() again on strips that may have
  // been destroyed in the meantime.
  tab_strips_.clear();
  if (observing_browser_list_) {
    BrowserList::RemoveObserver(this);
    observing_browser_list_ = false;
  }
  open_tabs_timer_.Stop();
  zoom_subscription_ = {};
  profile_registrar_.RemoveAll();
  local_state_registrar_.RemoveAll();
  library_observation_.Reset();
  device_tabs_observation_.Reset();
  template_url_observation_.Reset();
  template_url_service_ = nullptr;
  profile_storage_observation_.Reset();
  profile_observation_.Reset();
}

// Only forwards the call: this nested observer receives the profile's notification on behalf of
// the handler that owns it.
void SettingsPageHandler::ProfileWatch::OnProfileWillBeDestroyed(
    Profile* profile) {
  handler_->OnProfileGoing();
}

// Shuts the handler down while the object itself lives on. Observers stop first, then pending
// replies and both pipe ends are dropped, and only then is profile_ cleared, so that no path is
// left that could call a Build* method with a null profile.
void SettingsPageHandler::OnProfileGoing() {
  StopObserving();
  // Pending default-browser and suggested-folder replies would build from
  // the profile.
  weak_factory_.InvalidateWeakPtrs();
  receiver_.reset();
  page_.reset();
  profile_ = nullptr;
}

// Can be null, either because the profile has no such service or because the service has shut
// down.
TemplateURLService* SettingsPageHandler::template_url_service() {
  return template_url_service_;
}

// --- getters ----------------------------------------------------------------

void SettingsPageHandler::GetGeneral(GetGeneralCallback callback) {
  // The default-browser check is asynchronous, so this getter alone among the section getters
  // replies later, from OnDefaultBrowserAnswer(). The callback travels with the bound reply.
  auto worker = base::MakeRefCounted<shell_integration::DefaultBrowserWorker>();
  worker->StartCheckIsDefault(
      base::BindOnce(&SettingsPageHandler::OnDefaultBrowserAnswer,
                     weak_factory_.GetWeakPtr(), std::move(callback)));
}

void SettingsPageHandler::OnDefaultBrowserAnswer(
    GetGeneralCallback callback,
    shell_integration::DefaultWebClientState state) {
  // Kept in a member because pushed snapshots are built without a new check: they repeat the
  // latest answer. States other than IS_DEFAULT, including an unknown one, count as not default.
  is_default_browser_ = state == shell_integration::IS_DEFAULT;
  std::move(callback).Run(BuildGeneral());
}

void SettingsPageHandler::GetAdvanced(GetAdvancedCallback callback) {
  std::move(callback).Run(BuildAdvanced());
}

void SettingsPageHandler::GetAccessibility(GetAccessibilityCallback callback) {
  std::move(callback).Run(BuildAccessibility());
}

void SettingsPageHandler::GetSiteSearches(GetSiteSearchesCallback callback) {
  std::move(callback).Run(BuildSiteSearches());
}

void SettingsPageHandler::GetSpaces(GetSpacesCallback callback) {
  // Records the counts the page is about to receive, so that CheckOpenTabs() can later tell
  // whether they are out of date.
  cached_open_tabs_ = SpacesWithOpenTabs();
  std::move(callback).Run(BuildSpaces(), BuildProfileChoices());
}

void SettingsPageHandler::GetLanguages(GetLanguagesCallback callback) {
  std::move(callback).Run(BuildLanguages());
}

void SettingsPageHandler::GetTranslate(GetTranslateCallback callback) {
  std::move(callback).Run(BuildTranslate());
}

void SettingsPageHandler::GetShortcuts(GetShortcutsCallback callback) {
  std::move(callback).Run(BuildShortcuts());
}

// --- snapshots ---------------------------------------------------------------

mojom::GeneralPtr SettingsPageHandler::BuildGeneral() {
  // Needs a live profile_. Local state, in contrast, may be missing, and the fields taken from it
  // then have fallbacks.
  PrefService* prefs = profile_->GetPrefs();
  PrefService* local_state = LocalState();
  auto general = mojom::General::New();
  general->is_default_browser = is_default_browser_;
  general->can_set_default_browser = CanSetAsDefaultBrowser();

  // A profile without zoom preferences reports 100% and leaves the zoom map untouched. The rounded
  // integer also drives the choices, so the displayed value is in the list.
  const int zoom =
      profile_->GetZoomLevelPrefs()
          ? ZoomPercentForLevel(
                content::HostZoomMap::GetDefaultForBrowserContext(profile_)
                    ->GetDefaultZoomLevel())
          : 100;
  general->zoom = base::StringPrintf("%d%%", zoom);
  general->zoom_choices = BuildZoomChoices(zoom);

  // Captured before the current override is read. If this is the first use in the process, both
  // values are equal and no restart is asked for.
  const std::string& launch_language = LaunchUiLanguage();
  general->ui_language = GetAppLanguageOverride();
  general->ui_language_choices.push_back(
      MakeChoice("", Text("Same as the system", "跟随系统")));
  general->ui_language_choices.push_back(MakeChoice("zh-CN", "简体中文"));
  general->ui_language_choices.push_back(MakeChoice("en-US", "English"));
  general->ui_language_restart = general->ui_language != launch_language;

  // Keeps the user's order of preference. The name is looked up first because the code is moved
  // into the choice on the next line.
  for (std::string& code : SplitAcceptLanguages(
           prefs->GetString(language::prefs::kAcceptLanguages))) {
    std::string name = DisplayName(code);
    general->languages.push_back(MakeChoice(std::move(code), std::move(name)));
  }
  general->search_engine = "google";
  general->search_engine_choices.push_back(MakeChoice("google", "Google"));
  const std::vector<TemplateURL*> engines =
      GetSiteSearchEngines(template_url_service());
  // Names are listed only for engines not explicitly turned off; an unspecified status counts as
  // on. The count below covers all the engines, so with five engines and two turned off there are
  // three names and a count of 5.
  for (const TemplateURL* engine : engines) {
    if (engine->is_active() != TemplateURLData::ActiveStatus::kFalse) {
      general->site_search_names.push_back(
          base::UTF16ToUTF8(engine->short_name()));
    }
  }
  general->site_search_count = static_cast<int32_t>(engines.size());
  general->sync = BuildSyncFolder();
  general->download_folder = GetICloudDriveDisplayPath(
      prefs->GetFilePath(::prefs::kDownloadDefaultDirectory));
  general->space_count =
      static_cast<int32_t>(LibraryModel::Get()->spaces().size());
  ProfileAttributesStorage* storage = ProfileStorage();
  general->profile_count =
      storage ? static_cast<int32_t>(storage->GetNumberOfProfiles()) : 0;
  general->dock_spaces =
      local_state && local_state->GetBoolean(prefs::kDockSpaces);
  general->translate_backend = ReadTranslateBackend(prefs);
  general->translate_target =
      DisplayName(DefaultTranslateTargetLanguage(profile_));
  general->window_frame = BuildWindowFrame();
  general->app_icons = BuildAppIcons();
  general->tips_shown = ShellTips::CountShown(profile_);
  general->help_available = GetHelpPageUrl("").is_valid();
  general->import_summary = base::UTF16ToUTF8(LastImportSummaryText(profile_));
  return general;
}

// An empty sync folder path means syncing is off. The folder field then carries a readable notice
// instead of a path, and the suggested folder is filled in only in that case and only once its
// lookup has found one.
mojom::SyncFolderPtr SettingsPageHandler::BuildSyncFolder() {
  const LibraryModel* library = LibraryModel::Get();
  auto sync = mojom::SyncFolder::New();
  sync->enabled = !library->sync_folder().empty();
  if (sync->enabled) {
    sync->folder = GetICloudDriveDisplayPath(library->sync_folder());
  } else {
    sync->folder = Text("None; only on this device", "未选择，只在这台设备上");
    if (!suggested_sync_folder_.empty()) {
      sync->suggested_folder =
          GetICloudDriveDisplayPath(suggested_sync_folder_);
    }
  }
  sync->last_sync = ToPageTime(library->last_sync_time());
  const DeviceTabs* device_tabs = DeviceTabs::Get();
  sync->device_name = base::UTF16ToUTF8(device_tabs->GetDeviceName());
  sync->share_tabs = device_tabs->share_tabs();
  for (const RemoteDevice& device : device_tabs->devices()) {
    auto other = mojom::OtherDevice::New();
    other->name = base::UTF16ToUTF8(device.name);
    other->tab_count = static_cast<int32_t>(device.tabs.size());
    other->updated_at = ToPageTime(device.updated_at);
    other->quit = device.quit;
    other->recording = device.recording;
    sync->devices.push_back(std::move(other));
  }
  return sync;
}

mojom::WindowFramePtr SettingsPageHandler::BuildWindowFrame() {
  auto frame = mojom::WindowFrame::New();
  frame->available = IsWindowFrameAvailable();
  PrefService* local_state = LocalState();
  // Without local state the default-constructed settings are sent, so the page still gets a
  // complete record.
  const ShellWindowFrameSettings settings =
      local_state ? ReadWindowFrameSettings(local_state)
                  : ShellWindowFrameSettings();
  frame->enabled = settings.enabled;
  // The stored integer is limited to 0 to 2 before it becomes an enum: a stored 7 is sent as 2 and
  // a stored -1 as 0.
  frame->style =
      static_cast<mojom::WindowFrameStyle>(std::clamp(settings.style, 0, 2));
  frame->width = settings.width;
  return frame;
}

mojom::AppIconsPtr SettingsPageHandler::BuildAppIcons() {
  auto icons = mojom::AppIcons::New();
  icons->available = CanChangeAppIcon();
  for (const AppIconEntry& entry : GetAppIconManifest().icons) {
    auto choice = mojom::AppIconChoice::New();
    choice->id = entry.id;
    choice->name_zh = entry.name_zh;
    choice->name_en = entry.name_en;
    // The preview is embedded as a data URL, so the page needs no further request for it. An icon
    // whose image fails to load is still listed, just without a preview.
    if (scoped_refptr<base::RefCountedBytes> png =
            LoadAppIconImage(entry.id, 128)) {
      choice->preview =
          "data:image/png;base64," + base::Base64Encode(png->as_string_view());
    }
    icons->icons.push_back(std::move(choice));
  }
  if (PrefService* local_state = LocalState()) {
    const AppIconSettings settings = GetAppIconSettings(local_state);
    icons->follow_system = settings.follow_system;
    icons->icon = settings.icon;
    icons->light = settings.light;
    icons->dark = settings.dark;
  }
  return icons;
}

mojom::AdvancedPtr SettingsPageHandler::BuildAdvanced() {
  PrefService* prefs = profile_->GetPrefs();
  PrefService* local_state = LocalState();
  auto advanced = mojom::Advanced::New();
  advanced->privacy = mojom::PrivacyToggles::New();
  // Only the value 1 reads as blocking; other cookie modes show the toggle as off.
  advanced->privacy->block_third_party_cookies =
      prefs->GetInteger(
          content_settings::CookieSettings::kCookieControlsModePref) == 1;
  advanced->privacy->https_only =
      prefs->GetBoolean(::prefs::kHttpsOnlyModeEnabled);
  // Shown as on for any mode except "off", and also when local state is missing.
  advanced->privacy->secure_dns =
      !local_state ||
      local_state->GetString(::prefs::kDnsOverHttpsMode) != "off";
  // Only the value 2 turns preloading off; other stored values read as on.
  advanced->privacy->preload =
      prefs->GetInteger(::prefs::kNetworkPredictionOptions) != 2;
  advanced->privacy->do_not_track =
      prefs->GetBoolean(::prefs::kEnableDoNotTrack);
  advanced->memory_saver =
      local_state &&
      local_state->GetInteger(::prefs::kMemorySaverModeState) != 0;
  advanced->version =
      base::UTF16ToUTF8(kProductDisplayName) + " " + kProductVersion;
  advanced->chromium_version = std::string(version_info::GetVersionNumber());
  const ShellUpdate* update = ShellUpdate::Get();
  // The update record stays null when no driver is present, which lets the page tell "no updater"
  // from an idle one.
  if (update->HasDriver()) {
    const ShellUpdateStatus& status = update->status();
    auto record = mojom::UpdateStatus::New();
    record->state = ToPageUpdateState(status.state);
    record->version = status.version;
    record->expected = status.expected_bytes;
    record->received = status.received_bytes;
    record->auto_download = update->AutoDownloadEnabled();
    record->last_check = ToPageTime(update->LastCheckTime());
    advanced->update = std::move(record);
  }
  return advanced;
}

mojom::AccessibilityPtr SettingsPageHandler::BuildAccessibility() {
  PrefService* prefs = profile_->GetPrefs();
  auto accessibility = mojom::Accessibility::New();
  accessibility->caret_browsing =
      prefs->GetBoolean(::prefs::kCaretBrowsingEnabled);
  accessibility->focus_highlight =
      prefs->GetBoolean(::prefs::kAccessibilityFocusHighlightEnabled);
  // Availability is fixed here and does not depend on the preference: the stored highlight value
  // is sent along even though the option is reported as unavailable.
  accessibility->focus_highlight_available = false;
  accessibility->live_caption = prefs->GetBoolean(::prefs::kLiveCaptionEnabled);
  accessibility->live_caption_available = true;
  const int size = prefs->GetInteger(::prefs::kWebKitMinimumFontSize);
  accessibility->min_font_size = base::NumberToString(size);
  accessibility->min_font_size_choices = BuildMinFontSizeChoices(size);
  accessibility->hidden_pages = AreHiddenInternalPagesEnabled();
  return accessibility;
}

std::vector<mojom::SiteSearchPtr> SettingsPageHandler::BuildSiteSearches() {
  std::vector<mojom::SiteSearchPtr> searches;
  TemplateURLService* service = template_url_service();
  for (const TemplateURL* engine : GetSiteSearchEngines(service)) {
    auto search = mojom::SiteSearch::New();
    // The numeric id travels as a decimal string, which avoids the precision limit of JavaScript
    // numbers for 64-bit values.
    search->id = base::NumberToString(engine->id());
    search->name = base::UTF16ToUTF8(engine->short_name());
    search->host = GURL(engine->url()).host();
    // The display form shows the search placeholder as %s instead of the raw {searchTerms} markup
    // that url() contains.
    search->url = base::UTF16ToUTF8(
        engine->url_ref().DisplayURL(service->search_terms_data()));
    search->active =
        engine->is_active() != TemplateURLData::ActiveStatus::kFalse;
    search->safe_for_autoreplace = engine->safe_for_autoreplace();
    searches.push_back(std::move(search));
  }
  return searches;
}

// Counts open tabs afresh instead of reading cached_open_tabs_. Callers that send the result set
// the cache just before, so that it matches what the page gets.
std::vector<mojom::SpacePtr> SettingsPageHandler::BuildSpaces() {
  const OpenTabCounts open_tabs = SpacesWithOpenTabs();
  std::vector<mojom::SpacePtr> spaces;
  for (const LibrarySpace& space : LibraryModel::Get()->spaces()) {
    auto record = mojom::Space::New();
    record->id = space.id;
    record->name = base::UTF16ToUTF8(space.name);
    record->letter = base::UTF16ToUTF8(GetIconLetter(space.name));
    record->icon = space.icon;
    record->color = space.color;
    record->profile = space.profile;
    record->favorites = CountFavorites(space.nodes);
    auto it = open_tabs.find(space.id);
    // A space without open tabs may be missing from the map, so a failed lookup means 0.
    record->open_tabs = it == open_tabs.end() ? 0 : it->second;
    spaces.push_back(std::move(record));
  }
  return spaces;
}

std::vector<mojom::ProfileChoicePtr>
SettingsPageHandler::BuildProfileChoices() {
  std::vector<mojom::ProfileChoicePtr> choices;
  ProfileAttributesStorage* storage = ProfileStorage();
  if (!storage) {
    return choices;
  }
  for (const ProfileAttributesEntry* entry :
       storage->GetAllProfilesAttributesSortedByName()) {
    auto choice = mojom::ProfileChoice::New();
    // The id is the last part of the profile's path, such as "Profile 1", not the full path.
    choice->id = entry->GetPath().BaseName().AsUTF8Unsafe();
    choice->name = base::UTF16ToUTF8(GetProfileDisplayName(*entry));
    choices.push_back(std::move(choice));
  }
  return choices;
}

std::vector<mojom::ChoicePtr> SettingsPageHandler::BuildLanguages() {
  std::vector<mojom::ChoicePtr> languages;
  for (const std::string& code : l10n_util::GetAcceptLanguageCodes()) {
    std::string name = DisplayName(code);
    // Codes without a display name are left out, since they would appear as blank entries.
    if (!name.empty()) {
      languages.push_back(MakeChoice(code, std::move(name)));
    }
  }
  SortLanguageChoices(languages);
  return languages;
}

// Narrower than BuildLanguages(): a code needs a display name and must also be a language that can
// be translated. The order is still unsorted here.
std::vector<std::string> SettingsPageHandler::TranslateLanguageCodes() {
  std::vector<std::string> codes;
  for (const std::string& code : l10n_util::GetAcceptLanguageCodes()) {
    if (!DisplayName(code).empty() && translate::IsSupportedLanguage(code)) {
      codes.push_back(code);
    }
  }
  return codes;
}

mojom::TranslatePtr SettingsPageHandler::BuildTranslate() {
  PrefService* prefs = profile_->GetPrefs();
  translate::TranslatePrefs translate_prefs(prefs);
  auto translate = mojom::Translate::New();
  translate->backend = ReadTranslateBackend(prefs);
  translate->target = translate_prefs.GetRecentTargetLanguage();
  translate->target_name =
      DisplayName(DefaultTranslateTargetLanguage(profile_));
  std::vector<std::string> codes = TranslateLanguageCodes();
  // A recent target that the filter left out is added back, so that the current selection is
  // present among the choices. An empty target means there is no recent one, and nothing is added.
  if (!translate->target.empty() &&
      std::find(codes.begin(), codes.end(), translate->target) == codes.end()) {
    codes.push_back(translate->target);
  }
  for (std::string& code : codes) {
    std::string name = DisplayName(code);
    translate->target_choices.push_back(
        MakeChoice(std::move(code), std::move(name)));
  }
  SortLanguageChoices(translate->target_choices);

  auto openai = mojom::OpenAI::New();
  openai->endpoint = prefs->GetString(prefs::kTranslateOpenAiEndpoint);
  openai->model = prefs->GetString(prefs::kTranslateOpenAiModel);
  // The key itself is not put in the snapshot. The page learns only whether one is stored, plus
  // the hint kept in a separate preference.
  openai->has_key = !prefs->GetString(prefs::kTranslateOpenAiKey).empty();
  openai->key_hint = prefs->GetString(prefs::kTranslateOpenAiKeyHint);
  // Stored numbers are limited on reading, so the page sees values within range even if the
  // preference is not: 40 characters becomes 500, and a concurrency of 12 becomes 8.
  openai->batch_chars = std::clamp(
      prefs->GetInteger(prefs::kTranslateOpenAiBatchChars), 500, 20000);
  openai->concurrency =
      std::clamp(prefs->GetInteger(prefs::kTranslateOpenAiConcurrency), 1, 8);
  translate->openai = std::move(openai);
  translate->language_packs = InstalledLanguagePackTexts(profile_);
  // With translation off there is no backend to ask for a setup hint, so the field keeps its
  // default.
  if (translate->backend != mojom::TranslateBackend::kOff) {
    translate->setup_hint = base::UTF16ToUTF8(
        SelectTranslateBackend(profile_)->SetupHint(profile_));
  }
  for (std::string& code : translate_prefs.GetBlockedLanguages()) {
    std::string name = DisplayName(code);
    translate->never_languages.push_back(
        MakeChoice(std::move(code), std::move(name)));
  }
  // The range from the null time to the maximum covers all recorded dates, so the sites are listed
  // whenever they were added.
  translate->never_sites = translate_prefs.GetNeverPromptSitesBetween(
      base::Time(), base::Time::Max());
  // Each dictionary entry maps a source language to its target. An entry whose target is not a
  // string is still listed, but without a target name.
  for (const auto [code, target] :
       prefs->GetDict(translate::prefs::kPrefAlwaysTranslateLanguages)) {
    auto always = mojom::AlwaysTranslate::New();
    always->code = code;
    always->name = DisplayName(code);
    if (target.is_string()) {
      always->target_name = DisplayName(target.GetString());
    }
    translate->always.push_back(std::move(always));
  }
  return translate;
}

// Copies the shortcut sheet's sections, rows and keys in their given order, converting the text
// from UTF-16 to UTF-8.
std::vector<mojom::ShortcutGroupPtr> SettingsPageHandler::BuildShortcuts() {
  std::vector<mojom::ShortcutGroupPtr> groups;
  for (const ShellShortcutSection& section : BuildShortcutSections()) {
    auto group = mojom::ShortcutGroup::New();
    group->title = base::UTF16ToUTF8(section.title);
    for (const ShellShortcutRow& row : section.rows) {
      auto record = mojom::ShortcutRow::New();
      record->label = base::UTF16ToUTF8(row.label);
      for (const std::u16string& key : row.keys) {
        record->keys.push_back(base::UTF16ToUTF8(key));
      }
      group->rows.push_back(std::move(record));
    }
    groups.push_back(std::move(group));
  }
  return groups;
}

// --- pushes ------------------------------------------------------------------

void SettingsPageHandler::PushGeneral() {
  page_->OnGeneralChanged(BuildGeneral());
}

void SettingsPageHandler::PushAdvanced() {
  page_->OnAdvancedChanged(BuildAdvanced());
}

void SettingsPageHandler::PushAccessibility() {
  page_->OnAccessibilityChanged(BuildAccessibility());
}

void SettingsPageHandler::PushTranslate() {
  page_->OnTranslateChanged(BuildTranslate());
}

void SettingsPageHandler::PushSiteSearches() {
  page_->OnSiteSearchesChanged(BuildSiteSearches());
}

void SettingsPageHandler::PushGeneralAndTranslate() {
  PushGeneral();
  PushTranslate();
}

// Refreshes the cache together with the push. If a push skipped this, CheckOpenTabs() would
// compare against counts the page no longer shows.
void SettingsPageHandler::ResendSpaces() {
  cached_open_tabs_ = SpacesWithOpenTabs();
  page_->OnSpacesChanged(BuildSpaces(), BuildProfileChoices());
}

void SettingsPageHandler::ScheduleOpenTabs() {
  // A running timer is left alone instead of restarted, so steady tab activity cannot postpone the
  // check. Events at 0, 100 and 300 ms lead to one check at about 400 ms.
  if (open_tabs_timer_.IsRunning()) {
    return;
  }
  open_tabs_timer_.Start(FROM_HERE, kOpenTabsDelay,
                         base::BindOnce(&SettingsPageHandler::CheckOpenTabs,
                                        weak_factory_.GetWeakPtr()));
}

void SettingsPageHandler::CheckOpenTabs() {
  // Many tab changes leave the counts per space as they were, such as moving a tab within its
  // strip, and those send nothing to the page.
  if (SpacesWithOpenTabs() != cached_open_tabs_) {
    ResendSpaces();
  }
}

// An empty path means no folder was found, so there is nothing new to show. Otherwise the general
// section is sent again, because it may have been built before this reply arrived.
void SettingsPageHandler::OnSuggestedSyncFolder(const base::FilePath& folder) {
  if (folder.empty()) {
    return;
  }
  suggested_sync_folder_ = folder;
  PushGeneral();
}

// --- notifications -----------------------------------------------------------

void SettingsPageHandler::OnLibraryChanged() {
  PushGeneral();
  ResendSpaces();
}

void SettingsPageHandler::OnDeviceTabsChanged() {
  PushGeneral();
}

void SettingsPageHandler::OnShellUpdateChanged() {
  PushAdvanced();
}

// The general section repeats the engine names and count, so it is refreshed along with the full
// list.
void SettingsPageHandler::OnTemplateURLServiceChanged() {
  PushSiteSearches();
  PushGeneral();
}

// The service is about to go away, so the pointer is dropped together with the observation. Later
// snapshots get null from template_url_service().
void SettingsPageHandler::OnTemplateURLServiceShuttingDown() {
  template_url_observation_.Reset();
  template_url_service_ = nullptr;
}

// The profile choices are sent in the same message as the spaces, so a change to the set of
// profiles resends both.
void SettingsPageHandler::OnProfileAdded(const base::FilePath& profile_path) {
  ResendSpaces();
}

void SettingsPageHandler::OnProfileWasRemoved(
    const base::FilePath& profile_path,
    const std::u16string& profile_name) {
  ResendSpaces();
}

void SettingsPageHandler::OnProfileNameChanged(
    const base::FilePath& profile_path,
    const std::u16string& old_profile_name) {
  ResendSpaces();
}

// The new window's strip has to be observed here, since the constructor covered only the browsers
// open at that time.
void SettingsPageHandler::OnBrowserAdded(Browser* browser) {
  ObserveTabStrip(browser->tab_strip_model());
  ScheduleOpenTabs();
}

void SettingsPageHandler::OnBrowserRemoved(Browser* browser) {
  ScheduleOpenTabs();
}

void SettingsPageHandler::OnTabStripModelChanged(
    TabStripModel* tab_strip_model,
    const TabStripModelChange& change,
    const TabStripSelectionChange& selection) {
  // Switching tabs alone leaves the number of open tabs unchanged, so no check is scheduled.
  if (change.type() == TabStripModelChange::kSelectionOnly) {
    return;
  }
  ScheduleOpenTabs();
}

void SettingsPageHandler::OnTabStripModelDestroyed(
    TabStripModel* tab_strip_model) {
  // Erased so that neither StopObserving() nor the destructor touches a strip that no longer
  // exists.
  tab_strips_.erase(tab_strip_model);
  ScheduleOpenTabs();
}

void SettingsPageHandler::ObserveTabStrip(TabStripModel* tab_strip) {
  // The insert result makes repeated calls harmless: a strip is observed only the first time it
  // enters the set, so each one needs a single RemoveObserver() later.
  if (tab_strip && tab_strips_.insert(tab_strip).second) {
    tab_strip->AddObserver(this);
  }
}

}  // namespace halvex

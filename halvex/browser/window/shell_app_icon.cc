/*
 * Offers a choice of application icons and keeps the one in use in step with preferences and the
 * system colour scheme. A manifest among the packed resources names the icons; it is parsed once,
 * and stored ids are checked against it whenever settings are read or written. A change of
 * preference or theme schedules one posted task, which picks an icon id, loads its images and
 * hands them to the applier. The applier's result is stored in a preference and passed back on the
 * next run. StartAppIconUpdates needs local state to exist before it can set this going.
 */
#include "halvex/browser/window/shell_app_icon.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "base/functional/bind.h"
#include "base/json/json_reader.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/no_destructor.h"
#include "base/strings/string_number_conversions.h"
#include "base/task/sequenced_task_runner.h"
#include "base/values.h"
#include "chrome/browser/browser_process.h"
#include "components/prefs/pref_service.h"
#include "halvex/browser/core/halvex_prefs.h"
#include "halvex/browser/ui/mac/shell_app_icon_mac.h"
#include "halvex/grit/app_icon_resources.h"
#include "ui/base/resource/resource_bundle.h"

namespace halvex {

// Maps manifest paths to resource ids. The 57 rows are the manifest plus seven icon folders of
// eight files, seven PNG sizes and one .ico. A new folder needs the array size raised as well as
// its rows added.
const AppIconResource kAppIconResources[57] = {
    {"manifest.json", 59110},
    {"dark/appicon_16.png", 59111},
    {"dark/appicon_32.png", 59112},
    {"dark/appicon_64.png", 59113},
    {"dark/appicon_128.png", 59114},
    {"dark/appicon_256.png", 59115},
    {"dark/appicon_512.png", 59116},
    {"dark/appicon_1024.png", 59117},
    {"dark/app.ico", 59118},
    {"light/appicon_16.png", 59119},
    {"light/appicon_32.png", 59120},
    {"light/appicon_64.png", 59121},
    {"light/appicon_128.png", 59122},
    {"light/appicon_256.png", 59123},
    {"light/appicon_512.png", 59124},
    {"light/appicon_1024.png", 59125},
    {"light/app.ico", 59126},
    {"crimson/appicon_16.png", 59127},
    {"crimson/appicon_32.png", 59128},
    {"crimson/appicon_64.png", 59129},
    {"crimson/appicon_128.png", 59130},
    {"crimson/appicon_256.png", 59131},
    {"crimson/appicon_512.png", 59132},
    {"crimson/appicon_1024.png", 59133},
    {"crimson/app.ico", 59134},
    {"ring/appicon_16.png", 59135},
    {"ring/appicon_32.png", 59136},
    {"ring/appicon_64.png", 59137},
    {"ring/appicon_128.png", 59138},
    {"ring/appicon_256.png", 59139},
    {"ring/appicon_512.png", 59140},
    {"ring/appicon_1024.png", 59141},
    {"ring/app.ico", 59142},
    {"horizon/appicon_16.png", 59143},
    {"horizon/appicon_32.png", 59144},
    {"horizon/appicon_64.png", 59145},
    {"horizon/appicon_128.png", 59146},
    {"horizon/appicon_256.png", 59147},
    {"horizon/appicon_512.png", 59148},
    {"horizon/appicon_1024.png", 59149},
    {"horizon/app.ico", 59150},
    {"orbit/appicon_16.png", 59151},
    {"orbit/appicon_32.png", 59152},
    {"orbit/appicon_64.png", 59153},
    {"orbit/appicon_128.png", 59154},
    {"orbit/appicon_256.png", 59155},
    {"orbit/appicon_512.png", 59156},
    {"orbit/appicon_1024.png", 59157},
    {"orbit/app.ico", 59158},
    {"dial/appicon_16.png", 59159},
    {"dial/appicon_32.png", 59160},
    {"dial/appicon_64.png", 59161},
    {"dial/appicon_128.png", 59162},
    {"dial/appicon_256.png", 59163},
    {"dial/appicon_512.png", 59164},
    {"dial/appicon_1024.png", 59165},
    {"dial/app.ico", 59166},
};

namespace {

constexpr char kManifestPath[] = "manifest.json";
constexpr size_t kManifestMaxDepth = 200;
// These have to match the sizes in the file names above, since the paths are built from them.
constexpr int kIconSizes[] = {16, 32, 64, 128, 256, 512, 1024};

// Accepts a null dictionary, so a list element that is not an object simply has no id.
const std::string* DictString(const base::Value::Dict* dict,
                              std::string_view key) {
  return dict ? dict->FindString(key) : nullptr;
}

}  // namespace

AppIconManifest::AppIconManifest() = default;
AppIconManifest::AppIconManifest(const AppIconManifest&) = default;
AppIconManifest& AppIconManifest::operator=(const AppIconManifest&) = default;
AppIconManifest::~AppIconManifest() = default;

bool AppIconManifest::HasIcon(std::string_view id) const {
  return std::any_of(
      icons.begin(), icons.end(),
      [id](const AppIconEntry& entry) { return entry.id == id; });
}

AppIconImages::AppIconImages() = default;
AppIconImages::AppIconImages(const AppIconImages&) = default;
AppIconImages& AppIconImages::operator=(const AppIconImages&) = default;
AppIconImages::~AppIconImages() = default;

// Returns null for an unknown path, an id of 0 or a resource that is not in the loaded data. The
// table is scanned from the start, which is cheap at this length.
scoped_refptr<base::RefCountedBytes> LoadAppIconResource(
    std::string_view path) {
  // A function-local static runs its initializer once, so the data is registered before the first
  // lookup and not again.
  static const bool added = [] {
    ui::ResourceBundle::AddDataResources(GetAppIconDataResources());
    return true;
  }();
  (void)added;
  for (const AppIconResource& resource : kAppIconResources) {
    if (path == resource.path) {
      if (resource.id == 0 ||
          !ui::ResourceBundle::HasDataResource(resource.id)) {
        return nullptr;
      }
      return base::MakeRefCounted<base::RefCountedBytes>(
          ui::ResourceBundle::GetRawDataResource(resource.id));
    }
  }
  return nullptr;
}

AppIconManifest ReadAppIconManifest() {
  scoped_refptr<base::RefCountedBytes> data =
      LoadAppIconResource(kManifestPath);
  // The manifest ships with the program, so its absence is a packaging error and stops the
  // process.
  CHECK(data) << "branding/icons/manifest.json is missing or not JSON";
  return ReadAppIconManifestText(data->as_string_view());
}

// Crashes on text that is not a JSON object or lists no usable icon, but tolerates smaller gaps:
// entries without an id are skipped and missing names stay empty.
AppIconManifest ReadAppIconManifestText(std::string_view text) {
  std::optional<base::Value> value =
      base::JSONReader::Read(text, base::JSON_PARSE_RFC, kManifestMaxDepth);
  CHECK(value && value->is_dict())
      << "branding/icons/manifest.json is missing or not JSON";
  const base::Value::Dict& root = value->GetDict();

  AppIconManifest m;
  if (const base::Value::List* icons = root.FindList("icons")) {
    for (const base::Value& icon : *icons) {
      const base::Value::Dict* dict = icon.GetIfDict();
      const std::string* id = DictString(dict, "id");
      // Also covers a null `dict`, so the code below can use it without a further check.
      if (!id) {
        continue;
      }
      AppIconEntry entry;
      entry.id = *id;
      if (const base::Value::Dict* name = dict->FindDict("name")) {
        if (const std::string* zh = name->FindString("zh")) {
          entry.name_zh = *zh;
        }
        if (const std::string* en = name->FindString("en")) {
          entry.name_en = *en;
        }
      }
      m.icons.push_back(std::move(entry));
    }
  }
  // Has to come before the default is chosen, because front() on an empty vector is undefined.
  CHECK(!m.icons.empty());

  // A default that is missing or not among the icons falls back to the first one listed.
  const std::string* default_id = root.FindString("default");
  m.default_id =
      default_id && m.HasIcon(*default_id) ? *default_id : m.icons.front().id;
  // Moves the default to the front and leaves the others in order: dark, light, ring with default
  // ring becomes ring, dark, light.
  std::stable_partition(
      m.icons.begin(), m.icons.end(),
      [&m](const AppIconEntry& entry) { return entry.id == m.default_id; });

  // Both start as the default and are replaced separately, so one bad id under follow_system does
  // not affect the other.
  m.light_id = m.default_id;
  m.dark_id = m.default_id;
  if (const base::Value::Dict* follow = root.FindDict("follow_system")) {
    const std::string* light = follow->FindString("light");
    if (light && m.HasIcon(*light)) {
      m.light_id = *light;
    }
    const std::string* dark = follow->FindString("dark");
    if (dark && m.HasIcon(*dark)) {
      m.dark_id = *dark;
    }
  }
  return m;
}

// Parsed at the first call and kept for the life of the process, so callers may hold the
// reference.
const AppIconManifest& GetAppIconManifest() {
  static const base::NoDestructor<AppIconManifest> manifest(
      ReadAppIconManifest());
  return *manifest;
}

AppIconSettings GetAppIconSettings(PrefService* local_state) {
  const AppIconManifest& manifest = GetAppIconManifest();
  // A stored id that the manifest does not list gives the fallback. The preference itself is left
  // as it was, so the id counts again if the icon comes back.
  const auto known_or = [&](const char* pref, const std::string& fallback) {
    const std::string& stored = local_state->GetString(pref);
    return manifest.HasIcon(stored) ? stored : fallback;
  };
  AppIconSettings settings;
  settings.follow_system = local_state->GetBoolean(prefs::kAppIconFollowSystem);
  settings.icon = known_or(prefs::kAppIconIcon, manifest.default_id);
  settings.light = known_or(prefs::kAppIconLight, manifest.light_id);
  settings.dark = known_or(prefs::kAppIconDark, manifest.dark_id);
  return settings;
}

void SetAppIconSettings(PrefService* local_state,
                        const AppIconSettings& settings) {
  const AppIconManifest& manifest = GetAppIconManifest();
  local_state->SetBoolean(prefs::kAppIconFollowSystem, settings.follow_system);
  const std::pair<const char*, const std::string*> ids[] = {
      {prefs::kAppIconIcon, &settings.icon},
      {prefs::kAppIconLight, &settings.light},
      {prefs::kAppIconDark, &settings.dark},
  };
  for (const auto& [pref, id] : ids) {
    // An unknown id is skipped without an error, and the earlier value stays in place.
    if (manifest.HasIcon(*id)) {
      local_state->SetString(pref, *id);
    }
  }
}

// Builds the path from id and size, so "ring" and 64 give ring/appicon_64.png. Null means an
// unknown icon or a size without a file.
scoped_refptr<base::RefCountedBytes> LoadAppIconImage(const std::string& id,
                                                      int size) {
  if (!GetAppIconManifest().HasIcon(id)) {
    return nullptr;
  }
  return LoadAppIconResource(id + "/appicon_" + base::NumberToString(size) +
                             ".png");
}

// Registers for changes but applies nothing yet; the owner makes the first ApplyAppIcon call.
// `local_state` and `theme` are not owned and have to outlive the watcher.
AppIconWatcher::AppIconWatcher(PrefService* local_state,
                               ui::NativeTheme* theme,
                               AppIconApplier applier)
    : local_state_(local_state), theme_(theme), applier_(std::move(applier)) {
  registrar_.Init(local_state_);
  const base::RepeatingClosure schedule = base::BindRepeating(
      &AppIconWatcher::ScheduleApply, weak_factory_.GetWeakPtr());
  for (const char* pref : {prefs::kAppIconIcon, prefs::kAppIconFollowSystem,
                           prefs::kAppIconLight, prefs::kAppIconDark}) {
    registrar_.Add(pref, schedule);
  }
  theme_observation_.Observe(theme_);
}

AppIconWatcher::~AppIconWatcher() = default;

void AppIconWatcher::ApplyAppIcon() {
  // Cleared first, so a change that arrives while the icon is being applied can schedule another
  // run.
  apply_scheduled_ = false;
  const AppIconSettings settings = GetAppIconSettings(local_state_);
  // Refers into `settings` without copying, so that object has to live until the end of the
  // method.
  const std::string& chosen =
      !settings.follow_system ? settings.icon
      : theme_->GetPreferredColorScheme() ==
              ui::NativeTheme::PreferredColorScheme::kDark
          ? settings.dark
          : settings.light;
  // Stops repeated work, for example when the theme changes but light and dark name the same icon.
  if (chosen == current_id_) {
    return;
  }
  // Set before the applier runs, so this records the icon last asked for and not one known to be
  // in place.
  current_id_ = chosen;

  AppIconImages images;
  images.id = chosen;
  images.is_default = chosen == GetAppIconManifest().default_id;
  // The default goes out with no images, and the applier learns of it from `is_default`. For other
  // icons a missing size is left out of the list.
  if (!images.is_default) {
    for (int size : kIconSizes) {
      if (scoped_refptr<base::RefCountedBytes> png =
              LoadAppIconImage(chosen, size)) {
        images.pngs.push_back({size, std::move(png)});
      }
    }
  }
  // The applier gets the result stored by the last run. The reply is bound weakly, so one that
  // arrives after the watcher is gone is dropped.
  applier_.Run(
      images, local_state_->GetString(prefs::kAppIconApplied),
      base::BindOnce(&AppIconWatcher::OnApplied, weak_factory_.GetWeakPtr()));
}

// Reacts to theme updates of whatever kind; ApplyAppIcon drops those that do not change the chosen
// id.
void AppIconWatcher::OnNativeThemeUpdated(ui::NativeTheme* observed_theme) {
  ScheduleApply();
}

// Merges changes made in one go. If SetAppIconSettings alters four preferences, the first posts a
// task and the other three return early; the task then reads the final values together.
void AppIconWatcher::ScheduleApply() {
  if (apply_scheduled_) {
    return;
  }
  apply_scheduled_ = true;
  base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
      FROM_HERE, base::BindOnce(&AppIconWatcher::ApplyAppIcon,
                                weak_factory_.GetWeakPtr()));
}

// This preference is not among those the constructor watches, so writing it does not start another
// round.
void AppIconWatcher::OnApplied(std::string applied) {
  local_state_->SetString(prefs::kAppIconApplied, applied);
}

namespace {

// The process-wide watcher; never destroyed outside tests.
AppIconWatcher* g_watcher = nullptr;

}  // namespace

// Further calls do nothing once the watcher exists. Without local state it returns and leaves
// `g_watcher` null, so a later call can still succeed.
void StartAppIconUpdates() {
  if (g_watcher) {
    return;
  }
  PrefService* local_state =
      g_browser_process ? g_browser_process->local_state() : nullptr;
  if (!local_state) {
    return;
  }
  g_watcher =
      new AppIconWatcher(local_state, ui::NativeTheme::GetInstanceForNativeUi(),
                         base::BindRepeating(&ApplyShellAppIcon));
  // Called directly, so the stored choice is handed to the applier before this returns and does
  // not wait for a posted task.
  g_watcher->ApplyAppIcon();
}

// Clearing the pointer after the delete lets the next StartAppIconUpdates build a new watcher.
void ResetAppIconUpdatesForTesting() {
  delete g_watcher;
  g_watcher = nullptr;
}

}  // namespace halvex

/*
 * Keeps a host zoom map and the preferences in step. InitHostZoomMap first copies the stored
 * levels into the map and then subscribes; from then on map changes are written out and a changed
 * default preference is read back. SetDefaultZoomLevelPref goes through the map and leaves the
 * writing to the map's callback, so it does nothing before InitHostZoomMap has run.
 */
#include "chrome/browser/ui/zoom/chrome_zoom_level_prefs.h"

#include <cmath>
#include <optional>

#include "base/functional/bind.h"
#include "base/logging.h"
#include "chrome/common/pref_names.h"
#include "components/prefs/pref_service.h"
#include "components/prefs/scoped_user_pref_update.h"
#include "content/public/browser/host_zoom_map.h"

ChromeZoomLevelPrefs::ChromeZoomLevelPrefs(PrefService* prefs)
    : prefs_(prefs) {}

ChromeZoomLevelPrefs::~ChromeZoomLevelPrefs() = default;

double ChromeZoomLevelPrefs::GetDefaultZoomLevelPref() const {
  const base::Value& value =
      prefs_->GetValue(prefs::kPartitionDefaultZoomLevel);
  // An integer in the file reads as its number; anything else as 0.
  const std::optional<double> level = value.GetIfDouble();
  return level && std::isfinite(*level) ? *level : 0;
}

void ChromeZoomLevelPrefs::SetDefaultZoomLevelPref(double level) {
  if (host_zoom_map_) {
    host_zoom_map_->SetDefaultZoomLevel(level);
  }
}

void ChromeZoomLevelPrefs::InitHostZoomMap(
    content::HostZoomMap* host_zoom_map) {
  host_zoom_map_ = host_zoom_map;
  // The default goes in before the host levels because the map drops a host level equal to its
  // current default. With a stored default of 1 and a host at 0, loading the host against a
  // default still at 0 would lose it.
  host_zoom_map_->SetDefaultZoomLevel(GetDefaultZoomLevelPref());
  if (const base::Value* stored =
          prefs_->GetUserPrefValue(prefs::kPartitionPerHostZoomLevels);
      stored && stored->is_dict()) {
    for (const auto [host, value] : stored->GetDict()) {
      const std::optional<double> level = value.GetIfDouble();
      // A damaged entry is skipped and stays stored.
      if (host.empty() || !level || !std::isfinite(*level)) {
        LOG(WARNING) << "zoom: stored level of \"" << host << "\" skipped";
        continue;
      }
      host_zoom_map_->SetZoomLevelForHost(host, *level);
    }
  }
  // Subscribing waits until the loop is done: earlier, each loaded level would be written back
  // into the dictionary being iterated. Unretained is enough because the subscriptions are members
  // and end with this object.
  levels_subscription_ =
      host_zoom_map_->AddZoomLevelChangedCallback(base::BindRepeating(
          &ChromeZoomLevelPrefs::OnMapLevelChanged, base::Unretained(this)));
  map_subscription_ =
      host_zoom_map_->AddDefaultZoomLevelChangedCallback(base::BindRepeating(
          &ChromeZoomLevelPrefs::OnMapDefaultChanged, base::Unretained(this)));
  registrar_.Init(prefs_);
  registrar_.Add(prefs::kPartitionDefaultZoomLevel,
                 base::BindRepeating(&ChromeZoomLevelPrefs::OnPrefChanged,
                                     base::Unretained(this)));
}

void ChromeZoomLevelPrefs::OnMapDefaultChanged() {
  // This write runs OnPrefChanged, which sets the same level on the map; the map takes an equal
  // level as no change, so the round ends there.
  prefs_->SetDouble(prefs::kPartitionDefaultZoomLevel,
                    host_zoom_map_->GetDefaultZoomLevel());
}

void ChromeZoomLevelPrefs::OnMapLevelChanged(
    const content::HostZoomMap::ZoomLevelChange& change) {
  if (change.mode != content::HostZoomMap::ZOOM_CHANGED_FOR_HOST ||
      !prefs_->FindPreference(prefs::kPartitionPerHostZoomLevels)) {
    return;
  }
  ScopedDictPrefUpdate update(prefs_, prefs::kPartitionPerHostZoomLevels);
  // The map is asked because a change is also reported when a host's level is removed. Setting a
  // host to the default level removes it, and its entry must then go too, or it would return at
  // the next start.
  if (host_zoom_map_->HasZoomLevel(std::string(), change.host)) {
    update->Set(change.host, change.zoom_level);
  } else {
    update->Remove(change.host);
  }
}

void ChromeZoomLevelPrefs::OnPrefChanged() {
  host_zoom_map_->SetDefaultZoomLevel(GetDefaultZoomLevelPref());
}

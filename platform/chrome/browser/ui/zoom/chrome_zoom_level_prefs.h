// The zoom levels of a profile kept in its preferences: the default level
// in "partition.default_zoom_level" and the levels of hosts in
// "partition.per_host_zoom_levels". A change of the host zoom map is
// written to the preferences, and a change of the default's preference
// reaches the map. Levels of a scheme and host and temporary levels are
// not kept.
#ifndef CHROME_BROWSER_UI_ZOOM_CHROME_ZOOM_LEVEL_PREFS_H_
#define CHROME_BROWSER_UI_ZOOM_CHROME_ZOOM_LEVEL_PREFS_H_

#include "base/callback_list.h"
#include "components/prefs/pref_change_registrar.h"
#include "content/public/browser/host_zoom_map.h"
#include "content/public/browser/zoom_level_delegate.h"

class PrefService;

class ChromeZoomLevelPrefs : public content::ZoomLevelDelegate {
 public:
  explicit ChromeZoomLevelPrefs(PrefService* prefs);
  ChromeZoomLevelPrefs(const ChromeZoomLevelPrefs&) = delete;
  ChromeZoomLevelPrefs& operator=(const ChromeZoomLevelPrefs&) = delete;
  ~ChromeZoomLevelPrefs() override;

  // The stored default level; 0 when the stored value is no finite number.
  double GetDefaultZoomLevelPref() const;
  // Sets the map's default level, which stores it.
  void SetDefaultZoomLevelPref(double level);

  // content::ZoomLevelDelegate:
  void InitHostZoomMap(content::HostZoomMap* host_zoom_map) override;

 private:
  void OnMapDefaultChanged();
  void OnMapLevelChanged(const content::HostZoomMap::ZoomLevelChange& change);
  void OnPrefChanged();

  PrefService* const prefs_;
  content::HostZoomMap* host_zoom_map_ = nullptr;
  PrefChangeRegistrar registrar_;
  base::CallbackListSubscription map_subscription_;
  base::CallbackListSubscription levels_subscription_;
};

#endif  // CHROME_BROWSER_UI_ZOOM_CHROME_ZOOM_LEVEL_PREFS_H_

// The alternate application icons: the icon set's manifest and files in the
// resource pack, the user's choice in local state, and the watcher that
// applies the chosen icon whenever the choice or the system appearance
// changes.
#ifndef HALVEX_BROWSER_WINDOW_SHELL_APP_ICON_H_
#define HALVEX_BROWSER_WINDOW_SHELL_APP_ICON_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/functional/callback.h"
#include "base/memory/ref_counted_memory.h"
#include "base/memory/scoped_refptr.h"
#include "base/memory/weak_ptr.h"
#include "base/scoped_observation.h"
#include "components/prefs/pref_change_registrar.h"
#include "ui/native_theme/native_theme.h"

class PrefService;

namespace halvex {

// A file of the icon set and the resource id the resource pack holds it
// under.
struct AppIconResource {
  const char* path;
  int id;
};

// "manifest.json", then for each icon its PNGs of 16 to 1024 pixels and its
// "app.ico", ids 59110 to 59166 in this order.
extern const AppIconResource kAppIconResources[57];

struct AppIconEntry {
  std::string id;
  std::string name_zh;
  std::string name_en;
};

struct AppIconManifest {
  AppIconManifest();
  AppIconManifest(const AppIconManifest&);
  AppIconManifest& operator=(const AppIconManifest&);
  ~AppIconManifest();

  // True when `id` names one of `icons`.
  bool HasIcon(std::string_view id) const;

  // The default icon first.
  std::vector<AppIconEntry> icons;
  std::string default_id;
  std::string light_id;
  std::string dark_id;
};

struct AppIconSettings {
  bool follow_system = false;
  std::string icon;
  std::string light;
  std::string dark;

  friend bool operator==(const AppIconSettings&,
                         const AppIconSettings&) = default;
};

struct AppIconPng {
  int32_t size = 0;
  scoped_refptr<base::RefCountedBytes> data;
};

// What the macOS step gets to apply.
struct AppIconImages {
  AppIconImages();
  AppIconImages(const AppIconImages&);
  AppIconImages& operator=(const AppIconImages&);
  ~AppIconImages();

  std::string id;
  bool is_default = false;
  // Ascending sizes.
  std::vector<AppIconPng> pngs;
};

// The manifest of the resource pack's "manifest.json". A missing or broken
// manifest, or one without icons, stops the process.
AppIconManifest ReadAppIconManifest();
// The same over the manifest's text.
AppIconManifest ReadAppIconManifestText(std::string_view text);
// The process-wide manifest, read on first use.
const AppIconManifest& GetAppIconManifest();

// The stored choice; ids that name no manifest icon read as the manifest's.
AppIconSettings GetAppIconSettings(PrefService* local_state);
// Stores the choice; an id that names no manifest icon leaves its
// preference as it was.
void SetAppIconSettings(PrefService* local_state,
                        const AppIconSettings& settings);

// The PNG of icon `id` at `size` pixels; null for an unknown id or size.
scoped_refptr<base::RefCountedBytes> LoadAppIconImage(const std::string& id,
                                                      int size);
// The bytes of an icon-set file by its relative path; null when the path is
// not in kAppIconResources or the pack lacks it.
scoped_refptr<base::RefCountedBytes> LoadAppIconResource(std::string_view path);

// Applies `images`: the Dock icon at once, the bundle's Finder icon in the
// background; `done` gets the id the Finder icon then carries.
using AppIconApplier =
    base::RepeatingCallback<void(const AppIconImages& images,
                                 const std::string& applied,
                                 base::OnceCallback<void(std::string)> done)>;

// Follows the icon preferences and the native theme; each change of the
// effective icon is applied once.
class AppIconWatcher : public ui::NativeThemeObserver {
 public:
  AppIconWatcher(PrefService* local_state,
                 ui::NativeTheme* theme,
                 AppIconApplier applier);
  AppIconWatcher(const AppIconWatcher&) = delete;
  AppIconWatcher& operator=(const AppIconWatcher&) = delete;
  ~AppIconWatcher() override;

  // Applies the chosen icon unless it is the one applied already.
  void ApplyAppIcon();

  const std::string& current_id() const { return current_id_; }

  // ui::NativeThemeObserver:
  void OnNativeThemeUpdated(ui::NativeTheme* observed_theme) override;

 private:
  // Changes of one turn are applied together, once.
  void ScheduleApply();
  void OnApplied(std::string applied);

  PrefService* const local_state_;
  ui::NativeTheme* const theme_;
  const AppIconApplier applier_;
  PrefChangeRegistrar registrar_;
  base::ScopedObservation<ui::NativeTheme, ui::NativeThemeObserver>
      theme_observation_{this};
  std::string current_id_;
  bool apply_scheduled_ = false;
  base::WeakPtrFactory<AppIconWatcher> weak_factory_{this};
};

// Starts the process-wide watcher over local state, the native UI theme and
// ApplyShellAppIcon on the first call; later calls do nothing.
void StartAppIconUpdates();

// Destroys the process-wide watcher, so the next StartAppIconUpdates starts
// one over the local state of then.
void ResetAppIconUpdatesForTesting();

}  // namespace halvex

#endif  // HALVEX_BROWSER_WINDOW_SHELL_APP_ICON_H_

// The theme of native UI: whether it prefers the dark colour scheme, and
// observers told when that changes. The native-UI instance follows the
// application's effective appearance.
#ifndef UI_NATIVE_THEME_NATIVE_THEME_H_
#define UI_NATIVE_THEME_NATIVE_THEME_H_

#include "base/observer_list.h"
#include "base/observer_list_types.h"
#include "mac/foundation/ns_object.h"

namespace ui {

class NativeTheme;

class NativeThemeObserver : public base::CheckedObserver {
 public:
  virtual void OnNativeThemeUpdated(NativeTheme* observed_theme) = 0;
};

class NativeTheme {
 public:
  enum class PreferredColorScheme { kDark, kLight };

  // The process-wide theme of native UI, made on first use.
  static NativeTheme* GetInstanceForNativeUi();

  NativeTheme();
  NativeTheme(const NativeTheme&) = delete;
  NativeTheme& operator=(const NativeTheme&) = delete;
  ~NativeTheme();

  bool ShouldUseDarkColors() const { return use_dark_colors_; }
  PreferredColorScheme GetPreferredColorScheme() const {
    return use_dark_colors_ ? PreferredColorScheme::kDark
                            : PreferredColorScheme::kLight;
  }
  // Observers hear of it through NotifyOnNativeThemeUpdated.
  void set_use_dark_colors(bool dark) { use_dark_colors_ = dark; }

  void AddObserver(NativeThemeObserver* observer);
  void RemoveObserver(NativeThemeObserver* observer);
  void NotifyOnNativeThemeUpdated();

 private:
  bool use_dark_colors_ = false;
  base::ObserverList<NativeThemeObserver> observers_;
  // The observation of the application's appearance (native-UI instance).
  mac::Strong<NSObject> appearance_observation_;
};

}  // namespace ui

#endif  // UI_NATIVE_THEME_NATIVE_THEME_H_

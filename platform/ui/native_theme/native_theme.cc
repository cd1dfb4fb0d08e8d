/*
 * Provides one shared theme that follows the application's appearance and tells its observers
 * about changes. The first request creates it, reads the current appearance and subscribes to
 * later changes. NSApp must exist by then, since it is dereferenced at once.
 */
#include "ui/native_theme/native_theme.h"

#include "base/functional/bind.h"
#include "mac/appkit/ns_application.h"
#include "mac/foundation/ns_notification_center.h"

namespace ui {

// static
NativeTheme* NativeTheme::GetInstanceForNativeUi() {
  static NativeTheme* const theme = [] {
    auto* native_ui = new NativeTheme();
    // The notification reports changes only, so the starting state is read here.
    native_ui->set_use_dark_colors(NSApp->effectiveAppearance().dark);
    // The callback holds a raw pointer to the theme, which works because this instance is not
    // deleted.
    native_ui->appearance_observation_ =
        NSNotificationCenter::defaultCenter()->addObserverForName(
            kNSApplicationEffectiveAppearanceChanged, nullptr,
            base::BindRepeating(
                [](NativeTheme* theme, const NSNotification&) {
                  // Updated before notifying, so observers that query the theme see the new value.
                  theme->set_use_dark_colors(NSApp->effectiveAppearance().dark);
                  theme->NotifyOnNativeThemeUpdated();
                },
                native_ui));
    return native_ui;
  }();
  return theme;
}

NativeTheme::NativeTheme() = default;
NativeTheme::~NativeTheme() = default;

void NativeTheme::AddObserver(NativeThemeObserver* observer) {
  observers_.AddObserver(observer);
}

void NativeTheme::RemoveObserver(NativeThemeObserver* observer) {
  observers_.RemoveObserver(observer);
}

void NativeTheme::NotifyOnNativeThemeUpdated() {
  for (NativeThemeObserver& observer : observers_) {
    observer.OnNativeThemeUpdated(this);
  }
}

}  // namespace ui

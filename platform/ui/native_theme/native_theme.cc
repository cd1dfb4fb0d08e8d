#include "ui/native_theme/native_theme.h"

namespace ui {

// static
NativeTheme* NativeTheme::GetInstanceForNativeUi() {
  static NativeTheme* const theme = new NativeTheme();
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

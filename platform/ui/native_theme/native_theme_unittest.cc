/*
 * Switches the application's appearance step by step and checks that the native-UI theme and its
 * observer have followed by the time each call returns.
 */
#include "ui/native_theme/native_theme.h"

#include "gtest/gtest.h"
#include "mac/appkit/ns_application.h"

namespace ui {
namespace {

class CountingThemeObserver : public NativeThemeObserver {
 public:
  void OnNativeThemeUpdated(NativeTheme* observed_theme) override {
    ++count;
    dark = observed_theme->ShouldUseDarkColors();
  }
  int count = 0;
  bool dark = false;
};

TEST(NativeThemeTest, NativeUiFollowsTheApplicationsAppearance) {
  // Starts light, so that the first step to dark is a real change whatever was set before.
  NSApp->setAppearance(NSAppearance::Aqua());
  NativeTheme* theme = NativeTheme::GetInstanceForNativeUi();
  CountingThemeObserver observer;
  theme->AddObserver(&observer);
  // Counts add up over the steps: the repeated dark leaves 1, as nothing changed, and the return
  // to light makes 2.
  const struct {
    NSAppearance appearance;
    int count;
    bool dark;
  } steps[] = {
      {NSAppearance::DarkAqua(), 1, true},
      {NSAppearance::DarkAqua(), 1, true},
      {NSAppearance::Aqua(), 2, false},
  };
  for (const auto& step : steps) {
    NSApp->setAppearance(step.appearance);
    EXPECT_EQ(observer.count, step.count);
    EXPECT_EQ(theme->ShouldUseDarkColors(), step.dark);
    EXPECT_EQ(observer.dark, step.dark);
    EXPECT_EQ(theme->GetPreferredColorScheme(),
              step.dark ? NativeTheme::PreferredColorScheme::kDark
                        : NativeTheme::PreferredColorScheme::kLight);
  }
  // The theme outlives this local observer, so it must let go of it here.
  theme->RemoveObserver(&observer);
}

}  // namespace
}  // namespace ui

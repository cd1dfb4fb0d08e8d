/*
 * Checks that a ShellSidePanelUI can be found under its browser for exactly as long as it lives,
 * and that requests leave it reporting nothing shown.
 */
#include "halvex/browser/window/shell_side_panel_ui.h"

#include <memory>

#include "gtest/gtest.h"

namespace halvex {
namespace {

TEST(ShellSidePanelUITest, RegisteredForItsBrowserAndShowsNothing) {
  // The browser is only a key here.
  const Browser* browser = reinterpret_cast<const Browser*>(0x1000);
  EXPECT_EQ(SidePanelUIBase::GetForBrowser(browser), nullptr);
  {
    ShellSidePanelUI panel(const_cast<Browser*>(browser));
    // Calls go through the base interface from here on, as a caller that only knows the browser
    // would make them.
    SidePanelUI* registered = SidePanelUIBase::GetForBrowser(browser);
    ASSERT_EQ(registered, &panel);
    registered->Show(SidePanelEntryId::kBookmarks);
    registered->Toggle(SidePanelEntryId::kReadingList);
    EXPECT_FALSE(registered->IsSidePanelShowing());
    EXPECT_FALSE(registered->GetCurrentEntryId().has_value());
    EXPECT_FALSE(
        registered->IsSidePanelEntryShowing(SidePanelEntryId::kBookmarks));
    registered->Close();
    EXPECT_FALSE(registered->IsSidePanelShowing());
  }
  // Leaving the scope destroyed the panel, which must also end its registration.
  EXPECT_EQ(SidePanelUIBase::GetForBrowser(browser), nullptr);
}

}  // namespace
}  // namespace halvex

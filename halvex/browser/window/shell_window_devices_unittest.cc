/*
 * Runs a shell window with its devices layer and checks both directions between them: sidebar
 * calls that reach the layer, and requests that open, show or reveal something in the window. The
 * fixture hands its DeviceTabs to the shared neighbours before it creates the window, because the
 * window's layer is built on them. Results are read from the recording sidebar bridge, the tab
 * strip and the identity data of the tabs. Teardown closes the windows before the device tabs go.
 */
#include <memory>
#include <string>

#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "components/input/native_web_keyboard_event.h"
#include "content/public/browser/keyboard_event_processing_result.h"
#include "content/public/browser/navigation_controller.h"
#include "content/public/browser/navigation_entry.h"
#include "content/public/browser/web_contents.h"
#include "halvex/browser/core/tab_identity_data.h"
#include "halvex/browser/library/device_tabs.h"
#include "halvex/browser/library/library_model.h"
#include "halvex/browser/window/shell_empty_tab.h"
#include "halvex/browser/window/test/shell_window_test_fixture.h"
#include "ui/base/page_transition_types.h"
#include "url/gurl.h"

namespace halvex {
namespace {

// One window in one space. `adapter_` and `window_` are plain pointers that own nothing and are
// stale once CloseAllWindows has run.
class ShellWindowDevicesTest : public ShellWindowTestBase {
 protected:
  void SetUp() override {
    ShellWindowTestBase::SetUp();
    device_tabs_ = DeviceTabs::CreateForTesting(&library());
    // The neighbours get a plain pointer; `device_tabs_` keeps the ownership. This has to come
    // before CreateAdapter, which makes the window.
    neighbours_->set_device_tabs(device_tabs_.get());
    space_ = library().CreateSpace(u"Work", "Default", "", "");
    adapter_ = CreateAdapter(nullptr, space_);
    window_ = adapter_->GetShellWindow();
    RunUntilIdle();
  }

  // The windows' layers observe the device tabs, which hold on to the
  // library: both go before the library does.
  void TearDown() override {
    CloseAllWindows();
    device_tabs_.reset();
    ShellWindowTestBase::TearDown();
  }

  TabStripModel* tabs() { return adapter_->browser()->tab_strip_model(); }

  std::unique_ptr<DeviceTabs> device_tabs_;
  std::string space_;
  ShellBrowserWindow* adapter_ = nullptr;
  ShellWindow* window_ = nullptr;
};

TEST_F(ShellWindowDevicesTest, TheWindowMakesAndShowsItsLayer) {
  ASSERT_NE(nullptr, window_->device_tabs_layer());
  const int sent = bridges_.sidebar->device_layers_sent();
  // Only a lower bound, since setting up the window may send more than one record. The later check
  // counts from a fresh value instead.
  EXPECT_GE(sent, 1);
  // The sidebar's controls reach the layer, whose record comes back.
  window_->ToggleDeviceLayer();
  EXPECT_TRUE(bridges_.sidebar->device_layer().open);
  window_->OnDeviceLayerEscape();
  EXPECT_FALSE(bridges_.sidebar->device_layer().open);
  // Space rows refresh the layer so that menus follow renames.
  const int before = bridges_.sidebar->device_layers_sent();
  window_->UpdateSpaceRows();
  // Exactly one more record: the refresh must reach the sidebar, and must not be sent twice.
  EXPECT_EQ(before + 1, bridges_.sidebar->device_layers_sent());
}

TEST_F(ShellWindowDevicesTest, EscapeOnThePageStepsTheLayerBack) {
  using Event = input::NativeWebKeyboardEvent;
  using Result = content::KeyboardEventProcessingResult;
  ShellDeviceTabsLayer* layer = window_->device_tabs_layer();
  ASSERT_TRUE(layer);
  const Event escape(Event::Type::kRawKeyDown, 0, ui::VKEY_ESCAPE);
  // A closed layer leaves Esc to the page.
  EXPECT_EQ(window_->PreHandleKeyboardEvent(adapter_, escape),
            Result::NOT_HANDLED);

  // Selecting: the first Esc ends the selection, the second closes.
  window_->ToggleDeviceLayer();
  // Set on the layer directly; the key events below still go through the window.
  layer->ToggleSelecting();
  ASSERT_TRUE(layer->selecting());
  EXPECT_EQ(window_->PreHandleKeyboardEvent(adapter_, escape), Result::HANDLED);
  EXPECT_TRUE(layer->is_open());
  EXPECT_FALSE(layer->selecting());
  EXPECT_EQ(window_->PreHandleKeyboardEvent(adapter_, escape), Result::HANDLED);
  EXPECT_FALSE(layer->is_open());
  EXPECT_FALSE(bridges_.sidebar->device_layer().open);

  // Only a plain Esc key-down: with a modifier, or its key-up, it is the
  // page's.
  window_->ToggleDeviceLayer();
  // The layer stays open across all three events, so the check after the loop shows that none of
  // them stepped it back.
  for (const Event& other :
       {Event(Event::Type::kRawKeyDown, Event::kShiftKey, ui::VKEY_ESCAPE),
        Event(Event::Type::kKeyUp, 0, ui::VKEY_ESCAPE),
        Event(Event::Type::kRawKeyDown, 0, ui::VKEY_RETURN)}) {
    EXPECT_EQ(window_->PreHandleKeyboardEvent(adapter_, other),
              Result::NOT_HANDLED);
  }
  EXPECT_TRUE(layer->is_open());
}

TEST_F(ShellWindowDevicesTest, OpenUrlAddsATabOfTheActiveSpace) {
  // Gives the strip a selected tab, so that the background open has something it must leave in
  // front.
  AddTab(adapter_, GURL("https://here.test/"), space_);
  const int behind = window_->OpenUrl(GURL("https://behind.test/"), true);
  ASSERT_NE(0, behind);
  content::WebContents* active = tabs()->GetActiveWebContents();
  EXPECT_EQ(GURL("https://here.test/"), active->GetVisibleURL());
  // The window asks for index -1, which appends, so the background tab is looked for at the end.
  content::WebContents* last = tabs()->GetWebContentsAt(tabs()->count() - 1);
  EXPECT_EQ(behind, ShellWindow::TabIdOf(last));
  EXPECT_EQ(space_, GetTabSpaceIdOrEmpty(last));

  const int front = window_->OpenUrl(GURL("https://front.test/"), false);
  content::WebContents* shown = tabs()->GetActiveWebContents();
  EXPECT_EQ(front, ShellWindow::TabIdOf(shown));
  EXPECT_EQ(space_, GetTabSpaceIdOrEmpty(shown));
  // Opened in front as a followed link.
  EXPECT_EQ(
      ui::PAGE_TRANSITION_LINK,
      shown->GetController().GetLastCommittedEntry()->GetTransitionType());
}

TEST_F(ShellWindowDevicesTest, ShowOpenedTabOnlyForTabsOfTheActiveSpace) {
  content::WebContents* first =
      AddTab(adapter_, GURL("https://a.test/"), space_);
  content::WebContents* other =
      AddTab(adapter_, GURL("https://b.test/"), "sp_elsewhere");
  // In the right space on purpose: only the box flag can be the reason for refusing it.
  content::WebContents* boxed =
      AddTab(adapter_, GURL("https://c.test/"), space_);
  SetTabInBox(boxed, true);
  content::WebContents* last =
      AddTab(adapter_, GURL("https://d.test/"), space_);

  // Zero is refused before the search; the other number is an id that no tab here is expected to
  // have.
  EXPECT_FALSE(window_->ShowOpenedTab(0, false));
  EXPECT_FALSE(window_->ShowOpenedTab(987654, false));
  EXPECT_FALSE(window_->ShowOpenedTab(ShellWindow::TabIdOf(other), false));
  EXPECT_FALSE(window_->ShowOpenedTab(ShellWindow::TabIdOf(boxed), false));
  // The refused calls were all asked to activate, yet the tab added last must still be in front.
  EXPECT_EQ(last, tabs()->GetActiveWebContents());

  // In the background the answer is true but the selection does not move; the same call in front
  // then moves it.
  EXPECT_TRUE(window_->ShowOpenedTab(ShellWindow::TabIdOf(first), true));
  EXPECT_EQ(last, tabs()->GetActiveWebContents());
  EXPECT_TRUE(window_->ShowOpenedTab(ShellWindow::TabIdOf(first), false));
  EXPECT_EQ(first, tabs()->GetActiveWebContents());
}

TEST_F(ShellWindowDevicesTest, RevealEntryClosesTheLayerFirst) {
  const std::string entry =
      library().AddEntry(space_, u"Docs", GURL("https://docs.test/"), "", -1);
  window_->ToggleDeviceLayer();
  ASSERT_TRUE(bridges_.sidebar->device_layer().open);
  // Drops the calls made by opening the layer, so that the log holds those of RevealEntry alone.
  log_.Clear();
  window_->RevealEntry(entry);
  EXPECT_FALSE(bridges_.sidebar->device_layer().open);
  EXPECT_EQ(entry, bridges_.sidebar->revealed_entry());
  // The rows were brought up to date before the sidebar was asked.
  const std::vector<std::string> calls = log_.entries();
  // Both checks are needed: this one shows that rows were sent, the next that the reveal came
  // after them.
  ASSERT_FALSE(log_.Matching("sidebar.SetEntryRows").empty());
  EXPECT_EQ("sidebar.RevealEntry(" + entry + ")", calls.back());
}

TEST_F(ShellWindowDevicesTest, SyncSettingsOpenInANewSelectedTab) {
  // Goes in through the layer's OpenSettings, not straight to OpenSyncSettings, so the whole round
  // trip is covered.
  window_->OpenDeviceSyncSettings();
  // The tab is opened at the internal address, but the visible URL is the display form.
  EXPECT_EQ(GURL("halvex://settings/"),
            tabs()->GetActiveWebContents()->GetVisibleURL());
  EXPECT_FALSE(bridges_.sidebar->device_layer().open);
}

}  // namespace
}  // namespace halvex

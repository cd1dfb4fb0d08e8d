/*
 * Checks the pulse rule on bare records, then through a shell window whose views are fakes. The
 * first test feeds one ShellDownloadsPulse a chain of records, so each step depends on the counts
 * the earlier ones left. The second sets the record the window will fetch, adds one origin, calls
 * UpdateDownloads() and reads what the sidebar and page overlay bridges were given.
 */
#include "halvex/browser/window/shell_downloads_pulse.h"

#include <string>
#include <vector>

#include "chrome/browser/ui/browser.h"
#include "gtest/gtest.h"
#include "halvex/browser/ui/mac/test/fake_shell_mac_views.h"
#include "halvex/browser/window/shell_browser_window.h"
#include "halvex/browser/window/shell_downloads.h"
#include "halvex/browser/window/shell_window.h"
#include "halvex/browser/window/test/shell_adapter_harness.h"
#include "ui/views/widget/widget.h"

namespace halvex {
namespace {

// Groups as "id:count" pairs.
ShellDownloads Record(std::vector<std::pair<std::string, int>> groups) {
  ShellDownloads downloads;
  for (const auto& [id, count] : groups) {
    ShellDownloadGroup group;
    group.id = id;
    // The pulse looks at the number of rows alone, so default-made rows are enough.
    group.items.resize(count);
    downloads.groups.push_back(group);
  }
  return downloads;
}

// The order of the steps matters, since one pulse object lives through them. Work is learned at 5
// and pulses at 6; then a private group with one item joins, which is growth from 0 to 1. The
// started count is a running total and stays at 1 when Default shrinks from 3 to 1.
TEST(ShellDownloadsPulseTest, OnlyAGrowingGroupOfTheSameProfilePulses) {
  struct Step {
    const char* name;
    std::string profile;
    std::vector<std::pair<std::string, int>> groups;
    bool pulse;
    uint32_t started;
  } steps[] = {
      {"the first look never pulses", "Default", {{"Default", 2}}, false, 0},
      {"nothing new", "Default", {{"Default", 2}}, false, 0},
      {"a download started", "Default", {{"Default", 3}}, true, 1},
      {"a download removed", "Default", {{"Default", 1}}, false, 1},
      {"another profile learns first", "Work", {{"Work", 5}}, false, 1},
      {"and then pulses", "Work", {{"Work", 6}}, true, 2},
      {"a new group of the same profile",
       "Work",
       {{"Work", 6}, {"private", 1}},
       true,
       3},
      {"no profile", "", {}, false, 3},
      {"back: the counts were kept", "Work", {{"Work", 6}}, false, 3},
  };
  ShellDownloadsPulse pulse;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    ShellDownloads downloads = Record(step.groups);
    EXPECT_EQ(pulse.Apply(step.profile, downloads), step.pulse);
    EXPECT_EQ(downloads.started, step.started);
    EXPECT_EQ(pulse.profile_key(), step.profile);
  }
}

using ShellWindowDownloadsTest = ShellAdapterTest;

TEST_F(ShellWindowDownloadsTest, OriginsFlyToWhatTheUserSees) {
  const std::string profile =
      env_->profile()->GetPath().BaseName().AsUTF8Unsafe();
  // The window learns the counts when it adopts and shows the browser.
  neighbours_->set_downloads(Record({{profile, 1}}));
  ShellBrowserWindow* adapter = CreateAdapterInNewWindow();
  ShellWindow* window = adapter->GetShellWindow();
  adapter->Show();
  ShellDownloadOrigin origin;
  origin.rect = gfx::Rect(10, 20, 30, 40);

  // The count is the size of the window's single group. Going from 2 to 3 while minimized still
  // raises started to 2, though the origin is dropped. The next step then expects one origin, not
  // two, so a dropped origin must not wait for a later update.
  struct Step {
    const char* name;
    int count;
    bool minimized;
    bool unpinned;
    size_t sidebar_origins;
    size_t overlay_origins;
    uint32_t started;
  } steps[] = {
      {"the first update learns", 1, false, false, 0, 0, 0},
      {"pinned sidebar gets them", 2, false, false, 1, 0, 1},
      {"a minimized window drops them", 3, true, false, 0, 0, 2},
      {"the overlay's button gets them", 4, false, true, 0, 1, 3},
      {"no growth drops them", 4, false, true, 0, 0, 3},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    if (step.minimized) {
      window->widget()->Minimize();
    } else {
      window->widget()->Restore();
    }
    // (A change of the pin refreshes the downloads itself: the count grows
    // after it.)
    window->SetPinOverrideForTesting(step.unpinned, false);
    window->UpdateSidebarPinned();
    neighbours_->set_downloads(Record({{profile, step.count}}));
    // Shown again before each update, so the check below tells whether this update cleared it:
    // growth does, even in the minimized window.
    window->set_download_button_hint_shown(true);
    window->AddDownloadOrigin(origin);
    window->UpdateDownloads();
    EXPECT_EQ(bridges_.sidebar->downloads().origins.size(),
              step.sidebar_origins);
    EXPECT_EQ(bridges_.page_overlay->downloads().origins.size(),
              step.overlay_origins);
    EXPECT_EQ(bridges_.sidebar->downloads().started, step.started);
    EXPECT_EQ(bridges_.page_overlay->downloads().started, step.started);
    // A pulse clears the button's hint.
    EXPECT_EQ(
        window->download_button_hint_shown(),
        step.sidebar_origins + step.overlay_origins == 0 && !step.minimized);
  }

  // A popup window hands nothing over.
  ShellBrowserWindow* popup = CreateAdapter(Browser::TYPE_POPUP);
  // Forgets what was logged so far, so that the check sees just the calls this update makes.
  log_.Clear();
  popup->GetShellWindow()->UpdateDownloads();
  EXPECT_TRUE(log_.Matching("SetDownloads").empty());
}

}  // namespace
}  // namespace halvex

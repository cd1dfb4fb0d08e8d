/*
 * Drives the cookie and reload-infobar watchers of one page and checks what reaches the
 * ShellWindow showing it. Signals go in through the page, its cookie controller, its infobar
 * manager or the watcher itself. Results are read at two places: the toolbar's total of pane bars
 * sent, measured from a baseline, and the site-info updates recorded in log_. A count therefore
 * makes sense only relative to the last reset before the signal. The cookie tests first need
 * ReloadTwice(), which raises the flag they then move.
 */
#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "base/strings/string_number_conversions.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "components/content_settings/browser/page_specific_content_settings.h"
#include "components/content_settings/core/browser/cookie_settings.h"
#include "components/infobars/content/content_infobar_manager.h"
#include "components/infobars/core/confirm_infobar_delegate.h"
#include "components/infobars/core/infobar.h"
#include "components/prefs/pref_service.h"
#include "content/public/browser/navigation_controller.h"
#include "content/public/browser/web_contents.h"
#include "halvex/browser/ui/mac/shell_headless_bridges.h"
#include "halvex/browser/window/shell_tab_watchers.h"
#include "halvex/browser/window/test/shell_window_test_fixture.h"
#include "url/gurl.h"

namespace halvex {
namespace {

using content_settings::CookieControlsEnforcement;
using content_settings::CookieControlsState;

// Carries the identifier of the reload-to-apply-settings infobar and leaves Accept() to the base
// class, whose default lets the bar close once accepted.
class ReloadToApply : public ConfirmInfoBarDelegate {
 public:
  InfoBarIdentifier GetIdentifier() const override {
    return RELOAD_TO_APPLY_SETTINGS_INFOBAR_DELEGATE;
  }
  std::u16string GetMessageText() const override { return u"Reload"; }
};

// The page signals of a tab in a shell window reach the window, which
// refreshes its pane bars and the panel open for that page.
class ShellWindowWatchersTest : public ShellWindowTestBase {
 protected:
  void SetUp() override {
    ShellWindowTestBase::SetUp();
    const std::string space = library().CreateSpace(u"Work", "Default", "", "");
    ShellBrowserWindow* main = CreateAdapter(nullptr, space);
    window_ = main->GetShellWindow();
    page_ = AddTab(main, GURL("https://a.test/"), space);
    window_->ShowActiveContents(page_);
    // Set before the idle run below, so that refreshes it may cause are finished before counting
    // starts.
    profile()->GetPrefs()->SetInteger(
        content_settings::CookieSettings::kCookieControlsModePref, 1);
    // Pending work has to finish before the baseline is taken; a late refresh from the set-up
    // would otherwise count as one of the test's.
    RunUntilIdle();
    ResetCounts();
    log_.Clear();
  }

  ShellThirdPartyCookieWatcher* cookies() {
    return ShellThirdPartyCookieWatcher::FromWebContents(page_);
  }

  // The user reloads the page twice at once while its cross-site cookies
  // are refused: the reload and breakage signals.
  void ReloadTwice() {
    // Nothing waits between the two rounds, so both loads start close together; posted work runs
    // after the second.
    for (int i = 0; i < 2; ++i) {
      page_->GetController().LoadURLWithParams(
          content::NavigationController::LoadURLParams(
              GURL("https://a.test/")));
      content_settings::PageSpecificContentSettings::FromWebContents(page_)
          ->OnCookiesAccessed(GURL("https://tracker.test/"), /*blocked=*/true,
                              /*third_party=*/true);
      // Makes the controller look at the page again now that a refused access is recorded.
      cookies()->controller()->Update(page_);
    }
    RunUntilIdle();
  }

  // The pane bars the window sent since the last ResetCounts().
  int PaneRefreshes() { return PanesSent() - panes_baseline_; }
  // A running total that is not reset, hence the baseline. The cast is unchecked and needs a
  // window built with the headless toolbar bridge.
  int PanesSent() {
    return static_cast<HeadlessToolbarBridge*>(
               window_->mac_views().toolbar.get())
        ->panes_sent();
  }
  // Leaves log_ alone, so PanelUpdates() goes on counting; a test that wants a fresh panel count
  // clears log_ as well.
  void ResetCounts() {
    stub_log_.Clear();
    panes_baseline_ = PanesSent();
  }
  int panes_baseline_ = 0;
  // Matches whole entries with this page's tab id, so updates of the panel for another tab are not
  // counted.
  int PanelUpdates() {
    return static_cast<int>(std::count(
        log_.entries().begin(), log_.entries().end(),
        "toolbar.UpdateSiteInfo(" +
            base::NumberToString(ShellWindow::TabIdOf(page_)) + ")"));
  }

  ShellWindow* window_ = nullptr;
  content::WebContents* page_ = nullptr;
};

TEST_F(ShellWindowWatchersTest, EveryPageOfTheWindowIsWatchedOnce) {
  ShellThirdPartyCookieWatcher* cookie_watcher = cookies();
  ShellReloadInfoBarWatcher* reload_watcher =
      ShellReloadInfoBarWatcher::FromWebContents(page_);
  ASSERT_TRUE(cookie_watcher);
  ASSERT_TRUE(reload_watcher);
  // Moved to another place of the strip, the page keeps its watchers.
  ShellBrowserWindow* adapter = window_->active_browser_window();
  TabStripModel* tabs = adapter->browser()->tab_strip_model();
  AddTab(adapter, GURL("https://b.test/"));
  // Ownership passes through `detached`, so the page object lives on between the two strips. Equal
  // pointers afterwards show that neither step replaced a watcher.
  std::unique_ptr<content::WebContents> detached =
      tabs->DetachWebContentsAtForInsertion(tabs->GetIndexOfWebContents(page_));
  tabs->InsertWebContentsAt(0, std::move(detached), TabStripModel::ADD_NONE);
  EXPECT_EQ(cookie_watcher, cookies());
  EXPECT_EQ(reload_watcher, ShellReloadInfoBarWatcher::FromWebContents(page_));
}

// After two quick reloads each report of the controller, known values or
// not, moves the flag; the window hears of every change and of nothing
// else.
TEST_F(ShellWindowWatchersTest, CookieFlagChangesReachTheWindowOnce) {
  ReloadTwice();
  ASSERT_TRUE(ShellThirdPartyCookieWatcher::ShouldShowAttention(page_));
  const auto kBlocked = CookieControlsState::kBlocked3pc;
  const auto kNone = CookieControlsEnforcement::kNoEnforcement;
  // The rows build on each other, starting from a raised flag: `reports` is 1 exactly where
  // `flagged` differs from the row before. Breakage is remembered between rows. Levels 0 and 7
  // leave it as it was, and it survives the enforcement rows, so "not enforced again" raises the
  // flag without a new breakage report. The allowed and unknown states drop it, so a plain blocked
  // report after them stays unflagged.
  const struct {
    const char* report;
    // Without a state the row sends a breakage report, and `enforcement` is ignored; with one,
    // `breakage` is ignored.
    std::optional<CookieControlsState> state;
    CookieControlsEnforcement enforcement;
    int breakage;
    bool flagged;
    int reports;
  } kSteps[] = {
      {"allowed", CookieControlsState::kAllowed3pc, kNone, 0, false, 1},
      {"allowed again", CookieControlsState::kAllowed3pc, kNone, 0, false, 0},
      {"blocked, no breakage left", kBlocked, kNone, 0, false, 0},
      {"breakage likely", std::nullopt, kNone, 1, true, 1},
      {"unknown breakage level 0", std::nullopt, kNone, 0, true, 0},
      {"unknown breakage level 7", std::nullopt, kNone, 7, true, 0},
      {"unknown enforcement", kBlocked,
       static_cast<CookieControlsEnforcement>(9), 0, false, 1},
      {"not enforced again", kBlocked, kNone, 0, true, 1},
      {"enforced by policy", kBlocked,
       CookieControlsEnforcement::kEnforcedByPolicy, 0, false, 1},
      {"not enforced", kBlocked, kNone, 0, true, 1},
      {"unknown state", static_cast<CookieControlsState>(5), kNone, 0, false,
       1},
      {"blocked without breakage", kBlocked, kNone, 0, false, 0},
      {"breakage unlikely", std::nullopt, kNone, 2, false, 0},
      {"breakage likely again", std::nullopt, kNone, 1, true, 1},
  };
  for (const auto& step : kSteps) {
    SCOPED_TRACE(step.report);
    ResetCounts();
    if (step.state) {
      cookies()->OnStatusChanged(*step.state, step.enforcement);
    } else {
      cookies()->OnBreakageChanged(step.breakage);
    }
    EXPECT_EQ(step.flagged, ShellThirdPartyCookieWatcher::MayBreakSite(page_));
    EXPECT_EQ(step.reports, PaneRefreshes());
  }

  // Opening the panel marks the flag seen and takes the bar's mark away;
  // the flag itself stays for the panel's row.
  window_->ToggleSiteInfo(ShellWindow::TabIdOf(page_));
  EXPECT_FALSE(ShellThirdPartyCookieWatcher::ShouldShowAttention(page_));
  EXPECT_TRUE(ShellThirdPartyCookieWatcher::MayBreakSite(page_));

  // Allowing the site's cookies clears the flag: one report, and the open
  // panel is rebuilt.
  ResetCounts();
  // Opening the panel may have logged an update already; cleared, the one expected below comes
  // from allowing the cookies.
  log_.Clear();
  cookies()->AllowThirdPartyCookies();
  EXPECT_FALSE(ShellThirdPartyCookieWatcher::MayBreakSite(page_));
  EXPECT_EQ(1, PaneRefreshes());
  EXPECT_EQ(1, PanelUpdates());
}

TEST_F(ShellWindowWatchersTest, FlagSetWhileThePanelIsOpenIsSeenAtOnce) {
  window_->ToggleSiteInfo(ShellWindow::TabIdOf(page_));
  ReloadTwice();
  EXPECT_TRUE(ShellThirdPartyCookieWatcher::MayBreakSite(page_));
  EXPECT_FALSE(ShellThirdPartyCookieWatcher::ShouldShowAttention(page_));
  // A lower bound, since log_ is not cleared after the panel opens and the number of updates from
  // two reloads is not fixed.
  EXPECT_GE(PanelUpdates(), 1);
}

TEST_F(ShellWindowWatchersTest, ReloadInfoBarChangesReachTheWindow) {
  auto* manager = infobars::ContentInfoBarManager::FromWebContents(page_);
  manager->AddInfoBar(
      std::make_unique<infobars::InfoBar>(std::make_unique<ReloadToApply>()));
  EXPECT_TRUE(ShellReloadInfoBarWatcher::HasInfoBar(page_));
  EXPECT_EQ(1, PaneRefreshes());
  window_->ToggleSiteInfo(ShellWindow::TabIdOf(page_));
  // Taken after the panel opened, so that accepting the infobar accounts for the one update added.
  const int updates = PanelUpdates();
  ShellReloadInfoBarWatcher::FromWebContents(page_)->Accept();
  EXPECT_FALSE(ShellReloadInfoBarWatcher::HasInfoBar(page_));
  EXPECT_EQ(0u, manager->infobars_count());
  // Counted from the set-up's baseline: one refresh for the added bar and one for its removal.
  // Opening the panel in between adds none.
  EXPECT_EQ(2, PaneRefreshes());
  EXPECT_EQ(updates + 1, PanelUpdates());
}

}  // namespace
}  // namespace halvex

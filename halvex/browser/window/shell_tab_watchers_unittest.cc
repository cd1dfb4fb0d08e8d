/*
 * Drives the cookie watcher and the reload-infobar watcher through a test tab and checks the
 * signals they expose. The cookie tests load URLs, report a refused cross-site cookie and move a
 * mock clock, then read the flag. The infobar tests add fake delegates to the page's infobar
 * manager and compare what the watcher keeps with what the page still holds. In both fixtures the
 * setup that a watcher's constructor reads is done before the watcher is attached.
 */
#include "halvex/browser/window/shell_tab_watchers.h"

#include <memory>
#include <string>

#include "chrome/browser/content_settings/host_content_settings_map_factory.h"
#include "components/content_settings/browser/page_specific_content_settings.h"
#include "components/content_settings/core/browser/cookie_settings.h"
#include "components/content_settings/core/browser/host_content_settings_map.h"
#include "components/infobars/content/content_infobar_manager.h"
#include "components/infobars/core/confirm_infobar_delegate.h"
#include "components/infobars/core/infobar.h"
#include "components/prefs/pref_service.h"
#include "content/public/browser/navigation_controller.h"
#include "content/public/browser/web_contents.h"
#include "halvex/browser/window/test/shell_tab_test_util.h"
#include "url/gurl.h"

namespace halvex {
namespace {

class ShellCookieWatcherTest : public ShellTabTest {
 protected:
  void SetUp() override {
    // Set before the watcher is attached, because its constructor already runs the controller's
    // first Update.
    profile_.GetPrefs()->SetInteger(
        content_settings::CookieSettings::kCookieControlsModePref, 1);
    page_ = AddTab(CreateBrowser(), "a");
    ShellThirdPartyCookieWatcher::AttachTo(page_);
  }

  // The page loads |url| again and its cross-site cookies are refused.
  void Load(const std::string& url = "https://a.test/") {
    // The order matters: the navigation feeds the reload count, then the refused cookie is
    // recorded, and the explicit Update makes the controller look at the page again with that
    // cookie known.
    page_->GetController().LoadURLWithParams(
        content::NavigationController::LoadURLParams(GURL(url)));
    content_settings::PageSpecificContentSettings::FromWebContents(page_)
        ->OnCookiesAccessed(GURL("https://tracker.test/"), /*blocked=*/true,
                            /*third_party=*/true);
    ShellThirdPartyCookieWatcher::FromWebContents(page_)->controller()->Update(
        page_);
  }

  bool Flagged() { return ShellThirdPartyCookieWatcher::MayBreakSite(page_); }

  content::WebContents* page_ = nullptr;
};

TEST_F(ShellCookieWatcherTest, TwoReloadsWithinThirtySecondsFlagThePage) {
  struct Case {
    int seconds_between;
    bool flagged;
  };
  // The second a.test load starts the window with a count of 1. After 29 s the third load raises
  // it to 2 and flags the page; after 31 s it starts a new window at 1, so no flag rises.
  for (const Case& c : {Case{29, true}, Case{31, false}}) {
    SCOPED_TRACE(c.seconds_between);
    // Both cases share one tab, so a different URL first clears the signals and the count left by
    // the case before.
    Load("https://other.test/");
    Load();
    Load();
    task_environment_.FastForwardBy(base::Seconds(c.seconds_between));
    Load();
    EXPECT_EQ(c.flagged, Flagged());
  }
}

// The clock stands still here, so the repeated loads all fall within one reload window.
TEST_F(ShellCookieWatcherTest, SeenAttentionAndNavigationAway) {
  Load();
  Load();
  Load();
  ASSERT_TRUE(Flagged());
  EXPECT_TRUE(ShellThirdPartyCookieWatcher::ShouldShowAttention(page_));
  ShellThirdPartyCookieWatcher::FromWebContents(page_)->MarkSeen();
  EXPECT_FALSE(ShellThirdPartyCookieWatcher::ShouldShowAttention(page_));
  EXPECT_TRUE(Flagged());
  // The cookie is refused on the new URL too, but the change of URL has cleared the reload signal,
  // and breakage alone does not flag a page.
  Load("https://b.test/");
  EXPECT_FALSE(Flagged());
}

TEST_F(ShellCookieWatcherTest, PolicyNeverFlagsAndAllowingClears) {
  HostContentSettingsMapFactory::GetForProfile(&profile_)->SetPolicySetting(
      GURL("https://a.test/"), ContentSettingsType::COOKIES,
      CONTENT_SETTING_BLOCK);
  // Three loads satisfy the reload count, so it is the controller's reports under the policy that
  // keep the flag down.
  Load();
  Load();
  Load();
  EXPECT_FALSE(Flagged());
  HostContentSettingsMapFactory::GetForProfile(&profile_)->SetPolicySetting(
      GURL("https://a.test/"), ContentSettingsType::COOKIES,
      CONTENT_SETTING_DEFAULT);
  // One load is enough now: the URL has not changed, so the reload signal from the earlier loads
  // still stands.
  Load();
  ASSERT_TRUE(Flagged());
  ShellThirdPartyCookieWatcher* watcher =
      ShellThirdPartyCookieWatcher::FromWebContents(page_);
  // The flag must fall within this call, with no further load or Update.
  watcher->AllowThirdPartyCookies();
  EXPECT_FALSE(Flagged());
  EXPECT_TRUE(watcher->controller()->user_changed_cookie_blocking_for_site());
  EXPECT_FALSE(ShellThirdPartyCookieWatcher::MayBreakSite(nullptr));
}

class ReloadDelegate : public ConfirmInfoBarDelegate {
 public:
  ReloadDelegate(int identifier, std::u16string message, bool accept)
      : identifier_(identifier),
        message_(std::move(message)),
        accept_(accept) {}
  InfoBarIdentifier GetIdentifier() const override {
    // The cast lets tests use numbers that name no enumerator, such as 9999.
    return static_cast<InfoBarIdentifier>(identifier_);
  }
  std::u16string GetMessageText() const override { return message_; }
  std::u16string GetButtonLabel(InfoBarButton) const override {
    return u"Reload";
  }
  // The fixed result decides whether the watcher then removes the infobar.
  bool Accept() override { return accept_; }

 private:
  const int identifier_;
  const std::u16string message_;
  const bool accept_;
};

class ShellReloadWatcherTest : public ShellTabTest {
 protected:
  void SetUp() override {
    page_ = AddTab(CreateBrowser(), "a");
    // The manager has to exist first, since the watcher looks for it only in its constructor.
    infobars::ContentInfoBarManager::CreateForWebContents(page_);
    ShellReloadInfoBarWatcher::AttachTo(page_);
  }

  infobars::ContentInfoBarManager* manager() {
    return infobars::ContentInfoBarManager::FromWebContents(page_);
  }
  ShellReloadInfoBarWatcher* watcher() {
    return ShellReloadInfoBarWatcher::FromWebContents(page_);
  }
  void Add(int identifier, std::u16string message, bool accept = true) {
    manager()->AddInfoBar(
        std::make_unique<infobars::InfoBar>(std::make_unique<ReloadDelegate>(
            identifier, std::move(message), accept)));
  }

  content::WebContents* page_ = nullptr;
};

TEST_F(ShellReloadWatcherTest, KeepsOnlyReloadToApplyInfoBars) {
  // Identifier 15 is not a reload-to-apply one, so this infobar stays on the page and is never
  // kept; 40 and 48 below are both accepted.
  Add(15, u"Theme");
  EXPECT_FALSE(ShellReloadInfoBarWatcher::HasInfoBar(page_));
  Add(40, u"First");
  EXPECT_EQ(u"First", watcher()->GetMessage());
  EXPECT_EQ(u"Reload", watcher()->GetButtonLabel());
  // A second one replaces the first, which leaves the page.
  Add(48, u"Second");
  EXPECT_EQ(u"Second", watcher()->GetMessage());
  // Three were added and the watcher removed "First", which leaves "Theme" and "Second".
  EXPECT_EQ(2u, manager()->infobars_count());
  manager()->RemoveAllInfoBars(false);
  EXPECT_FALSE(ShellReloadInfoBarWatcher::HasInfoBar(page_));
  EXPECT_TRUE(watcher()->GetMessage().empty());
}

// A delegate that is no confirm delegate, under a reload-to-apply id.
class PlainDelegate : public infobars::InfoBarDelegate {
 public:
  InfoBarIdentifier GetIdentifier() const override {
    return RELOAD_TO_APPLY_SETTINGS_INFOBAR_DELEGATE;
  }
};

TEST_F(ShellReloadWatcherTest, OtherAndUnknownIdentifiersAreLeftAlone) {
  // The values next to 40 and 48 show that the match is exact and not a range; the others cover
  // negative, zero and very large numbers.
  for (int identifier : {-1, 0, 39, 41, 47, 49, 9999, 1 << 30}) {
    SCOPED_TRACE(identifier);
    Add(identifier, u"Other");
    EXPECT_FALSE(ShellReloadInfoBarWatcher::HasInfoBar(page_));
  }
  // The identifier matches, but the delegate is no confirm delegate. Keeping it would make
  // GetMessage() call through a null pointer.
  manager()->AddInfoBar(
      std::make_unique<infobars::InfoBar>(std::make_unique<PlainDelegate>()));
  EXPECT_FALSE(ShellReloadInfoBarWatcher::HasInfoBar(page_));
  // The page keeps every one of them; a kept one later is not confused
  // with them.
  const size_t others = manager()->infobars_count();
  Add(40, u"Kept");
  EXPECT_EQ(u"Kept", watcher()->GetMessage());
  EXPECT_EQ(others + 1, manager()->infobars_count());
  // Removing an infobar that is not the kept one must leave the watcher's pointer alone.
  manager()->RemoveInfoBar(manager()->infobar_at(0));
  EXPECT_EQ(u"Kept", watcher()->GetMessage());
}

TEST_F(ShellReloadWatcherTest, AcceptRemovesOnlyWhenTheDelegateSaysSo) {
  Add(40, u"Stays", /*accept=*/false);
  // The delegate returns false, so the infobar stays on the page while the watcher lets go of it,
  // and the two checks below differ on purpose.
  watcher()->Accept();
  EXPECT_FALSE(ShellReloadInfoBarWatcher::HasInfoBar(page_));
  EXPECT_EQ(1u, manager()->infobars_count());
  // Clears the leftover so that the count of 0 below can only mean that accepting removed "Goes".
  manager()->RemoveAllInfoBars(false);
  Add(40, u"Goes");
  watcher()->Accept();
  EXPECT_EQ(0u, manager()->infobars_count());
  // Nothing kept: nothing happens.
  watcher()->Accept();
}

TEST_F(ShellReloadWatcherTest, PageWithoutManagerKeepsNothing) {
  content::WebContents* bare = AddTab(CreateBrowser(), "b");
  infobars::ContentInfoBarManager* manager =
      infobars::ContentInfoBarManager::FromWebContents(bare);
  // The tab may come with a manager. It has to go before AttachTo, or the watcher would find and
  // observe it.
  if (manager) {
    bare->RemoveUserData(infobars::ContentInfoBarManager::UserDataKey());
  }
  ShellReloadInfoBarWatcher::AttachTo(bare);
  EXPECT_FALSE(ShellReloadInfoBarWatcher::HasInfoBar(bare));
  EXPECT_TRUE(ShellReloadInfoBarWatcher::FromWebContents(bare)
                  ->GetButtonLabel()
                  .empty());
}

}  // namespace
}  // namespace halvex

/*
 * Drives the prompt through tabs, a request manager and the static GetInfo() and Answer() calls,
 * then checks the recorded decisions, the change notices and the content settings. Change notices
 * and the quiet follow-up are posted, so a test decides when they take effect by running
 * task_environment_, and several tests check the state both before and after that. Where lifetimes
 * matter, TestDelegate stands in for the manager so that prompts and delegates can be destroyed in
 * a chosen order. The last group reads settings through newly made maps to tell stored decisions
 * from one-time grants.
 */
#include "halvex/browser/window/shell_permission_prompt.h"

#include <memory>
#include <string>
#include <vector>

#include "base/test/scoped_feature_list.h"
#include "base/values.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/browser_tabstrip.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "components/content_settings/core/browser/host_content_settings_map.h"
#include "components/permissions/permission_request_manager.h"
#include "content/public/browser/navigation_controller.h"
#include "content/public/browser/web_contents.h"
#include "halvex/browser/core/halvex_features.h"
#include "halvex/browser/window/test/shell_prompt_test.h"
#include "url/gurl.h"

namespace halvex {
namespace {

using permissions::QuietUiReason;
using permissions::RequestType;

// A delegate of its own, for prompts made outside a request manager.
class TestDelegate : public permissions::PermissionPrompt::Delegate {
 public:
  // Keeps plain pointers, so the test must hold the requests for longer than it uses the delegate.
  explicit TestDelegate(std::vector<permissions::PermissionRequest*> requests)
      : requests_(std::move(requests)) {}

  // Accept() and Deny() are counted, AcceptThisTime() is not. An answer leaves the requests in
  // place, so a prompt over this delegate stays answerable until the test destroys the prompt or
  // the delegate.
  int accepted = 0;
  int denied = 0;

  const std::vector<permissions::PermissionRequest*>& Requests() override {
    return requests_;
  }
  GURL GetRequestingOrigin() const override {
    // Needs at least one request, since front() of an empty vector is undefined. Create() turns an
    // empty delegate away and LiveDelegate() hides one, so the prompt code does not get here
    // without a request.
    return requests_.front()->requesting_origin();
  }
  void Accept(permissions::PromptOptions) override { ++accepted; }
  void AcceptThisTime(permissions::PromptOptions) override {}
  void Deny(permissions::PromptOptions) override { ++denied; }
  void Dismiss(permissions::PromptOptions) override {}
  // Never quiet, so Create() neither refuses the prompt for a protective reason nor posts the
  // follow-up that would replace it.
  bool ShouldCurrentRequestUseQuietUI() const override { return false; }
  std::optional<QuietUiReason> ReasonForUsingQuietUi() const override {
    return std::nullopt;
  }
  void ShowNormalPromptInsteadOfQuiet() override {}
  permissions::EmbeddedPermissionPromptFlowModel* GetEmbeddedFlowModel()
      override {
    return nullptr;
  }
  void ReevaluateEmbeddedPromptFlow() override {}
  base::WeakPtr<Delegate> GetWeakPtr() override {
    return weak_factory_.GetWeakPtr();
  }

 private:
  std::vector<permissions::PermissionRequest*> requests_;
  // Declared last so that it is destroyed first: weak pointers held by prompts turn null before
  // the other members go.
  base::WeakPtrFactory<TestDelegate> weak_factory_{this};
};

using ShellPermissionPromptTest = ShellPromptTest;

// Each case checks both sides of the choice: either GetInfo() finds the product's prompt or the
// manager shows the platform's, never both. about:blank counts as a web page here, while
// about:version counts as one of the browser's own.
TEST_F(ShellPermissionPromptTest, ShellTabsOnWebPagesGetTheProductsPrompt) {
  enum class Setup { kShellTab, kFeatureOff, kNoShellWindow };
  struct Case {
    Setup setup;
    const char* url;
    bool product_prompt;
  } cases[] = {
      {Setup::kShellTab, "https://a.test/", true},
      {Setup::kShellTab, "http://a.test/", true},
      {Setup::kShellTab, "file:///tmp/a.html", true},
      {Setup::kShellTab, "about:blank", true},
      {Setup::kFeatureOff, "https://a.test/", false},
      {Setup::kNoShellWindow, "https://a.test/", false},
      // The browser's own pages cannot be answered in the panel.
      {Setup::kShellTab, "chrome://settings/", false},
      {Setup::kShellTab, "halvex://settings/", false},
      {Setup::kShellTab, "chrome-extension://abcdef/popup.html", false},
      {Setup::kShellTab, "devtools://devtools/inspector.html", false},
      {Setup::kShellTab, "view-source:https://a.test/", false},
      {Setup::kShellTab, "about:version", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    // Lives for one pass of the loop, so the feature switched off for one case is back for the
    // next.
    base::test::ScopedFeatureList features;
    if (c.setup == Setup::kFeatureOff) {
      features.InitAndDisableFeature(kHalvexOneWindow);
    }
    if (c.setup == Setup::kNoShellWindow) {
      // Must happen before CreateBrowser() so that the new browser gets no shell window.
      shell_windows_.reset();
    }
    Browser* browser = CreateBrowser();
    // Index -1 appends the tab and true brings it to the front.
    content::WebContents* contents =
        chrome::AddTabAt(browser, GURL(c.url), -1, true);
    Request(contents, {RequestType::kGeolocation});
    EXPECT_EQ(!c.product_prompt,
              ManagerOf(contents)->IsShowingPlatformPrompt());
    EXPECT_EQ(c.product_prompt,
              ShellPermissionPrompt::GetInfo(contents).has_value());
    // Puts the factory back after the case that dropped it; the later cases expect shell windows
    // again.
    if (!shell_windows_) {
      shell_windows_ = std::make_unique<FakeShellWindowFactory>();
    }
  }
}

// Compares a request that can be granted once with one that cannot. Geolocation gets all three
// labels in their long form, notifications get the plain pair and an empty middle one.
TEST_F(ShellPermissionPromptTest, DescribesTheRequestWithItsAnswers) {
  content::WebContents* contents = AddShellTab();
  Request(contents, {RequestType::kGeolocation});
  std::optional<ShellPermissionPromptInfo> info =
      ShellPermissionPrompt::GetInfo(contents);
  ASSERT_TRUE(info);
  EXPECT_EQ(u"a.test wants to", info->title);
  EXPECT_EQ(std::vector<std::u16string>{u"Know your location"}, info->lines);
  EXPECT_EQ(ContentSettingsType::GEOLOCATION, info->type);
  EXPECT_EQ(u"Allow while visiting the site", info->allow_text);
  EXPECT_EQ(u"Allow this time", info->allow_once_text);
  EXPECT_EQ(u"Never allow", info->deny_text);

  // No one-time grant for notifications: plain labels, no "this time".
  content::WebContents* other = AddShellTab("b");
  Request(other, {RequestType::kNotifications});
  info = ShellPermissionPrompt::GetInfo(other);
  ASSERT_TRUE(info);
  EXPECT_EQ(u"Allow", info->allow_text);
  EXPECT_EQ(u"", info->allow_once_text);
  EXPECT_EQ(u"Block", info->deny_text);
  // Answer 1 is "allow this time". It is refused because notifications have no one-time grant, and
  // the refusal must change nothing: the request stays undecided and its prompt stays up.
  EXPECT_FALSE(ShellPermissionPrompt::Answer(other, 1));
  EXPECT_FALSE(decisions_.back()->decided);
  EXPECT_TRUE(ShellPermissionPrompt::GetInfo(other));
}

// Covers the three ways to fill the labels: a group that shrinks to one visible request, a group
// that keeps two, and a single request with texts of its own.
TEST_F(ShellPermissionPromptTest, GroupsAndCustomLabels) {
  content::WebContents* contents = AddShellTab();
  // The pan-tilt-zoom request covers the camera.
  Request(contents,
          {RequestType::kCameraStream, RequestType::kCameraPanTiltZoom});
  std::optional<ShellPermissionPromptInfo> info =
      ShellPermissionPrompt::GetInfo(contents);
  ASSERT_TRUE(info);
  EXPECT_EQ(std::vector<std::u16string>{u"Use and move your camera"},
            info->lines);
  // Two requests went in but one is visible, so the type is that of the pan-tilt-zoom request
  // rather than empty.
  EXPECT_EQ(ContentSettingsType::CAMERA_PAN_TILT_ZOOM, info->type);
  // Each request is answered before the next is added; otherwise the next one would wait behind it
  // and GetInfo() would still describe the old one.
  ASSERT_TRUE(ShellPermissionPrompt::Answer(contents, 2));

  Request(contents, {RequestType::kCameraStream, RequestType::kMicStream});
  info = ShellPermissionPrompt::GetInfo(contents);
  ASSERT_TRUE(info);
  EXPECT_EQ(2u, info->lines.size());
  // With two visible requests no single type fits, so the field stays empty and the labels are the
  // general ones.
  EXPECT_FALSE(info->type);
  EXPECT_EQ(u"Allow while visiting the site", info->allow_text);
  ASSERT_TRUE(ShellPermissionPrompt::Answer(contents, 2));

  std::unique_ptr<permissions::PermissionRequest> request =
      MakeRequest(contents, RequestType::kMicStream);
  // Own texts replace the allow and deny labels. There is none for "allow this time", so that
  // label stays the general one below.
  request->set_allow_always_text(u"Always let it listen");
  request->set_block_text(u"Keep it quiet");
  ManagerOf(contents)->AddRequest(std::move(request));
  info = ShellPermissionPrompt::GetInfo(contents);
  ASSERT_TRUE(info);
  EXPECT_EQ(u"Always let it listen", info->allow_text);
  EXPECT_EQ(u"Allow this time", info->allow_once_text);
  EXPECT_EQ(u"Keep it quiet", info->deny_text);
}

// Follows each answer code to the recorded decision. Here accepted means that the answer was
// taken, not that permission was given: code 2 is accepted and leaves a block. Codes 3 and -1 fall
// into the default branch, so Answer() returns false and the request stays undecided.
TEST_F(ShellPermissionPromptTest, AnswersReachTheRequest) {
  struct Case {
    int answer;
    bool accepted;
    ContentSetting setting;
    bool one_time;
  } cases[] = {
      {0, true, CONTENT_SETTING_ALLOW, false},
      {1, true, CONTENT_SETTING_ALLOW, true},
      {2, true, CONTENT_SETTING_BLOCK, false},
      {3, false, CONTENT_SETTING_DEFAULT, false},
      {-1, false, CONTENT_SETTING_DEFAULT, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    content::WebContents* contents = AddShellTab();
    Request(contents, {RequestType::kGeolocation});
    // Fetched before answering. The record stays in decisions_, so it can still be read after the
    // request is gone.
    RecordedDecision* decision = decisions_.back().get();
    EXPECT_EQ(c.accepted, ShellPermissionPrompt::Answer(contents, c.answer));
    EXPECT_EQ(c.accepted, decision->decided);
    EXPECT_EQ(c.setting, decision->setting);
    EXPECT_EQ(c.one_time, decision->one_time);
    // A decided request leaves no prompt behind.
    EXPECT_EQ(!c.accepted,
              ShellPermissionPrompt::GetInfo(contents).has_value());
  }
  // A null tab has no registered prompt, so both calls report nothing instead of failing.
  EXPECT_FALSE(ShellPermissionPrompt::Answer(nullptr, 0));
  EXPECT_FALSE(ShellPermissionPrompt::GetInfo(nullptr));
}

// Checks when notices arrive and how many there are, since subscribers learn of prompts only
// through them.
TEST_F(ShellPermissionPromptTest, ChangeNoticesArePostedAndDroppedForGoneTabs) {
  content::WebContents* contents = AddShellTab();
  Request(contents, {RequestType::kGeolocation});
  // Never delivered while the prompt is being made.
  EXPECT_TRUE(permission_notices_.empty());
  task_environment_.RunUntilIdle();
  EXPECT_EQ(std::vector<content::WebContents*>{contents}, permission_notices_);

  // The prompt goes before its notice ran: both notices find the tab
  // without a prompt.
  permission_notices_.clear();
  // This request waits behind the geolocation one, which is still unanswered. The first answer
  // below ends geolocation and brings up the notifications prompt, and the second answer ends
  // that.
  Request(contents, {RequestType::kNotifications});
  ASSERT_TRUE(ShellPermissionPrompt::Answer(contents, 0));  // geolocation
  ASSERT_TRUE(ShellPermissionPrompt::Answer(contents, 0));  // notifications
  EXPECT_TRUE(permission_notices_.empty());
  task_environment_.RunUntilIdle();
  // The first prompt went, the second came and went.
  EXPECT_EQ(3u, permission_notices_.size());
  EXPECT_FALSE(ShellPermissionPrompt::GetInfo(contents));

  // A tab closed before its notice ran hears nothing.
  permission_notices_.clear();
  Browser* browser = CreateBrowser();
  content::WebContents* closing = AddTab(browser, "c");
  Request(closing, {RequestType::kGeolocation});
  // Closes the tab while its notices are still queued. They must be dropped, because a subscriber
  // would otherwise be handed a tab that no longer exists.
  browser->tab_strip_model()->CloseWebContentsAt(
      browser->tab_strip_model()->GetIndexOfWebContents(closing), 0);
  task_environment_.RunUntilIdle();
  EXPECT_TRUE(permission_notices_.empty());
  EXPECT_TRUE(decisions_.back()->decided);
  // The request ended without a choice by the user: it is marked decided, but with the default
  // setting rather than allow or block.
  EXPECT_EQ(CONTENT_SETTING_DEFAULT, decisions_.back()->setting);
}

// The block is held by the prompt object, so both must end together when the tab goes to another
// site. A block left behind would keep the new page out of fullscreen.
TEST_F(ShellPermissionPromptTest,
       NavigationEndsThePromptAndItsFullscreenBlock) {
  content::WebContents* contents = AddShellTab();
  EXPECT_FALSE(contents->IsFullscreenBlocked());
  Request(contents, {RequestType::kGeolocation});
  EXPECT_TRUE(contents->IsFullscreenBlocked());
  contents->GetController().LoadURLWithParams(
      content::NavigationController::LoadURLParams(GURL("https://b.test/")));
  EXPECT_FALSE(ShellPermissionPrompt::GetInfo(contents));
  EXPECT_FALSE(contents->IsFullscreenBlocked());
  // Leaving the page settles the request with the default setting, as closing the tab does.
  EXPECT_TRUE(decisions_.back()->decided);
  EXPECT_EQ(CONTENT_SETTING_DEFAULT, decisions_.back()->setting);
}

// A prompt remembers the window it was made in. Moving the tab does not replace the prompt by
// itself; the manager does so when its UpdateAnchor() finds that the prompt's own returns false.
TEST_F(ShellPermissionPromptTest, MovingTheTabToAnotherWindowMakesANewPrompt) {
  Browser* first = CreateBrowser();
  content::WebContents* contents = AddTab(first, "a");
  // A second tab, so that the first window still has one after the other is detached.
  AddTab(first, "b");
  Request(contents, {RequestType::kGeolocation});
  permissions::PermissionRequestManager* manager = ManagerOf(contents);
  EXPECT_EQ(1, manager->prompts_created());
  // The tab has not moved, so the prompt reports that its anchor holds and the manager keeps it:
  // the count stays at 1.
  manager->UpdateAnchor();
  EXPECT_EQ(1, manager->prompts_created());

  Browser* second = CreateBrowser();
  std::unique_ptr<content::WebContents> moved =
      first->tab_strip_model()->DetachWebContentsAtForInsertion(
          first->tab_strip_model()->GetIndexOfWebContents(contents));
  second->tab_strip_model()->AppendWebContents(std::move(moved), true);
  // Still the old prompt, which recorded the first window while the tab is now in the second.
  EXPECT_FALSE(manager->view_for_testing()->UpdateAnchor());
  manager->UpdateAnchor();
  EXPECT_EQ(2, manager->prompts_created());
  // The replacement recorded the second window, so its anchor holds again.
  EXPECT_TRUE(manager->view_for_testing()->UpdateAnchor());
  // Still one live prompt, still answerable.
  EXPECT_TRUE(ShellPermissionPrompt::Answer(contents, 0));
  EXPECT_EQ(CONTENT_SETTING_ALLOW, decisions_.back()->setting);
}

// Separates quiet reasons that may be overridden from those that protect the user. The first kind
// gets the product's prompt at once and a fresh one after the posted follow-up; the second is left
// to the platform throughout.
TEST_F(ShellPermissionPromptTest,
       QuietPromptsAreShownNormallyUnlessProtective) {
  content::WebContents* contents = AddShellTab();
  Request(contents, {RequestType::kNotifications}, false,
          QuietUiReason::kEnabledInPrefs);
  permissions::PermissionRequestManager* manager = ManagerOf(contents);
  EXPECT_FALSE(manager->IsShowingPlatformPrompt());
  // The follow-up has not run yet: the product's prompt is up, but the request still carries its
  // quiet decision.
  EXPECT_TRUE(manager->ShouldCurrentRequestUseQuietUI());
  task_environment_.RunUntilIdle();
  // The follow-up dropped the quiet decision and a fresh prompt came.
  EXPECT_FALSE(manager->ShouldCurrentRequestUseQuietUI());
  // One prompt came with the request and one when the follow-up asked for the normal prompt, hence
  // 2.
  EXPECT_EQ(2, manager->prompts_created());
  EXPECT_FALSE(manager->IsShowingPlatformPrompt());
  EXPECT_TRUE(ShellPermissionPrompt::GetInfo(contents));
  ASSERT_TRUE(ShellPermissionPrompt::Answer(contents, 2));

  // Against an abusive site the platform's quiet prompt stays.
  for (QuietUiReason reason :
       {QuietUiReason::kTriggeredDueToAbusiveRequests,
        QuietUiReason::kTriggeredDueToAbusiveContent,
        QuietUiReason::kTriggeredDueToDisruptiveBehavior}) {
    Request(contents, {RequestType::kNotifications}, false, reason);
    EXPECT_TRUE(manager->IsShowingPlatformPrompt());
    // Running the queue shows that no follow-up was posted: Create() returned null before that
    // step, so the request is still quiet afterwards.
    task_environment_.RunUntilIdle();
    EXPECT_TRUE(manager->ShouldCurrentRequestUseQuietUI());
    EXPECT_FALSE(ShellPermissionPrompt::GetInfo(contents));
    // Goes straight to the manager because Answer() finds no registered prompt here. It also
    // clears the request before the next reason is tried.
    manager->Deny({});
  }
}

// The follow-up is posted along with the prompt and cannot be taken back, so it has to notice by
// itself that there is nothing left to switch.
TEST_F(ShellPermissionPromptTest,
       QuietFollowUpDoesNothingOnceTheRequestIsGone) {
  content::WebContents* contents = AddShellTab();
  Request(contents, {RequestType::kNotifications}, false,
          QuietUiReason::kEnabledInPrefs);
  // Answered before the queue runs. The task then finds no quiet request, and the count stays at 1
  // instead of growing to 2.
  ASSERT_TRUE(ShellPermissionPrompt::Answer(contents, 0));
  task_environment_.RunUntilIdle();
  EXPECT_EQ(1, ManagerOf(contents)->prompts_created());
  EXPECT_FALSE(ShellPermissionPrompt::GetInfo(contents));
}

// Two prompts of one tab can overlap, for instance while one replaces the other. The one
// registered last answers, and whichever dies first must take away only its own entry.
TEST_F(ShellPermissionPromptTest, RegistryNeverLosesALivePrompt) {
  content::WebContents* contents = AddShellTab();
  auto geolocation = MakeRequest(contents, RequestType::kGeolocation);
  auto notifications = MakeRequest(contents, RequestType::kNotifications);
  // The requests differ in their labels, which tells the prompts apart: plain "Allow" means the
  // newer one, an "Allow this time" label means the older.
  TestDelegate older_delegate({geolocation.get()});
  TestDelegate newer_delegate({notifications.get()});
  auto older = ShellPermissionPrompt::Create(contents, &older_delegate);
  auto newer = ShellPermissionPrompt::Create(contents, &newer_delegate);
  ASSERT_TRUE(older && newer);
  EXPECT_EQ(u"Allow", ShellPermissionPrompt::GetInfo(contents)->allow_text);

  // The newer one dies first: the older one answers again.
  newer.reset();
  ASSERT_TRUE(ShellPermissionPrompt::GetInfo(contents));
  EXPECT_EQ(u"Allow this time",
            ShellPermissionPrompt::GetInfo(contents)->allow_once_text);
  EXPECT_TRUE(ShellPermissionPrompt::Answer(contents, 0));
  EXPECT_EQ(1, older_delegate.accepted);
  // This delegate does not end its prompt when answered, so the test has to. With both prompts
  // gone the tab has no entry left.
  older.reset();
  EXPECT_FALSE(ShellPermissionPrompt::GetInfo(contents));

  // And the other way round.
  older = ShellPermissionPrompt::Create(contents, &older_delegate);
  newer = ShellPermissionPrompt::Create(contents, &newer_delegate);
  // The older prompt unregisters after the newer one has registered. If that cleared the tab's
  // whole entry, the answer below would return false and the denial would not be counted.
  older.reset();
  EXPECT_TRUE(ShellPermissionPrompt::Answer(contents, 2));
  EXPECT_EQ(1, newer_delegate.denied);
}

// The prompt object and its registry entry stay while the delegate goes, so what is checked is the
// weak pointer and not the lookup.
TEST_F(ShellPermissionPromptTest, AVanishedDelegateLeavesNothingToAnswer) {
  content::WebContents* contents = AddShellTab();
  auto request = MakeRequest(contents, RequestType::kGeolocation);
  auto delegate = std::make_unique<TestDelegate>(
      std::vector<permissions::PermissionRequest*>{request.get()});
  auto prompt = ShellPermissionPrompt::Create(contents, delegate.get());
  ASSERT_TRUE(prompt);
  delegate.reset();
  EXPECT_FALSE(ShellPermissionPrompt::GetInfo(contents));
  EXPECT_FALSE(ShellPermissionPrompt::Answer(contents, 0));

  // Create() also refuses a delegate without requests and a null delegate, which keeps GetInfo()
  // from asking for the origin of nothing.
  TestDelegate empty({});
  EXPECT_FALSE(ShellPermissionPrompt::Create(contents, &empty));
  EXPECT_FALSE(ShellPermissionPrompt::Create(contents, nullptr));
}

// The title leaves out https and the path, and keeps a port such as 8443. Plain http stays visible
// as a scheme, and an encoded host is shown in its own script.
TEST_F(ShellPermissionPromptTest, OriginsAreNamedAsTheUserReadsThem) {
  struct Case {
    const char* url;
    const char16_t* title;
  } cases[] = {
      {"https://a.test/x", u"a.test wants to"},
      {"https://a.test:8443/x", u"a.test:8443 wants to"},
      {"http://a.test/", u"http://a.test wants to"},
      {"https://xn--fiqs8s.test/", u"中国.test wants to"},
      {"file:///tmp/a.html", u"file:/// wants to"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    content::WebContents* contents =
        chrome::AddTabAt(CreateBrowser(), GURL(c.url), -1, true);
    ManagerOf(contents)->AddRequest(
        std::make_unique<permissions::PermissionRequest>(
            GURL(c.url).DeprecatedGetOriginAsURL(), RequestType::kGeolocation));
    std::optional<ShellPermissionPromptInfo> info =
        ShellPermissionPrompt::GetInfo(contents);
    ASSERT_TRUE(info);
    EXPECT_EQ(c.title, info->title);
  }
}

}  // namespace
}  // namespace halvex

namespace halvex {
namespace {

using ShellPermissionDecisionTest = ShellPromptTest;

// Both lasting answers must reach the preferences, not just the map in memory. The cases share one
// profile and site, so the second also shows that a block replaces the allow stored by the first.
TEST_F(ShellPermissionDecisionTest, AllowAndBlockSurviveARestart) {
  struct Case {
    int answer;
    ContentSetting stored;
  } cases[] = {{0, CONTENT_SETTING_ALLOW}, {2, CONTENT_SETTING_BLOCK}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    content::WebContents* contents = AddShellTab();
    Request(contents, {permissions::RequestType::kGeolocation});
    ASSERT_TRUE(ShellPermissionPrompt::Answer(contents, c.answer));
    // A map made afresh over the profile's preferences, as after a restart.
    HostContentSettingsMap restarted(profile_.GetPrefs());
    // Starts at kNone so that the check for kUser below can pass only if the map sets it.
    SettingSource source = SettingSource::kNone;
    EXPECT_EQ(c.stored, restarted.GetContentSetting(
                            TabUrl("a"), TabUrl("a"),
                            ContentSettingsType::GEOLOCATION, &source));
    EXPECT_EQ(SettingSource::kUser, source);
    // The decision belongs to site a alone; site b still asks.
    EXPECT_EQ(CONTENT_SETTING_ASK,
              restarted.GetContentSetting(TabUrl("b"), TabUrl("b"),
                                          ContentSettingsType::GEOLOCATION));
  }
}

// Answer 1 gives a grant that the live map knows but the preferences do not. Moving on within
// a.test keeps it, while going to b.test or closing the tab ends it.
TEST_F(ShellPermissionDecisionTest, AOneTimeGrantEndsWithThePage) {
  enum class End { kSameSiteNavigation, kOtherSiteNavigation, kClose };
  for (End end :
       {End::kSameSiteNavigation, End::kOtherSiteNavigation, End::kClose}) {
    SCOPED_TRACE(static_cast<int>(end));
    Browser* browser = CreateBrowser();
    content::WebContents* contents = AddTab(browser, "a");
    Request(contents, {permissions::RequestType::kMicStream});
    ASSERT_TRUE(ShellPermissionPrompt::Answer(contents, 1));
    SettingSource source = SettingSource::kNone;
    EXPECT_EQ(CONTENT_SETTING_ALLOW,
              settings_map()->GetContentSetting(
                  TabUrl("a"), TabUrl("a"),
                  ContentSettingsType::MEDIASTREAM_MIC, &source));
    // The setting is the same allow as for a lasting grant; only the source tells the two apart.
    EXPECT_EQ(SettingSource::kOneTime, source);
    // Never written to the preferences.
    EXPECT_EQ(CONTENT_SETTING_ASK,
              HostContentSettingsMap(profile_.GetPrefs())
                  .GetContentSetting(TabUrl("a"), TabUrl("a"),
                                     ContentSettingsType::MEDIASTREAM_MIC));
    switch (end) {
      case End::kSameSiteNavigation:
      case End::kOtherSiteNavigation:
        contents->GetController().LoadURLWithParams(
            content::NavigationController::LoadURLParams(
                end == End::kSameSiteNavigation ? GURL("https://a.test/next")
                                                : TabUrl("b")));
        break;
      case End::kClose:
        // The tab is gone after this, so the check below asks by site address and does not touch
        // contents.
        browser->tab_strip_model()->CloseWebContentsAt(
            browser->tab_strip_model()->GetIndexOfWebContents(contents), 0);
        break;
    }
    EXPECT_EQ(
        end == End::kSameSiteNavigation ? CONTENT_SETTING_ALLOW
                                        : CONTENT_SETTING_ASK,
        settings_map()->GetContentSetting(
            TabUrl("a"), TabUrl("a"), ContentSettingsType::MEDIASTREAM_MIC));
    // The same-site case leaves its grant in place. Without this the next case would begin with
    // the microphone already allowed.
    settings_map()->RevokeOneTimeGrant(TabUrl("a"),
                                       ContentSettingsType::MEDIASTREAM_MIC);
  }
}

// Preferences can hold values that are no valid setting. Each of these must read as "ask", never
// as a grant, and must not spoil its neighbours.
TEST_F(ShellPermissionDecisionTest, DamagedStoredSettingsReadAsNoDecision) {
  base::Value::Dict sites;
  // Sites a to c hold an out-of-range number, a string and a negative number. Site d holds a
  // proper block among them, to show that good entries are still read.
  sites.Set("https://a.test/", 99);
  sites.Set("https://b.test/", "allow");
  sites.Set("https://c.test/", -1);
  sites.Set("https://d.test/", static_cast<int>(CONTENT_SETTING_BLOCK));
  base::Value::Dict exceptions;
  // The outer key is the numeric content type written as a string, and the inner keys are site
  // addresses.
  exceptions.Set(
      std::to_string(static_cast<int>(ContentSettingsType::GEOLOCATION)),
      std::move(sites));
  // Here the whole entry for a type is wrong, not just one site, so the lookup must cope without a
  // dictionary at all.
  exceptions.Set(
      std::to_string(static_cast<int>(ContentSettingsType::NOTIFICATIONS)),
      "not a dictionary");
  profile_.GetPrefs()->SetDict(HostContentSettingsMap::kExceptionsPref,
                               std::move(exceptions));
  // Made after the preference is written, so it works on the damaged data from the start.
  HostContentSettingsMap map(profile_.GetPrefs());
  for (const char* name : {"a", "b", "c"}) {
    EXPECT_EQ(CONTENT_SETTING_ASK,
              map.GetContentSetting(TabUrl(name), TabUrl(name),
                                    ContentSettingsType::GEOLOCATION))
        << name;
  }
  EXPECT_EQ(CONTENT_SETTING_BLOCK,
            map.GetContentSetting(TabUrl("d"), TabUrl("d"),
                                  ContentSettingsType::GEOLOCATION));
  EXPECT_EQ(CONTENT_SETTING_ASK,
            map.GetContentSetting(TabUrl("a"), TabUrl("a"),
                                  ContentSettingsType::NOTIFICATIONS));
  // Writing over the damaged entry works, and sites without a host are
  // never stored.
  map.SetContentSettingDefaultScope(TabUrl("a"), TabUrl("a"),
                                    ContentSettingsType::NOTIFICATIONS,
                                    CONTENT_SETTING_ALLOW);
  EXPECT_EQ(CONTENT_SETTING_ALLOW,
            map.GetContentSetting(TabUrl("a"), TabUrl("a"),
                                  ContentSettingsType::NOTIFICATIONS));
  // The map drops this write without reporting it, so the read afterwards is what shows that
  // nothing was kept: it still gives "ask", while the same call for site a gave "allow".
  map.SetContentSettingDefaultScope(GURL("data:text/html,x"), GURL(),
                                    ContentSettingsType::NOTIFICATIONS,
                                    CONTENT_SETTING_ALLOW);
  EXPECT_EQ(CONTENT_SETTING_ASK,
            map.GetContentSetting(GURL("data:text/html,x"), GURL(),
                                  ContentSettingsType::NOTIFICATIONS));
}

}  // namespace
}  // namespace halvex

/*
 * Runs page requests through a permission request manager with a fake system permission service,
 * and checks which requests get a card, what the card says and where its answers go. The usual
 * path is to set the site setting and the system state, add a tab, raise an element request, then
 * read GetCard or call Answer. The number of prompts created shows whether the flow was
 * re-evaluated, since a re-evaluation creates a new prompt. System answers and change notices may
 * arrive as posted tasks, so several tests run the loop before they look.
 */
#include "halvex/browser/window/shell_page_request.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "chrome/browser/ui/browser.h"
#include "components/permissions/embedded_permission_prompt_flow_model.h"
#include "components/permissions/permission_request_manager.h"
#include "content/public/browser/web_contents.h"
#include "halvex/browser/core/test/scoped_ui_locale.h"
#include "halvex/browser/window/test/shell_prompt_test.h"

namespace halvex {
namespace {

using permissions::RequestType;
using State = FakeSystemPermissionSettings::State;
using Variant = permissions::EmbeddedPermissionPromptFlowModel::Variant;

// Sets HALVEX_PAGE_REQUEST_VARIANT while it lives.
class ScopedVariant {
 public:
  explicit ScopedVariant(const char* value) {
    setenv(ShellPageRequest::kVariantEnvironmentVariable, value, 1);
  }
  // Removes the variable instead of restoring an earlier value, so these objects must not be
  // nested.
  ~ScopedVariant() { unsetenv(ShellPageRequest::kVariantEnvironmentVariable); }
};

// The buttons as "label:action:style" with style P(rimary), O(utline) or -.
std::vector<std::string> Buttons(const ShellPageRequestCard& card) {
  std::vector<std::string> out;
  for (const ShellPageRequestCard::Button& button : card.buttons) {
    // Narrows each UTF-16 unit to one char, which is enough only for the ASCII labels of the
    // English texts.
    std::string label(button.label.begin(), button.label.end());
    out.push_back(label + ":" + std::to_string(button.action) + ":" +
                  (button.primary   ? "P"
                   : button.outline ? "O"
                                    : "-"));
  }
  return out;
}

class ShellPageRequestTest : public ShellPromptTest {
 protected:
  // The cast holds only when the tab's prompt is the shell's card; a tab showing the platform
  // prompt must not be passed here.
  ShellPageRequest* PromptOf(content::WebContents* contents) {
    return static_cast<ShellPageRequest*>(
        ManagerOf(contents)->view_for_testing());
  }
  permissions::EmbeddedPermissionPromptFlowModel* FlowOf(
      content::WebContents* contents) {
    return ManagerOf(contents)->GetEmbeddedFlowModel();
  }
};

TEST_F(ShellPageRequestTest,
       OnlyElementRequestsInShellWindowsThatShowThePanel) {
  content::WebContents* contents = AddShellTab();
  // A kind that stores no setting leaves the flow undetermined.
  Request(contents, {RequestType::kRegisterProtocolHandler}, true);
  // The platform prompt showing proves that Create returned null for this request, not that the
  // request was lost.
  EXPECT_TRUE(ManagerOf(contents)->IsShowingPlatformPrompt());
  EXPECT_FALSE(ShellPageRequest::GetCard(contents));
  ManagerOf(contents)->Dismiss({});

  Browser* browser = CreateBrowser();
  // Set before the request is raised, because Create asks the window about its panel at that
  // moment.
  FakeShellWindowFactory::AdapterOf(browser)->set_can_show_site_info(false);
  content::WebContents* hidden = AddTab(browser, "b");
  Request(hidden, {RequestType::kGeolocation}, true);
  EXPECT_TRUE(ManagerOf(hidden)->IsShowingPlatformPrompt());

  // An ordinary request is the permission prompt's, never the card's.
  content::WebContents* plain = AddShellTab("c");
  // Without the last argument this is an ordinary request and not one from a page element.
  Request(plain, {RequestType::kGeolocation});
  EXPECT_FALSE(ShellPageRequest::GetCard(plain));

  content::WebContents* shown = AddShellTab("d");
  Request(shown, {RequestType::kGeolocation}, true);
  EXPECT_FALSE(ManagerOf(shown)->IsShowingPlatformPrompt());
  EXPECT_TRUE(ShellPageRequest::GetCard(shown));
  // The notice is posted, not called from within Create, so nothing has arrived until the loop
  // runs. The single entry afterwards also proves that the refused requests sent none.
  EXPECT_TRUE(page_request_notices_.empty());
  task_environment_.RunUntilIdle();
  EXPECT_EQ(std::vector<content::WebContents*>{shown}, page_request_notices_);
}

// One geolocation request per flow state. Site setting, management and system permission together
// lead to the variant, and the variant decides the title, buttons and flags.
TEST_F(ShellPageRequestTest, TheCardFollowsTheFlowState) {
  struct Case {
    const char* name;
    ContentSetting setting;
    bool managed;
    State system;
    Variant variant;
    const char16_t* title;
    std::vector<std::string> buttons;
    bool granted, managed_flag, system_settings, busy;
  } cases[] = {
      {"ask",
       CONTENT_SETTING_ASK,
       false,
       State::kAllowed,
       Variant::kAsk,
       u"a.test wants to",
       {"Allow this time:1:P", "Allow while visiting the site:0:-"},
       false,
       false,
       false,
       false},
      {"granted",
       CONTENT_SETTING_ALLOW,
       false,
       State::kAllowed,
       Variant::kPreviouslyGranted,
       u"You allowed this site to use your location",
       {"Continue allowing:2:P", "Stop allowing:3:O"},
       true,
       false,
       false,
       false},
      {"denied",
       CONTENT_SETTING_BLOCK,
       false,
       State::kAllowed,
       Variant::kPreviouslyDenied,
       u"You didn't allow this site to use your location",
       {"Allow this time:1:P", "Continue not allowing:2:O"},
       false,
       false,
       false,
       false},
      {"adminok",
       CONTENT_SETTING_ALLOW,
       true,
       State::kAllowed,
       Variant::kAdministratorGranted,
       u"Your administrator allowed this site to use your location",
       {"OK:2:-"},
       false,
       true,
       false,
       false},
      {"adminno",
       CONTENT_SETTING_BLOCK,
       true,
       State::kAllowed,
       Variant::kAdministratorDenied,
       u"Your administrator blocked this site from using your location",
       {"OK:2:-"},
       false,
       true,
       false,
       false},
      {"ossettings",
       CONTENT_SETTING_ALLOW,
       false,
       State::kDenied,
       Variant::kOsSystemSettings,
       u"To use your location, give Halvex access in system settings",
       {"Open macOS System Settings:4:P"},
       false,
       false,
       true,
       false},
      {"oswait",
       CONTENT_SETTING_ALLOW,
       false,
       State::kNotDetermined,
       Variant::kOsPrompt,
       u"Halvex needs permission to use your location",
       {},
       false,
       false,
       false,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both are set before the request is raised, so its first evaluation already sees them. Each
    // case opens its own tab, while the settings carry over and are overwritten by the next case.
    SetSiteSetting(ContentSettingsType::GEOLOCATION, c.setting, c.managed);
    system_.SetState(ContentSettingsType::GEOLOCATION, c.system);
    content::WebContents* contents = AddShellTab();
    Request(contents, {RequestType::kGeolocation}, true);
    // Checked first, so a failure tells a wrong flow state apart from a wrong card for the right
    // state.
    ASSERT_EQ(c.variant, FlowOf(contents)->prompt_variant());
    std::optional<ShellPageRequestCard> card =
        ShellPageRequest::GetCard(contents);
    ASSERT_TRUE(card);
    EXPECT_EQ(u"a.test", card->origin);
    EXPECT_EQ(c.title, card->title);
    EXPECT_EQ(ContentSettingsType::GEOLOCATION, card->type);
    EXPECT_EQ(c.buttons, Buttons(*card));
    EXPECT_EQ(c.granted, card->granted);
    EXPECT_EQ(c.managed_flag, card->managed);
    EXPECT_EQ(c.system_settings, card->system_settings);
    // Only the waiting card has a busy text; its exact words are checked in the language test.
    EXPECT_EQ(c.busy, !card->busy_text.empty());
    EXPECT_EQ(c.variant == Variant::kAsk, PromptOf(contents)->IsAskPrompt());
    EXPECT_EQ(std::vector<int>{static_cast<int>(c.variant)},
              PromptOf(contents)->GetPromptVariants());
  }
  // Only the waiting card asked the system.
  EXPECT_EQ(std::vector<ContentSettingsType>{ContentSettingsType::GEOLOCATION},
            system_.requested());
}

// Covers the texts written in the product itself, which come in English and Chinese, as opposed to
// the platform's prompt strings.
TEST_F(ShellPageRequestTest, ProductTextsInBothLanguages) {
  struct Case {
    const char* locale;
    State system;
    const char16_t* line;
    const char16_t* busy;
  } cases[] = {
      {"en-US", State::kNotDetermined,
       u"Choose in the dialog the system shows.", u"Waiting for the system…"},
      {"zh-CN", State::kNotDetermined, u"请在系统弹出的对话框里选择。",
       u"等待系统授权…"},
      {"en-US", State::kDenied,
       u"Turn it on in the system's settings, then come back here to continue.",
       u""},
      {"zh-CN", State::kDenied, u"在系统设置里打开后，回到这里就可以继续。",
       u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.locale));
    // Lives for one pass of the loop, so each case starts from its own locale.
    test::ScopedUiLocale ui_locale(c.locale);
    // With the site allowed, the system's state alone decides between the waiting card and the
    // settings card.
    SetSiteSetting(ContentSettingsType::MEDIASTREAM_CAMERA,
                   CONTENT_SETTING_ALLOW);
    system_.SetState(ContentSettingsType::MEDIASTREAM_CAMERA, c.system);
    content::WebContents* contents = AddShellTab();
    Request(contents, {RequestType::kCameraStream}, true);
    std::optional<ShellPageRequestCard> card =
        ShellPageRequest::GetCard(contents);
    ASSERT_TRUE(card);
    EXPECT_EQ(std::vector<std::u16string>{c.line}, card->lines);
    EXPECT_EQ(c.busy, card->busy_text);
  }
  test::ScopedUiLocale ui_locale("zh-CN");
  // The system still denies the camera from the loop's last case, yet the administrator's block
  // decides the card.
  SetSiteSetting(ContentSettingsType::MEDIASTREAM_CAMERA, CONTENT_SETTING_BLOCK,
                 true);
  content::WebContents* contents = AddShellTab();
  Request(contents, {RequestType::kCameraStream}, true);
  EXPECT_EQ(
      std::vector<std::u16string>{u"这项设置由你的组织管理，不能在这里更改。"},
      ShellPageRequest::GetCard(contents)->lines);
  // Replaces the managed block with an ordinary grant, so that the system's denial shows again.
  SetSiteSetting(ContentSettingsType::MEDIASTREAM_CAMERA,
                 CONTENT_SETTING_ALLOW);
  system_.SetState(ContentSettingsType::MEDIASTREAM_CAMERA, State::kDenied);
  content::WebContents* settings = AddShellTab("b");
  Request(settings, {RequestType::kCameraStream}, true);
  EXPECT_EQ(u"打开 macOS 系统设置",
            ShellPageRequest::GetCard(settings)->buttons.at(0).label);
}

// One request serves all the names, because the variable is read on each GetCard and not when the
// request is created.
TEST_F(ShellPageRequestTest, TheEnvironmentForcesOnlyAKnownStateName) {
  content::WebContents* contents = AddShellTab();
  Request(contents, {RequestType::kGeolocation}, true);
  {
    ScopedVariant variant("ossettings");
    std::optional<ShellPageRequestCard> card =
        ShellPageRequest::GetCard(contents);
    ASSERT_TRUE(card);
    EXPECT_TRUE(card->system_settings);
    // The prompt itself still tells the real state.
    EXPECT_TRUE(PromptOf(contents)->IsAskPrompt());
  }
  // Near misses must leave the real state in force: wrong case, a number in place of a name, and
  // trailing white space.
  for (const char* ignored : {"Ask", "", "6", "ossettings ", "granted\n"}) {
    SCOPED_TRACE(ignored);
    ScopedVariant variant(ignored);
    std::optional<ShellPageRequestCard> card =
        ShellPageRequest::GetCard(contents);
    ASSERT_TRUE(card);
    EXPECT_EQ(u"a.test wants to", card->title);
    EXPECT_FALSE(card->system_settings);
  }
}

// Follows a request for two kinds through both system answers; the flow may move on only after the
// second.
TEST_F(ShellPageRequestTest, CameraAndMicrophoneWaitForBothSystemAnswers) {
  for (ContentSettingsType type : {ContentSettingsType::MEDIASTREAM_CAMERA,
                                   ContentSettingsType::MEDIASTREAM_MIC}) {
    SetSiteSetting(type, CONTENT_SETTING_ALLOW);
    system_.SetState(type, State::kNotDetermined);
  }
  content::WebContents* contents = AddShellTab();
  Request(contents, {RequestType::kCameraStream, RequestType::kMicStream},
          true);
  std::optional<ShellPageRequestCard> card =
      ShellPageRequest::GetCard(contents);
  ASSERT_TRUE(card);
  EXPECT_EQ(u"Halvex needs permission to use your camera and microphone",
            card->title);
  // No single type describes the pair, so the card leaves it unset.
  EXPECT_FALSE(card->type);
  // Each kind is asked for separately, although the page raised them together.
  EXPECT_EQ(2u, system_.requested().size());

  system_.AnswerRequest(ContentSettingsType::MEDIASTREAM_CAMERA,
                        State::kAllowed);
  task_environment_.RunUntilIdle();
  // The camera's answer finds the microphone still undecided and returns early, so the first
  // prompt stays.
  EXPECT_EQ(1, ManagerOf(contents)->prompts_created());
  EXPECT_EQ(Variant::kOsPrompt, FlowOf(contents)->prompt_variant());

  system_.AnswerRequest(ContentSettingsType::MEDIASTREAM_MIC, State::kAllowed);
  // Now neither kind can be prompted for, and the re-evaluation creates the second prompt. No loop
  // run is needed, since the callback calls the delegate directly.
  EXPECT_EQ(2, ManagerOf(contents)->prompts_created());
  card = ShellPageRequest::GetCard(contents);
  ASSERT_TRUE(card);
  // The site was allowed from the start, so with the system's consent the flow ends in the
  // previously granted state.
  EXPECT_TRUE(card->granted);
}

TEST_F(ShellPageRequestTest, SystemAnswersAfterTheRequestWentAreDropped) {
  SetSiteSetting(ContentSettingsType::GEOLOCATION, CONTENT_SETTING_ALLOW);
  system_.SetState(ContentSettingsType::GEOLOCATION, State::kNotDetermined);
  content::WebContents* contents = AddShellTab();
  Request(contents, {RequestType::kGeolocation}, true);
  // Closing ends the request while the system's answer is still outstanding.
  ASSERT_TRUE(ShellPageRequest::Answer(contents, ShellPageRequest::kClosed));
  // The callback was bound to a weak pointer of the request that is gone, so this answer reaches
  // nobody and creates no second prompt.
  system_.AnswerRequest(ContentSettingsType::GEOLOCATION, State::kAllowed);
  task_environment_.RunUntilIdle();
  EXPECT_EQ(1, ManagerOf(contents)->prompts_created());
  EXPECT_FALSE(ShellPageRequest::GetCard(contents));
}

TEST_F(ShellPageRequestTest, ComingBackFromSystemSettingsRefreshesTheCard) {
  for (ContentSettingsType type : {ContentSettingsType::MEDIASTREAM_CAMERA,
                                   ContentSettingsType::MEDIASTREAM_MIC}) {
    SetSiteSetting(type, CONTENT_SETTING_ALLOW);
    system_.SetState(type, State::kDenied);
  }
  content::WebContents* contents = AddShellTab();
  Request(contents, {RequestType::kCameraStream, RequestType::kMicStream},
          true);
  ASSERT_EQ(Variant::kOsSystemSettings, FlowOf(contents)->prompt_variant());
  // The shown time is set in Create for this variant, before the request is registered.
  EXPECT_FALSE(FlowOf(contents)->system_settings_shown_time().is_null());

  // One kind is still denied: the card stays.
  system_.SetState(ContentSettingsType::MEDIASTREAM_CAMERA, State::kAllowed);
  // A null widget is enough, as the handler reads only the active flag.
  PromptOf(contents)->OnWidgetActivationChanged(nullptr, true);
  // The denial checks answer through posted tasks; without this run the next check would pass
  // before they had any effect.
  task_environment_.RunUntilIdle();
  EXPECT_EQ(1, ManagerOf(contents)->prompts_created());

  // Leaving the window asks nothing.
  system_.SetState(ContentSettingsType::MEDIASTREAM_MIC, State::kAllowed);
  // Both kinds are allowed by now, so only the false active flag can keep the prompt count at 1.
  PromptOf(contents)->OnWidgetActivationChanged(nullptr, false);
  task_environment_.RunUntilIdle();
  EXPECT_EQ(1, ManagerOf(contents)->prompts_created());

  // Coming back with both allowed re-evaluates the flow.
  PromptOf(contents)->OnWidgetActivationChanged(nullptr, true);
  task_environment_.RunUntilIdle();
  EXPECT_EQ(2, ManagerOf(contents)->prompts_created());
  // The new prompt's card shows the grant that the site already had.
  EXPECT_TRUE(ShellPageRequest::GetCard(contents)->granted);

  // The request is decided before the checks answer: nothing more happens.
  system_.SetState(ContentSettingsType::MEDIASTREAM_MIC, State::kDenied);
  // Puts the flow back into the settings state, which the handler requires before it starts any
  // check.
  ManagerOf(contents)->ReevaluateEmbeddedPromptFlow();
  ASSERT_EQ(Variant::kOsSystemSettings, FlowOf(contents)->prompt_variant());
  system_.SetState(ContentSettingsType::MEDIASTREAM_MIC, State::kAllowed);
  PromptOf(contents)->OnWidgetActivationChanged(nullptr, true);
  // Decided while the two checks are still waiting in the loop. When they answer, the barrier's
  // weak pointer is empty and nothing is re-evaluated.
  ASSERT_TRUE(ShellPageRequest::Answer(contents, ShellPageRequest::kDismiss));
  // Counted after the answer, so only prompts created by the late checks would make a difference.
  const int created = ManagerOf(contents)->prompts_created();
  task_environment_.RunUntilIdle();
  EXPECT_EQ(created, ManagerOf(contents)->prompts_created());
}

// Sends each deciding answer and two codes just outside the range. Dismissing and closing both
// decide the request but leave the setting at its default, while 6 and -1 leave it pending.
TEST_F(ShellPageRequestTest, AnswersReachThePlatform) {
  struct Case {
    int answer;
    bool result;
    bool decided;
    ContentSetting setting;
    bool one_time;
  } cases[] = {
      {ShellPageRequest::kAllow, true, true, CONTENT_SETTING_ALLOW, false},
      {ShellPageRequest::kAllowThisTime, true, true, CONTENT_SETTING_ALLOW,
       true},
      {ShellPageRequest::kDismiss, true, true, CONTENT_SETTING_DEFAULT, false},
      {ShellPageRequest::kDeny, true, true, CONTENT_SETTING_BLOCK, false},
      {ShellPageRequest::kClosed, true, true, CONTENT_SETTING_DEFAULT, false},
      {6, false, false, CONTENT_SETTING_DEFAULT, false},
      {-1, false, false, CONTENT_SETTING_DEFAULT, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    content::WebContents* contents = AddShellTab();
    Request(contents, {RequestType::kGeolocation}, true);
    // Fetched before the answer, because the request may be gone afterwards while the recorded
    // decision remains to be read.
    RecordedDecision* decision = decisions_.back().get();
    EXPECT_EQ(c.result, ShellPageRequest::Answer(contents, c.answer));
    EXPECT_EQ(c.decided, decision->decided);
    EXPECT_EQ(c.setting, decision->setting);
    EXPECT_EQ(c.one_time, decision->one_time);
    // The card disappears exactly when the request is decided, so a refused code must leave it in
    // place.
    EXPECT_EQ(!c.decided, ShellPageRequest::GetCard(contents).has_value());
  }
  // No request is registered for a null tab, so even a valid code is refused.
  EXPECT_FALSE(ShellPageRequest::Answer(nullptr, 0));
}

TEST_F(ShellPageRequestTest, SystemSettingsAnswerOpensThePaneOrReevaluates) {
  SetSiteSetting(ContentSettingsType::GEOLOCATION, CONTENT_SETTING_ALLOW);
  system_.SetState(ContentSettingsType::GEOLOCATION, State::kDenied);
  content::WebContents* contents = AddShellTab();
  Request(contents, {RequestType::kGeolocation}, true);
  EXPECT_TRUE(ShellPageRequest::Answer(contents,
                                       ShellPageRequest::kOpenSystemSettings));
  EXPECT_EQ(std::vector<ContentSettingsType>{ContentSettingsType::GEOLOCATION},
            system_.opened_settings());
  // Opening the settings does not decide the request; the same prompt keeps waiting for the user
  // to come back.
  EXPECT_EQ(1, ManagerOf(contents)->prompts_created());

  // Allowed meanwhile: the flow is worked out again instead.
  system_.SetState(ContentSettingsType::GEOLOCATION, State::kAllowed);
  EXPECT_TRUE(ShellPageRequest::Answer(contents,
                                       ShellPageRequest::kOpenSystemSettings));
  // Still one entry: the second answer found no denied kind and took the re-evaluation path, which
  // the prompt count of 2 confirms.
  EXPECT_EQ(1u, system_.opened_settings().size());
  EXPECT_EQ(2, ManagerOf(contents)->prompts_created());
  EXPECT_TRUE(ShellPageRequest::GetCard(contents)->granted);
}

TEST_F(ShellPageRequestTest, FullscreenIsBlockedExactlyWhileTheCardLives) {
  content::WebContents* contents = AddShellTab();
  Request(contents, {RequestType::kGeolocation}, true);
  EXPECT_TRUE(contents->IsFullscreenBlocked());
  // A re-evaluation can swap one prompt for another, and the block has to hold once the new one is
  // in place.
  ManagerOf(contents)->ReevaluateEmbeddedPromptFlow();
  EXPECT_TRUE(contents->IsFullscreenBlocked());
  ASSERT_TRUE(ShellPageRequest::Answer(contents, ShellPageRequest::kDeny));
  // The denial ends the request, and its destructor releases the block straight away, without a
  // loop run.
  EXPECT_FALSE(contents->IsFullscreenBlocked());
}

}  // namespace
}  // namespace halvex

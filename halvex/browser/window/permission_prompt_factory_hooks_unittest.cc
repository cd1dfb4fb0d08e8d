// The platform's permission prompt factory asks the shell window first:
// element requests get the page-request card, other requests the shell's
// prompt; lock requests keep the platform's keyboard-lock prompt when that
// is on, web-app windows and declined requests the platform's own choice.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/test/scoped_feature_list.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/ui_features.h"
#include "chrome/browser/ui/views/permissions/permission_prompt_factory.h"
#include "components/permissions/permission_request.h"
#include "components/permissions/permission_request_manager.h"
#include "content/public/browser/web_contents.h"
#include "gtest/gtest.h"
#include "halvex/browser/core/halvex_features.h"
#include "halvex/browser/window/shell_page_request.h"
#include "halvex/browser/window/shell_permission_prompt.h"
#include "halvex/browser/window/test/shell_prompt_test.h"

namespace halvex {
namespace {

using permissions::RequestType;

// The product's prompt or the platform's kind, as a name.
std::string KindOf(permissions::PermissionPrompt* prompt) {
  // A missing prompt gets a name of its own, so a failed creation shows up in a test's message
  // instead of passing for an unknown type.
  if (!prompt) {
    return "none";
  }
  if (dynamic_cast<ShellPageRequest*>(prompt)) {
    return "page request";
  }
  if (dynamic_cast<ShellPermissionPrompt*>(prompt)) {
    return "shell prompt";
  }
  // The remaining platform prompts are told apart by kind() and not by class. The switch has no
  // default, so a kind without a case here falls through to "other", as does a prompt of an
  // unrelated class.
  if (auto* platform = dynamic_cast<PlatformPermissionPromptOfKind*>(prompt)) {
    switch (platform->kind()) {
      case PlatformPermissionPromptKind::kBubble:
        return "platform bubble";
      case PlatformPermissionPromptKind::kQuietChip:
        return "platform chip";
      case PlatformPermissionPromptKind::kEmbedded:
        return "platform embedded";
      case PlatformPermissionPromptKind::kKeyboardLock:
        return "platform keyboard lock";
    }
  }
  return "other";
}

// A delegate with no pending request.
class EmptyDelegate : public permissions::PermissionPrompt::Delegate {
 public:
  // Hands out a reference to the member, so the list stays valid as long as the delegate does.
  // Nothing fills it.
  const std::vector<permissions::PermissionRequest*>& Requests() override {
    return requests_;
  }
  GURL GetRequestingOrigin() const override { return GURL(); }
  void Accept(permissions::PromptOptions) override {}
  void AcceptThisTime(permissions::PromptOptions) override {}
  void Deny(permissions::PromptOptions) override {}
  void Dismiss(permissions::PromptOptions) override {}
  bool ShouldCurrentRequestUseQuietUI() const override { return false; }
  std::optional<permissions::QuietUiReason> ReasonForUsingQuietUi()
      const override {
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
  // Declared last so that it is destroyed first, which invalidates the weak pointers before the
  // request list goes away.
  base::WeakPtrFactory<EmptyDelegate> weak_factory_{this};
};

// Adds one helper that turns a request into the name of the prompt it raised, so the tests can
// compare plain strings.
class PermissionPromptFactoryHooksTest : public ShellPromptTest {
 protected:
  // Sends the request through the tab's manager and names the view the manager holds right
  // afterwards, so the prompt must be up when Request() returns. The defaults describe a script
  // request without a quiet UI reason.
  std::string PromptFor(
      content::WebContents* contents,
      std::vector<RequestType> types,
      bool from_element = false,
      std::optional<permissions::QuietUiReason> quiet = std::nullopt) {
    Request(contents, std::move(types), from_element, quiet);
    return KindOf(ManagerOf(contents)->view_for_testing());
  }
};

TEST_F(PermissionPromptFactoryHooksTest, ShellTabsGetTheProductsPrompts) {
  // One request per case. keyboard_lock_prompt is the platform feature's state, and expected is a
  // name from KindOf(). With that feature on, two lock requests together keep the platform's
  // prompt, while pointer lock with geolocation does not.
  struct Case {
    const char* name;
    bool keyboard_lock_prompt;
    std::vector<RequestType> types;
    bool from_element;
    std::string expected;
  };
  const Case cases[] = {
      {"script request",
       false,
       {RequestType::kNotifications},
       false,
       "shell prompt"},
      {"element request",
       false,
       {RequestType::kCameraStream},
       true,
       "page request"},
      {"locks, lock prompt on",
       true,
       {RequestType::kKeyboardLock, RequestType::kPointerLock},
       false,
       "platform keyboard lock"},
      {"locks, lock prompt off",
       false,
       {RequestType::kKeyboardLock},
       false,
       "shell prompt"},
      {"lock and another, lock prompt on",
       true,
       {RequestType::kPointerLock, RequestType::kGeolocation},
       false,
       "shell prompt"},
  };
  // Each case asks in a new shell tab, so a prompt left open by an earlier case cannot be mistaken
  // for this one's.
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    // Lives for one iteration, so the next case starts from the fixture's feature state. Both
    // branches set the feature explicitly, which keeps the table independent of its default.
    base::test::ScopedFeatureList lock_prompt;
    if (test.keyboard_lock_prompt) {
      lock_prompt.InitAndEnableFeature(features::kKeyboardLockPrompt);
    } else {
      lock_prompt.InitAndDisableFeature(features::kKeyboardLockPrompt);
    }
    EXPECT_EQ(PromptFor(AddShellTab(), test.types, test.from_element),
              test.expected);
  }
}

TEST_F(PermissionPromptFactoryHooksTest, OtherTabsGetThePlatformsChoice) {
  // The one-window feature is still on here: it is the app type of the browser that leads to the
  // platform's prompt.
  content::WebContents* app_tab = AddTab(CreateBrowser(Browser::TYPE_APP), "a");
  EXPECT_EQ(PromptFor(app_tab, {RequestType::kNotifications}),
            "platform bubble");
  content::WebContents* element_app_tab =
      AddTab(CreateBrowser(Browser::TYPE_APP), "b");
  // Even an element request gets the bubble in an app window, not the page-request card that a
  // shell tab would show.
  EXPECT_EQ(PromptFor(element_app_tab, {RequestType::kCameraStream}, true),
            "platform bubble");

  // With the feature off every tab gets the platform's kinds.
  base::test::ScopedFeatureList off;
  // Switched off only after the app window cases, which have to run with the feature on. It stays
  // off to the end of the test.
  off.InitAndDisableFeature(kHalvexOneWindow);
  EXPECT_EQ(PromptFor(AddShellTab("c"), {RequestType::kNotifications}),
            "platform bubble");
  EXPECT_EQ(PromptFor(AddShellTab("d"), {RequestType::kCameraStream}, true),
            "platform embedded");
  // The quiet reason alone turns the notification bubble of tab "c" into the chip.
  EXPECT_EQ(PromptFor(AddShellTab("a"), {RequestType::kNotifications}, false,
                      permissions::QuietUiReason::kEnabledInPrefs),
            "platform chip");
  // The first app tab's request was not answered, so its bubble is still up after the prompts in
  // the other tabs.
  EXPECT_TRUE(ManagerOf(app_tab)->IsShowingPlatformPrompt());
}

// "Every pending request is a lock request" does not hold for no request:
// an empty list takes the platform's own choice, not its lock prompt.
TEST_F(PermissionPromptFactoryHooksTest, NoRequestIsNoLockRequest) {
  base::test::ScopedFeatureList lock_prompt;
  lock_prompt.InitAndEnableFeature(features::kKeyboardLockPrompt);
  // Must outlive the prompt made from it. The prompt below is a temporary that dies at the end of
  // its statement.
  EmptyDelegate delegate;
  EXPECT_EQ(KindOf(CreatePermissionPrompt(AddShellTab(), &delegate).get()),
            "platform bubble");
  // Without a page there is nothing to attach a prompt to, and the factory returns null.
  EXPECT_EQ(CreatePermissionPrompt(nullptr, &delegate), nullptr);
}

}  // namespace
}  // namespace halvex

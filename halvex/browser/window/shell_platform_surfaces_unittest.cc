// The platform surfaces that a shell window replaces or does without, with
// the feature on and off.
#include <memory>
#include <string>
#include <vector>

#include "base/files/scoped_temp_dir.h"
#include "base/functional/bind.h"
#include "base/functional/callback_helpers.h"
#include "base/logging.h"
#include "base/metrics/user_metrics.h"
#include "base/strings/utf_string_conversions.h"
#include "base/test/scoped_feature_list.h"
#include "chrome/app/chrome_locale_strings.h"
#include "chrome/browser/extensions/extension_context_menu_model.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/translate/chrome_translate_client.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/lens/lens_overlay_entry_point_controller.h"
#include "chrome/browser/ui/side_panel/side_panel_registry.h"
#include "chrome/browser/ui/side_panel/side_panel_ui_base.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "chrome/browser/ui/toasts/toast_controller.h"
#include "chrome/browser/ui/ui_features.h"
#include "chrome/browser/ui/views/new_tab_footer/footer_controller.h"
#include "chrome/browser/ui/views/sad_tab_view.h"
#include "chrome/browser/ui/views/side_panel/read_anything/read_anything_side_panel_controller.h"
#include "chrome/browser/ui/views/side_panel/side_panel_util.h"
#include "chrome/browser/ui/webui/new_tab_page/new_tab_page_handler.h"
#include "chrome/browser/ui/webui/side_panel/customize_chrome/customize_chrome_page_handler.h"
#include "chrome/grit/generated_resources.h"
#include "chrome/test/base/test_browser_environment.h"
#include "content/public/browser/web_contents.h"
#include "gtest/gtest.h"
#include "halvex/browser/core/test/scoped_one_window_state.h"
#include "halvex/browser/ui/webui/shell_crashed_page.h"
#include "halvex/browser/window/shell_translate_step.h"
#include "ui/base/resource/resource_bundle.h"

namespace halvex {
namespace {

// Runs each test once with the feature off and once with it on. The parameter sets the state in
// the constructor, and enabled() reads the same parameter, so expectations cannot drift from the
// state under test.
class ShellPlatformSurfacesTest : public testing::TestWithParam<bool> {
 protected:
  ShellPlatformSurfacesTest() : state_(GetParam()) {
    // In this style the child process of a death test starts the test binary again and runs up to
    // the dying statement, instead of continuing from a bare fork. That matters when the
    // environment may have threads running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
  }

  void SetUp() override {
    ASSERT_TRUE(temp_dir_.CreateUniqueTempDir());
    env_ = std::make_unique<TestBrowserEnvironment>(temp_dir_.GetPath());
    browser_ = env_->CreateBrowser();
  }
  // Runs before any member is destroyed, including those of derived fixtures, so the environment
  // goes while the toast registry and anchor still exist. browser_ must not be used after this.
  void TearDown() override { env_.reset(); }

  bool enabled() const { return GetParam(); }

  // Declared first, so the feature state is set before the environment is created and outlives it.
  ScopedOneWindowState state_;
  base::ScopedTempDir temp_dir_;
  std::unique_ptr<TestBrowserEnvironment> env_;
  Browser* browser_ = nullptr;
};

using ShellPlatformSurfacesDeathTest = ShellPlatformSurfacesTest;

// The recorded user action is the same in both modes; only the page that opens differs.
TEST_P(ShellPlatformSurfacesTest, ExtensionMenuOpensThatExtensionsPage) {
  std::vector<std::string> actions;
  base::ActionCallback record = base::BindRepeating(
      [](std::vector<std::string>* out, const std::string& action) {
        out->push_back(action);
      },
      &actions);
  // The callback holds a raw pointer to `actions`, so it must be removed before the vector goes
  // out of scope. The same `record` object is passed both times because removal finds the callback
  // by equality.
  base::AddActionCallback(record);
  extensions::ExtensionContextMenuModel menu(browser_, "abcdefgh");
  menu.ExecuteCommand(
      extensions::ExtensionContextMenuModel::PAGE_ACCESS_PERMISSIONS_PAGE, 0);
  base::RemoveActionCallback(record);

  EXPECT_EQ(
      std::vector<std::string>{
          "Extensions.ContextMenu.Hosts.PermissionsPageClicked"},
      actions);
  content::WebContents* tab =
      browser_->tab_strip_model()->GetActiveWebContents();
  ASSERT_TRUE(tab);
  EXPECT_EQ(enabled() ? "chrome://extensions/?id=abcdefgh"
                      : "chrome://extensions/sitePermissions",
            tab->GetLastCommittedURL().spec());
}

// Compares whole vectors, so the order of registration counts as well as the set: two entries with
// the feature on, six with it off.
TEST_P(ShellPlatformSurfacesTest, SidePanelGlobalEntries) {
  SidePanelRegistry registry;
  SidePanelUtil::PopulateGlobalEntries(browser_, &registry);
  std::vector<SidePanelEntryId> expected = {SidePanelEntryId::kReadingList,
                                            SidePanelEntryId::kBookmarks};
  if (!enabled()) {
    expected.insert(
        expected.end(),
        {SidePanelEntryId::kSyncedTabs, SidePanelEntryId::kHistoryClusters,
         SidePanelEntryId::kHistory, SidePanelEntryId::kComments});
  }
  EXPECT_EQ(expected, registry.entries());
}

TEST_P(ShellPlatformSurfacesTest, LensEntryPoints) {
  lens::LensOverlayEntryPointController controller(env_->profile());
  EXPECT_EQ(!enabled(), controller.IsEnabled());
  // The off-the-record profile is refused in both modes. Only with the feature off does this
  // differ from the regular profile above.
  lens::LensOverlayEntryPointController private_profile(
      env_->profile()->GetPrimaryOTRProfile(/*create_if_needed=*/true));
  EXPECT_FALSE(private_profile.IsEnabled());
}

// A side panel that shows reading mode.
class FakeSidePanel : public SidePanelUIBase {
 public:
  explicit FakeSidePanel(Browser* browser) : SidePanelUIBase(browser) {}
  void Show(SidePanelEntryId entry) override { showing_ = true; }
  void Close() override { showing_ = false; }
  void Toggle(SidePanelEntryId entry) override { showing_ = !showing_; }
  bool IsSidePanelShowing() const override { return showing_; }
  // Reports reading mode whenever the panel is open, whatever entry Show() was given.
  std::optional<SidePanelEntryId> GetCurrentEntryId() const override {
    return showing_ ? std::optional(SidePanelEntryId::kReadAnything)
                    : std::nullopt;
  }
  bool IsSidePanelEntryShowing(SidePanelEntryId id) const override {
    return showing_ && id == SidePanelEntryId::kReadAnything;
  }
  // Starts open, so that a test can see the panel being closed.
  bool showing_ = true;
};

// The controller is given only the browser, so the panel has to exist before TabWillDetach() looks
// for it. The result does not depend on the feature.
TEST_P(ShellPlatformSurfacesTest, ReadingModeClosesWithASidePanel) {
  FakeSidePanel panel(browser_);
  ReadAnythingSidePanelController(browser_).TabWillDetach();
  EXPECT_FALSE(panel.showing_);
}

// No panel is created here. With the feature on, detaching does nothing; with it off, it is fatal
// except in browser test mode or with kWebium.
TEST_P(ShellPlatformSurfacesDeathTest, ReadingModeWithoutASidePanel) {
  ReadAnythingSidePanelController controller(browser_);
  if (enabled()) {
    controller.TabWillDetach();  // Returns quietly.
    return;
  }
  // The death happens in a child process, so this process and its controller carry on to the
  // exceptions below.
  EXPECT_DEATH(controller.TabWillDetach(), "without a side panel");
  features::SetBrowserTestModeForTesting(true);
  controller.TabWillDetach();
  // Switched off again so that the next call survives because of kWebium alone.
  features::SetBrowserTestModeForTesting(false);
  base::test::ScopedFeatureList webium(features::kWebium);
  controller.TabWillDetach();
}

// With the feature on, neither page follows the footer even though a controller is registered, so
// the visible change made here goes unreported.
TEST_P(ShellPlatformSurfacesTest, NewTabFooterWithAController) {
  new_tab_footer::NewTabFooterController footer;
  new_tab_footer::NewTabFooterController::SetForBrowser(browser_, &footer);
  {
    // The inner scope destroys both handlers while the footer they may observe is still alive and
    // registered.
    NewTabPageHandler page(browser_);
    page.ObserveFooterController();
    page.UpdateFooterVisibility();
    footer.SetFooterVisible(true);
    CustomizeChromePageHandler customize(browser_);
    customize.ObserveFooterController();
    EXPECT_EQ(!enabled(), customize.observing());
    // With the feature off the page first reports the footer as hidden, then as shown once
    // SetFooterVisible(true) has run.
    const std::vector<bool> expected =
        enabled() ? std::vector<bool>() : std::vector<bool>{false, true};
    EXPECT_EQ(expected, page.reported_footer_visibility());
  }
  // The browser outlives this function but `footer` does not, so the pointer must be cleared here.
  new_tab_footer::NewTabFooterController::SetForBrowser(browser_, nullptr);
}

TEST_P(ShellPlatformSurfacesDeathTest, NewTabFooterWithoutAController) {
  NewTabPageHandler page(browser_);
  CustomizeChromePageHandler customize(browser_);
  if (enabled()) {
    page.ObserveFooterController();
    page.UpdateFooterVisibility();
    customize.ObserveFooterController();
    EXPECT_TRUE(page.reported_footer_visibility().empty());
    return;
  }
  // Each call dies in a child process of its own, so all three are checked although any one of
  // them would end the process.
  EXPECT_DEATH(page.ObserveFooterController(), "without a footer controller");
  EXPECT_DEATH(page.UpdateFooterVisibility(), "without a footer controller");
  EXPECT_DEATH(customize.ObserveFooterController(),
               "without a footer controller");
}

// Sends a series of translate steps through the client and checks where they end up. With the
// feature on they drive the pump and leave log lines, and no bubble is shown; with it off each
// step shows a bubble and there is no pump.
TEST_P(ShellPlatformSurfacesTest, TranslateStepsGoToTheProduct) {
  content::WebContents* tab = env_->AddTab(browser_, GURL("https://a.com/"));
  ChromeTranslateClient::CreateForWebContents(tab);
  ChromeTranslateClient* client = ChromeTranslateClient::FromWebContents(tab);

  std::vector<std::string> lines;
  // Collects each message logged from here on; the translate lines are picked out at the end. The
  // handler refers to `lines`, so the previous one is put back while that vector still exists.
  logging::LogMessageHandler previous = logging::SetLogMessageHandler(
      [&lines](logging::LogSeverity, const std::string& message) {
        lines.push_back(message);
      });
  const int verbosity = logging::GetVlogVerbosity();
  // The step lines are written at verbosity 1, so they need this setting to appear.
  logging::SetVlogVerbosity(1);
  EXPECT_TRUE(client->ShowTranslateUI(translate::TRANSLATE_STEP_TRANSLATING,
                                      "en", "zh-CN",
                                      translate::TranslateErrors::NONE, false));
  ShellTranslateTabHelper* helper =
      ShellTranslateTabHelper::FromWebContents(tab);
  // With the feature off the tab may have no helper, and a null pump then stands for both cases.
  const ShellTranslatePump* pump = helper ? helper->pump() : nullptr;
  if (enabled()) {
    ASSERT_TRUE(pump);
    EXPECT_TRUE(pump->running());
    EXPECT_EQ("zh-CN", pump->target_language());
    // Made only with the feature on, so that mode sees four steps before the manager is reset and
    // the other sees three.
    client->ShowTranslateUI(translate::TRANSLATE_STEP_AFTER_TRANSLATE, "en",
                            "zh-CN", translate::TranslateErrors::NONE, false);
    // Finishing a translation does not stop the pump.
    EXPECT_TRUE(pump->running());
  }
  // An error turns the step into the error step and stops the pump.
  client->ShowTranslateUI(translate::TRANSLATE_STEP_AFTER_TRANSLATE, "en",
                          "zh-CN", translate::TranslateErrors::NETWORK, false);
  // The next step is sent at verbosity 0 and must leave no line, which is why fr->en is absent
  // from the expected steps.
  logging::SetVlogVerbosity(0);
  client->ShowTranslateUI(translate::TRANSLATE_STEP_BEFORE_TRANSLATE, "fr",
                          "en", translate::TranslateErrors::NONE, false);
  logging::SetVlogVerbosity(verbosity);
  logging::SetLogMessageHandler(previous);

  std::vector<std::string> steps;
  // Keeps the text from the marker onward, so whatever prefix the logging adds does not matter.
  for (const std::string& line : lines) {
    size_t at = line.find("halvex: translate step ");
    if (at != std::string::npos) {
      steps.push_back(line.substr(at));
    }
  }
  if (enabled()) {
    EXPECT_FALSE(pump->running());
    EXPECT_EQ(0, client->bubble_shown_count());
    // The third call passed the after-translate step, logged as 2 just before, but its network
    // error makes it step 4.
    EXPECT_EQ((std::vector<std::string>{
                  "halvex: translate step 1 en->zh-CN error 0",
                  "halvex: translate step 2 en->zh-CN error 0",
                  "halvex: translate step 4 en->zh-CN error 1"}),
              steps);
  } else {
    EXPECT_FALSE(pump);
    EXPECT_TRUE(steps.empty());
    EXPECT_EQ(3, client->bubble_shown_count());
  }

  // A tab whose translate manager went shows nothing.
  client->ResetTranslateManager();
  EXPECT_FALSE(
      client->ShowTranslateUI(translate::TRANSLATE_STEP_TRANSLATING, "en", "de",
                              translate::TranslateErrors::NONE, false));
}

class ToastAnchorForTest : public ToastAnchor {};

// Registers a plain toast and one with an action button. Other ids stay unregistered, which the
// tests use to see a toast refused.
class ShellPlatformToastTest : public ShellPlatformSurfacesTest {
 protected:
  ShellPlatformToastTest() {
    registry_.RegisterToast(
        ToastId::kLinkCopied,
        std::make_unique<ToastSpecification>(IDS_LINK_COPIED_TOAST_BODY));
    // Built in a local variable because the button has to be added before ownership moves to the
    // registry.
    auto with_action = std::make_unique<ToastSpecification>(
        IDS_ADDED_TO_READING_LIST_TOAST_BODY);
    with_action->AddActionButton(IDS_TOAST_BUTTON_OPEN_READING_LIST,
                                 base::DoNothing());
    registry_.RegisterToast(ToastId::kAddedToReadingList,
                            std::move(with_action));
  }

  // Controllers hold a pointer to this registry. They are locals of the test bodies, so they are
  // gone before it is.
  ToastRegistry registry_;
  ToastAnchorForTest anchor_;
};

using ShellPlatformToastDeathTest = ShellPlatformToastTest;

// Once there is an anchor the feature changes nothing, so the expectations are the same in both
// modes.
TEST_P(ShellPlatformToastTest, PlatformToastWithItsTimers) {
  // The toast body is read from the shared resource bundle, which is global. It is cleaned up at
  // the end so that the next test can create it again.
  ui::ResourceBundle::InitSharedInstance(nullptr);
  ui::ResourceBundle::GetSharedInstance().SetLocaleResources(
      GetChromeLocaleStrings("en-US"));
  ToastController controller(browser_, &registry_);
  controller.SetAnchor(&anchor_);
  // The anchor is already set, so this is refused because kImageCopied was not registered.
  EXPECT_FALSE(controller.MaybeShowToast(ToastParams(ToastId::kImageCopied)));

  ASSERT_TRUE(controller.MaybeShowToast(ToastParams(ToastId::kLinkCopied)));
  ASSERT_TRUE(controller.toast_view());
  EXPECT_EQ(ToastId::kLinkCopied, controller.GetCurrentToastId());
  EXPECT_EQ(u"Link copied", controller.toast_view()->body());
  // Checks both sides of the eight-second limit in mock time: the toast is still up at 7.999
  // seconds and gone one millisecond later.
  env_->task_environment().FastForwardBy(base::Seconds(8) -
                                         base::Milliseconds(1));
  EXPECT_TRUE(controller.IsShowingToast());
  env_->task_environment().FastForwardBy(base::Milliseconds(1));
  EXPECT_FALSE(controller.IsShowingToast());
  EXPECT_FALSE(controller.toast_view());

  // A new toast replaces the shown one; closing it closes the view.
  ASSERT_TRUE(
      controller.MaybeShowToast(ToastParams(ToastId::kAddedToReadingList)));
  // No time has passed since the first toast, so it is still up and has to give way.
  ASSERT_TRUE(controller.MaybeShowToast(ToastParams(ToastId::kLinkCopied)));
  EXPECT_EQ(ToastId::kLinkCopied, controller.GetCurrentToastId());
  controller.ClosePlatformToast(ToastCloseReason::kCloseButton);
  EXPECT_FALSE(controller.toast_view());
  ui::ResourceBundle::CleanupSharedInstance();
}

// With the feature on, a toast without an anchor is dropped quietly. With it off the same call is
// fatal, unless kWebium is enabled.
TEST_P(ShellPlatformToastDeathTest, NoAnchorForTheToast) {
  ToastController controller(browser_, &registry_);
  if (enabled()) {
    controller.MaybeShowToast(ToastParams(ToastId::kLinkCopied));
    EXPECT_FALSE(controller.IsShowingToast());
    EXPECT_FALSE(controller.toast_view());
    return;
  }
  EXPECT_DEATH(controller.MaybeShowToast(ToastParams(ToastId::kLinkCopied)),
               "no view to anchor");
  base::test::ScopedFeatureList webium(features::kWebium);
  controller.MaybeShowToast(ToastParams(ToastId::kLinkCopied));
  EXPECT_FALSE(controller.IsShowingToast());
}

TEST_P(ShellPlatformSurfacesTest, SadTabTextsOnTheCrashedPage) {
  ui::ResourceBundle::InitSharedInstance(nullptr);
  ui::ResourceBundle::GetSharedInstance().SetLocaleResources(
      GetChromeLocaleStrings("zh-CN"));
  content::WebContents* tab = env_->AddTab(browser_, GURL("https://a.com/"));
  tab->RenderProcessGone();
  // The arguments are the kind, the error code, shown below as 137, and the crash count.
  SadTabView view(tab, SAD_TAB_KIND_OOM, 137, /*crash_count=*/2);
  EXPECT_EQ(u"此网页已停止运行", view.title());
  EXPECT_EQ(u"错误代码：137", view.error_code_text());
  EXPECT_EQ(4u, view.sub_messages().size());

  // Lets pending tasks finish before the error page is read.
  env_->task_environment().RunUntilIdle();
  const std::string& page = tab->GetPostCommitErrorPageHtml();
  if (enabled()) {
    // The view's four help points and the four texts added below must each appear in the page, so
    // the crashed page says the same as the view.
    std::vector<std::u16string> texts = view.sub_messages();
    for (const std::u16string& text :
         {view.title(), view.message(), view.error_code_text(),
          view.button_title()}) {
      texts.push_back(text);
    }
    for (const std::u16string& text : texts) {
      EXPECT_NE(std::string::npos, page.find(base::UTF16ToUTF8(text)))
          << base::UTF16ToUTF8(text);
    }
  } else {
    // With the feature off no error page is committed.
    EXPECT_EQ("", page);
  }
  ui::ResourceBundle::CleanupSharedInstance();
}

// Needs no browser or web contents, since only the choice of text is checked. The killed tab has
// crashed three times and still gets no help points, so the count alone does not bring them.
TEST(SadTabTextsTest, FirstCrashHasNoHelpPoints) {
  SadTab crashed(nullptr, SAD_TAB_KIND_CRASHED, 1, 1);
  EXPECT_TRUE(crashed.GetSubMessages().empty());
  EXPECT_EQ(IDS_SAD_TAB_RELOAD_LABEL, crashed.GetButtonTitle());
  SadTab killed(nullptr, SAD_TAB_KIND_KILLED, 9, 3);
  EXPECT_TRUE(killed.GetSubMessages().empty());
  EXPECT_EQ(IDS_KILLED_TAB_TITLE, killed.GetTitle());
}

// gtest treats each alias as a suite of its own, so each needs its own instantiation; a suite left
// out would be reported as a failure. Names ending in DeathTest make gtest run those suites first.
INSTANTIATE_TEST_SUITE_P(FeatureOnAndOff,
                         ShellPlatformSurfacesTest,
                         testing::Bool());
INSTANTIATE_TEST_SUITE_P(FeatureOnAndOff,
                         ShellPlatformSurfacesDeathTest,
                         testing::Bool());
INSTANTIATE_TEST_SUITE_P(FeatureOnAndOff,
                         ShellPlatformToastTest,
                         testing::Bool());
INSTANTIATE_TEST_SUITE_P(FeatureOnAndOff,
                         ShellPlatformToastDeathTest,
                         testing::Bool());

}  // namespace
}  // namespace halvex

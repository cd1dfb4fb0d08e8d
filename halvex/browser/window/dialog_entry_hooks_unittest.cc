// The platform's entry points for the login, external-application,
// passkey, account, screen-share and device dialogs offer each dialog to
// the shell window first, and show their own with the same inputs when it
// declines: with the feature off, and for a tab outside a shell window.
#include <memory>
#include <string>
#include <vector>

#include "base/functional/bind.h"
#include "base/functional/callback_helpers.h"
#include "base/test/scoped_feature_list.h"
#include "chrome/browser/certificate_viewer.h"
#include "chrome/browser/external_protocol/external_protocol_handler.h"
#include "chrome/browser/media/webrtc/desktop_media_picker.h"
#include "chrome/browser/media/webrtc/test/fake_desktop_media_list.h"
#include "chrome/browser/ssl/ssl_error_controller_client.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/login/login_handler.h"
#include "chrome/browser/ui/platform_dialogs.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "chrome/browser/ui/views/desktop_capture/desktop_media_picker_views.h"
#include "chrome/browser/ui/views/permissions/chooser_bubble_ui.h"
#include "chrome/browser/ui/webid/identity_dialog_controller.h"
#include "chrome/browser/webauthn/authenticator_request_dialog_model.h"
#include "components/remote_cocoa/app_shim/native_widget_ns_window_bridge.h"
#include "content/browser/web_contents/web_contents_impl.h"
#include "content/public/browser/navigation_controller.h"
#include "gmock/gmock.h"
#include "gtest/gtest.h"
#include "halvex/browser/core/halvex_features.h"
#include "halvex/browser/core/test/scoped_ui_locale.h"
#include "halvex/browser/ui/mac/shell_certificate_sheet.h"
#include "halvex/browser/window/shell_autofill_bubbles.h"
#include "halvex/browser/window/shell_page_dialogs.h"
#include "halvex/browser/window/test/fake_chooser_controller.h"
#include "halvex/browser/window/test/fake_shell_browser_window.h"
#include "halvex/browser/window/test/fake_shell_page_dialog_window.h"
#include "halvex/browser/window/test/shell_tab_test_util.h"
#include "net/test/cert_test_util.h"

namespace halvex {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Where the account chooser's passive prompt would sit.
class PromptWindow : public ShellAutofillBubblesWindow {
 public:
  // The same small rectangle for whichever page asks, so that an anchor is available without any
  // real layout.
  std::optional<gfx::Rect> GetBubbleAnchor(content::WebContents*) override {
    return gfx::Rect(0, 0, 10, 10);
  }
  bool HasToolbarBridge() override { return true; }
  void ShowSavePrompt(const ShellSavePrompt&, const gfx::Rect&) override {}
  void CloseSavePrompt(int) override {}
  // The Show and Close methods above keep nothing, so there is no tab to report.
  std::optional<int> GetShownSavePromptTab() override { return std::nullopt; }
};

// Holds two tabs: shell_page_, registered with a shell window and shown in it, and loose_page_,
// whose browser no shell window shows. Running an entry point on one or the other leads to the
// path where the dialog is taken or the one where it is declined.
class DialogEntryHooksTest : public ShellTabTest {
 protected:
  void SetUp() override {
    shell_browser_ = CreateBrowserWithTabs("s");
    shell_page_ = shell_browser_->tab_strip_model()->GetWebContentsAt(0);
    // Gives the page an area of its own, which a dialog over the page can be laid out in.
    static_cast<content::WebContentsImpl*>(shell_page_)
        ->SetContainerBounds(gfx::Rect(0, 0, 800, 600));
    // Ties the tab to the window before showing it there; Card later finds the tab's dialog
    // through the id that windows_ has for it.
    windows_.AddTab(shell_page_, window_.get());
    window_->ShowPanes(shell_page_);
    bubbles_ =
        std::make_unique<ShellAutofillBubbles>(shell_browser_, &prompts_);
    // A tab of a browser that no shell window shows.
    loose_page_ =
        CreateBrowserWithTabs("l")->tab_strip_model()->GetWebContentsAt(0);
    // Null says that the tab is known but belongs to no shell window.
    windows_.AddTab(loose_page_, nullptr);
    ClearPlatformDialogsShownForTesting();
  }
  void TearDown() override {
    // The order matters: open dialogs are ended first and their posted work is run while the
    // bubbles, the window and the pages still exist. Only then do the bubbles go, and after them
    // the window.
    keep_alive_.clear();
    task_environment_.RunUntilIdle();
    bubbles_.reset();
    window_.reset();
    ClearPlatformDialogsShownForTesting();
    ShellTabTest::TearDown();
  }

  // Lets objects of unrelated types share one list. The object is bound to a closure that does
  // nothing; when the runner fires, the object moves into the parameter and is destroyed with it.
  // Clearing the list therefore ends the dialogs.
  template <typename T>
  void KeepAlive(std::unique_ptr<T> object) {
    keep_alive_.push_back(base::ScopedClosureRunner(
        base::BindOnce([](std::unique_ptr<T>) {}, std::move(object))));
  }

  // One way into a dialog, with the name and the inputs of the platform dialog expected when the
  // shell window declines. The same table also drives the test in which the shell window accepts,
  // where only the opening method is used.
  struct EntryPoint {
    const char* name;
    // Opens the dialog for the page.
    void (DialogEntryHooksTest::*open)(content::WebContents*);
    std::string platform_dialog;
    std::vector<std::string> platform_inputs;
    // With the feature on, when they differ: the platform's picker then
    // uses the product's wording, whichever tab asks.
    std::vector<std::string> platform_inputs_feature_on = {};
  };

  // The handler is kept after the method returns, so that the prompt still has its owner when the
  // test looks at it.
  void Login(content::WebContents* page) {
    net::AuthChallengeInfo challenge;
    // The platform's dialog is expected to name the host without the scheme, so this origin
    // appears as "authority=auth.example".
    challenge.challenger = url::Origin::Create(GURL("https://auth.example"));
    challenge.scheme = "basic";
    challenge.realm = "Staff";
    std::unique_ptr<LoginHandler> handler =
        LoginHandler::Create(challenge, page, base::DoNothing());
    handler->ShowLoginPrompt();
    KeepAlive(std::move(handler));
  }
  // The origin passed here is what makes the platform offer to remember the choice, recorded as
  // "always_open=1"; a call without an origin gets 0.
  void ExternalApplication(content::WebContents* page) {
    ExternalProtocolHandler::RunExternalProtocolDialog(
        GURL("mailto:me@site.example"), page,
        url::Origin::Create(GURL("https://site.example")), nullptr, u"Mail");
  }
  void Passkey(content::WebContents* page) {
    auto model = std::make_unique<AuthenticatorRequestDialogModel>(page);
    model->relying_party_id = "login.example";
    // Setting the step is what opens the dialog, so the relying party has to be filled in before.
    // The same step, as a number, is the input the platform's dialog should record.
    model->SetStep(AuthenticatorRequestDialogModel::Step::kTimedOut);
    KeepAlive(std::move(model));
  }
  // One provider and one account, hence "accounts=1" among the expected inputs. The account refers
  // to the same provider object that is passed in the provider list.
  void AccountChooser(content::WebContents* page) {
    auto controller = std::make_unique<IdentityDialogController>(page);
    auto idp = base::MakeRefCounted<content::IdentityProviderData>();
    idp->idp_for_display = "idp.example";
    idp->idp_metadata.config_url = GURL("https://idp.example/config.json");
    auto account = base::MakeRefCounted<content::IdentityRequestAccount>();
    account->id = "me";
    account->display_name = "Me";
    account->email = "me@idp.example";
    account->identity_provider = idp;
    content::RelyingPartyData rp;
    rp.rp_for_display = u"shop.example";
    // True is expected on both paths, whether the shell window takes the dialog or the platform
    // shows it; only a page that can have neither gets false.
    EXPECT_TRUE(controller->ShowAccountsDialog(
        rp, {idp}, {account}, blink::mojom::RpMode::kActive, {},
        base::DoNothing(), base::DoNothing()));
    KeepAlive(std::move(controller));
  }
  // The picker is kept after Show, since the dialog it opened is still to be checked when this
  // method returns.
  void ScreenShare(content::WebContents* page) {
    content::MediaStreamRequest request;
    request.video_type = blink::mojom::MediaStreamType::DISPLAY_VIDEO_CAPTURE;
    std::unique_ptr<DesktopMediaPicker> picker =
        DesktopMediaPicker::Create(&request);
    DesktopMediaPicker::Params params;
    params.web_contents = page;
    params.app_name = u"meet.example";
    params.request_source = DesktopMediaPicker::RequestSource::kGetDisplayMedia;
    std::vector<std::unique_ptr<DesktopMediaList>> lists;
    // The tab list comes first, which makes the title speak of tabs and not of sharing in general.
    // The order of the lists is also the order of the "pane=" inputs.
    lists.push_back(std::make_unique<FakeDesktopMediaList>(
        DesktopMediaList::Type::kWebContents));
    lists.push_back(std::make_unique<FakeDesktopMediaList>(
        DesktopMediaList::Type::kScreen));
    picker->Show(params, std::move(lists), base::DoNothing());
    KeepAlive(std::move(picker));
  }
  void DeviceChooser(content::WebContents* page) {
    base::OnceClosure close = chrome::ShowDeviceChooserDialog(
        page->GetPrimaryMainFrame(),
        std::make_unique<FakeChooserController>(&chooser_log_));
    // A dialog that opened gives back a closure to close it, on either path; a null one would mean
    // that nothing was shown.
    EXPECT_TRUE(close);
    // Here the closure itself is kept, so clearing the list runs it and closes the dialog.
    keep_alive_.push_back(base::ScopedClosureRunner(std::move(close)));
  }

  // Only screen share has a second set of inputs: its title is "Choose a tab to share with
  // meet.example" with the feature off and "Share a tab" with it on, and its first pane changes
  // from "Browser tab" to "Tab".
  std::vector<EntryPoint> EntryPoints() {
    return {
        {"login",
         &DialogEntryHooksTest::Login,
         "LoginHandler",
         {"authority=auth.example", "explanation="}},
        {"external application",
         &DialogEntryHooksTest::ExternalApplication,
         "ExternalProtocolDialog",
         {"url=mailto:me@site.example", "program=Mail",
          "origin=https://site.example", "always_open=1"}},
        {"passkey",
         &DialogEntryHooksTest::Passkey,
         "AuthenticatorRequestDialog",
         {"step=" + std::to_string(static_cast<int>(
                        AuthenticatorRequestDialogModel::Step::kTimedOut))}},
        {"account chooser",
         &DialogEntryHooksTest::AccountChooser,
         "AccountSelectionView",
         {"state=accounts", "rp=shop.example", "accounts=1"}},
        {"screen share",
         &DialogEntryHooksTest::ScreenShare,
         "DesktopMediaPickerDialog",
         {"title=Choose a tab to share with meet.example", "pane=Browser tab",
          "pane=Entire screen"},
         {"title=Share a tab", "pane=Tab", "pane=Entire screen"}},
        {"device chooser",
         &DialogEntryHooksTest::DeviceChooser,
         "ChooserBubble",
         {"title=site.example wants to pair"}},
    };
  }

  // The dialog shown over shell_page_. Null can mean that the window has no bridge yet or that the
  // bridge has no card for this tab; callers cannot tell which.
  const FakeShellPageDialogsBridge::Card* Card() {
    FakeShellPageDialogsBridge* bridge = window_->bridge();
    return bridge ? bridge->card(windows_.tab_id(shell_page_)) : nullptr;
  }

  FakeShellPageDialogWindows windows_;
  std::unique_ptr<FakeShellPageDialogWindow> window_ =
      std::make_unique<FakeShellPageDialogWindow>();
  // Given to bubbles_ by pointer, so it has to outlive them; the order of the members and TearDown
  // both see to that.
  PromptWindow prompts_;
  std::unique_ptr<ShellAutofillBubbles> bubbles_;
  // This browser and the two pages are not owned here; they must not be used after the base
  // class's TearDown.
  Browser* shell_browser_ = nullptr;
  content::WebContents* shell_page_ = nullptr;
  content::WebContents* loose_page_ = nullptr;
  ChooserLog chooser_log_;
  // The last member, so whatever is still held is destroyed before the others. The device
  // chooser's controller, for one, writes to chooser_log_.
  std::vector<base::ScopedClosureRunner> keep_alive_;
};

// Declined: exactly the platform's dialog, with the same inputs.
TEST_F(DialogEntryHooksTest, DeclinedDialogsAreThePlatformsOwn) {
  for (bool feature_on : {false, true}) {
    base::test::ScopedFeatureList features;
    if (feature_on) {
      features.InitAndEnableFeature(kHalvexOneWindow);
    } else {
      features.InitAndDisableFeature(kHalvexOneWindow);
    }
    // Declining has two causes, and each gets the tab that isolates it: with the feature off even
    // the shell window's own tab is declined, with it on only the loose tab is.
    content::WebContents* page = feature_on ? loose_page_ : shell_page_;
    for (const EntryPoint& entry : EntryPoints()) {
      SCOPED_TRACE(std::string(entry.name) + (feature_on ? " loose" : " off"));
      ClearPlatformDialogsShownForTesting();
      (this->*entry.open)(page);
      ASSERT_EQ(GetPlatformDialogsShown().size(), 1u);
      EXPECT_EQ(GetPlatformDialogsShown()[0].dialog, entry.platform_dialog);
      EXPECT_EQ(GetPlatformDialogsShown()[0].contents, page);
      // An empty second list means that the inputs are the same either way, which is so for all
      // entries but screen share.
      EXPECT_EQ(GetPlatformDialogsShown()[0].inputs,
                feature_on && !entry.platform_inputs_feature_on.empty()
                    ? entry.platform_inputs_feature_on
                    : entry.platform_inputs);
      // A declined dialog must not also wait among the page dialogs, or it would be offered twice.
      EXPECT_THAT(GetPageDialogQueueForTesting(), IsEmpty());
      // Ends this dialog and runs what it posted before the next entry, which again expects
      // exactly one platform dialog and an empty queue.
      keep_alive_.clear();
      task_environment_.RunUntilIdle();
    }
  }
}

// Taken: a page dialog over the shell window's page, no platform dialog.
TEST_F(DialogEntryHooksTest, ShellWindowTabsGetPageDialogs) {
  for (const EntryPoint& entry : EntryPoints()) {
    SCOPED_TRACE(entry.name);
    (this->*entry.open)(shell_page_);
    EXPECT_THAT(GetPlatformDialogsShown(), IsEmpty());
    // Shows only that a dialog is up for this tab; its contents are not looked at here.
    EXPECT_NE(Card(), nullptr);
    // Without this, a card left from one entry could satisfy the check for the next.
    keep_alive_.clear();
    task_environment_.RunUntilIdle();
  }
}

TEST_F(DialogEntryHooksTest,
       ExternalApplicationWithoutAProgramNameAsksNothing) {
  // Tried with both tabs, because with a name the one would get a page dialog and the other the
  // platform's. Without a name neither may appear.
  ExternalProtocolHandler::RunExternalProtocolDialog(
      GURL("mailto:me@site.example"), shell_page_, std::nullopt, nullptr, u"");
  ExternalProtocolHandler::RunExternalProtocolDialog(
      GURL("mailto:me@site.example"), loose_page_, std::nullopt, nullptr, u"");
  EXPECT_THAT(GetPlatformDialogsShown(), IsEmpty());
  EXPECT_EQ(Card(), nullptr);
  // Without an origin to remember, the platform offers no "always open".
  ExternalProtocolHandler::RunExternalProtocolDialog(
      GURL("mailto:me@site.example"), loose_page_, std::nullopt, nullptr,
      u"Mail");
  ASSERT_EQ(GetPlatformDialogsShown().size(), 1u);
  // The flag is the last of the inputs, after the address, the program and the origin.
  EXPECT_EQ(GetPlatformDialogsShown()[0].inputs.back(), "always_open=0");
}

// The request to capture the asking tab itself (media type 9) keeps the
// platform's confirmation, also in a shell window.
TEST_F(DialogEntryHooksTest, ShareThisTabKeepsThePlatformsConfirmation) {
  content::MediaStreamRequest request;
  request.video_type =
      blink::mojom::MediaStreamType::DISPLAY_VIDEO_CAPTURE_THIS_TAB;
  std::unique_ptr<DesktopMediaPicker> picker =
      DesktopMediaPicker::Create(&request);
  DesktopMediaPicker::Params params;
  // The tab of the shell window is used because its other dialogs become cards; a platform dialog
  // for it shows that this request is left out of that.
  params.web_contents = shell_page_;
  std::vector<std::unique_ptr<DesktopMediaList>> lists;
  lists.push_back(std::make_unique<FakeDesktopMediaList>(
      DesktopMediaList::Type::kCurrentTab));
  picker->Show(params, std::move(lists), base::DoNothing());
  ASSERT_EQ(GetPlatformDialogsShown().size(), 1u);
  EXPECT_EQ(GetPlatformDialogsShown()[0].dialog, "ShareThisTabDialog");
  EXPECT_EQ(Card(), nullptr);
}

TEST_F(DialogEntryHooksTest, MediaPickerWordingInBothLanguages) {
  // Each set holds a single list, since the title depends on the type of the list that comes
  // first.
  std::vector<std::unique_ptr<DesktopMediaList>> tabs_first;
  tabs_first.push_back(std::make_unique<FakeDesktopMediaList>(
      DesktopMediaList::Type::kWebContents));
  std::vector<std::unique_ptr<DesktopMediaList>> screens_first;
  screens_first.push_back(
      std::make_unique<FakeDesktopMediaList>(DesktopMediaList::Type::kScreen));
  struct Case {
    const char* locale;
    std::u16string tab_label;
    std::u16string title;
  };
  // The product's title does not name the asking site, so "meet.example" is missing from both
  // translations although it is passed in.
  const Case cases[] = {{"en-US", u"Tab", u"Share a tab"},
                        {"zh-CN", u"标签页", u"分享一个标签页"}};
  for (const Case& test : cases) {
    SCOPED_TRACE(test.locale);
    test::ScopedUiLocale ui_locale(test.locale);
    EXPECT_EQ(DesktopMediaPickerViews::GetLabelForType(
                  DesktopMediaList::Type::kWebContents),
              test.tab_label);
    EXPECT_EQ(DesktopMediaPickerViews::GetTitle(tabs_first, u"meet.example"),
              test.title);
    // Only a picker that starts with tabs takes the product's title.
    EXPECT_EQ(DesktopMediaPickerViews::GetTitle(screens_first, u"meet.example"),
              u"Choose what to share with meet.example");
  }
}

TEST_F(DialogEntryHooksTest, DeviceChoosersOfExtensionPagesAndLooseTabs) {
  // An extension page gets the platform's dialog, even in a shell window.
  content::WebContents* extension_page = shell_page_;
  // The page changes its address but stays in the shell window, so only the address can explain
  // the different dialog. The host has the form of an extension id, 32 letters from a to p.
  extension_page->GetController().LoadURLWithParams(
      content::NavigationController::LoadURLParams(
          GURL("chrome-extension://abcdefghijklmnopabcdefghijklmnop/a.html")));
  DeviceChooser(extension_page);
  ASSERT_EQ(GetPlatformDialogsShown().size(), 1u);
  // Not the "ChooserBubble" that an ordinary page gets from the platform.
  EXPECT_EQ(GetPlatformDialogsShown()[0].dialog, "ChooserDialog");
  EXPECT_EQ(Card(), nullptr);

  // A tab in no browser window shows nothing; the controller goes.
  content::WebContentsImpl windowless(&profile_);
  // A log of its own, so that "destroyed" can only come from the controller passed below and not
  // from the one used for the extension page.
  ChooserLog log;
  // The closure is null because there is nothing to close. The controller was handed over all the
  // same, so it has to be destroyed and not left behind.
  EXPECT_FALSE(chrome::ShowDeviceChooserDialog(
      windowless.GetPrimaryMainFrame(),
      std::make_unique<FakeChooserController>(&log)));
  EXPECT_THAT(log.calls, ElementsAre("destroyed"));
  // Still the one dialog of the extension page; the second call added none.
  EXPECT_EQ(GetPlatformDialogsShown().size(), 1u);
}

TEST_F(DialogEntryHooksTest, AccountChooserNeedsATabOfABrowserWindow) {
  content::WebContentsImpl windowless(&profile_);
  IdentityDialogController controller(&windowless);
  content::RelyingPartyData rp;
  // False tells the caller that no dialog is open, so it must not wait for either of the
  // callbacks.
  EXPECT_FALSE(
      controller.ShowAccountsDialog(rp, {}, {}, blink::mojom::RpMode::kActive,
                                    {}, base::DoNothing(), base::DoNothing()));
  // The refusal comes without a view having been created, not merely without one being shown.
  EXPECT_EQ(controller.account_view(), nullptr);
  EXPECT_THAT(GetPlatformDialogsShown(), IsEmpty());
}

// The certificate of an SSL error page opens in the system's sheet on the
// tab's window; with the feature off, or without a Mac window interface, in
// the platform's certificate viewer.
TEST_F(DialogEntryHooksTest, SslErrorCertificateOpensInTheSystemSheet) {
  // Built in memory from two names, so the test needs no certificate file.
  auto certificate = net::X509Certificate::CreateFromBytes(
      net::MakeTestCertificateDer({{"CN", "site.example"}}, {{"O", "CA"}}));
  ASSERT_TRUE(certificate);
  auto window = std::make_unique<gfx::NativeWindowObject>();
  // The fake window keeps a plain pointer to the native window, which therefore has to be cleared
  // before the native window is destroyed near the end of the test.
  static_cast<FakeShellBrowserWindow*>(shell_browser_->window())
      ->native_window = window.get();
  // The Mac window interface of this window. Sheets can be opened only while it exists, and it
  // records those it was given.
  auto bridge =
      std::make_unique<remote_cocoa::NativeWidgetNSWindowBridge>(window.get());
  // The list of the platform's viewer lives outside the fixture, so it is emptied here and again
  // at the end; the counts below start from zero.
  GetShownCertificatesForTesting().clear();

  SSLErrorControllerClient(shell_page_, certificate).ShowCertificateViewer();
  ASSERT_EQ(bridge->certificate_sheets().size(), 1u);
  EXPECT_EQ(bridge->certificate_sheets()[0], certificate);
  EXPECT_THAT(GetShownCertificatesForTesting(), IsEmpty());
  {
    base::test::ScopedFeatureList off;
    off.InitAndDisableFeature(kHalvexOneWindow);
    SSLErrorControllerClient(shell_page_, certificate).ShowCertificateViewer();
    // Still the one sheet from before: this time the certificate went to the viewer, whose count
    // rises from 0 to 1.
    EXPECT_EQ(bridge->certificate_sheets().size(), 1u);
    EXPECT_EQ(GetShownCertificatesForTesting().size(), 1u);
  }
  // A window without the interface, or gone.
  bridge.reset();
  // The feature is on again, but the window has lost its interface, so the viewer is the fallback
  // and its count rises from 1 to 2.
  SSLErrorControllerClient(shell_page_, certificate).ShowCertificateViewer();
  EXPECT_EQ(GetShownCertificatesForTesting().size(), 2u);
  // Asked directly, the function reports the failure instead of opening the viewer itself; the
  // fallback is left to its caller.
  EXPECT_FALSE(ShowCertificateSheetForWindow(window.get(), certificate));
  // A new interface for the same window makes sheets possible again, which shows that the state is
  // looked up at each call. A null certificate is refused even then.
  remote_cocoa::NativeWidgetNSWindowBridge late(window.get());
  EXPECT_FALSE(ShowCertificateSheetForWindow(window.get(), nullptr));
  EXPECT_TRUE(ShowCertificateSheetForWindow(window.get(), certificate));
  // Keeps the address beyond the life of the window, to check that a window already destroyed is
  // refused just as null is.
  gfx::NativeWindow gone = window.get();
  // Cleared first, so that the browser's window does not go on pointing to the object destroyed
  // next.
  static_cast<FakeShellBrowserWindow*>(shell_browser_->window())
      ->native_window = nullptr;
  window.reset();
  EXPECT_FALSE(ShowCertificateSheetForWindow(gone, certificate));
  EXPECT_FALSE(ShowCertificateSheetForWindow(nullptr, certificate));
  GetShownCertificatesForTesting().clear();
}

}  // namespace
}  // namespace halvex

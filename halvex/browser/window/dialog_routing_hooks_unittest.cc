// The platform's dialog entry points offer each dialog to the shell window
// first and show their own, with the same inputs, when it declines.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/files/file_path.h"
#include "base/functional/bind.h"
#include "base/test/scoped_feature_list.h"
#include "chrome/browser/ui/extensions/extension_post_install_dialog.h"
#include "chrome/browser/ui/file_system_access/file_system_access_dialogs.h"
#include "chrome/browser/ui/javascript_dialogs/javascript_tab_modal_dialog_manager_delegate_desktop.h"
#include "chrome/browser/ui/platform_dialogs.h"
#include "chrome/browser/ui/ssl_client_certificate_selector.h"
#include "chrome/browser/ui/tab_dialogs.h"
#include "components/javascript_dialogs/tab_modal_dialog_manager.h"
#include "content/public/browser/render_process_host.h"
#include "gtest/gtest.h"
#include "halvex/browser/core/halvex_features.h"
#include "halvex/browser/window/shell_hung_renderer_dialog.h"
#include "halvex/browser/window/shell_javascript_dialog.h"
#include "halvex/browser/window/shell_page_dialogs.h"
#include "halvex/browser/window/test/page_dialog_test_base.h"
#include "net/test/cert_test_util.h"
#include "url/gurl.h"

namespace halvex {
namespace {

using Access = FileSystemAccessPermissionRequest::Access;

const url::Origin kOrigin = url::Origin::Create(GURL("https://site.example"));

// Builds a request for a single file, in which only the access varies. That access decides whether
// the card says "wants to view files" or "wants to edit files".
FileSystemAccessPermissionRequest Request(Access access) {
  FileSystemAccessPermissionRequest request;
  request.origin = kOrigin;
  request.file_request_data.push_back(
      {base::FilePath("/home/user/notes.txt"), access});
  return request;
}

// Writes down how the certificate request was answered.
class RecordingCertificateDelegate : public content::ClientCertificateDelegate {
 public:
  // `answers` is not owned and has to outlive the delegate, which is handed to the selector and
  // may be answered long after the call that made it.
  explicit RecordingCertificateDelegate(std::vector<std::string>* answers)
      : answers_(answers) {}
  // A null certificate means going on without one, so an empty list, a cancelled request and a
  // dismissed card all read "none". The key is not recorded.
  void ContinueWithCertificate(scoped_refptr<net::X509Certificate> cert,
                               scoped_refptr<net::SSLPrivateKey> key) override {
    answers_->push_back(cert ? "certificate" : "none");
  }

 private:
  std::vector<std::string>* const answers_;
};

// Has a real certificate but never delivers a key: AcquirePrivateKey drops its callback unrun.
// That is enough for tests that refuse or cancel; a test that picks a certificate and waits for
// its key would need another identity.
class KeylessIdentity : public net::ClientCertIdentity {
 public:
  KeylessIdentity()
      : net::ClientCertIdentity(net::X509Certificate::CreateFromBytes(
            net::MakeTestCertificateDer({{"CN", "Me"}}, {{"O", "CA"}}))) {}
  void AcquirePrivateKey(PrivateKeyCallback callback) override {}
};

// Sends a request with `count` identical identities through the platform's entry point and returns
// its cancel closure. The closure is null when the request was answered during the call, as with a
// count of 0. `answers` must stay alive until the request is finished.
base::OnceClosure SelectCertificate(content::WebContents* page,
                                    size_t count,
                                    std::vector<std::string>* answers) {
  net::ClientCertIdentityList identities;
  for (size_t i = 0; i < count; ++i) {
    identities.push_back(std::make_unique<KeylessIdentity>());
  }
  auto info = base::MakeRefCounted<net::SSLCertRequestInfo>();
  return chrome::SelectClientCertificate(
      page, info, std::move(identities),
      std::make_unique<RecordingCertificateDelegate>(answers));
}

// Sets up the two sides of the routing: a page belonging to a shell window, whose dialogs can
// become cards there, and a page belonging to none, whose dialogs stay with the platform. Tests
// tell the outcomes apart by looking at the platform's record of shown dialogs and at the card of
// the page.
class DialogRoutingHooksTest : public PageDialogTestBase {
 protected:
  void SetUp() override {
    // The record is reached through free functions and is not part of the fixture, so it is
    // emptied before and after each test. The size checks below count from zero.
    ClearPlatformDialogsShownForTesting();
    shell_page_ = AddPage("https://site.example/", window_.get());
    window_->ShowPanes(shell_page_);
    // With no window given, there is no shell window to take this page's dialogs, even while the
    // feature is on.
    loose_page_ = AddPage("https://loose.example/", nullptr);
  }
  void TearDown() override {
    ClearPlatformDialogsShownForTesting();
    PageDialogTestBase::TearDown();
  }

  // Every entry point once for `page`.
  struct EntryPoint {
    const char* name;
    // Repeating rather than once because EntryPoints() fills its vector from a braced list, which
    // copies the elements, and a once callback cannot be copied.
    base::RepeatingCallback<void(content::WebContents*)> show;
    // The platform's dialog name and inputs, given the page.
    std::string platform_dialog;
  };

  // Each entry fixes its inputs and leaves only the page open, so the same table serves every
  // routing case. The hung page entry binds the address of `widget_`, so the callbacks must not
  // outlive the fixture.
  std::vector<EntryPoint> EntryPoints() {
    // These are passed on as bound arguments because base::BindRepeating takes only lambdas
    // without captures; the lambdas in the table cannot simply capture them.
    auto ignore_action = [](FileSystemAccessPermissionAction) {};
    auto ignore_bool = [](bool) {};
    return {
        {"view files",
         base::BindRepeating(
             [](decltype(ignore_action) ignore, content::WebContents* page) {
               ShowFileSystemAccessPermissionDialog(
                   Request(Access::kRead), base::BindOnce(ignore), page);
             },
             ignore_action),
         "FileSystemAccessPermissionDialog"},
        {"restricted folder",
         base::BindRepeating(
             [](decltype(ignore_bool) ignore, content::WebContents* page) {
               ShowFileSystemAccessRestrictedDirectoryDialog(
                   kOrigin, base::BindOnce(ignore), page);
             },
             ignore_bool),
         "FileSystemAccessRestrictedDirectoryDialog"},
        {"dangerous file",
         base::BindRepeating(
             [](decltype(ignore_bool) ignore, content::WebContents* page) {
               ShowFileSystemAccessDangerousFileDialog(
                   kOrigin, base::FilePath("/tmp/run.command"),
                   base::BindOnce(ignore), page);
             },
             ignore_bool),
         "FileSystemAccessDangerousFileDialog"},
        {"javascript alert",
         base::BindRepeating([](content::WebContents* page) {
           // Asks the delegate for a view directly, without a dialog manager. The full path
           // through the manager is covered by JavaScriptAlertIsAnsweredByThePageDialog.
           auto view =
               JavaScriptTabModalDialogManagerDelegateDesktop(page)
                   .CreateNewDialog(
                       u"title", content::JAVASCRIPT_DIALOG_TYPE_ALERT,
                       u"message", u"", base::DoNothing(), base::DoNothing());
           // Closes the view so it does not stay open into the next entry. The platform's record
           // of the showing survives this, which is why the caller still counts one dialog.
           if (view) {
             view->CloseDialogWithoutCallback();
           }
         }),
         "JavaScriptDialog"},
        {"hung page",
         base::BindRepeating(
             [](content::RenderWidgetHost* widget, content::WebContents* page) {
               TabDialogs::FromWebContents(page)->ShowHungRendererDialog(
                   widget, base::DoNothing());
               // Hidden for the same widget it was shown for, since a hide for another widget
               // leaves the dialog up. The record of the showing remains for the caller to count.
               TabDialogs::FromWebContents(page)->HideHungRendererDialog(
                   widget);
             },
             &widget_),
         "HungRendererDialog"},
    };
  }

  // Both pages are null until SetUp and are only pointed at here, not owned.
  content::WebContents* shell_page_ = nullptr;
  content::WebContents* loose_page_ = nullptr;
  content::RenderProcessHost process_{77};
  // Both widgets live in the same process. A hide for `other_widget_` that leaves the dialog up
  // therefore shows that the match is made on the widget and not on its process.
  content::RenderWidgetHost widget_{&process_};
  content::RenderWidgetHost other_widget_{&process_};
};

// With the feature off, and for a page outside a shell window, every entry
// point shows exactly the platform's dialog with the same inputs.
TEST_F(DialogRoutingHooksTest, DeclinedDialogsAreThePlatformsOwn) {
  // Covers two separate reasons to decline: the feature is off for a page that does have a shell
  // window, or the feature is on for a page that has none. With five entry points this makes ten
  // runs, each expected to leave one platform dialog.
  for (bool feature_on : {false, true}) {
    // Declared inside the loop so that each round's feature state is undone before the next round
    // sets its own.
    base::test::ScopedFeatureList features;
    if (feature_on) {
      features.InitAndEnableFeature(kHalvexOneWindow);
    } else {
      features.InitAndDisableFeature(kHalvexOneWindow);
    }
    for (const EntryPoint& entry : EntryPoints()) {
      content::WebContents* page = feature_on ? loose_page_ : shell_page_;
      SCOPED_TRACE(std::string(entry.name) + (feature_on ? " loose" : " off"));
      ClearPlatformDialogsShownForTesting();
      entry.show.Run(page);
      // Asserted, not just expected, because the lines below read element 0.
      ASSERT_EQ(GetPlatformDialogsShown().size(), 1u);
      EXPECT_EQ(GetPlatformDialogsShown()[0].dialog, entry.platform_dialog);
      EXPECT_EQ(GetPlatformDialogsShown()[0].contents, page);
      // Declining must also leave nothing behind: a queued page dialog here would mean the same
      // question was asked twice.
      EXPECT_TRUE(GetPageDialogQueueForTesting().empty());
    }
  }
}

TEST_F(DialogRoutingHooksTest, PlatformDialogKeepsItsInputs) {
  ShowFileSystemAccessRestrictedDirectoryDialog(kOrigin, base::DoNothing(),
                                                loose_page_);
  ASSERT_EQ(GetPlatformDialogsShown().size(), 1u);
  // Compares the whole vector, so an added, missing or reordered input fails as well as a changed
  // one.
  EXPECT_EQ(
      GetPlatformDialogsShown()[0].inputs,
      (std::vector<std::string>{"origin=https://site.example",
                                "title=Can't open this folder", "model=held"}));
}

TEST_F(DialogRoutingHooksTest, FileAccessKindsByRequest) {
  struct Case {
    const char* name;
    base::OnceCallback<void(content::WebContents*)> show;
    std::u16string origin_line;
  };
  // Filled with push_back because each case holds a once callback, which can be moved but not
  // copied out of a braced list.
  std::vector<Case> cases;
  cases.push_back({"write", base::BindOnce([](content::WebContents* page) {
                     ShowFileSystemAccessPermissionDialog(
                         Request(Access::kWrite), base::DoNothing(), page);
                   }),
                   u"wants to edit files"});
  cases.push_back({"read", base::BindOnce([](content::WebContents* page) {
                     ShowFileSystemAccessPermissionDialog(
                         Request(Access::kRead), base::DoNothing(), page);
                   }),
                   u"wants to view files"});
  cases.push_back({"restricted", base::BindOnce([](content::WebContents* page) {
                     ShowFileSystemAccessRestrictedDirectoryDialog(
                         kOrigin, base::DoNothing(), page);
                   }),
                   u"wants to open files"});
  cases.push_back({"dangerous", base::BindOnce([](content::WebContents* page) {
                     ShowFileSystemAccessDangerousFileDialog(
                         kOrigin, base::FilePath("/tmp/a.command"),
                         base::DoNothing(), page);
                   }),
                   u"wants to save a file"});
  for (Case& test : cases) {
    SCOPED_TRACE(test.name);
    // Running a once callback uses it up, so the loop takes the cases by non-const reference and
    // each runs a single time.
    std::move(test.show).Run(shell_page_);
    EXPECT_TRUE(GetPlatformDialogsShown().empty());
    const auto* card = CardOf(window_.get(), shell_page_);
    ASSERT_NE(card, nullptr);
    // Searches for the phrase within the line, so the rest of its text, such as how the site is
    // named, is not pinned down here.
    EXPECT_NE(card->dialog.origin.find(test.origin_line), std::u16string::npos);
    // Ends this card and lets the posted work finish, so that the next round's CardOf finds the
    // card of its own request and not this one.
    bridge(window_.get())
        ->Act(TabId(shell_page_), ShellPageDialogAction::kEscape);
    RunUntilIdle();
  }
}

TEST_F(DialogRoutingHooksTest, JavaScriptAlertIsAnsweredByThePageDialog) {
  // The view factory is set for all managers, not for this tab alone. The last line of the test
  // puts an empty one back so that later tests do not inherit it.
  JavaScriptTabModalDialogManagerDelegateDesktop::InstallViewFactory();
  javascript_dialogs::TabModalDialogManager::CreateForWebContents(shell_page_);
  auto* manager =
      javascript_dialogs::TabModalDialogManager::FromWebContents(shell_page_);
  std::vector<bool> answers;
  // Follows an alert from the page to its answer: "hello" becomes the body of the card, accepting
  // the card runs the callback with success, and `answers` ends up as exactly one true. A second
  // run or a refusal would both fail the comparison.
  manager->RunJavaScriptDialog(
      GURL("https://site.example/"), content::JAVASCRIPT_DIALOG_TYPE_ALERT,
      u"hello", u"",
      base::BindOnce([](std::vector<bool>* answers, bool success,
                        const std::u16string&) { answers->push_back(success); },
                     &answers));
  EXPECT_TRUE(GetPlatformDialogsShown().empty());
  ASSERT_NE(CardOf(window_.get(), shell_page_), nullptr);
  EXPECT_EQ(CardOf(window_.get(), shell_page_)->dialog.body, u"hello");
  bridge(window_.get())->PressAccept(TabId(shell_page_));
  RunUntilIdle();
  EXPECT_EQ(answers, std::vector<bool>{true});
  // The manager has to hear of the answer too; if it still held the dialog, the tab would count as
  // having one open.
  EXPECT_FALSE(manager->HasOpenDialog());
  javascript_dialogs::TabModalDialogManager::SetViewFactory({});
}

TEST_F(DialogRoutingHooksTest, ForemostAsTheShellWindowSays) {
  struct Case {
    const char* name;
    // The plain browser case stores a null pointer, which is still a value: the optional is
    // engaged and says that something other than a shell window was last active. It is not the
    // same as an empty optional.
    std::optional<ShellPageDialogWindow*> last_active;
    bool foremost;
  } cases[] = {
      {"its own window last active", window_.get(), true},
      {"another shell window last active", other_window_.get(), false},
      // A browser outside a shell window was last active.
      {"a plain browser last active", nullptr, false},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    windows_.set_last_active(test.last_active);
    EXPECT_EQ(JavaScriptTabModalDialogManagerDelegateDesktop(shell_page_)
                  .IsWebContentsForemost(),
              test.foremost);
  }
  // Outside a shell window the platform answers: no browser is active.
  windows_.set_last_active(window_.get());
  // `window_` is last active here, the very state that made `shell_page_` foremost, so the
  // different answer comes from the page having no shell window.
  EXPECT_FALSE(JavaScriptTabModalDialogManagerDelegateDesktop(loose_page_)
                   .IsWebContentsForemost());
}

TEST_F(DialogRoutingHooksTest,
       HungPageHideForAnotherHostStillStopsThePlatform) {
  TabDialogs* dialogs = TabDialogs::FromWebContents(shell_page_);
  // TabDialogs reports the dialog as showing although the platform has recorded none, so its
  // answer has to include the shell's own dialog.
  dialogs->ShowHungRendererDialog(&widget_, base::DoNothing());
  EXPECT_TRUE(dialogs->IsShowingHungRendererDialog());
  // A hide for a widget the dialog is not about is ignored by the shell, and it must not fall
  // through to the platform either. The dialog stays until the hide for `widget_`, and the
  // platform's record is still empty at the end.
  dialogs->HideHungRendererDialog(&other_widget_);
  EXPECT_TRUE(IsShellHungRendererDialogShowing(shell_page_));
  EXPECT_TRUE(dialogs->IsShowingHungRendererDialog());
  dialogs->HideHungRendererDialog(&widget_);
  RunUntilIdle();
  EXPECT_FALSE(dialogs->IsShowingHungRendererDialog());
  EXPECT_TRUE(GetPlatformDialogsShown().empty());
}

TEST_F(DialogRoutingHooksTest, PlatformHungPageDialogFollowsItsHost) {
  TabDialogs* dialogs = TabDialogs::FromWebContents(loose_page_);
  EXPECT_FALSE(dialogs->IsShowingHungRendererDialog());
  dialogs->ShowHungRendererDialog(&widget_, base::DoNothing());
  // Showing the dialog again for the same widget adds no second record, so the count stays at 1.
  dialogs->ShowHungRendererDialog(&widget_, base::DoNothing());
  EXPECT_EQ(GetPlatformDialogsShown().size(), 1u);
  dialogs->HideHungRendererDialog(&other_widget_);
  EXPECT_TRUE(dialogs->IsShowingHungRendererDialog());
  dialogs->HideHungRendererDialog(&widget_);
  EXPECT_FALSE(dialogs->IsShowingHungRendererDialog());
}

TEST_F(DialogRoutingHooksTest, NoPostInstallDialogWithOneWindow) {
  for (bool feature_on : {true, false}) {
    SCOPED_TRACE(feature_on);
    ClearPlatformDialogsShownForTesting();
    base::test::ScopedFeatureList features;
    if (feature_on) {
      features.InitAndEnableFeature(kHalvexOneWindow);
    } else {
      features.InitAndDisableFeature(kHalvexOneWindow);
    }
    // Counts runs of the closing callback. With the feature on, the call records no dialog and
    // leaves the callback unrun (0 and 0); with it off, the dialog is recorded and the callback
    // has run by the time the call returns (1 and 1).
    int closed = 0;
    ShowExtensionPostInstallDialog(
        shell_page_->GetWeakPtr(), /*still_wanted=*/true,
        std::make_unique<ExtensionPostInstallDialogModel>("ext"),
        base::BindOnce([](int* closed) { ++*closed; }, &closed));
    EXPECT_EQ(GetPlatformDialogsShown().size(), feature_on ? 0u : 1u);
    EXPECT_EQ(closed, feature_on ? 0 : 1);
  }
  // A request no longer wanted shows nothing either way.
  ClearPlatformDialogsShownForTesting();
  // The feature is off, the state in which the loop above did see a dialog, so the empty record
  // can only come from `still_wanted` being false.
  base::test::ScopedFeatureList off;
  off.InitAndDisableFeature(kHalvexOneWindow);
  ShowExtensionPostInstallDialog(
      shell_page_->GetWeakPtr(), /*still_wanted=*/false,
      std::make_unique<ExtensionPostInstallDialogModel>("ext"),
      base::OnceClosure());
  EXPECT_TRUE(GetPlatformDialogsShown().empty());
}

TEST_F(DialogRoutingHooksTest, ClientCertificateSelection) {
  // An empty list is answered by the platform at once, for any tab.
  for (content::WebContents* page : {shell_page_, loose_page_}) {
    std::vector<std::string> answers;
    // The null closure says there is nothing left to cancel: the delegate has already been told
    // "none" before the call returns.
    EXPECT_FALSE(SelectCertificate(page, 0, &answers));
    EXPECT_EQ(answers, std::vector<std::string>{"none"});
  }
  EXPECT_TRUE(GetPlatformDialogsShown().empty());
  EXPECT_TRUE(GetPageDialogQueueForTesting().empty());

  std::vector<std::string> answers;
  // A list with entries waits for the user, so a cancel closure comes back. Running it answers the
  // delegate at once, with no need to run the loop.
  base::OnceClosure cancel = SelectCertificate(loose_page_, 2, &answers);
  ASSERT_EQ(GetPlatformDialogsShown().size(), 1u);
  EXPECT_EQ(GetPlatformDialogsShown()[0].inputs,
            std::vector<std::string>{"certificates=2"});
  ASSERT_TRUE(cancel);
  std::move(cancel).Run();
  EXPECT_EQ(answers, std::vector<std::string>{"none"});

  answers.clear();
  cancel = SelectCertificate(shell_page_, 1, &answers);
  EXPECT_NE(CardOf(window_.get(), shell_page_), nullptr);
  // The one record is still that of the loose page's request above, as nothing cleared it. A count
  // of 2 would mean the platform had asked for the shell page as well.
  EXPECT_EQ(GetPlatformDialogsShown().size(), 1u);
  EXPECT_TRUE(cancel);
  // This time the card is dismissed instead of running `cancel`. The delegate gets the same single
  // "none", here checked after posted work has run.
  bridge(window_.get())
      ->Act(TabId(shell_page_), ShellPageDialogAction::kEscape);
  RunUntilIdle();
  EXPECT_EQ(answers, std::vector<std::string>{"none"});
}

}  // namespace
}  // namespace halvex

// The install and uninstall cards and the installed bubble.
#include <memory>
#include <string>
#include <vector>

#include "base/functional/bind.h"
#include "base/strings/utf_string_conversions.h"
#include "chrome/browser/extensions/extension_install_prompt.h"
#include "chrome/browser/extensions/install_tracker.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "chrome/browser/ui/toolbar/toolbar_actions_model.h"
#include "components/prefs/pref_service.h"
#include "content/public/browser/web_contents.h"
#include "extensions/browser/disable_reason.h"
#include "extensions/browser/extension_registrar.h"
#include "gtest/gtest.h"
#include "halvex/browser/window/shell_extensions_toolbar.h"
#include "halvex/browser/window/test/shell_extensions_test.h"
#include "url/gurl.h"

namespace halvex {
namespace {

using extensions::Extension;
using extensions::mojom::ManifestLocation;
using Result = ExtensionInstallPrompt::Result;

// Fixture that plays the platform's side of a card: it asks the toolbar to show one, hands over a
// callback that records the answer, and stands in for the installer after an accept. Tests give
// the user's side through toolbar_->AnswerPrompt and read what was shown from window_. The answers
// land in members of the fixture, not of the toolbar, so a test can reset toolbar_ and still see
// what its destruction answered.
class ShellExtensionCardsTest : public ShellExtensionsTest {
 public:
  void SetUp() override {
    ShellExtensionsTest::SetUp();
    MakeToolbar();
  }

  // Shows the install card for `extension` in `contents` (the test's tab
  // when null); whether it showed.
  bool ShowInstallCard(scoped_refptr<const Extension> extension,
                       content::WebContents* contents = nullptr,
                       std::vector<std::u16string> permissions = {}) {
    auto prompt = std::make_unique<ExtensionInstallPrompt::Prompt>(
        ExtensionInstallPrompt::INSTALL_PROMPT);
    prompt->set_extension(extension.get());
    for (const std::u16string& message : permissions) {
      prompt->AddPermissionMessage(message);
    }
    // Taken before the move below. From then on the fixture no longer owns the prompt, so this
    // pointer may be read only while the card it was made for is still pending.
    last_prompt_ = prompt.get();
    return toolbar_->ShowInstallCard(
        std::make_unique<ExtensionInstallPromptShowParams>(contents ? contents
                                                                    : tab_),
        base::BindOnce(
            [](std::vector<Result>* results,
               const ExtensionInstallPrompt::DoneCallbackPayload& payload) {
              // Checked on each answer, cancels included: these cards have no field for a
              // justification, so one must not turn up in the payload.
              EXPECT_TRUE(payload.justification.empty());
              // Appending keeps the answers of several cards in order, so comparing the whole
              // vector shows both what was answered and that no extra callback ran.
              results->push_back(payload.result);
            },
            &results_),
        std::move(prompt));
  }

  // `trigger` is the extension that asked for the removal, null when none did. The callback adds
  // true for an accept and false when the card is refused or cancelled. If the card can't be shown
  // the result is false and nothing is added.
  bool ShowUninstallCard(const Extension& extension,
                         const Extension* trigger = nullptr) {
    return toolbar_->ShowUninstallCard(
        extension, trigger,
        base::BindOnce([](std::vector<bool>* answers,
                          bool accepted) { answers->push_back(accepted); },
                       &uninstall_answers_));
  }

  // The platform installs the extension the card accepted.
  void FinishInstall(scoped_refptr<const Extension> extension, bool success) {
    // A success adds the extension before the tracker reports the finish, so the toolbar finds it
    // in the registry when the report arrives. A failure reaches the tracker only, and the
    // registry stays as it was.
    if (success) {
      registrar()->AddExtension(extension);
    }
    extensions::InstallTracker::Get(profile())->OnFinishCrxInstall(
        extension->id(), success);
  }

  std::vector<Result> results_;
  std::vector<bool> uninstall_answers_;
  // Not owned; it points at the prompt of the latest ShowInstallCard call and dangles once that
  // prompt is destroyed.
  ExtensionInstallPrompt::Prompt* last_prompt_ = nullptr;
};

TEST_F(ShellExtensionCardsTest, InstallCardTextsInBothLanguages) {
  scoped_refptr<const Extension> store =
      Load(TestManifest("Reader",
                        R"(, "homepage_url": "https://reader.example/about")"),
           ManifestLocation::kInternal, Extension::FROM_WEBSTORE);
  scoped_refptr<const Extension> local = Load(TestManifest("Local"));
  const std::u16string kPlain = u"Read your browsing history";

  ASSERT_TRUE(ShowInstallCard(
      store, nullptr, {kPlain, ExtensionInstallPrompt::kFullAccessWarning}));
  // A copy, because the second card below replaces the one the window holds.
  ShellExtensionConfirm card = *window_.card();
  EXPECT_EQ(card.id, store->id());
  EXPECT_EQ(card.title, u"Add “Reader”?");
  EXPECT_EQ(card.detail, u"From the Chrome Web Store · reader.example");
  EXPECT_EQ(card.heading, u"It can:");
  ASSERT_EQ(card.lines.size(), 2u);
  EXPECT_EQ(card.lines[0].text, kPlain);
  // The lines keep the order in which the permissions were added, and only the full-access message
  // is marked as a warning.
  EXPECT_FALSE(card.lines[0].warning);
  EXPECT_TRUE(card.lines[1].warning);
  EXPECT_EQ(card.cancel_text, u"Cancel");
  EXPECT_EQ(card.accept_text, u"Add");
  EXPECT_EQ(card.busy_text, u"Adding…");
  // Showing the card counts as opening the prompt, exactly once. The first card is still pending
  // here, so its prompt can still be read.
  EXPECT_EQ(last_prompt_->opened_count(), 1);

  ui_locale_.Use("zh-CN");
  // The first card is still up and unanswered at this point, so showing this one has to settle it.
  // The second is never answered in this test, which leaves one entry in results_.
  ASSERT_TRUE(ShowInstallCard(local));
  card = *window_.card();
  EXPECT_EQ(card.title, u"添加“Local”？");
  EXPECT_EQ(card.detail, u"来自本地文件");
  EXPECT_EQ(card.heading, u"它可以：");
  EXPECT_EQ(card.cancel_text, u"取消");
  EXPECT_EQ(card.accept_text, u"添加");
  EXPECT_EQ(card.busy_text, u"正在添加…");
  // The second card cancelled the first.
  EXPECT_EQ(results_, std::vector<Result>{Result::USER_CANCELED});
}

TEST_F(ShellExtensionCardsTest, AcceptCountsFromFiveHundredMilliseconds) {
  scoped_refptr<const Extension> extension = Load(TestManifest("Slow"));
  ASSERT_TRUE(ShowInstallCard(extension));
  // Drops the record of the first showing, so the count of 1 below can only come from the card
  // being sent again.
  window_.calls().clear();

  // Just inside the guard: refused, and the card comes back not busy.
  FastForward(base::Microseconds(499'999));
  EXPECT_FALSE(toolbar_->AnswerPrompt(extension->id(), true));
  EXPECT_TRUE(results_.empty());
  EXPECT_EQ(window_.Count("ShowExtensionInstallConfirm Add “Slow”?"), 1);

  // At the limit: accepted, the card stays up and busy.
  FastForward(base::Microseconds(1));
  // 499,999 + 1 = 500,000 microseconds since the card was first shown, so the limit itself already
  // counts. It also shows that the refused accept, which sent the card again, did not restart the
  // wait: otherwise only one microsecond would have passed.
  EXPECT_TRUE(toolbar_->AnswerPrompt(extension->id(), true));
  EXPECT_EQ(results_, std::vector<Result>{Result::ACCEPTED});
  // Unlike an uninstall card, an accepted install card stays until the install finishes.
  EXPECT_TRUE(window_.card());
  // A second accept, or an answer for another id, does nothing.
  EXPECT_FALSE(toolbar_->AnswerPrompt(extension->id(), true));
  EXPECT_FALSE(toolbar_->AnswerPrompt("other", true));
  EXPECT_EQ(results_.size(), 1u);
}

TEST_F(ShellExtensionCardsTest, CancelWorksAtOnce) {
  scoped_refptr<const Extension> extension = Load(TestManifest("Quick"));
  ASSERT_TRUE(ShowInstallCard(extension));
  // No time has passed since the card came up: the wait holds back accepting only. The cancel also
  // clears the pending install at once, with no finish to wait for.
  EXPECT_TRUE(toolbar_->AnswerPrompt(extension->id(), false));
  EXPECT_EQ(results_, std::vector<Result>{Result::USER_CANCELED});
  EXPECT_FALSE(toolbar_->pending_install());
}

TEST_F(ShellExtensionCardsTest, UninstallGuardAndAnswers) {
  scoped_refptr<const Extension> extension = Add(TestManifest("Gone"));
  ASSERT_TRUE(ShowUninstallCard(*extension));
  ShellExtensionConfirm card = *window_.card();
  EXPECT_EQ(card.title, u"Remove “Gone”?");
  EXPECT_EQ(card.detail, u"Its data and settings are deleted with it.");
  // The permission list belongs to install cards; an uninstall card leaves both of its fields
  // empty.
  EXPECT_TRUE(card.heading.empty());
  EXPECT_TRUE(card.lines.empty());
  EXPECT_EQ(card.accept_text, u"Remove");
  EXPECT_EQ(card.busy_text, u"Removing…");

  FastForward(base::Microseconds(499'999));
  EXPECT_FALSE(toolbar_->AnswerPrompt(extension->id(), true));
  EXPECT_TRUE(uninstall_answers_.empty());
  EXPECT_TRUE(window_.card());  // sent again, not busy
  FastForward(base::Microseconds(1));
  EXPECT_TRUE(toolbar_->AnswerPrompt(extension->id(), true));
  EXPECT_EQ(uninstall_answers_, std::vector<bool>{true});
  // Accepting takes this card down straight away, where an accepted install card would stay up
  // busy.
  EXPECT_FALSE(window_.card());

  // A refusal counts at once.
  ASSERT_TRUE(ShowUninstallCard(*extension));
  EXPECT_TRUE(toolbar_->AnswerPrompt(extension->id(), false));
  // The earlier accept only ran the recording callback, so the extension was still there for a
  // second card. The outer parentheses keep the macro from splitting its arguments at the comma in
  // the braces.
  EXPECT_EQ(uninstall_answers_, (std::vector<bool>{true, false}));
}

TEST_F(ShellExtensionCardsTest, UninstallTitlesCutNamesWithoutSplittingPairs) {
  // 74 letters, then an emoji (a surrogate pair) across the limit.
  const std::string long_name = std::string(74, 'x') + "😀" + "tail";
  // In UTF-16 the name has 74 + 2 + 4 = 80 units, and the emoji takes the 75th and 76th.
  scoped_refptr<const Extension> extension = Add(TestManifest(long_name));
  ASSERT_TRUE(ShowUninstallCard(*extension));
  const std::u16string title = window_.card()->title;
  // Cuts the fixed text off both ends, 8 units for the opening and 2 for the closing quote and
  // question mark, which leaves the name just as the card shows it.
  const std::u16string name =
      title.substr(std::u16string(u"Remove “").size(),
                   title.size() - std::u16string(u"Remove “").size() -
                       std::u16string(u"”?").size());
  // `name` still holds the ellipsis here, so the limit covers the shortened name together with its
  // "…".
  EXPECT_LE(name.size(), ShellExtensionsToolbar::kMaxUninstallNameLength);
  EXPECT_TRUE(name.ends_with(u"…"));
  for (char16_t unit : name) {
    EXPECT_FALSE(unit >= 0xD800 && unit <= 0xDBFF && name.back() == unit);
  }
  // D83D is the first half of the emoji's pair. Finding none shows that the whole emoji went,
  // rather than leaving a lone half before the ellipsis.
  EXPECT_EQ(name.find(u'\xD83D'), std::u16string::npos);
  // Takes the uninstall card down, so the install card below is shown on its own.
  toolbar_->CancelPrompts();

  // The install title keeps the whole name.
  ASSERT_TRUE(ShowInstallCard(extension));
  EXPECT_EQ(window_.card()->title,
            u"Add “" + base::UTF8ToUTF16(long_name) + u"”?");
}

TEST_F(ShellExtensionCardsTest, ATriggeringExtensionIsNamed) {
  scoped_refptr<const Extension> victim = Add(TestManifest("Victim"));
  scoped_refptr<const Extension> trigger = Add(TestManifest("Cleaner"));
  // With a trigger, the detail line names the extension that asked, in place of the sentence about
  // deleted data.
  ASSERT_TRUE(ShowUninstallCard(*victim, trigger.get()));
  EXPECT_EQ(window_.card()->detail,
            u"“Cleaner” would like to remove this extension.");
  ui_locale_.Use("zh-CN");
  toolbar_->CancelPrompts();
  // The same extension without a trigger gets the ordinary detail again, so nothing of the earlier
  // trigger is carried over. The new language applies because the texts are made when a card is
  // shown.
  ASSERT_TRUE(ShowUninstallCard(*victim));
  EXPECT_EQ(window_.card()->title, u"移除“Victim”？");
  EXPECT_EQ(window_.card()->detail, u"它的数据和设置会一起删除。");
  EXPECT_EQ(window_.card()->busy_text, u"正在移除…");
}

TEST_F(ShellExtensionCardsTest, CardsNeverShareTheScreen) {
  scoped_refptr<const Extension> installed = Add(TestManifest("Installed"));
  scoped_refptr<const Extension> fresh = Load(TestManifest("Fresh"));
  ASSERT_TRUE(ShowUninstallCard(*installed));
  // Each kind of card pushes out the other, and the one pushed out is answered as refused: false
  // for an uninstall, USER_CANCELED for an install.
  ASSERT_TRUE(ShowInstallCard(fresh));
  EXPECT_EQ(uninstall_answers_, std::vector<bool>{false});
  EXPECT_TRUE(toolbar_->pending_uninstall_id().empty());
  ASSERT_TRUE(ShowUninstallCard(*installed));
  EXPECT_EQ(results_, std::vector<Result>{Result::USER_CANCELED});
  EXPECT_FALSE(toolbar_->pending_install());
}

TEST_F(ShellExtensionCardsTest, TabSwitchesCancelCards) {
  scoped_refptr<const Extension> installed = Add(TestManifest("Installed"));
  scoped_refptr<const Extension> fresh = Load(TestManifest("Fresh"));
  content::WebContents* other = env_->AddTab(browser_, GURL("https://o.ex/"));
  TabStripModel* tabs = browser_->tab_strip_model();

  // Switching to the prompt's own tab keeps the install card.
  ASSERT_TRUE(ShowInstallCard(fresh, tab_));
  // AddTab made `other` the active tab, so this is a real switch. The card survives it because the
  // tab being activated is the one the prompt was made for.
  tabs->ActivateTabAt(tabs->GetIndexOfWebContents(tab_));
  EXPECT_TRUE(toolbar_->pending_install());
  tabs->ActivateTabAt(tabs->GetIndexOfWebContents(other));
  EXPECT_FALSE(toolbar_->pending_install());
  EXPECT_EQ(results_, std::vector<Result>{Result::USER_CANCELED});

  // An uninstall card goes with any switch.
  ASSERT_TRUE(ShowUninstallCard(*installed));
  // This goes to the test's own tab, the very switch that kept the install card above. An
  // uninstall card is tied to no tab, so it is cancelled all the same.
  tabs->ActivateTabAt(tabs->GetIndexOfWebContents(tab_));
  EXPECT_EQ(uninstall_answers_, std::vector<bool>{false});
  EXPECT_FALSE(window_.card());
}

TEST_F(ShellExtensionCardsTest, AWindowThatCannotShowCardsTakesNothing) {
  scoped_refptr<const Extension> installed = Add(TestManifest("Installed"));
  window_.set_can_show_cards(false);
  // A false result is the caller's only sign here: the toolbar keeps no pending state and lets go
  // of the callback without running it.
  EXPECT_FALSE(ShowInstallCard(Load(TestManifest("Fresh"))));
  EXPECT_FALSE(toolbar_->pending_install());
  EXPECT_FALSE(ShowUninstallCard(*installed));
  EXPECT_TRUE(toolbar_->pending_uninstall_id().empty());
  // The dropped answer never runs.
  EXPECT_TRUE(uninstall_answers_.empty());
  EXPECT_TRUE(results_.empty());
}

TEST_F(ShellExtensionCardsTest, DestructionAnswersPendingCardsOnce) {
  scoped_refptr<const Extension> installed = Add(TestManifest("Installed"));
  ASSERT_TRUE(ShowUninstallCard(*installed));
  toolbar_.reset();
  // Read straight after the reset, without running the message loop, so the answer has to come
  // from within the destructor.
  EXPECT_EQ(uninstall_answers_, std::vector<bool>{false});

  MakeToolbar();
  ASSERT_TRUE(ShowInstallCard(Load(TestManifest("Fresh"))));
  toolbar_.reset();
  // The install answer is checked only after the loop has run, so this test holds whether it comes
  // at once or by a posted task.
  RunUntilIdle();
  EXPECT_EQ(results_, std::vector<Result>{Result::USER_CANCELED});
}

TEST_F(ShellExtensionCardsTest, SuccessfulInstallShowsTheAddedBubble) {
  scoped_refptr<const Extension> fresh = Load(TestManifest("Fresh"));
  ASSERT_TRUE(ShowInstallCard(fresh));
  FastForward(ShellExtensionsToolbar::kAcceptGuard);
  ASSERT_TRUE(toolbar_->AnswerPrompt(fresh->id(), true));
  // The bubble needs the whole chain: a card accepted after the guard, the extension in the
  // registry, then the tracker's success report. Running the loop afterwards lets posted work show
  // it.
  FinishInstall(fresh, true);
  RunUntilIdle();
  ASSERT_TRUE(window_.bubble());
  const ShellExtensionInstalledInfo& bubble = *window_.bubble();
  EXPECT_EQ(bubble.title, u"Added “Fresh”");
  EXPECT_EQ(bubble.pin_text, u"Pin to bar");
  EXPECT_EQ(bubble.ok_text, u"OK");
  // New extensions start unpinned, so the bubble offers the pin. The next test covers the other
  // case.
  EXPECT_TRUE(bubble.can_pin);
  EXPECT_TRUE(bubble.manage_text.empty());
  EXPECT_EQ(bubble.detail,
            u"Use it from the extensions menu (the puzzle button); pin it to "
            u"keep it on the bar.");
  EXPECT_FALSE(toolbar_->pending_install());
}

TEST_F(ShellExtensionCardsTest, BubbleOfAPinnedExtensionSaysHowToUnpin) {
  // Must be set before Add, so that the extension is already pinned when the bubble is built. No
  // card comes first: a new extension being added is enough for a bubble.
  profile()->GetPrefs()->SetBoolean("extensions.pinned_by_default", true);
  ui_locale_.Use("zh-CN");
  scoped_refptr<const Extension> fresh = Add(TestManifest("Pinned"));
  RunUntilIdle();
  ASSERT_TRUE(window_.bubble());
  EXPECT_EQ(window_.bubble()->title, u"已添加“Pinned”");
  EXPECT_FALSE(window_.bubble()->can_pin);
  EXPECT_EQ(
      window_.bubble()->detail,
      u"它已钉在顶栏；不需要时在扩展菜单（拼图按钮）里右键它，取消钉住。");
  // The button texts are filled in even though can_pin is false, so it is can_pin that tells
  // whether to offer pinning.
  EXPECT_EQ(window_.bubble()->pin_text, u"钉到顶栏");
  EXPECT_EQ(window_.bubble()->ok_text, u"好");
}

TEST_F(ShellExtensionCardsTest, NoBubbleForUpdatesUnpackedOrInactiveWindows) {
  scoped_refptr<const Extension> v1 = Add(TestManifest("Up"));
  RunUntilIdle();
  // "Up" was a new extension and may have had its own bubble; clearing after the loop has run
  // keeps it out of the count at the end.
  window_.calls().clear();
  // An update.
  dirs_.back()->WriteManifest(TestManifest("Up"));
  // Loading again from the folder Add made for "Up" gives the same id, so the registrar sees an
  // update. This has to come before the next Add, after which dirs_.back() is another folder.
  registrar()->AddExtension(dirs_.back()->Load());
  // Unpacked and command-line extensions.
  Add(TestManifest("Unpacked"), ManifestLocation::kUnpacked);
  Add(TestManifest("CommandLine"), ManifestLocation::kCommandLine);
  Add(TestManifest("Component"), ManifestLocation::kComponent);
  // A window that is not active.
  adapter_->Deactivate();
  // An ordinary new extension, of the kind that would get a bubble in an active window. It comes
  // last so that the cases above are tested while the window is still active.
  Add(TestManifest("Elsewhere"));
  RunUntilIdle();
  EXPECT_EQ(window_.Count("ShowExtensionInstalled"), 0);
}

TEST_F(ShellExtensionCardsTest, BusyCardClosesWhenNoBubbleReplacesIt) {
  struct Case {
    const char* label;
    bool success;
    bool window_active;
    bool comes_in_disabled;
  };
  const Case kCases[] = {
      {"failure", false, true, false},
      {"success in an inactive window", true, false, false},
      {"success of an extension that stays off", true, true, true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    scoped_refptr<const Extension> fresh = Load(TestManifest(c.label));
    // Puts the extension through the registry once and removes it again, so it is not installed
    // when its card is shown.
    if (c.comes_in_disabled) {
      registrar()->AddExtension(fresh);
      registrar()->DisableExtension(
          fresh->id(), extensions::disable_reason::DISABLE_USER_ACTION);
      registrar()->UninstallExtension(fresh->id(),
                                      extensions::UNINSTALL_REASON_FOR_TESTING);
    }
    // Undoes the Deactivate of an earlier case, as all cases share one toolbar and window.
    adapter_->Activate();
    ASSERT_TRUE(ShowInstallCard(fresh));
    FastForward(ShellExtensionsToolbar::kAcceptGuard);
    ASSERT_TRUE(toolbar_->AnswerPrompt(fresh->id(), true));
    // Makes sure the busy card is really up, or the checks at the end of the loop would hold
    // without anything having closed it.
    ASSERT_TRUE(window_.card());
    if (!c.window_active) {
      adapter_->Deactivate();
    }
    if (c.comes_in_disabled) {
      // The platform installs it turned off.
      registrar()->AddExtension(fresh);
      // Turned off before the tracker reports success, so when the report arrives the extension is
      // installed but not enabled, and there is nothing to announce.
      registrar()->DisableExtension(
          fresh->id(), extensions::disable_reason::DISABLE_USER_ACTION);
      extensions::InstallTracker::Get(profile())->OnFinishCrxInstall(
          fresh->id(), true);
    } else {
      FinishInstall(fresh, c.success);
    }
    RunUntilIdle();
    EXPECT_FALSE(window_.card());
    EXPECT_FALSE(window_.bubble());
    EXPECT_FALSE(toolbar_->pending_install());
  }
}

TEST_F(ShellExtensionCardsTest, InstallTrackerGoingFirstIsSafe) {
  scoped_refptr<const Extension> fresh = Load(TestManifest("Fresh"));
  ASSERT_TRUE(ShowInstallCard(fresh));
  FastForward(ShellExtensionsToolbar::kAcceptGuard);
  ASSERT_TRUE(toolbar_->AnswerPrompt(fresh->id(), true));
  // Takes the tracker away while an accepted install is still waiting for its report, so the
  // toolbar's destruction below runs without it.
  extensions::InstallTracker::ShutdownForProfile(profile());
  toolbar_.reset();
  RunUntilIdle();
  // Still one entry: an install that was accepted is not answered a second time as cancelled when
  // the toolbar goes.
  EXPECT_EQ(results_, std::vector<Result>{Result::ACCEPTED});
}

TEST_F(ShellExtensionCardsTest, AnExtensionUnloadedUnderItsCardOrBubble) {
  scoped_refptr<const Extension> extension = Add(TestManifest("Doomed"));
  RunUntilIdle();
  ASSERT_TRUE(window_.bubble());
  registrar()->DisableExtension(
      extension->id(), extensions::disable_reason::DISABLE_USER_ACTION);
  // The loop has not run since the extension was turned off, so the bubble goes within that call.
  // The uninstall card below closes the same way.
  EXPECT_FALSE(window_.bubble());

  registrar()->EnableExtension(extension->id());
  ASSERT_TRUE(ShowUninstallCard(*extension));
  // The extension goes by another route while the question is still open, so the card closes and
  // its caller is told false.
  registrar()->UninstallExtension(extension->id(),
                                  extensions::UNINSTALL_REASON_FOR_TESTING);
  EXPECT_FALSE(window_.card());
  EXPECT_EQ(uninstall_answers_, std::vector<bool>{false});
}

TEST_F(ShellExtensionCardsTest, CloseUninstallPromptDropsTheAnswer) {
  scoped_refptr<const Extension> extension = Add(TestManifest("Kept"));
  ASSERT_TRUE(ShowUninstallCard(*extension));
  toolbar_->CloseUninstallPrompt("another-id");
  EXPECT_TRUE(window_.card());
  // Needs no toolbar from the caller: the static form takes only the extension's id and still
  // reaches the card in this window.
  ShellExtensionsToolbar::CloseUninstallPrompts(extension->id());
  EXPECT_FALSE(window_.card());
  // This is what sets closing apart from cancelling: a cancelled card answers false, a closed one
  // answers nothing.
  EXPECT_TRUE(uninstall_answers_.empty());
  // With the wait over, the refusal below can only mean that no card is pending, not that the
  // accept came too early.
  FastForward(ShellExtensionsToolbar::kAcceptGuard);
  EXPECT_FALSE(toolbar_->AnswerPrompt(extension->id(), true));
}

}  // namespace
}  // namespace halvex

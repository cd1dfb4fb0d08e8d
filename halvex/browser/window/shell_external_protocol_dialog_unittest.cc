/*
 * Drives the external protocol dialog through a shell window's page card and checks its texts, its
 * checkbox and what each answer does. Each test shows the card with Show, reads it through Card
 * and presses buttons on the bridge; outcomes are read from the handler's list of launched
 * addresses, its stored block state and a histogram. Time is simulated, so the accept guard is
 * passed by moving the clock and not by waiting.
 */
#include "halvex/browser/window/shell_external_protocol_dialog.h"

#include <string>
#include <vector>

#include "base/test/metrics_histogram_tester.h"
#include "base/test/scoped_feature_list.h"
#include "chrome/browser/external_protocol/external_protocol_handler.h"
#include "components/prefs/pref_service.h"
#include "gtest/gtest.h"
#include "halvex/browser/core/halvex_features.h"
#include "halvex/browser/window/test/page_dialog_test_base.h"

namespace halvex {
namespace {

// Bucket 0 counts a launch, 1 a launch with the box checked, and 2 a card that was declined or
// abandoned.
constexpr char kHandleState[] = "BrowserDialogs.ExternalProtocol.HandleState";

class ShellExternalProtocolDialogTest : public PageDialogTestBase {
 protected:
  void SetUp() override {
    // The handler's list is shared by all tests in the process, so addresses left by an earlier
    // one would spoil the checks.
    ExternalProtocolHandler::GetLaunchedUrlsForTesting().clear();
    page_ = AddPage("https://chat.example.com/room", window_.get());
    window_->ShowPanes(page_);
  }
  bool Show(const std::u16string& app = u"Chat",
            std::optional<url::Origin> initiator =
                url::Origin::Create(GURL("https://chat.example.com"))) {
    return ShowShellExternalProtocolDialog(page_, url_, app, initiator,
                                           nullptr);
  }
  // Null when the page has no card. The pointer leads into the card itself, so fetch it again
  // after anything that may close the card.
  const ShellPageDialog* Card() {
    const auto* card = CardOf(window_.get(), page_);
    return card ? &card->dialog : nullptr;
  }
  void AcceptAfterGuard(bool checked = false) {
    // 600 ms is long enough for the accept guard to have run out.
    task_environment_.FastForwardBy(base::Milliseconds(600));
    // The box has to be set before the press, because accepting ends the dialog.
    if (checked) {
      bridge(window_.get())->SetChecked(TabId(page_), true);
    }
    bridge(window_.get())->PressAccept(TabId(page_));
    RunUntilIdle();
  }

  content::WebContents* page_ = nullptr;
  GURL url_{"chat://join/42"};
  base::HistogramTester histograms_;
};

TEST_F(ShellExternalProtocolDialogTest, TextsNameTheSiteAndTheApp) {
  ASSERT_TRUE(Show());
  ASSERT_NE(Card(), nullptr);
  EXPECT_EQ(Card()->layout, 1);
  EXPECT_EQ(Card()->origin, u"chat.example.com wants to open an app");
  EXPECT_EQ(Card()->title, u"Open Chat?");
  EXPECT_EQ(Card()->body, u"This link will be handed to Chat.");
  EXPECT_EQ(Card()->accept, u"Open Chat");
  EXPECT_EQ(Card()->cancel, u"Cancel");
  EXPECT_EQ(Card()->checkbox,
            u"Always allow chat.example.com to open links of this type in "
            u"the associated app");
}

// The limit is 32 units. In the second case 30 letters are followed by a two-unit emoji at units
// 30 and 31; keeping 31 units would split it, so the whole emoji goes and 30 letters plus the
// ellipsis remain. Line breaks in a name pass through unchanged.
TEST_F(ShellExternalProtocolDialogTest, LongAndOddApplicationNames) {
  struct Case {
    std::u16string name;
    std::u16string shown;
  } cases[] = {
      {std::u16string(40, u'a'), std::u16string(31, u'a') + u"\u2026"},
      // A pair that would be cut in half at unit 31 stays whole or goes.
      {std::u16string(30, u'b') + u"\U0001F600\U0001F600xxxxxxx",
       std::u16string(30, u'b') + u"\u2026"},
      {u"Line\nfeed\rapp", u"Line\nfeed\rapp"},
  };
  for (const Case& test : cases) {
    ASSERT_TRUE(Show(test.name));
    ASSERT_NE(Card(), nullptr);
    EXPECT_EQ(Card()->title, u"Open " + test.shown + u"?");
    EXPECT_EQ(Card()->accept, u"Open " + test.shown);
    EXPECT_EQ(Card()->body,
              u"This link will be handed to " + test.shown + u".");
    // Closes this case's card so that the next one starts on a page without one.
    bridge(window_.get())->PressCancel(TabId(page_));
    RunUntilIdle();
  }
}

// Starts from the one case that shows the box, then takes away the preference, the https origin
// and the origin itself in turn. The card is still shown in every case.
TEST_F(ShellExternalProtocolDialogTest, CheckboxNeedsPrefAndTrustworthyOrigin) {
  struct Case {
    bool pref;
    std::optional<url::Origin> initiator;
    bool checkbox;
  } cases[] = {
      {true, url::Origin::Create(GURL("https://chat.example.com")), true},
      {false, url::Origin::Create(GURL("https://chat.example.com")), false},
      {true, url::Origin::Create(GURL("http://chat.example.com")), false},
      {true, std::nullopt, false},
  };
  for (const Case& test : cases) {
    profile_.GetPrefs()->SetBoolean(
        prefs::kExternalProtocolDialogShowAlwaysOpenCheckbox, test.pref);
    ASSERT_TRUE(Show(u"Chat", test.initiator));
    EXPECT_EQ(!Card()->checkbox.empty(), test.checkbox);
    bridge(window_.get())->PressEscape(TabId(page_));
    RunUntilIdle();
  }
}

TEST_F(ShellExternalProtocolDialogTest, AnswersLaunchStoreAndCount) {
  ASSERT_TRUE(Show());
  // Within the guard the accept is ignored.
  bridge(window_.get())->PressAccept(TabId(page_));
  RunUntilIdle();
  EXPECT_NE(Card(), nullptr);
  EXPECT_TRUE(ExternalProtocolHandler::GetLaunchedUrlsForTesting().empty());
  AcceptAfterGuard(/*checked=*/true);
  EXPECT_EQ(ExternalProtocolHandler::GetLaunchedUrlsForTesting(),
            std::vector<GURL>{url_});
  EXPECT_EQ(histograms_.GetBucketCount(kHandleState, 1), 1);
  const url::Origin origin =
      url::Origin::Create(GURL("https://chat.example.com"));
  EXPECT_EQ(ExternalProtocolHandler::GetBlockState("chat", &origin, &profile_),
            ExternalProtocolHandler::DONT_BLOCK);

  // The permission stored above does not suppress this card: the function under test asks without
  // looking at stored state.
  ASSERT_TRUE(Show());
  AcceptAfterGuard();
  EXPECT_EQ(histograms_.GetBucketCount(kHandleState, 0), 1);
  ASSERT_TRUE(Show());
  bridge(window_.get())->PressCancel(TabId(page_));
  RunUntilIdle();
  EXPECT_EQ(histograms_.GetBucketCount(kHandleState, 2), 1);
  // The checked and the unchecked accept each launched once; the cancel added nothing.
  EXPECT_EQ(ExternalProtocolHandler::GetLaunchedUrlsForTesting().size(), 2u);
}

TEST_F(ShellExternalProtocolDialogTest, LeavingTheSiteOrThePageAbandons) {
  ASSERT_TRUE(Show());
  Navigate(page_, "https://www.example.com/elsewhere");
  EXPECT_NE(Card(), nullptr);
  Navigate(page_, "https://other.example/");
  EXPECT_EQ(Card(), nullptr);
  EXPECT_EQ(histograms_.GetBucketCount(kHandleState, 2), 1);

  ASSERT_TRUE(Show());
  // The id is read while the page still exists, as it is needed after the page is gone.
  const int tab = TabId(page_);
  DestroyPage(page_);
  EXPECT_EQ(bridge(window_.get())->card(tab), nullptr);
  EXPECT_EQ(histograms_.GetBucketCount(kHandleState, 2), 2);
  RunUntilIdle();
  EXPECT_TRUE(ExternalProtocolHandler::GetLaunchedUrlsForTesting().empty());
  // Two abandoned cards give two samples in total, so neither was counted twice.
  EXPECT_EQ(histograms_.GetTotalCount(kHandleState), 2);
}

// Covers a page that belongs to no shell window, then a page in one with the feature off. Both
// calls return false and must leave the histogram untouched.
TEST_F(ShellExternalProtocolDialogTest, PlatformAsksOutsideShellWindows) {
  content::WebContents* plain = AddPage("https://p.example/", nullptr);
  EXPECT_FALSE(ShowShellExternalProtocolDialog(plain, url_, u"Chat",
                                               std::nullopt, nullptr));
  base::test::ScopedFeatureList features;
  features.InitAndDisableFeature(kHalvexOneWindow);
  EXPECT_FALSE(Show());
  EXPECT_EQ(histograms_.GetTotalCount(kHandleState), 0);
}

}  // namespace
}  // namespace halvex

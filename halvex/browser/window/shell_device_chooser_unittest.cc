/*
 * Checks how a device chooser controller and the card shown on its page drive each other. Show()
 * hands a fake controller to ShowShellDeviceChooser(), and tests then push device events through
 * view(), read the result from Card(), and answer through the window's bridge or its dialog host.
 * The fake writes the calls it gets into log_, which belongs to the fixture and so can still be
 * read once the controller has been destroyed. Most log checks come after RunUntilIdle(), because
 * the outcome of an answer is expected only once pending tasks have run.
 */
#include "halvex/browser/window/shell_device_chooser.h"

#include <memory>
#include <string>
#include <vector>

#include "base/functional/bind.h"
#include "base/test/scoped_feature_list.h"
#include "gtest/gtest.h"
#include "halvex/browser/core/halvex_features.h"
#include "halvex/browser/window/test/fake_chooser_controller.h"
#include "halvex/browser/window/test/page_dialog_test_base.h"

namespace halvex {
namespace {

class ShellDeviceChooserTest : public PageDialogTestBase {
 protected:
  // ShowPanes() puts the page on screen before any chooser is shown; one test later hides it to
  // see the chooser close.
  void SetUp() override {
    page_ = AddPage("https://site.example/", window_.get());
    window_->ShowPanes(page_);
  }
  // Ownership of the controller moves into the chooser, so only a raw pointer is kept for steering
  // it. That pointer and view() must not be used after the log says "destroyed". The closure
  // runner sets log_.destroyed when it runs or is dropped, which is a separate signal from the
  // "destroyed" entry in log_.calls.
  FakeChooserController* Show() {
    auto controller = std::make_unique<FakeChooserController>(&log_);
    FakeChooserController* raw = controller.get();
    controller_ = raw;
    end_ = ShowShellDeviceChooser(
        page_, std::move(controller),
        base::ScopedClosureRunner(base::BindOnce(
            [](ChooserLog* log) { log->destroyed = true; }, &log_)));
    return raw;
  }
  // Looks the card up afresh on each call, so a test sees the current state, and gets null when
  // the page has no card.
  const ShellPageDialog* Card() {
    const auto* card = CardOf(window_.get(), page_);
    return card ? &card->dialog : nullptr;
  }
  // Needs a card to be up, since Card() is dereferenced without a null check.
  std::vector<std::u16string> Rows() {
    std::vector<std::u16string> rows;
    for (const auto& item : Card()->items) {
      rows.push_back(item.title);
    }
    return rows;
  }
  permissions::ChooserController::View* view() { return controller_->view(); }

  content::WebContents* page_ = nullptr;
  ChooserLog log_;
  FakeChooserController* controller_ = nullptr;
  base::OnceClosure end_;
};

TEST_F(ShellDeviceChooserTest, OnlyPlainSingleChoicesAreTaken) {
  FakeChooserController plain(&log_);
  EXPECT_TRUE(CanShowShellDeviceChooser(page_, plain));
  // Pointers to members let one loop set a single flag on a fresh controller each time, so each
  // refusal can be due to that flag alone.
  bool FakeChooserController::*flags[] = {
      &FakeChooserController::multiple, &FakeChooserController::select_all,
      &FakeChooserController::disabled, &FakeChooserController::both_buttons};
  for (auto flag : flags) {
    FakeChooserController controller(&log_);
    controller.*flag = true;
    EXPECT_FALSE(CanShowShellDeviceChooser(page_, controller));
  }
  base::test::ScopedFeatureList features;
  features.InitAndDisableFeature(kHalvexOneWindow);
  // The same controller was accepted above, so the disabled feature is the only reason left for
  // the refusal.
  EXPECT_FALSE(CanShowShellDeviceChooser(page_, plain));
}

TEST_F(ShellDeviceChooserTest, RowsAndStatusFollowTheController) {
  FakeChooserController* controller = Show();
  // Before the first list: no rows, the scanning label with the spinner.
  ASSERT_NE(Card(), nullptr);
  EXPECT_EQ(Card()->layout, 1);
  EXPECT_EQ(Card()->origin, u"site.example wants to pair");
  EXPECT_TRUE(Card()->items.empty());
  EXPECT_EQ(Card()->items_status, u"Scanning…");
  EXPECT_TRUE(Card()->items_busy);
  EXPECT_EQ(Card()->link, u"Can't find your device?");
  EXPECT_EQ(Card()->accept, u"Pair");

  // The flag is set before the event because the card takes its link text from the controller when
  // the event arrives.
  controller->rescan = true;
  view()->OnOptionsInitialized();
  EXPECT_EQ(Card()->items_status, u"No devices");
  EXPECT_FALSE(Card()->items_busy);
  EXPECT_EQ(Card()->link, u"Scan again");
  bridge(window_.get())->PressLink(TabId(page_));
  RunUntilIdle();
  EXPECT_EQ(log_.calls, std::vector<std::string>{"refresh"});

  // The list grows from none to three while only one add is reported, yet three rows are expected:
  // rows are read again from the controller, not patched by index. The direction override and the
  // control character are expected to reach the card unchanged. Index 2 is the third option, hence
  // "Pen (paired)".
  controller->options = {u"Mouse", u"Keys\u202e\u0007", u"Pen"};
  controller->paired = 2;
  view()->OnOptionAdded(0);
  EXPECT_EQ(Rows(), (std::vector<std::u16string>{u"Mouse", u"Keys\u202e\u0007",
                                                 u"Pen (paired)"}));
  EXPECT_TRUE(Card()->items_status.empty());
}

TEST_F(ShellDeviceChooserTest, SelectionFollowsAddsAndRemoves) {
  FakeChooserController* controller = Show();
  // The option list is changed before each event, as the view reads it on notification. The
  // selected "b" goes from index 1 to 2, back to 1, and then to -1.
  controller->options = {u"a", u"b", u"c"};
  view()->OnOptionsInitialized();
  const int tab = TabId(page_);
  bridge(window_.get())->Select(tab, 1);
  // Adding above moves the selection down; removing above moves it up.
  controller->options = {u"z", u"a", u"b", u"c"};
  view()->OnOptionAdded(0);
  EXPECT_EQ(Card()->selected, 2);
  controller->options = {u"a", u"b", u"c"};
  view()->OnOptionRemoved(0);
  EXPECT_EQ(Card()->selected, 1);
  // Removing the selected one clears it.
  controller->options = {u"a", u"c"};
  view()->OnOptionRemoved(1);
  EXPECT_EQ(Card()->selected, -1);
  // With nothing selected the accept press is refused, so it leaves no entry in the log checked at
  // the end.
  EXPECT_FALSE(bridge(window_.get())->PressAccept(tab));
  bridge(window_.get())->Select(tab, 1);
  ASSERT_TRUE(bridge(window_.get())->PressAccept(tab));
  RunUntilIdle();
  EXPECT_EQ(log_.calls, (std::vector<std::string>{"select 1", "destroyed"}));
  EXPECT_TRUE(log_.destroyed);
}

TEST_F(ShellDeviceChooserTest, AdapterOffAndUnauthorizedLeadToTheFix) {
  Show();
  view()->OnAdapterEnabledChanged(false);
  EXPECT_TRUE(Card()->items.empty());
  EXPECT_EQ(Card()->link, u"Turn on Bluetooth");
  EXPECT_EQ(Card()->items_status,
            u"Turn on Bluetooth to let the site find "
            u"devices");
  bridge(window_.get())->PressLink(TabId(page_));
  RunUntilIdle();
  // The adapter is switched back on first, so that the next link text comes from the missing
  // authorization alone.
  view()->OnAdapterEnabledChanged(true);
  view()->OnAdapterAuthorizationChanged(false);
  EXPECT_EQ(Card()->link, u"Open System Settings");
  bridge(window_.get())->PressLink(TabId(page_));
  RunUntilIdle();
  EXPECT_EQ(log_.calls,
            (std::vector<std::string>{"adapter help", "preferences"}));
}

// Escape is tried with row 0 selected, to show that a selection alone does not turn closing into
// choosing. A select value of -1 skips the selection step.
TEST_F(ShellDeviceChooserTest, AnswersEndTheRequestOnce) {
  struct Case {
    const char* what;
    ShellPageDialogAction action;
    int select;
    std::string call;
  } cases[] = {
      {"cancel button", ShellPageDialogAction::kCancelButton, -1, "cancel"},
      {"escape", ShellPageDialogAction::kEscape, 0, "close"},
      {"accept", ShellPageDialogAction::kAcceptButton, 0, "select 0"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    // Assigning a new value clears the log but keeps its address, which the controllers and
    // closures point to.
    log_ = ChooserLog();
    FakeChooserController* controller = Show();
    controller->options = {u"one"};
    view()->OnOptionsInitialized();
    if (test.select >= 0) {
      bridge(window_.get())->Select(TabId(page_), test.select);
    }
    ASSERT_TRUE(bridge(window_.get())->Act(TabId(page_), test.action));
    RunUntilIdle();
    // The platform's own close after the answer changes nothing.
    std::move(end_).Run();
    RunUntilIdle();
    EXPECT_EQ(log_.calls, (std::vector<std::string>{test.call, "destroyed"}));
  }
}

TEST_F(ShellDeviceChooserTest, OutOfRangeSelectionClosesInsteadOfSelecting) {
  FakeChooserController* controller = Show();
  controller->options = {u"only"};
  view()->OnOptionsInitialized();
  ShellPageDialogAnswer answer;
  answer.accept = true;
  answer.selected = 7;
  // The answer goes straight to the host, passing by the bridge's selection, so index 7 can arrive
  // for a list of one row.
  window_->GetPageDialogHost()->OnPageDialogAnswer(TabId(page_), answer);
  RunUntilIdle();
  EXPECT_EQ(log_.calls, (std::vector<std::string>{"close", "destroyed"}));
}

TEST_F(ShellDeviceChooserTest, HidingOrDestroyingThePageCloses) {
  Show();
  page_->WasHidden();
  // The card has to disappear at once, before any pending task runs.
  EXPECT_EQ(Card(), nullptr);
  RunUntilIdle();
  EXPECT_EQ(log_.calls, (std::vector<std::string>{"close", "destroyed"}));

  log_ = ChooserLog();
  page_->WasShown();
  Show();
  // The id is taken while the page exists, because page_ must not be used after DestroyPage().
  const int tab = TabId(page_);
  DestroyPage(page_);
  EXPECT_EQ(bridge(window_.get())->card(tab), nullptr);
  std::move(end_).Run();
  RunUntilIdle();
  EXPECT_EQ(log_.calls, (std::vector<std::string>{"close", "destroyed"}));
}

TEST_F(ShellDeviceChooserTest, FailedPostClosesAtOnce) {
  // A page added without a window has nowhere to show a card, which makes the post fail.
  content::WebContents* plain = AddPage("https://p.example/", nullptr);
  auto controller = std::make_unique<FakeChooserController>(&log_);
  base::OnceClosure end = ShowShellDeviceChooser(plain, std::move(controller),
                                                 base::ScopedClosureRunner());
  // No tasks have run yet, so "close" must have been logged inside the call itself, while the
  // controller is still alive. Its destruction is seen only after the end closure and the pending
  // tasks have run.
  EXPECT_EQ(log_.calls, std::vector<std::string>{"close"});
  std::move(end).Run();
  RunUntilIdle();
  EXPECT_EQ(log_.calls, (std::vector<std::string>{"close", "destroyed"}));
}

}  // namespace
}  // namespace halvex

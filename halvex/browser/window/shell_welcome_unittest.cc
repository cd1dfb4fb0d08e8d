/*
 * Tests the welcome's stored state and its card without a shell window: a table of decisions, the
 * moves between states, what finishing reports, the first-show flag, the page's web view and the
 * lookup from page to card. The fixture installs a test pref service as local state and clears the
 * run-wide flag, so no test inherits a first card from another. Cards come from MakeCard, whose
 * callback records each finish together with the state stored at that moment, which makes the
 * order of storing and reporting checkable.
 */
#include "halvex/browser/window/shell_welcome.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/files/scoped_temp_dir.h"
#include "base/functional/bind.h"
#include "base/test/scoped_command_line.h"
#include "base/test/task_environment.h"
#include "chrome/browser/profiles/profile_impl.h"
#include "chrome/test/base/testing_browser_process.h"
#include "chrome/test/base/testing_profile.h"
#include "components/prefs/test/testing_pref_service.h"
#include "content/public/browser/render_widget_host_view.h"
#include "content/public/browser/web_contents.h"
#include "gtest/gtest.h"
#include "halvex/browser/core/halvex_prefs.h"
#include "third_party/skia/include/core/SkColor.h"
#include "ui/views/controls/webview/web_view.h"
#include "url/gurl.h"

namespace halvex {
namespace {

class ShellWelcomeTest : public testing::Test {
 protected:
  ShellWelcomeTest() {
    // The pref is registered before the service becomes local state, since reading an unregistered
    // pref is an error.
    RegisterShellWelcomePrefs(local_state_.registry());
    process_->SetLocalState(&local_state_);
    CHECK(temp_.CreateUniqueTempDir());
    ShellWelcomeCard::ResetFirstShowForTesting();
  }
  // process_ is declared before local_state_ and so outlives it; the pointer has to be withdrawn
  // before the members are destroyed.
  ~ShellWelcomeTest() override { process_->SetLocalState(nullptr); }

  int state() { return local_state_.GetInteger(prefs::kWelcomeState); }
  void set_state(int state) {
    local_state_.SetInteger(prefs::kWelcomeState, state);
  }

  // A card whose done callback records the flag and the state stored when
  // it ran.
  std::unique_ptr<ShellWelcomeCard> MakeCard() {
    // Unretained holds because the cards are locals of a test body and go before the fixture does.
    return std::make_unique<ShellWelcomeCard>(
        &profile_, base::BindRepeating(&ShellWelcomeTest::OnDone,
                                       base::Unretained(this)));
  }
  void OnDone(bool open_command_bar) {
    // Reading the state here shows the order: a callback that ran before the store would record 1
    // instead of 2.
    done_.push_back({open_command_bar, state()});
  }

  // Declared first, so it is destroyed last and outlives the profile and the pref service.
  base::test::TaskEnvironment task_environment_;
  ScopedTestingBrowserProcess process_;
  TestingPrefServiceSimple local_state_;
  base::ScopedTempDir temp_;
  TestingProfile profile_;
  struct Done {
    bool open_command_bar;
    int state_then;
    friend bool operator==(const Done&, const Done&) = default;
  };
  std::vector<Done> done_;
};

TEST_F(ShellWelcomeTest, DecisionByStoredStateProfileAndSwitch) {
  // A profile whose preference file this start makes is new.
  ProfileImpl fresh(temp_.GetPath().Append("Fresh"), "en-US");
  ASSERT_TRUE(fresh.IsNewProfile());
  ASSERT_FALSE(profile_.IsNewProfile());
  // The values index the profiles array in the loop below, so both orders must agree: 0 is null, 1
  // is profile_, 2 is fresh.
  enum ProfileKind { kNone, kExisting, kNew };
  const struct {
    const char* name;
    int state_before;
    ProfileKind profile;
    bool show_switch;
    bool shows;
    int state_after;
  } cases[] = {
      {"first decision, new profile", 0, kNew, false, true, 1},
      {"first decision, existing profile", 0, kExisting, false, false, 2},
      {"first decision without a profile", 0, kNone, false, false, 2},
      {"due: every new window shows it", 1, kExisting, false, true, 1},
      {"due, without a profile", 1, kNone, false, true, 1},
      {"done, even for a new profile", 2, kNew, false, false, 2},
      {"done, brought back by the switch", 2, kExisting, true, true, 1},
      {"undecided, the switch decides", 0, kExisting, true, true, 1},
      {"an unknown state shows nothing and stays", 7, kNew, false, false, 7},
      {"a negative state shows nothing and stays", -1, kNew, false, false, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Made anew for each case, so the switch of one case does not reach the next. Left in place,
    // it would turn the unknown state 7 into 1.
    base::test::ScopedCommandLine command_line;
    if (c.show_switch) {
      command_line.GetProcessCommandLine()->AppendSwitch(kShowWelcomeSwitch);
    }
    set_state(c.state_before);
    Profile* const profiles[] = {nullptr, &profile_, &fresh};
    Profile* profile = profiles[c.profile];
    EXPECT_EQ(ShouldShowWelcome(profile), c.shows);
    EXPECT_EQ(state(), c.state_after);
  }
}

TEST_F(ShellWelcomeTest, WithoutLocalStateNothingIsShownOrStored) {
  process_->SetLocalState(nullptr);
  base::test::ScopedCommandLine command_line;
  command_line.GetProcessCommandLine()->AppendSwitch(kShowWelcomeSwitch);
  ProfileImpl fresh(temp_.GetPath().Append("Fresh"), "en-US");
  EXPECT_FALSE(ShouldShowWelcome(&fresh));
  MarkWelcomeDone();
  ShowWelcomeAgain();
  // The card still closes when the user finishes.
  std::unique_ptr<ShellWelcomeCard> card = MakeCard();
  card->Finish();
  // OnDone reads the test's own pref service, which is detached here; the 0 shows that neither the
  // calls above nor the finish wrote to it.
  EXPECT_EQ(done_, (std::vector<Done>{{false, 0}}));
  EXPECT_EQ(state(), 0);
}

TEST_F(ShellWelcomeTest, MarkDoneAndShowAgainMoveTheState) {
  set_state(1);
  MarkWelcomeDone();
  EXPECT_EQ(state(), 2);
  // No window: only the state changes.
  ShowWelcomeAgain();
  EXPECT_EQ(state(), 1);
}

TEST_F(ShellWelcomeTest, FinishingStoresDoneBeforeTheWindowHears) {
  set_state(1);
  std::unique_ptr<ShellWelcomeCard> card = MakeCard();
  card->FinishAndOpenCommandBar();
  // Back to due, so the next recorded 2 has to come from Finish and not from the call before it.
  set_state(1);
  card->Finish();
  // A page may finish twice: the card asks each time.
  card->Finish();
  EXPECT_EQ(done_, (std::vector<Done>{{true, 2}, {false, 2}, {false, 2}}));
}

TEST_F(ShellWelcomeTest, OnlyTheRunsFirstCardIsAFirstShowAndOnlyOnce) {
  // Both cards exist before either is asked: which one is first is settled when a card is made,
  // not when it is asked.
  std::unique_ptr<ShellWelcomeCard> first = MakeCard();
  std::unique_ptr<ShellWelcomeCard> second = MakeCard();
  EXPECT_TRUE(first->TakeFirstShow());
  // Asked again (the page reloaded): no longer.
  EXPECT_FALSE(first->TakeFirstShow());
  EXPECT_FALSE(second->TakeFirstShow());
  // The run-wide flag stays set when the first card goes.
  first.reset();
  // A card shown again later in the run is no first show either.
  EXPECT_FALSE(MakeCard()->TakeFirstShow());
}

TEST_F(ShellWelcomeTest, TheCardShowsTheWelcomePageOverAClearBackground) {
  std::unique_ptr<ShellWelcomeCard> card = MakeCard();
  content::WebContents* page = card->web_view()->GetWebContents();
  ASSERT_TRUE(page);
  EXPECT_EQ(page->GetBrowserContext(), &profile_);
  EXPECT_EQ(page->GetLastCommittedURL(), GURL("chrome://welcome/"));
  // The web view's contents were created with the FROM_HERE of the card's constructor, so the
  // function name is the constructor's.
  EXPECT_EQ(std::string(card->web_view()->creator_location().function_name()),
            "ShellWelcomeCard");
  EXPECT_EQ(page->GetRenderWidgetHostView()->GetBackgroundColor(),
            std::optional<SkColor>(SK_ColorTRANSPARENT));
  EXPECT_STREQ(card->GetClassName(), "ShellWelcomeCard");
  EXPECT_STREQ(card->GetClassMetaData()->type_name(), "ShellWelcomeCard");
  card->SetBounds(0, 0, 700, 400);
  card->DeprecatedLayoutImmediately();
  EXPECT_EQ(card->web_view()->bounds(), gfx::Rect(0, 0, 700, 400));
}

TEST_F(ShellWelcomeTest, OpenImportRunsTheWindowsClosureWhenSet) {
  std::unique_ptr<ShellWelcomeCard> card = MakeCard();
  // Not set yet: nothing happens.
  card->OpenImport();
  int opened = 0;
  card->set_open_import(
      base::BindRepeating([](int* opened) { ++*opened; }, &opened));
  card->OpenImport();
  card->OpenImport();
  EXPECT_EQ(opened, 2);
  // Opening the import does not finish the welcome, so no finish is recorded.
  EXPECT_TRUE(done_.empty());
}

TEST_F(ShellWelcomeTest, ThePageFindsItsCardAndAChangedPageLeavesNoEntry) {
  std::unique_ptr<ShellWelcomeCard> first = MakeCard();
  std::unique_ptr<ShellWelcomeCard> second = MakeCard();
  const content::WebContents* first_page = first->web_view()->GetWebContents();
  content::WebContents* second_page = second->web_view()->GetWebContents();
  EXPECT_EQ(ShellWelcomeCard::FromWebContents(first_page), first.get());
  EXPECT_EQ(ShellWelcomeCard::FromWebContents(second_page), second.get());
  // The first card's web view now shows the second card's page. A removal by whatever the web view
  // holds at the end would drop the second card's entry and leave the first one's behind.
  first->web_view()->SetWebContents(second_page);
  first.reset();
  EXPECT_EQ(ShellWelcomeCard::FromWebContents(first_page), nullptr);
  EXPECT_EQ(ShellWelcomeCard::FromWebContents(second_page), second.get());
  second.reset();
  EXPECT_EQ(ShellWelcomeCard::FromWebContents(second_page), nullptr);
}

}  // namespace
}  // namespace halvex

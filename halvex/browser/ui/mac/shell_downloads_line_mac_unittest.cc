/*
 * Checks the summary rules on plain records first, then the two views and the confirmation card
 * against AppKit windows. The summary cases are one table run in English and Chinese. The view
 * tests share a fixture with a window, a presenter and a mock clock: they put a record in the
 * presenter, call update() by hand and read back frames, marks and layers. The panel tests queue
 * keys, clicks or a delayed task before the modal call, because that call blocks until it is
 * answered or ends.
 */
#include "halvex/browser/ui/mac/shell_downloads_line_mac.h"

#include <climits>
#include <string>
#include <vector>

#include "base/functional/bind.h"
#include "base/functional/callback_helpers.h"
#include "base/location.h"
#include "base/strings/string_number_conversions.h"
#include "base/task/sequenced_task_runner.h"
#include "base/test/task_environment.h"
#include "gtest/gtest.h"
#include "halvex/browser/core/test/scoped_ui_locale.h"
#include "mac/appkit/ns_application.h"
#include "mac/appkit/ns_screen.h"
#include "mac/appkit/ns_window.h"
#include "mac/appkit/ns_workspace.h"
#include "mac/test/event_generator.h"

namespace halvex {
namespace {

// Gives each item its own id from a counter that lives as long as the process, so ids differ
// between tests too and no test should rely on a certain value.
ShellDownloadItem Item(int32_t state,
                       int32_t percent,
                       const std::u16string& name = u"file.zip") {
  ShellDownloadItem item;
  static uint64_t next_id = 1;
  item.id = next_id++;
  item.name = name;
  item.state = state;
  item.percent = percent;
  return item;
}

// Leaves the other fields at their defaults; a test sets the flags and counters it needs
// afterwards.
ShellDownloads Downloads(std::vector<ShellDownloadItem> items) {
  ShellDownloads downloads;
  downloads.items = std::move(items);
  return downloads;
}

TEST(SummarizeDownloadsTest, RulesInBothLanguages) {
  // The record has a running download and an unseen failure as well, to show that one download to
  // review hides the progress and the dot.
  ShellDownloads review = Downloads({Item(0, 30), Item(5, 100)});
  review.needs_review = 1;
  review.unseen_failed = true;
  ShellDownloads many_review = Downloads({Item(5, 100)});
  many_review.needs_review = 3;
  ShellDownloads previous;
  previous.unfinished = {Item(3, 10), Item(3, 20)};
  ShellDownloads previous_one;
  previous_one.unfinished = {Item(3, 10)};
  // This list and the next hold the same four results, one failure and three completed, and differ
  // only in which comes first. That alone changes the text.
  ShellDownloads failed_first =
      Downloads({Item(3, 0), Item(2, 100), Item(2, 100), Item(2, 100)});
  failed_first.unseen_failed = true;
  ShellDownloads done_first =
      Downloads({Item(2, 100), Item(3, 0), Item(2, 100), Item(2, 100)});
  done_first.unseen_complete = true;
  ShellDownloads one_done = Downloads({Item(2, 100, u"report.pdf")});
  ShellDownloads cancelled = Downloads({Item(4, 0, u"gone.iso")});

  // One row per rule, with the expected text in both languages and each remaining field of the
  // summary. `what` names the row in a failure message.
  const struct {
    const char* what;
    ShellDownloads downloads;
    const char16_t* english;
    const char16_t* chinese;
    int32_t percent;
    bool progress;
    bool paused;
    bool alert;
    bool tip;
    NSColor dot;
  } cases[] = {
      {"review", review, u"1 download to review", u"1 个下载需要确认", -1,
       false, false, true, false, NSColor()},
      {"reviews", many_review, u"3 downloads to review", u"3 个下载需要确认",
       -1, false, false, true, false, NSColor()},
      {"one running", Downloads({Item(0, 42, u"a.dmg")}), u"Downloading a.dmg",
       u"正在下载 a.dmg", 42, true, false, false, false, NSColor()},
      {"one paused", Downloads({Item(1, 30, u"a.dmg")}), u"Paused a.dmg",
       u"已暂停 a.dmg", 30, true, true, false, false, NSColor()},
      {"two running", Downloads({Item(0, 40), Item(1, 51), Item(2, 100)}),
       u"Downloading 2 files", u"正在下载 2 个", 45, true, false, false, false,
       NSColor()},
      {"one unknown", Downloads({Item(0, 40), Item(0, -1)}),
       u"Downloading 2 files", u"正在下载 2 个", -1, true, false, false, false,
       NSColor()},
      {"percent INT_MIN", Downloads({Item(0, INT_MIN), Item(0, 50)}),
       u"Downloading 2 files", u"正在下载 2 个", -1, true, false, false, false,
       NSColor()},
      {"percent over 100", Downloads({Item(0, 150)}), u"Downloading file.zip",
       u"正在下载 file.zip", 100, true, false, false, false, NSColor()},
      {"previous run", previous, u"2 downloads didn't finish last time",
       u"上次有 2 个下载没完成", -1, false, false, false, true, NSColor()},
      {"previous run one", previous_one, u"1 download didn't finish last time",
       u"上次有 1 个下载没完成", -1, false, false, false, true, NSColor()},
      {"failed first", failed_first, u"1 download failed", u"1 个下载失败", -1,
       false, false, false, false, NSColor::systemRedColor()},
      {"done first", done_first, u"3 downloads done", u"3 个下载已完成", -1,
       false, false, false, false, NSColor::controlAccentColor()},
      {"one done", one_done, u"report.pdf", u"report.pdf", -1, false, false,
       false, false, NSColor()},
      {"unknown states", Downloads({Item(-1, 0, u"odd"), Item(6, 0)}), u"odd",
       u"odd", -1, false, false, false, false, NSColor()},
      {"cancelled", cancelled, u"gone.iso", u"gone.iso", -1, false, false,
       false, false, NSColor()},
      {"nothing", ShellDownloads(), u"", u"", -1, false, false, false, false,
       NSColor()},
  };
  for (const char* locale : {"en-US", "zh-CN"}) {
    // The locale is scoped to one pass of the loop, so each language is set for its rows and
    // undone before the next.
    test::ScopedUiLocale ui_locale(locale);
    const bool chinese = std::string(locale) == "zh-CN";
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << locale << " " << c.what);
      const DownloadsSummary s = SummarizeDownloads(c.downloads);
      EXPECT_EQ(s.text, chinese ? c.chinese : c.english);
      EXPECT_EQ(s.percent, c.percent);
      EXPECT_EQ(s.show_progress, c.progress);
      EXPECT_EQ(s.paused, c.paused);
      EXPECT_EQ(s.alert, c.alert);
      EXPECT_EQ(s.text_as_tip, c.tip);
      EXPECT_EQ(s.dot_color, c.dot);
    }
  }
  // Thousands of downloads: the mean does not overflow.
  std::vector<ShellDownloadItem> many(5000, Item(0, 100));
  // Repeats one item 5000 times, a total of 500000 that must still divide back to 100.
  EXPECT_EQ(SummarizeDownloads(Downloads(many)).percent, 100);
}

class DownloadsLineTest : public testing::Test {
 protected:
  // The window is shown so that views added to it count as visible, which update() requires before
  // it plays an effect.
  void SetUp() override {
    window_ = mac::Make<NSWindow>(NSMakeRect(100, 100, 300, 200));
    window_->makeKeyAndOrderFront(nullptr);
    presenter_ = mac::Make<HalvexDownloadsPresenter>();
  }
  void TearDown() override {
    // Reduce Motion belongs to the shared workspace and would leak into the next test if it stayed
    // on.
    NSWorkspace::sharedWorkspace()->SetReduceMotion(false);
    mac::test::ResetAppKitForTesting();
  }

  // The mock clock lets the tests step through the fades and delays exactly, without waiting.
  // Declared first, the environment outlives the window and the presenter.
  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  mac::Strong<NSWindow> window_;
  mac::Strong<HalvexDownloadsPresenter> presenter_;
};

TEST_F(DownloadsLineTest, LineLayoutFollowsTheSummary) {
  // This line is not put into a window. The counters in the records stay at 0, so no effect is
  // started and the layout is all that is checked.
  auto line = mac::Make<HalvexDownloadsLine>(presenter_.get());
  // The numbers below follow from this size: r is 260 - 16 = 244 and m is 40 / 2 = 20.
  line->setFrame({0, 0, 260, 40});
  EXPECT_EQ(line->accessibilityRole(), NSAccessibilityButtonRole);
  EXPECT_EQ(line->accessibilityLabel(), u"Downloads");
  const double r = 260 - 16;
  const double m = 20;

  presenter_->setDownloads(Downloads({Item(1, 30, u"movie.mp4")}));
  line->update();
  EXPECT_EQ(line->text(), u"Paused movie.mp4");
  EXPECT_EQ(line->percentField()->stringValue(), u"30%");
  EXPECT_FALSE(line->progress()->isHidden());
  EXPECT_TRUE(line->progress()->paused());
  EXPECT_TRUE(line->dot()->isHidden());
  EXPECT_EQ(line->icon()->frame(), (NSRect{16, m - 8, 16, 16}));
  EXPECT_EQ(line->percentField()->frame(), (NSRect{r - 40, m - 8, 40, 16}));
  const NSRect text = line->textField()->frame();
  EXPECT_EQ(NSMinX(text), 40);
  // The percentage is showing, so the text ends at 244 - 44 = 200 and is 160 wide. The bar shares
  // both edges with it.
  EXPECT_EQ(NSMaxX(text), r - 44);
  // With the bar showing, the text's bottom edge is at m + 2 = 22, whatever height the font gives.
  EXPECT_EQ(NSMinY(text), m - NSHeight(text) + 2);
  EXPECT_EQ(line->progress()->frame(), (NSRect{40, m + 6, r - 44 - 40, 3}));

  // The alert mark: no percentage, text ends 20 before the right edge.
  ShellDownloads review = Downloads({Item(5, 100), Item(0, 50)});
  // One item is running at 50, yet the review count takes over: the bar goes away and the
  // percentage left from the first update must be cleared.
  review.needs_review = 1;
  presenter_->setDownloads(review);
  line->update();
  EXPECT_FALSE(line->bang()->isHidden());
  EXPECT_TRUE(line->progress()->isHidden());
  EXPECT_EQ(line->percentField()->stringValue(), u"");
  EXPECT_EQ(NSMaxX(line->textField()->frame()), r - 20);
  EXPECT_EQ(line->bang()->frame(), (NSRect{r - 14, m - 7, 14, 14}));
  const NSRect centred = line->textField()->frame();
  // Without a bar the text returns to the vertical middle.
  EXPECT_EQ(NSMidY(centred), m);

  // A dot: the text ends 14 before the edge.
  ShellDownloads done = Downloads({Item(2, 100), Item(2, 100)});
  done.unseen_complete = true;
  presenter_->setDownloads(done);
  line->update();
  EXPECT_FALSE(line->dot()->isHidden());
  // Compares the colour on the layer itself, since that is where ShowMarks() puts it.
  EXPECT_EQ(line->dot()->layer()->backgroundColor,
            NSColor::controlAccentColor());
  EXPECT_EQ(line->dot()->frame(), (NSRect{r - 9, m - 3.5, 7, 7}));
  EXPECT_EQ(NSMaxX(line->textField()->frame()), r - 14);

  // A narrow line keeps a text width of at least 0.
  line->setFrameSize({30, 40});
  line->layout();
  EXPECT_EQ(NSWidth(line->textField()->frame()), 0);
}

TEST_F(DownloadsLineTest, ButtonTipMarksAndHits) {
  // The button sets its own size and title, so these hold before the first update().
  auto button = mac::Make<HalvexDownloadsButton>(presenter_.get());
  EXPECT_EQ(button->frame().size, (NSSize{22, 22}));
  EXPECT_EQ(button->toolTip(), u"Downloads");
  EXPECT_EQ(button->dot()->frame(), (NSRect{15, 1, 7, 7}));
  EXPECT_EQ(button->bang()->frame(), (NSRect{13, -3, 12, 12}));
  ShellDownloads previous;
  previous.unfinished = {Item(3, 10)};
  presenter_->setDownloads(previous);
  button->update();
  EXPECT_EQ(button->toolTip(), u"1 download didn't finish last time");
  EXPECT_EQ(button->accessibilityLabel(), button->toolTip());
  // A running download is now added while the unfinished one stays in the record. Running ones
  // come first in the summary, so the tip goes back to the title.
  previous.items = {Item(0, 5)};
  presenter_->setDownloads(previous);
  button->update();
  EXPECT_EQ(button->toolTip(), u"Downloads");
  // Any point on the button or its subviews is the button.
  window_->contentView()->addSubview(button.get());
  // The button now covers 50 to 72 both ways. The point 55, 55 is on it, over its subviews, and
  // 10, 10 is outside.
  button->setFrameOrigin({50, 50});
  EXPECT_EQ(window_->contentView()->hitTest(NSPoint{55, 55}), button.get());
  EXPECT_EQ(window_->contentView()->hitTest(NSPoint{10, 10}),
            window_->contentView());
}

TEST_F(DownloadsLineTest, StartEffectOnlyForANewCounterWhileVisible) {
  // Selects the fade instead of the flights, which leaves a sublayer on the line to look at.
  NSWorkspace::sharedWorkspace()->SetReduceMotion(true);
  auto line = mac::Make<HalvexDownloadsLine>(presenter_.get());
  line->setFrame({0, 0, 200, 40});
  window_->contentView()->addSubview(line.get());
  ShellDownloads downloads = Downloads({Item(0, 1)});
  // Differs from the 0 a new line starts with, so the first update counts as a new start.
  downloads.started = 1;
  presenter_->setDownloads(downloads);
  line->update();
  ASSERT_TRUE(line->layer());
  // The tint is found by the key its animation was added under, so the test does not depend on its
  // place among the sublayers.
  CALayer* tint = nullptr;
  for (const auto& sublayer : line->layer()->sublayers()) {
    if (sublayer->animationForKey("start")) {
      tint = sublayer.get();
    }
  }
  ASSERT_TRUE(tint);
  EXPECT_EQ(tint->cornerRadius, 8);
  // The lasting value is already 0 while the animation shows 1; the two are checked apart because
  // the difference keeps the tint from flashing at the end.
  EXPECT_EQ(tint->opacity, 0);
  EXPECT_EQ(tint->presentationOpacity(), 1);
  // Half of the 0.7 s fade, so the opacity is halfway from 1 to 0.
  task_environment_.FastForwardBy(base::Seconds(0.35));
  EXPECT_NEAR(tint->presentationOpacity(), 0.5, 1e-6);
  // Brings the total to 0.75 s, just past the end, when the completion block has taken the layer
  // off.
  task_environment_.FastForwardBy(base::Seconds(0.4));
  EXPECT_TRUE(line->layer()->sublayers().empty());

  // The same counter plays nothing; a hidden line records a new counter
  // without playing.
  line->update();
  EXPECT_TRUE(line->layer()->sublayers().empty());
  line->setHidden(true);
  downloads.started = 2;
  presenter_->setDownloads(downloads);
  line->update();
  line->setHidden(false);
  // The line is visible again, but counter 2 was stored while it was hidden, so there is no
  // difference left to react to.
  line->update();
  EXPECT_TRUE(line->layer()->sublayers().empty());
}

TEST_F(DownloadsLineTest, StartEffectFliesFromEachOrigin) {
  // Fixes the screen at 1600 by 1000 so that the flights do not depend on the machine running the
  // test.
  NSScreen::SetScreensForTesting(
      {{NSMakeRect(0, 0, 1600, 1000), NSMakeRect(0, 0, 1600, 975)}});
  auto line = mac::Make<HalvexDownloadsLine>(presenter_.get());
  line->setFrame({0, 0, 200, 40});
  window_->contentView()->addSubview(line.get());
  ShellDownloads downloads = Downloads({Item(0, 1)});
  downloads.started = 1;
  ShellDownloadOrigin origin;
  origin.rect = gfx::Rect(300, 200, 40, 20);
  // Left as it is made, with an empty rectangle.
  ShellDownloadOrigin empty;
  ShellDownloadOrigin negative;
  negative.rect = gfx::Rect(-5000, -5000, 30, 30);
  // The same origin appears twice and one lies at negative coordinates. Neither is dropped, so
  // four origins give three overlays.
  downloads.origins = {origin, empty, origin, negative};
  presenter_->setDownloads(downloads);
  line->update();
  // An empty origin flies nowhere; the others each get their overlay.
  EXPECT_EQ(window_->childWindows().size(), 3u);
  // The flights replace the fade, so the line must have no tint layer.
  EXPECT_FALSE(line->layer() && !line->layer()->sublayers().empty());
  task_environment_.FastForwardBy(base::Seconds(5));
}

// The panel under a real modal run, answered by queued events.
class DownloadsConfirmPanelTest : public DownloadsLineTest {
 protected:
  // Uses the environment of the base class, which is built before this member and destroyed after
  // it.
  mac::test::EventGenerator generator_{&task_environment_};
};

TEST_F(DownloadsConfirmPanelTest, WidthsAndPlaces) {
  // Round numbers for the placing checks: the parent's middle is at 500 across and its upper edge
  // at 700.
  window_->setFrame({100, 100, 800, 600}, false);
  const ShellConfirmRequest plain{u"Stop downloads?", u"Two are running.",
                                  u"Quit", u"Keep", u""};
  DownloadsConfirmCard card =
      MakeDownloadsConfirmCard(window_.get(), plain, base::DoNothing());
  EXPECT_EQ(NSWidth(card.card), 340);
  EXPECT_FALSE(card.merge);
  // With two choices cancel is the primary pill and stands at the right edge, confirm to its left.
  EXPECT_TRUE(card.cancel->primary());
  EXPECT_FALSE(card.confirm->primary());
  EXPECT_EQ(NSMaxX(card.cancel->frame()), 340 - 14);
  EXPECT_EQ(NSMaxX(card.confirm->frame()), NSMinX(card.cancel->frame()) - 8);
  EXPECT_EQ(card.title->frame().origin, (NSPoint{14, 14}));
  EXPECT_EQ(NSMinY(card.message->frame()), NSMaxY(card.title->frame()) + 4);
  EXPECT_EQ(NSMinY(card.cancel->frame()), NSMaxY(card.message->frame()) + 12);
  // The pill row is followed by a margin of 14, the same as at the top.
  EXPECT_EQ(NSHeight(card.card), NSMaxY(card.cancel->frame()) + 14);
  // Centred, its top at 32 % of the parent's height below the top edge.
  EXPECT_EQ(NSMidX(card.card), 500);
  EXPECT_EQ(NSMaxY(card.card), 700 - 192);
  EXPECT_EQ(card.panel->frame(), NSInsetRect(card.card, -40, -40));
  EXPECT_FALSE(card.panel->hasShadow());
  EXPECT_FALSE(card.panel->isOpaque());

  ShellConfirmRequest merge = plain;
  // A merge text is all it takes to turn the request into one with three choices. The order from
  // the right is then merge, confirm, cancel.
  merge.merge = u"Merge";
  card = MakeDownloadsConfirmCard(window_.get(), merge, base::DoNothing());
  EXPECT_EQ(NSWidth(card.card), 340);
  EXPECT_TRUE(card.merge->primary());
  EXPECT_FALSE(card.cancel->primary());
  EXPECT_EQ(NSMaxX(card.merge->frame()), 340 - 14);
  EXPECT_EQ(NSMaxX(card.confirm->frame()), NSMinX(card.merge->frame()) - 8);
  EXPECT_EQ(NSMaxX(card.cancel->frame()), NSMinX(card.confirm->frame()) - 8);

  // Long labels push the sum of the pills past 340, so the card has to grow. The 44 are the
  // margins and gaps around three pills.
  merge.confirm = u"Quit and stop every download now";
  merge.cancel = u"Keep every download running";
  merge.merge = u"Move the downloads to another window";
  card = MakeDownloadsConfirmCard(window_.get(), merge, base::DoNothing());
  EXPECT_EQ(NSWidth(card.card), card.confirm->fittingSize().width +
                                    card.cancel->fittingSize().width +
                                    card.merge->fittingSize().width + 44);
  EXPECT_GT(NSWidth(card.card), 340);
}

TEST_F(DownloadsConfirmPanelTest, AnswersByKeyAndPill) {
  const ShellConfirmRequest plain{u"Stop?", u"Running.", u"Quit", u"Keep", u""};
  ShellConfirmRequest merge = plain;
  merge.merge = u"Merge";
  // Return and Enter give the default answer, 0 without a merge choice and 2 with one; Escape
  // gives 0 in both. No key gives 1.
  const struct {
    const char* what;
    const ShellConfirmRequest* texts;
    uint16_t key;
    int answer;
  } keys[] = {{"Return, no merge", &plain, 36, 0},
              {"Enter, merge", &merge, 76, 2},
              {"Return, merge", &merge, 36, 2},
              {"Escape, no merge", &plain, 53, 0},
              {"Escape, merge", &merge, 53, 0}};
  for (const auto& c : keys) {
    SCOPED_TRACE(c.what);
    // The key is queued ahead of the call, since the call does not return until the modal loop has
    // handled it.
    generator_.Key(c.key, c.key == 53 ? u"\x1b" : u"\r");
    EXPECT_EQ(RunDownloadsConfirmPanel(window_.get(), *c.texts), c.answer);
    // After each run the panel must be off the parent and no modal window left, or the next row
    // would start from a dirty state.
    EXPECT_TRUE(window_->childWindows().empty());
    EXPECT_EQ(NSApp->modalWindow(), nullptr);
  }

  // A click on a pill: the panel shows at the parent, so click where the
  // confirm pill will be.
  DownloadsConfirmCard probe =
      MakeDownloadsConfirmCard(window_.get(), merge, base::DoNothing());
  const NSRect pill = probe.confirm->frame();
  // The pill's frame is in the card's flipped coordinates, measured down from the top, while the
  // screen counts upwards. Its vertical middle is therefore subtracted from the card's upper edge.
  const NSPoint at{NSMinX(probe.card) + NSMidX(pill),
                   NSMaxY(probe.card) - NSMidY(pill)};
  // The probe card was not shown; it has the same parent and texts as the one run below, so its
  // pill lies at the same place.
  generator_.MoveTo(at);
  generator_.PressLeft();
  generator_.ReleaseLeft();
  EXPECT_EQ(RunDownloadsConfirmPanel(window_.get(), merge), 1);

  // Nothing answers: 0.
  EXPECT_EQ(RunDownloadsConfirmPanel(window_.get(), plain), 0);
  // Without a parent the call returns before it builds a panel.
  EXPECT_EQ(RunDownloadsConfirmPanel(nullptr, plain), 0);
}

TEST_F(DownloadsConfirmPanelTest, TheParentClosingEndsTheRunSafely) {
  auto parent = mac::Make<NSWindow>(NSMakeRect(200, 200, 400, 300));
  parent->makeKeyAndOrderFront(nullptr);
  // A plain pointer for the call, because the delayed task empties `parent` while the call is
  // still running.
  NSWindow* raw = parent.get();
  // The window closes, and is freed, while the panel is up.
  base::SequencedTaskRunner::GetCurrentDefault()->PostDelayedTask(
      FROM_HERE,
      base::BindOnce(
          [](mac::Strong<NSWindow>* parent) {
            (*parent)->close();
            *parent = nullptr;
          },
          &parent),
      base::Seconds(1));
  // Taken from the mock clock, so the run's length can be compared exactly: it must end at the
  // moment the parent closes, 1 s in.
  const base::TimeTicks start = base::TimeTicks::Now();
  // The request has a merge choice, whose default key would answer 2. Getting 0 shows that closing
  // the parent cancels and does not act as the default.
  EXPECT_EQ(RunDownloadsConfirmPanel(
                raw, {u"Stop?", u"Running.", u"Quit", u"Keep", u"Merge"}),
            0);
  EXPECT_EQ(base::TimeTicks::Now() - start, base::Seconds(1));
  // Confirms that the window really was let go during the run, so the clean-up after the loop went
  // through without its parent.
  EXPECT_FALSE(parent);
}

}  // namespace
}  // namespace halvex

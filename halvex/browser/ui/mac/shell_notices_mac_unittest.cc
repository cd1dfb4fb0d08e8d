/*
 * Tests feed notice records to the cards, the sidebar stack, the bell and the page corner, then
 * compare frames, texts and delegate calls with exact values. Layout is started by hand: a test
 * sets the record, calls a layout method with a width, and only then reads frames or the clipped
 * state. Presses end in a recording delegate, at once for card actions and the corner, but through
 * a posted task for the stack's more line, so that test has to run the task environment. The set
 * of expanded texts outlives every view and is emptied after each test.
 */
#include "halvex/browser/ui/mac/shell_notices_mac.h"

#include <cmath>
#include <string>
#include <vector>

#include "base/strings/string_number_conversions.h"
#include "base/strings/utf_string_conversions.h"
#include "base/test/task_environment.h"
#include "gtest/gtest.h"
#include "halvex/browser/core/test/scoped_ui_locale.h"
#include "halvex/browser/window/shell_view_delegates.h"
#include "mac/appkit/ns_cursor.h"
#include "mac/appkit/ns_text.h"
#include "mac/appkit/ns_window.h"
#include "mac/appkit/ns_workspace.h"
#include "mac/test/event_generator.h"

namespace halvex {
namespace {

// Turns each call into a short string, in order of arrival. Comparing the whole list also catches
// calls that should not have come: pressing the first button of notice "n" must leave "press n 0"
// and nothing else.
class RecordingNoticesDelegate : public ShellNoticesDelegate {
 public:
  void PressNoticeButton(const std::string& id, int index) override {
    calls.push_back("press " + id + " " + base::NumberToString(index));
  }
  void OpenNoticeLink(const std::string& id) override {
    calls.push_back("link " + id);
  }
  void CloseNotice(const std::string& id) override {
    calls.push_back("close " + id);
  }
  void SetNoticesExpanded(bool expanded) override {
    calls.push_back(expanded ? "expand" : "fold");
  }
  void OnNoticeBellClicked() override { calls.push_back("bell"); }
  std::vector<std::string> calls;
};

// Sets only the id and the text; the other fields keep the record's defaults, so a test states
// just the parts it needs.
ShellNotice Notice(const std::string& id, const std::u16string& text) {
  ShellNotice notice;
  notice.id = id;
  notice.text = text;
  return notice;
}

// The ids run from "n0" and depend only on the position, so two records made with the same count
// hold the same notices. Tests rely on this when they change one field and expect only that
// difference to count.
ShellNotices Notices(size_t count, bool expanded = false) {
  ShellNotices notices;
  for (size_t i = 0; i < count; ++i) {
    notices.items.push_back(Notice("n" + base::NumberToString(i),
                                   u"Notice " + base::NumberToString16(i)));
  }
  notices.expanded = expanded;
  return notices;
}

// A text of more than three lines at the stack's usual card width.
const std::u16string kLongText =
    u"The page wants to show notifications and also asks for your location "
    u"and your camera, your microphone and access to the devices attached to "
    u"this computer, which is a lot for one page to ask all at once.";

class NoticesTest : public testing::Test {
 protected:
  // Notices() uses the same ids in many tests. Without the clear, a test that expanded "n0" would
  // make a later test's "n0" card start expanded, and its heights would be wrong.
  void TearDown() override {
    ExpandedNoticeTexts().clear();
    mac::test::ResetAppKitForTesting();
  }
  // With mock time nothing depends on the real clock, and posted tasks wait until a test runs
  // them. This lets a test look at the state between a press and its delivery.
  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  RecordingNoticesDelegate delegate_;
};

TEST_F(NoticesTest, IconTableAndMoreTexts) {
  const struct {
    int32_t icon;
    const char* symbol;
  } icons[] = {{1, "record.circle"},
               {4, "puzzlepiece.extension"},
               {9, "wrench.and.screwdriver"},
               {14, "exclamationmark.triangle"},
               {0, "info.circle"},
               {15, "info.circle"},
               {-1, "info.circle"},
               {INT32_MIN, "info.circle"}};
  // 0 and 15 lie just outside 1 and 14, which have symbols of their own, so an off-by-one in the
  // range check shows up here. The negative values, down to INT32_MIN, would break a lookup that
  // checked only the upper end.
  for (const auto& c : icons) {
    EXPECT_STREQ(NoticeSymbolForIcon(c.icon), c.symbol) << c.icon;
  }
  // English needs a singular for 1, while Chinese keeps one form for both counts. Both are checked
  // because the text follows the locale in force at the call.
  for (const char* locale : {"en-US", "zh-CN"}) {
    test::ScopedUiLocale ui_locale(locale);
    const bool chinese = std::string(locale) == "zh-CN";
    EXPECT_EQ(MoreNoticesText(1),
              chinese ? u"还有 1 条提醒" : u"1 more notice");
    EXPECT_EQ(MoreNoticesText(12),
              chinese ? u"还有 12 条提醒" : u"12 more notices");
  }
}

TEST_F(NoticesTest, CardLayouts) {
  // Icon tint: red for recording, orange when critical, else secondary.
  ShellNotice notice = Notice("a", u"Short text");
  notice.icon = 1;
  EXPECT_EQ(mac::Make<HalvexNoticeCard>(notice, &delegate_)
                ->icon()
                ->contentTintColor(),
            NSColor::systemRedColor());
  notice.icon = 3;
  notice.critical = true;
  EXPECT_EQ(mac::Make<HalvexNoticeCard>(notice, &delegate_)
                ->icon()
                ->contentTintColor(),
            NSColor::systemOrangeColor());

  // Everything present: title, text, progress, detail, link, close, and
  // buttons that wrap.
  notice.critical = false;
  // From here the record fills every optional part, so each frame below depends on the one above
  // it; a wrong gap moves everything after it.
  notice.title = u"Importing";
  notice.progress = 0.4;
  notice.detail = u"12 of 30";
  notice.link_text = u"Details";
  notice.closeable = true;
  for (const char* label : {"First button", "Second button", "Third"}) {
    notice.buttons.push_back({base::UTF8ToUTF16(label), u"", false, true});
  }
  auto card = mac::Make<HalvexNoticeCard>(notice, &delegate_);
  // At 200 wide the close button covers x 172 to 192, which leaves 8 at the right edge.
  const double w = 200;
  const double height = card->layoutForWidth(w);
  const double line =
      std::ceil(mac::DefaultLineHeightForFont(NSFont::systemFontOfSize(13)));
  EXPECT_EQ(card->icon()->frame(), (NSRect{10, 9, 16, 16}));
  EXPECT_EQ(card->close()->frame(), (NSRect{w - 28, 7, 20, 20}));
  EXPECT_EQ(card->closeIcon()->frame(), (NSRect{4, 4, 12, 12}));
  // The text column runs from 34 to 4 before the close button: 200 - 28 - 4 = 168, less 34 gives
  // 134. Title and text must not run under the button.
  const double t = (w - 28 - 4) - 34;
  EXPECT_EQ(NSMinX(card->title()->frame()), 34);
  EXPECT_EQ(NSWidth(card->text()->frame()), t);
  const double text_y = NSMaxY(card->title()->frame()) + 2;
  EXPECT_EQ(NSMinY(card->text()->frame()), text_y);
  const double after_text = NSMaxY(card->text()->frame());
  // Below the text the close button is out of the way, so the bar is wider than the text: 200 - 42
  // = 158, from 34 to 8 before the right edge.
  EXPECT_EQ(card->progress()->frame(),
            (NSRect{34, after_text + 5, w - 42, 10}));
  // The bar takes 17 below the text, 5 of gap, 10 of bar and 2 after it; the detail starts another
  // 2 lower.
  EXPECT_EQ(NSMinY(card->detail()->frame()), after_text + 17 + 2);
  const double link_y = NSMaxY(card->detail()->frame()) + 1;
  EXPECT_EQ(NSMinY(card->link()->frame()), link_y);
  EXPECT_EQ(NSHeight(card->link()->frame()), line);
  const double buttons_y = link_y + line + 7;
  ASSERT_EQ(card->buttons().size(), 3u);
  EXPECT_EQ(card->buttons()[0]->frame().origin, (NSPoint{34, buttons_y}));
  // The second does not fit beside the first: a new line 28 lower.
  EXPECT_EQ(card->buttons()[1]->frame().origin, (NSPoint{34, buttons_y + 28}));
  const NSRect last = card->buttons()[2]->frame();
  // The last button is 23 high. The 25 is the icon's bottom edge, 9 + 16, so a card with little
  // text still holds its icon; 8 is the bottom margin.
  EXPECT_EQ(height, std::max(NSMinY(last) + 23, 25.0) + 8);
  EXPECT_EQ(card->progress()->FilledFraction(), 0.4);

  // A single button wider than the card is narrowed; an empty text takes
  // no height; a bare card is at least 33 high.
  ShellNotice wide = Notice("w", u"");
  wide.buttons.push_back({std::u16string(300, u'W'), u"tip", true, true});
  auto wide_card = mac::Make<HalvexNoticeCard>(wide, &delegate_);
  // At 120 wide only 120 - 42 = 78 is left for a button, far less than 300 wide letters need. The
  // button must shrink, since moving it to another line would not help.
  wide_card->layoutForWidth(120);
  EXPECT_EQ(NSWidth(wide_card->buttons()[0]->frame()), 120 - 42);
  EXPECT_TRUE(wide_card->text()->isHidden());
  EXPECT_EQ(wide_card->buttons()[0]->toolTip(), u"tip");
  // With no content below it the icon decides the height: 25 + 8 = 33.
  EXPECT_EQ(mac::Make<HalvexNoticeCard>(Notice("e", u""), &delegate_)
                ->layoutForWidth(200),
            33);

  // Compact: one line, buttons from the right, always 30 high.
  ShellNotice compact = notice;
  // The copy keeps its title, link, detail and close flag, so the hidden views checked below show
  // that the compact layout leaves out parts the record does have.
  compact.compact = true;
  auto small = mac::Make<HalvexNoticeCard>(compact, &delegate_);
  EXPECT_EQ(small->LayoutAsNotice(300), 30);
  // The icon is centred in the line: (30 - 16) / 2 = 7.
  EXPECT_EQ(small->icon()->frame(), (NSRect{10, 7, 16, 16}));
  // Placed right to left in order: the first button is rightmost.
  const NSRect rightmost = small->buttons().front()->frame();
  EXPECT_EQ(NSMaxX(rightmost), 300 - 8);
  EXPECT_EQ(NSMinY(rightmost), 4);
  EXPECT_TRUE(small->title()->isHidden());
  EXPECT_TRUE(small->close()->isHidden());
  // One line may cut the text, so the tool tip carries it in full.
  EXPECT_EQ(small->text()->toolTip(), compact.text);
  // Three buttons share the line with the text, which must still get at least 20 and never a zero
  // or negative width.
  EXPECT_GE(NSWidth(small->text()->frame()), 20);
}

TEST_F(NoticesTest, ClippedTextAndBadInput) {
  // A null delegate is allowed. Clipping depends on the width, so clipped() means something only
  // after the layout call.
  auto card = mac::Make<HalvexNoticeCard>(Notice("long", kLongText), nullptr);
  card->layoutForWidth(220);
  ASSERT_TRUE(card->clipped());
  const double line =
      std::ceil(mac::DefaultLineHeightForFont(NSFont::systemFontOfSize(13)));
  EXPECT_EQ(NSHeight(card->text()->frame()), 3 * line);
  EXPECT_EQ(card->text()->toolTip(), kLongText);
  EXPECT_EQ(card->text()->maximumNumberOfLines(), 3);

  // A megabyte of text with bidi controls and lone surrogates lays out and
  // stays folded.
  std::u16string huge(1 << 19, u'a');
  huge[10] = 0x202E;
  huge[20] = 0xD800;
  // Spaces every 80 units give the line breaker places to break, so the text is not one endless
  // word.
  for (size_t i = 100; i < huge.size(); i += 80) {
    huge[i] = u' ';
  }
  auto big = mac::Make<HalvexNoticeCard>(Notice("big", huge), nullptr);
  const double height = big->layoutForWidth(220);
  EXPECT_TRUE(big->clipped());
  // Unfolded, half a million characters would take thousands of lines. A height under 200 shows
  // that only the three folded lines count.
  EXPECT_LT(height, 200);

  // Out-of-range progress values are held inside the bar; NaN shows none.
  ShellNotice progress = Notice("p", u"x");
  // -0.0 is not less than zero, so it still counts as a value and shows an empty bar, unlike -1,
  // which means no bar. 2.0 is held at a full one.
  for (double value : {2.0, -0.0}) {
    progress.progress = value;
    auto bar_card = mac::Make<HalvexNoticeCard>(progress, nullptr);
    ASSERT_TRUE(bar_card->progress()) << value;
    EXPECT_EQ(bar_card->progress()->FilledFraction(), value > 1 ? 1 : 0);
  }
  // Every ordered comparison with NaN is false. A test for "less than zero" would therefore let it
  // through and show a bar, which this check rules out.
  progress.progress = std::nan("");
  EXPECT_FALSE(mac::Make<HalvexNoticeCard>(progress, nullptr)->progress());
}

TEST_F(NoticesTest, InPlaceUpdateTakesOnlyProgressAndDetail) {
  ShellNotice shown = Notice("dl", u"Downloading");
  shown.progress = 0.2;
  shown.detail = u"2 MB";
  struct Case {
    const char* what;
    void (*change)(ShellNotice*);
    bool kept;
  } cases[] = {
      {"progress and detail",
       [](ShellNotice* n) {
         n->progress = 0.3;
         n->detail = u"3 MB";
       },
       true},
      {"loses the bar", [](ShellNotice* n) { n->progress = -1; }, false},
      {"loses the detail", [](ShellNotice* n) { n->detail.clear(); }, false},
      {"new text", [](ShellNotice* n) { n->text = u"Other"; }, false},
      {"button enabled",
       [](ShellNotice* n) {
         n->buttons.push_back({u"Stop", u"", false, false});
       },
       false},
  };
  // Each case starts from a new card and a copy of the same record, so one case's change cannot
  // leak into the next.
  for (const Case& c : cases) {
    auto card = mac::Make<HalvexNoticeCard>(shown, nullptr);
    card->layoutForWidth(200);
    // Kept to show that an accepted update leaves the card's size and place alone; this is what
    // makes frequent progress updates cheap.
    const NSRect frame = card->frame();
    ShellNotice next = shown;
    c.change(&next);
    EXPECT_EQ(card->updateWithNotice(next), c.kept) << c.what;
    // The update is all or nothing. After a refusal the card must still hold the old record, even
    // if progress or detail also differed, so that its views and its record agree.
    EXPECT_EQ(card->notice(), c.kept ? next : shown) << c.what;
    EXPECT_EQ(card->frame(), frame) << c.what;
    if (c.kept) {
      // The new values must reach the visible controls too, not just the stored record.
      EXPECT_DOUBLE_EQ(card->progress()->doubleValue(), 0.3);
      EXPECT_EQ(card->detail()->stringValue(), u"3 MB");
    }
  }
}

TEST_F(NoticesTest, DisabledButtonIgnoresEveryPress) {
  ShellNotice notice = Notice("n", u"Text");
  notice.buttons = {{u"Allow", u"", true, true}, {u"Block", u"", false, false}};
  auto card = mac::Make<HalvexNoticeCard>(notice, &delegate_);
  card->layoutForWidth(260);
  HalvexNoticeButton* enabled = card->buttons()[0].get();
  HalvexNoticeButton* disabled = card->buttons()[1].get();
  EXPECT_EQ(disabled->attributes().color, NSColor::tertiaryLabelColor());
  EXPECT_EQ(enabled->attributes().color,
            NSColor::alternateSelectedControlTextColor());
  // hitTest takes a point in the superview's coordinates, so the middle comes from the frame and
  // not from the bounds.
  EXPECT_EQ(disabled->hitTest(
                NSPoint{NSMidX(disabled->frame()), NSMidY(disabled->frame())}),
            nullptr);
  // An accessibility press does not pass through hit testing, so the button has to refuse it
  // separately, and it reports false.
  EXPECT_FALSE(disabled->accessibilityPerformPress());
  EXPECT_TRUE(enabled->accessibilityPerformPress());
  // No task was run, so card buttons report at once. The single entry also shows that the disabled
  // button sent nothing.
  EXPECT_EQ(delegate_.calls, std::vector<std::string>{"press n 0"});
  EXPECT_EQ(enabled->fittingWidth(),
            std::ceil(mac::SizeOfText(u"Allow", NSFont::systemFontOfSize(
                                                    12, NSFontWeightMedium))
                          .width) +
                18);
}

TEST_F(NoticesTest, StackCountsTextsAndHeights) {
  for (const char* locale : {"en-US", "zh-CN"}) {
    test::ScopedUiLocale ui_locale(locale);
    const bool chinese = std::string(locale) == "zh-CN";
    const struct {
      size_t count;
      bool expanded;
      size_t cards;
      const char16_t* more_en;
      const char16_t* more_zh;
    } cases[] = {{0, false, 0, nullptr, nullptr},
                 {1, false, 1, nullptr, nullptr},
                 {2, false, 2, nullptr, nullptr},
                 {3, false, 2, u"1 more notice", u"还有 1 条提醒"},
                 {5, false, 2, u"3 more notices", u"还有 3 条提醒"},
                 {3, true, 3, u"Show less", u"收起"},
                 {100, true, 100, u"Show less", u"收起"}};
    // The stack is made inside the locale's scope, since its label and the more line's text are
    // set in the language in force.
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << locale << " " << c.count);
      auto stack = mac::Make<HalvexNoticesStack>();
      stack->setNotices(Notices(c.count, c.expanded));
      EXPECT_EQ(stack->cards().size(), c.cards);
      EXPECT_EQ(stack->isHidden(), c.count == 0);
      EXPECT_EQ(stack->accessibilityLabel(), chinese ? u"提醒" : u"Notices");
      if (!c.more_en) {
        EXPECT_EQ(stack->moreButton(), nullptr);
      } else {
        ASSERT_TRUE(stack->moreButton());
        EXPECT_EQ(stack->moreButton()->text(), chinese ? c.more_zh : c.more_en);
        EXPECT_TRUE(stack->moreButton()->row());
      }
      const double height = stack->layoutForWidth(240, 1000);
      // Leaving early also protects the sum below: with no cards, c.cards - 1 would wrap around to
      // a huge unsigned number.
      if (c.count == 0) {
        EXPECT_EQ(height, 0);
        continue;
      }
      double cards = 0;
      for (const auto& card : stack->cards()) {
        EXPECT_EQ(NSMinX(card->frame()), 10);
        // 10 is kept free on both sides: 240 - 20 = 220.
        EXPECT_EQ(NSWidth(card->frame()), 220);
        cards += NSHeight(card->frame());
      }
      cards += 4 * (c.cards - 1);
      // The more line takes 32: 4 above it, 24 for the line and 4 below. Without it just 4 is
      // added.
      const double extra = stack->moreButton() ? 32 : 4;
      // The hundred cards reach the limit: at 33 or more each, with 99 gaps of 4, they need at
      // least 3696 and are cut to 1000 - 32 = 968, so the answer is exactly 1000. The rest is
      // reached by scrolling.
      EXPECT_EQ(height, std::min(cards, 1000 - extra) + extra);
      if (stack->moreButton()) {
        EXPECT_EQ(stack->moreButton()->frame(),
                  (NSRect{10, height - 32 + 4, 220, 24}));
      }
      // A tight height keeps at least 24 for the cards.
      EXPECT_EQ(stack->layoutForWidth(240, 10), 24 + extra);
    }
  }
}

TEST_F(NoticesTest, ProgressUpdatesKeepCardsAndOtherChangesRebuild) {
  auto stack = mac::Make<HalvexNoticesStack>();
  stack->setDelegate(&delegate_);
  ShellNotices notices = Notices(3);
  // The bar has to be there from the start, since going from no bar to a bar counts as a change
  // that rebuilds.
  notices.items[1].progress = 0.1;
  stack->setNotices(notices);
  const HalvexNoticeCard* second = stack->cards()[1].get();
  EXPECT_EQ(stack->rebuild_count(), 1);
  // Thirty updates a second of the progress: the cards stay.
  for (int i = 0; i < 30; ++i) {
    // The first value is 0.0, which still shows a bar, so even that step is a pure progress
    // change.
    notices.items[1].progress = i / 30.0;
    stack->setNotices(notices);
  }
  EXPECT_EQ(stack->rebuild_count(), 1);
  // The same address shows that the card itself was kept; a view made anew would lose hover or a
  // press in progress.
  EXPECT_EQ(stack->cards()[1].get(), second);
  EXPECT_DOUBLE_EQ(second->progress()->doubleValue(), 29 / 30.0);
  // A change to the hidden third notice's text rebuilds.
  notices.items[2].text = u"changed";
  // The folded stack has no card for the third notice, so the comparison has to cover the whole
  // record and not only what the cards show.
  stack->setNotices(notices);
  EXPECT_EQ(stack->rebuild_count(), 2);
  // The same record again does nothing.
  stack->setNotices(notices);
  EXPECT_EQ(stack->rebuild_count(), 2);
}

TEST_F(NoticesTest, MoreIsPostedAndSkippedOnceTheStackIsGone) {
  auto stack = mac::Make<HalvexNoticesStack>();
  stack->setDelegate(&delegate_);
  stack->setNotices(Notices(3));
  // The press reports success although the delegate has heard nothing yet. The delay lets the
  // press finish first, so a delegate that replies with new notices does not rebuild the stack in
  // the middle of it.
  ASSERT_TRUE(stack->moreButton()->accessibilityPerformPress());
  EXPECT_TRUE(delegate_.calls.empty());
  task_environment_.RunUntilIdle();
  EXPECT_EQ(delegate_.calls, std::vector<std::string>{"expand"});

  // Expanded, the line reads "Show less", so a delivered press would add "fold" to the list.
  stack->setNotices(Notices(3, true));
  stack->moreButton()->accessibilityPerformPress();
  // The stack goes away while its task is still queued. The task holds a weak pointer and must do
  // nothing, so the list stays at the one earlier "expand".
  stack = nullptr;
  task_environment_.RunUntilIdle();
  EXPECT_EQ(delegate_.calls, std::vector<std::string>{"expand"});
}

TEST_F(NoticesTest, CardActionsStopOnceDetached) {
  ShellNotice notice = Notice("n", u"Text");
  notice.link_text = u"More";
  notice.closeable = true;
  notice.buttons = {{u"OK", u"", true, true}};
  auto stack = mac::Make<HalvexNoticesStack>();
  stack->setDelegate(&delegate_);
  ShellNotices notices;
  notices.items = {notice};
  stack->setNotices(notices);
  HalvexNoticeCard* card = stack->cards()[0].get();
  card->link()->accessibilityPerformPress();
  card->close()->accessibilityPerformPress();
  card->buttons()[0]->accessibilityPerformPress();
  EXPECT_EQ(delegate_.calls,
            (std::vector<std::string>{"link n", "close n", "press n 0"}));
  EXPECT_EQ(card->close()->toolTip(), u"Close");
  // Detaching the stack must also reach cards that already exist, since each keeps its own
  // delegate pointer. Otherwise this press would call a delegate that may be gone.
  stack->setDelegate(nullptr);
  card->buttons()[0]->accessibilityPerformPress();
  EXPECT_EQ(delegate_.calls.size(), 3u);
}

TEST_F(NoticesTest, ClickedClippedCardExpandsAndIsKeptAcrossRebuilds) {
  // Real mouse events and cursor lookups need a window, so the stack is hosted in one instead of
  // being called directly.
  auto window = mac::Make<NSWindow>(NSMakeRect(100, 100, 300, 500));
  window->makeKeyAndOrderFront(nullptr);
  auto host = mac::Make<HalvexFlippedView>(NSMakeRect(0, 0, 300, 500));
  window->setContentView(host.get());
  auto stack = mac::Make<HalvexNoticesStack>(NSMakeRect(0, 0, 260, 500));
  host->addSubview(stack.get());
  ShellNotices notices = Notices(2);
  notices.items[0].text = kLongText;
  stack->setNotices(notices);
  stack->layoutForWidth(260, 500);
  HalvexNoticeCard* card = stack->cards()[0].get();
  ASSERT_TRUE(card->clipped());
  const double folded = NSHeight(card->frame());

  // Cleared so that the flag checked after the click can only come from the click.
  host->setNeedsLayout(false);
  mac::test::EventGenerator generator(&task_environment_);
  generator.MoveTo(mac::test::EventGenerator::CenterOf(card->text()));
  generator.PressLeft();
  generator.ReleaseLeft();
  generator.Run();
  EXPECT_TRUE(card->expanded());
  // The click only switches the state and asks the host for layout. The card keeps its old height
  // until the stack is laid out again below.
  EXPECT_TRUE(host->needsLayout());
  // The clipped text shows the pointing hand; the card's edge does not.
  const NSRect text =
      card->text()->convertRectToView(card->text()->bounds(), nullptr);
  // cursorAtPoint takes window coordinates, hence the conversion to a null view above. The card
  // has not been laid out since the click, so its text still counts as clipped.
  EXPECT_EQ(window->cursorAtPoint({NSMidX(text), NSMidY(text)}),
            NSCursor::pointingHandCursor());
  EXPECT_TRUE(ExpandedNoticeTexts().count("n0"));
  stack->layoutForWidth(260, 500);
  EXPECT_GT(NSHeight(card->frame()), folded);
  // With the whole text visible the tool tip has nothing to add and is emptied.
  EXPECT_EQ(card->text()->toolTip(), u"");

  // Rebuilt (a third notice came): the card is new and still expanded.
  notices.items.push_back(Notice("n9", u"Third"));
  stack->setNotices(notices);
  EXPECT_NE(stack->cards()[0].get(), card);
  // The new card knows its state from the process-wide set of ids, as the old card's own flag went
  // away with it.
  EXPECT_TRUE(stack->cards()[0]->expanded());
  // Once the notice is gone, the next rebuild forgets it.
  notices.items.erase(notices.items.begin());
  stack->setNotices(notices);
  // Rebuilding drops ids that are no longer in the record. The set therefore cannot grow without
  // end, and a later notice with the same id starts folded.
  EXPECT_FALSE(ExpandedNoticeTexts().count("n0"));
}

TEST_F(NoticesTest, BellCountsAndDrawing) {
  for (const char* locale : {"en-US", "zh-CN"}) {
    test::ScopedUiLocale ui_locale(locale);
    auto bell = mac::Make<HalvexNoticesBell>();
    EXPECT_EQ(bell->toolTip(),
              std::string(locale) == "zh-CN" ? u"提醒" : u"Notices");
  }
  auto bell = mac::Make<HalvexNoticesBell>();
  EXPECT_EQ(bell->frame().size, (NSSize{22, 22}));
  const struct {
    unsigned count;
    bool critical;
    bool badge;
  } cases[] = {{0, false, false},
               {1, true, false},
               {2, false, true},
               {1000000, true, true}};
  // One bell goes through all cases, so each state must fully undo the one before: the critical
  // case hides the background and the next has to bring it back.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    bell->setCount(c.count, c.critical);
    EXPECT_EQ(bell->accessibilityValue(), base::NumberToString16(c.count));
    // The orange disc takes the place of the normal background, so the two never show together.
    EXPECT_EQ(bell->background()->isHidden(), c.critical);
    EXPECT_EQ(bell->icon()->contentTintColor(),
              c.critical ? NSColor::whiteColor() : NSColor::labelColor());
    NSDisplayList list;
    NSGraphicsContext::BeginRecording(&list);
    // Drawing is recorded as a list of items. The number is the only text the bell draws, so any
    // text item means a badge, and a count of 1 must give none even when critical.
    bell->Record(&list, 0);
    NSGraphicsContext::EndRecording();
    bool text = false;
    for (const NSDisplayGroup& group : list.groups) {
      for (const NSDisplayItem& item : group.items) {
        text = text || item.kind == NSDisplayItem::Kind::kText;
      }
    }
    EXPECT_EQ(text, c.badge);
  }
}

TEST_F(NoticesTest, CornerShowsCriticalCardsAboveTheBell) {
  auto corner = mac::Make<HalvexNoticesCorner>(NSMakeRect(0, 0, 400, 300));
  corner->setDelegate(&delegate_);
  ShellNotices notices = Notices(3);
  notices.items[1].critical = true;
  corner->setNotices(notices);
  // Only "n1" is critical and gets a card. The line counts the other two, 3 - 1 = 2, while the
  // bell counts all three.
  ASSERT_EQ(corner->cards().size(), 1u);
  ASSERT_TRUE(corner->moreButton());
  EXPECT_EQ(corner->moreButton()->text(), u"2 more notices");
  EXPECT_EQ(corner->bell()->count(), 3u);
  EXPECT_TRUE(corner->bell()->critical());
  // Not shown yet: bell and popover hidden.
  EXPECT_TRUE(corner->bell()->isHidden());
  EXPECT_TRUE(corner->popover()->isHidden());
  EXPECT_EQ(corner->keyBell(), nullptr);

  const NSRect bell{12, 260, 22, 22};
  corner->setBellFrame(bell, true);
  EXPECT_FALSE(corner->bell()->isHidden());
  EXPECT_EQ(corner->bell()->frame(), bell);
  EXPECT_FALSE(corner->popover()->isHidden());
  EXPECT_EQ(corner->keyBell(), corner->bell());
  const NSRect popover = corner->popover()->frame();
  EXPECT_EQ(NSWidth(popover), 280);
  EXPECT_EQ(NSMinX(popover), 5);
  // The popover ends 6 above the bell's top edge, at 254, and grows upwards from there.
  EXPECT_EQ(NSMaxY(popover), 260 - 6);
  // From top to bottom: 6 of padding, the card, a gap of 4, the line of 24 and 6 of padding.
  EXPECT_EQ(NSHeight(popover),
            6 + NSHeight(corner->cards()[0]->frame()) + 4 + 24 + 6);
  // A narrow corner narrows the popover; its clicks on empty parts pass.
  corner->setFrameSize({100, 300});
  // 6 is kept free on each side: 100 - 12 = 88. The new size alone has to move the popover, as
  // setBellFrame is not called again.
  EXPECT_EQ(NSWidth(corner->popover()->frame()), 88);
  // The corner lies over the page, so a point outside its bell and popover must hit nothing, or it
  // would swallow clicks meant for the page.
  EXPECT_EQ(corner->hitTest(NSPoint{90, 10}), nullptr);

  corner->moreButton()->accessibilityPerformPress();
  corner->bell()->accessibilityPerformPress();
  // The corner's more line reports a bell click and not "expand", and both presses arrive without
  // running a task.
  EXPECT_EQ(delegate_.calls, (std::vector<std::string>{"bell", "bell"}));

  // Without critical notices: the bell alone; with none, nothing.
  corner->setNotices(Notices(2));
  EXPECT_TRUE(corner->popover()->isHidden());
  EXPECT_FALSE(corner->bell()->critical());
  EXPECT_FALSE(corner->bell()->isHidden());
  // The bell is still allowed to show here; the empty record alone hides it.
  corner->setNotices(ShellNotices());
  EXPECT_TRUE(corner->bell()->isHidden());
  corner->setBellFrame(bell, false);
  EXPECT_TRUE(corner->bell()->isHidden());
}

}  // namespace
}  // namespace halvex

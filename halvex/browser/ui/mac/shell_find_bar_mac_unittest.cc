/*
 * Tests the find bar and its tab against a fake delegate that records each report as a short
 * string. States go in through setState, keys and clicks through the event generator, and Take is
 * compared with the expected reports. Field focus is judged by whether the field has an editor,
 * which needs the real window the fixture builds. The English locale is set before the views are
 * made, because they read their labels while being constructed.
 */
#include "halvex/browser/ui/mac/shell_find_bar_mac.h"

#include <string>
#include <vector>

#include "base/test/task_environment.h"
#include "gtest/gtest.h"
#include "halvex/browser/core/test/scoped_ui_locale.h"
#include "halvex/browser/ui/mac/shell_bar_controls_mac.h"
#include "halvex/browser/ui/mac/test/fake_shell_page_overlay_delegate.h"
#include "mac/appkit/ns_event.h"
#include "mac/appkit/ns_window.h"
#include "mac/test/event_generator.h"

namespace halvex {
namespace {

class FindBarTest : public testing::Test {
 protected:
  // The window is made key after the bar has been added, so a state that asks for focus can start
  // editing at once.
  void SetUp() override {
    mac::test::ResetAppKitForTesting();
    window_ = mac::Make<NSWindow>(NSMakeRect(0, 0, 800, 400));
    bar_ = mac::Make<HalvexFindBar>(&delegate_);
    bar_->setFrame(NSMakeRect(100, 300, 320, 36));
    window_->contentView()->addSubview(bar_.get());
    window_->makeKeyAndOrderFront(nullptr);
  }
  void TearDown() override { mac::test::ResetAppKitForTesting(); }

  bool FieldFocused() { return bar_->field()->currentEditor() != nullptr; }

  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  test::ScopedUiLocale locale_{"en-US"};
  mac::test::EventGenerator generator_{&task_environment_};
  // Declared before window_ and bar_, and so destroyed after them. The bar holds a plain pointer
  // to it.
  FakeShellPageOverlayDelegate delegate_;
  mac::Strong<NSWindow> window_;
  mac::Strong<HalvexFindBar> bar_;
};

TEST_F(FindBarTest, BarWidthsPlaceTheButtonsGroundAndCount) {
  struct Case {
    double width;
    double ground;
  };
  // 119 and 120 sit on either side of the point where the ground's width, the bar's width minus
  // 120, stops being clamped. 200 gives a ground of 80, too narrow for icon, count and field
  // together, so the field's width is clamped as well.
  for (const Case& c : {Case{0, 0}, Case{119, 0}, Case{120, 0}, Case{200, 80},
                        Case{320, 200}}) {
    SCOPED_TRACE(c.width);
    bar_->setFrame(NSMakeRect(0, 0, c.width, 36));
    EXPECT_EQ(NSMakeRect(4, 4, c.ground, 28), bar_->ground()->frame());
    // Buttons are 24 wide in steps of 28 from the right edge. Their y is 36 / 2 - 12 = 6.
    EXPECT_EQ(NSMakeRect(c.width - 28, 6, 24, 24), bar_->close()->frame());
    EXPECT_EQ(NSMakeRect(c.width - 56, 6, 24, 24), bar_->fold()->frame());
    EXPECT_EQ(NSMakeRect(c.width - 84, 6, 24, 24), bar_->next()->frame());
    EXPECT_EQ(NSMakeRect(c.width - 112, 6, 24, 24), bar_->previous()->frame());
    EXPECT_EQ(44, bar_->count()->frame().size.width);
    // The count ends 10 inside the ground. For 320 that is 4 + 200 - 10 = 194.
    EXPECT_EQ(4 + c.ground - 10, NSMaxX(bar_->count()->frame()));
    EXPECT_EQ(NSMakeRect(14, 11, 14, 14), bar_->icon()->frame());
    EXPECT_GE(bar_->field()->frame().size.width, 0);
    EXPECT_EQ(34, NSMinX(bar_->field()->frame()));
  }
}

// The steps run on one bar and build on each other: whether a serial counts as new depends on the
// step before, so their order matters.
TEST_F(FindBarTest, StatesSetTheFieldCountButtonsAndFocus) {
  struct Step {
    const char* name;
    ShellFindBarState state;
    // Typed into the field before the state comes.
    std::u16string typed;
    bool hidden;
    std::u16string field;
    std::u16string count;
    bool red;
    bool enabled;
    bool focused;
  };
  // The arguments follow the order shown, text, current, total, searched, focus serial, text
  // serial, folded.
  auto state = [](bool shown, std::u16string text, int current, int total,
                  bool searched, int focus, int text_serial, bool folded) {
    ShellFindBarState s;
    s.shown = shown;
    s.text = std::move(text);
    s.current = current;
    s.total = total;
    s.searched = searched;
    s.focus_serial = focus;
    s.text_serial = text_serial;
    s.folded = folded;
    return s;
  };
  const Step steps[] = {
      {"not shown", state(false, u"x", 0, 0, false, 0, 0, false), u"", true,
       u"", u"", false, false, false},
      {"shown and focused", state(true, u"abc", 0, 0, false, 1, 1, false), u"",
       false, u"abc", u"", false, false, true},
      {"no match after a search", state(true, u"abc", 0, 0, true, 1, 1, false),
       u"", false, u"abc", u"0/0", true, false, true},
      {"the user types; the same serial leaves it",
       state(true, u"abc", 2, 5, true, 1, 1, false), u"abcd", false, u"abcd",
       u"2/5", false, true, true},
      {"a new text serial replaces and selects",
       state(true, u"new", 1, 1, true, 1, 2, false), u"", false, u"new", u"1/1",
       false, true, true},
      {"current above total is shown as sent",
       state(true, u"new", 9, 3, true, 1, 2, false), u"", false, u"new", u"9/3",
       false, true, true},
      {"empty text shows no count", state(true, u"", 0, 0, true, 1, 3, false),
       u"", false, u"", u"", false, false, true},
      {"folded hides the bar and its field",
       state(true, u"", 0, 0, true, 2, 3, true), u"", true, u"", u"", false,
       false, false},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    // Typing goes through the editor, so a step with typed text must follow one that left the
    // field focused. Selecting everything first makes the typed text replace the old, and Take
    // discards the report it causes.
    if (!step.typed.empty()) {
      bar_->field()->currentEditor()->selectAll(nullptr);
      bar_->field()->currentEditor()->insertText(step.typed);
      delegate_.Take();
    }
    bar_->setState(step.state);
    EXPECT_EQ(step.hidden, bar_->isHidden());
    // With the bar not shown, setState returns before it touches the field, count or buttons, so
    // there is nothing more to compare.
    if (!step.state.shown) {
      continue;
    }
    EXPECT_EQ(step.field, bar_->field()->stringValue());
    EXPECT_EQ(step.count, bar_->count()->stringValue());
    EXPECT_EQ(step.red ? "systemRedColor" : "secondaryLabelColor",
              bar_->count()->textColor().name());
    EXPECT_EQ(step.enabled, bar_->next()->enabled());
    EXPECT_EQ(step.enabled, bar_->previous()->enabled());
    // In the folded step the focus serial is new, yet the field ends up without an editor, because
    // the bar that holds it is hidden.
    EXPECT_EQ(step.focused, FieldFocused());
    // The selection is checked just for the step where a new text serial meets a field already
    // being edited.
    if (std::string(step.name) == "a new text serial replaces and selects") {
      EXPECT_TRUE(bar_->field()->currentEditor()->allSelected());
    }
  }
}

// The bar is wanted but folded, so setState stores the new serial without moving the focus into a
// hidden field.
TEST_F(FindBarTest, AFocusRequestWhileFoldedTakesNoFocus) {
  ShellFindBarState s;
  s.shown = true;
  s.folded = true;
  s.focus_serial = 4;
  bar_->setState(s);
  EXPECT_FALSE(FieldFocused());
}

TEST_F(FindBarTest, TypingCommandsAndButtonsReport) {
  ShellFindBarState s;
  s.shown = true;
  s.focus_serial = 1;
  bar_->setState(s);
  ASSERT_TRUE(FieldFocused());
  generator_.Type(u"ab");
  generator_.Run();
  // A composition reports only when committed.
  generator_.Compose(u"zh");
  generator_.Run();
  // There are two reports and none for the marked "zh". The commit then reports the full text
  // once, as "abzh".
  EXPECT_EQ(delegate_.Take(), (std::vector<std::string>{"text a", "text ab"}));
  generator_.CommitComposition();
  generator_.Run();
  EXPECT_EQ(delegate_.Take(), (std::vector<std::string>{"text abzh"}));
  // Return steps forward, with Shift backward, and Escape closes. The total is still 0 here, so
  // the keys report although the buttons are disabled.
  generator_.PressKey(36, u"\r");
  generator_.PressKey(36, u"\r", NSEventModifierFlagShift);
  generator_.PressKey(53, u"\x1b");
  EXPECT_EQ(delegate_.Take(),
            (std::vector<std::string>{"next", "previous", "closed"}));
  // A total above 0 enables previous and next. The actions are then run directly, in the order of
  // the list.
  s.total = 3;
  bar_->setState(s);
  for (HalvexBarButton* button :
       {bar_->previous(), bar_->next(), bar_->fold(), bar_->close()}) {
    EXPECT_TRUE(button->round());
    button->action().Run();
  }
  EXPECT_EQ(delegate_.Take(),
            (std::vector<std::string>{"previous", "next", "folded", "closed"}));
  bar_->detachDelegate();
  // The bar still exists, but with the delegate detached these calls reach nobody and the log
  // stays empty.
  bar_->findNext(true);
  bar_->closeBar();
  EXPECT_TRUE(delegate_.Take().empty());
}

TEST_F(FindBarTest, HandleUnfoldsAndFollowsThePointer) {
  auto handle = mac::Make<HalvexFindHandle>(&delegate_);
  // The handle is 24 tall, so its 10 tall tab starts at y 14. That offset returns in the blur
  // frame and the drawn path below.
  handle->setFrame(NSMakeRect(300, 376, 104, 24));
  window_->contentView()->addSubview(handle.get());
  EXPECT_TRUE(handle->isHidden());
  EXPECT_EQ(kFindHandleRestingAlpha, handle->alphaValue());
  handle->setHidden(false);
  // The point is in the superview's coordinates. It lies in the strip above the tab, which takes
  // clicks as well.
  EXPECT_EQ(handle.get(), handle->hitTest({301, 377}));
  EXPECT_EQ(NSMakeRect(0, 14, 104, 10), handle->blur()->frame());
  EXPECT_FALSE(handle->blur()->maskImage().IsNull());
  EXPECT_EQ(u"Expand Find Bar", handle->accessibilityLabel());
  handle->mouseEntered(nullptr);
  EXPECT_EQ(1, handle->alphaValue());
  handle->mouseExited(nullptr);
  EXPECT_EQ(kFindHandleRestingAlpha, handle->alphaValue());
  // Hiding the handle while it is hovered must bring back the resting opacity, with no mouseExited
  // in between.
  handle->mouseEntered(nullptr);
  handle->setHidden(true);
  EXPECT_EQ(kFindHandleRestingAlpha, handle->alphaValue());
  handle->setHidden(false);
  // The click and the accessibility press each report once, which makes two "unfolded" entries.
  generator_.ClickView(handle.get());
  EXPECT_TRUE(handle->accessibilityPerformPress());
  EXPECT_EQ(delegate_.Take(),
            (std::vector<std::string>{"unfolded", "unfolded"}));
  // The tab's outline: curves up from the corners to a straight top.
  window_->display();
  const auto edges = window_->displayList().GroupsOf("HalvexFindHandleEdge");
  ASSERT_EQ(1u, edges.size());
  // The items come in drawing order: the filled tab with its shadow, the open outline, then the
  // chevron.
  ASSERT_EQ(3u, edges[0]->items.size());
  const NSDisplayItem& fill = edges[0]->items[0];
  ASSERT_TRUE(fill.shadow);
  EXPECT_EQ(NSMakeRect(0, 14, 104, 10), fill.path.bounds());
  EXPECT_EQ(NSDisplayItem::Kind::kStroke, edges[0]->items[1].kind);
  EXPECT_FALSE(edges[0]->items[1].path.shapes[0].closed);
  const NSDisplayItem& chevron = edges[0]->items[2];
  EXPECT_EQ(1.8, chevron.path.lineWidth);
  EXPECT_EQ(NSLineCapStyleRound, chevron.path.lineCapStyle);
  // The chevron's box starts at (104 - 8) / 2 + 1 = 49 and 24 - 7 + 1 = 18, and spans 6 by 2.
  EXPECT_EQ(NSMakeRect(49, 18, 6, 2), chevron.path.bounds());
}

TEST_F(FindBarTest, TextsInChinese) {
  // The locale changes first and new views are made after it, because the bar from SetUp keeps its
  // English labels. The null delegate is fine here, as nothing is reported.
  locale_.Use("zh-CN");
  auto bar = mac::Make<HalvexFindBar>(nullptr);
  EXPECT_EQ(u"在网页中查找", bar->field()->placeholderString());
  EXPECT_EQ(u"上一个", bar->previous()->accessibilityLabel());
  EXPECT_EQ(u"收起", bar->fold()->accessibilityLabel());
  EXPECT_EQ(u"展开查找栏",
            mac::Make<HalvexFindHandle>(nullptr)->accessibilityLabel());
}

}  // namespace
}  // namespace halvex

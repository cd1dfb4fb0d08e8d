/*
 * Drives the native command bar as a user and the window's model would, and checks what the
 * delegate hears and what the views show. The fixture puts the bar in a key window beside a second
 * text field that can take the focus. Most tests show the bar, hand it results or a state, send
 * keys, clicks or typed text, and compare the delegate's log with the expected lines. Completions
 * are applied from posted tasks, so those tests run the task environment before looking at the
 * field. The delegate's scripts call back into the bar from inside its own calls, which exercises
 * re-entrancy.
 */
#include "halvex/browser/ui/mac/shell_command_bar_mac.h"

#include <string>
#include <vector>

#include "base/functional/bind.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/utf_string_conversions.h"
#include "base/test/bind.h"
#include "base/test/task_environment.h"
#include "gtest/gtest.h"
#include "halvex/browser/core/test/scoped_ui_locale.h"
#include "halvex/browser/window/shell_command_bar_footer.h"
#include "halvex/browser/window/shell_view_delegates.h"
#include "mac/appkit/ns_application.h"
#include "mac/appkit/ns_text.h"
#include "mac/appkit/ns_visual_effect_view.h"
#include "mac/appkit/ns_window.h"
#include "mac/appkit/ns_workspace.h"
#include "mac/test/event_generator.h"

namespace halvex {
namespace {

// The Mac virtual key code for Backspace, which the system calls Delete. It is not the forward
// delete key.
constexpr uint16_t kDelete = 51;

// Logs the bar's calls; each may run a script that answers at once, as the
// shell window's model does.
class FakeCommandBarDelegate : public ShellCommandBarDelegate {
 public:
  // Logs "text", the field's text and the mode, with " composing" added while an input method
  // holds uncommitted text. Typing "n" through a composition after "ab" in mode 2 gives "text abn
  // 2 composing".
  void OnCommandBarTextChanged(const std::u16string& text,
                               int mode,
                               bool composing) override {
    log.push_back("text " + base::UTF16ToUTF8(text) + " " +
                  std::to_string(mode) + (composing ? " composing" : ""));
    // The script runs after the line is logged, so whatever it causes lands later in the log than
    // the call that triggered it.
    if (on_text) {
      on_text.Run(text);
    }
  }
  // Logs the title, the mode and the disposition in that order: "chosen r1 0 1" is the second row,
  // mode 0, Command held.
  void OnCommandBarResultChosen(const ShellCommandResult& result,
                                int mode,
                                int disposition) override {
    log.push_back("chosen " + base::UTF16ToUTF8(result.title) + " " +
                  std::to_string(mode) + " " + std::to_string(disposition));
    // The title is read before this runs because a script may close the bar and drop the last
    // reference to it, and `result` may belong to the bar.
    if (on_chosen) {
      on_chosen.Run();
    }
  }
  void OnCommandBarDismissed() override {
    log.push_back("dismissed");
    if (on_dismissed) {
      on_dismissed.Run();
    }
  }
  void OnCommandBarBack() override {
    log.push_back("back");
    if (on_back) {
      on_back.Run();
    }
  }
  // Logging alone leaves the request unanswered, so the bar stays in its state unless on_actions
  // sets a new one.
  void OnCommandBarRowActionsRequested(
      const ShellCommandResult& result) override {
    log.push_back("actions " + base::UTF16ToUTF8(result.title));
    if (on_actions) {
      on_actions.Run();
    }
  }

  // Calls in the order they arrived. The Show() helper empties it, so a test that cares about
  // calls made while showing must not go through that helper.
  std::vector<std::string> log;
  // Unset scripts are skipped. They often capture a test's locals by reference, which is why
  // TearDown detaches the delegate before anything else.
  base::RepeatingCallback<void(const std::u16string&)> on_text;
  base::RepeatingClosure on_chosen;
  base::RepeatingClosure on_dismissed;
  base::RepeatingClosure on_back;
  base::RepeatingClosure on_actions;
};

// `count` results named r0, r1, ...; with `sections` every `sections`
// results share a section.
std::vector<ShellCommandResult> Results(int count, int sections = 0) {
  std::vector<ShellCommandResult> results;
  for (int i = 0; i < count; ++i) {
    ShellCommandResult result;
    result.kind = 2;
    result.title = u"r" + base::NumberToString16(i);
    result.address = u"example.com/" + base::NumberToString16(i);
    // Zero leaves the section empty, which gives no heading, and also keeps the division below
    // from dividing by zero. With 2, r0 and r1 fall in S0 and r2 starts S1.
    if (sections) {
      result.section = u"S" + base::NumberToString16(i / sections);
    }
    results.push_back(result);
  }
  return results;
}

// The members are destroyed in reverse order, so the bar goes before the delegate it points to
// without owning, and the task environment that the generator uses goes last.
class CommandBarTest : public testing::Test {
 protected:
  void SetUp() override {
    mac::test::ResetAppKitForTesting();
    window_ = mac::Make<NSWindow>(NSMakeRect(0, 0, 1000, 700));
    // Somewhere for the focus to go. It is added before the bar, so the bar lies in front of it.
    other_field_ = mac::Make<NSTextField>(NSMakeRect(0, 0, 100, 22));
    window_->contentView()->addSubview(other_field_.get());
    bar_ = mac::Make<HalvexCommandBar>(&delegate_);
    bar_->setFrame(NSMakeRect(0, 0, 1000, 700));
    window_->contentView()->addSubview(bar_.get());
    // Key events go to the key window, so without this the generated keys would not reach the
    // field.
    window_->makeKeyAndOrderFront(nullptr);
  }
  void TearDown() override {
    // Comes first so that tearing down the view, or the tasks run two lines below, cannot call a
    // script whose captured locals are already gone.
    bar_->detachDelegate();
    bar_.reset();
    // Runs work the bar left pending while the task environment still exists, so that a task
    // touching a destroyed bar would show up in the test that caused it.
    task_environment_.RunUntilIdle();
    mac::test::ResetAppKitForTesting();
  }

  // Opens the bar, lets its posted work finish and forgets the calls made so far, so the log holds
  // only what the test does next.
  void Show(int mode = 0, const std::u16string& text = u"") {
    bar_->showWithMode(mode, text);
    task_environment_.RunUntilIdle();
    delegate_.log.clear();
  }
  NSTextView* Editor() { return bar_->editor(); }
  // A control's top edge in the panel (the panel's content is not flipped).
  double Top(NSView* view) {
    // With y growing upwards, the distance from the top is the panel's height less the view's
    // upper edge. In the empty panel, 76 high, a field whose upper edge is at 64 has its top at
    // 12.
    return bar_->panel()->frame().size.height - NSMaxY(view->frame());
  }

  // Mock time lets the focus test move past the half second limit without waiting.
  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  mac::test::EventGenerator generator_{&task_environment_};
  test::ScopedUiLocale ui_locale_{"en-US"};
  FakeCommandBarDelegate delegate_;
  mac::Strong<NSWindow> window_;
  mac::Strong<NSTextField> other_field_;
  mac::Strong<HalvexCommandBar> bar_;
};

// The expected frames follow from a few sums. The panel is 600 wide, or the free width less 24 on
// either side, and centred in what the insets leave: with 300 leading, 300 + (700 - 600) / 2 =
// 350. Its top is 16 percent down, so 112 of 700. Its height is 76, plus 12 once there are rows,
// plus 44 a row and 22 a heading, cut in a short window: 300 - 48 leaves 252, and the panel takes
// 236.
TEST_F(CommandBarTest, Place) {
  struct Case {
    const char* name;
    double width, height, leading, trailing;
    int rows;
    int per_section;  // 0: no headings
    bool chip;
    NSRect panel;
    // Derived from the panel's width: at 600, a row is 588 (6 on either side), a heading 564 and
    // the footer 568. Widths that would come out negative are expected as 0.
    double field_x, field_width, row_width, heading_width, footer_width;
    double chip_width;
  } cases[] = {
      {"empty",
       1000,
       700,
       0,
       0,
       0,
       0,
       false,
       {200, 112, 600, 76},
       42,
       542,
       0,
       0,
       568,
       0},
      {"rows with headings beside the sidebar",
       1000,
       700,
       300,
       0,
       3,
       2,
       false,
       {350, 112, 600, 3 * 44 + 12 + 44 + 76},
       42,
       542,
       588,
       564,
       568,
       0},
      {"a short window",
       1000,
       300,
       0,
       100,
       10,
       0,
       false,
       {150, 48, 600, 236},
       42,
       542,
       588,
       564,
       568,
       0},
      {"narrower than the panel's margins",
       60,
       400,
       0,
       0,
       1,
       1,
       true,
       {24, 64, 12, 76 + 44 + 12 + 22},
       50,
       0,
       0,
       0,
       0,
       0},
      {"no room at all",
       30,
       400,
       0,
       0,
       1,
       1,
       true,
       {15, 64, 0, 154},
       50,
       0,
       0,
       0,
       0,
       0},
      {"a leading inset past the bar",
       500,
       400,
       800,
       0,
       0,
       0,
       false,
       {500, 64, 0, 76},
       42,
       0,
       0,
       0,
       0,
       0},
  };
  // One bar goes through all the cases, so a chip or inset left over from an earlier case would
  // show. The last case expects the field back at 42 after two cases with a chip at 50.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bar_->setFrame(NSMakeRect(0, 0, c.width, c.height));
    bar_->setLeadingInset(c.leading);
    bar_->setTrailingInset(c.trailing);
    Show();
    if (c.chip) {
      // Set before the results because the chip pushes the field right: even squeezed to no width,
      // it moves the field from 42 to 50.
      bar_->setState(2, u"Google");
    }
    bar_->setResults(Results(c.rows, c.per_section), {});
    EXPECT_EQ(c.panel, bar_->panel()->frame());
    EXPECT_EQ(c.field_x, bar_->input()->frame().origin.x);
    EXPECT_EQ(c.field_width, bar_->input()->frame().size.width);
    EXPECT_EQ(12, Top(bar_->input()));
    EXPECT_EQ(c.footer_width, bar_->footer()->frame().size.width);
    EXPECT_EQ(c.panel.size.height - 21, Top(bar_->footer()));
    EXPECT_EQ(c.rows == 0, bar_->footerSeparator()->isHidden());
    if (c.chip) {
      EXPECT_FALSE(bar_->chip()->isHidden());
      EXPECT_EQ(c.chip_width, bar_->chip()->frame().size.width);
    }
    // Rows start 54 below the panel's top, and this runs down the list the way the layout must,
    // adding 22 for a heading and 44 for a row.
    double top = 54;
    for (int i = 0; i < c.rows; ++i) {
      HalvexCommandRow* row = bar_->rows()[i].get();
      // Headings run parallel to rows: entry i belongs to row i whether or not that row starts a
      // section.
      NSTextField* heading = bar_->headings()[i].get();
      if (c.per_section && i % c.per_section == 0) {
        EXPECT_EQ(c.heading_width, heading->frame().size.width);
        EXPECT_EQ(top + 4, Top(heading));
        top += 22;
      }
      EXPECT_EQ(c.row_width, row->frame().size.width);
      EXPECT_EQ(6, row->frame().origin.x);
      EXPECT_EQ(top, Top(row));
      top += 44;
      // A row is hidden as soon as its lower edge would enter the bottom 28 points, where the
      // footer lies. In the 236 high panel the limit is 208: the third row ends at 186 and shows,
      // the fourth would end at 230 and is hidden.
      EXPECT_EQ(top > c.panel.size.height - 28, row->isHidden()) << i;
    }
    // Zero is allowed, negative is not. The cases narrower than the margins are the ones that
    // could produce it.
    for (const auto& view : bar_->panel()->subviews()) {
      EXPECT_GE(view->frame().size.width, 0);
    }
    bar_->dismiss();
  }
}

// Pins which row comes first after each key. With headings, rows 0 to 1 take 66 + 44 = 110 and fit
// in 154. Selecting row 2 would need 176, so the view starts at row 1, where 44 + 66 = 110. Row 3
// then brings it to exactly 154, which still fits.
TEST_F(CommandBarTest, KeepSelectedInView) {
  struct Case {
    const char* name;
    int per_section;
    std::vector<int64_t> first_rows;  // after each Down from the first row
  } cases[] = {
      // Panel 236 high: 154 points of rows, three rows of 44 fit.
      {"plain rows", 0, {0, 0, 1, 2, 3, 4, 5, 6, 7, 0}},
      // A heading over every other row: a row with one counts 66, so the
      // view moves on only when a row under a heading is selected.
      {"rows under headings", 2, {0, 1, 1, 3, 3, 5, 5, 7, 7, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The low bar is what cuts the panel to 236 and makes scrolling necessary; at 700 all ten
    // plain rows would fit.
    bar_->setFrame(NSMakeRect(0, 0, 1000, 300));
    Show();
    bar_->setResults(Results(10, c.per_section), {});
    std::vector<int64_t> first_rows;
    // Ten presses over ten rows: nine reach the last row and the tenth wraps to the first, so the
    // last expected value is 0 again.
    for (int i = 0; i < 10; ++i) {
      generator_.PressKey(kVK_DownArrow);
      first_rows.push_back(bar_->firstRow());
      const HalvexCommandRow* row = bar_->rows()[bar_->selected()].get();
      EXPECT_FALSE(row->isHidden()) << "row " << bar_->selected();
      EXPECT_TRUE(row->selected());
    }
    EXPECT_EQ(c.first_rows, first_rows);
    EXPECT_EQ(0, bar_->selected()) << "Down on the last row wraps";
    // Wrapping upwards jumps over the whole list at once, so the view must move to the end rather
    // than by one row.
    generator_.PressKey(kVK_UpArrow);
    EXPECT_EQ(9, bar_->selected()) << "Up on the first row wraps";
    EXPECT_FALSE(bar_->rows()[9]->isHidden());
    bar_->dismiss();
  }
}

// Checks that one key does the right thing for each mix of state, text, caret and composition.
// State 2 is site search and state 3 row actions. The delegate here answers nothing, so a request
// such as "back" or "actions r0" is logged while the bar stays as it was.
TEST_F(CommandBarTest, Keys) {
  struct Case {
    const char* name;
    int state;
    int results;
    std::u16string text;
    bool composing;
    bool caret_at_start;
    uint16_t key;
    uint64_t modifiers;
    std::vector<std::string> log;
    // What is left in the field afterwards.
    std::u16string text_after;
    bool shown_after;
    // -1 stands both for no results and for a bar that has closed, whose selection is not looked
    // at.
    int64_t selected_after;
  } cases[] = {
      {"Down", 0, 3, u"a", false, false, kVK_DownArrow, 0, {}, u"a", true, 1},
      {"Up wraps", 0, 3, u"a", false, false, kVK_UpArrow, 0, {}, u"a", true, 2},
      {"Down without results",
       0,
       0,
       u"a",
       false,
       false,
       kVK_DownArrow,
       0,
       {},
       u"a",
       true,
       -1},
      {"Return chooses",
       0,
       3,
       u"a",
       false,
       false,
       kVK_Return,
       0,
       {"chosen r0 0 0"},
       u"a",
       true,
       0},
      {"Option-Return",
       0,
       3,
       u"a",
       false,
       false,
       kVK_Return,
       NSEventModifierFlagOption,
       {"chosen r0 0 2"},
       u"a",
       true,
       0},
      {"Control-Return",
       0,
       3,
       u"a",
       false,
       false,
       kVK_Return,
       NSEventModifierFlagControl,
       {"chosen r0 0 0"},
       u"a",
       true,
       0},
      {"Return without results",
       0,
       0,
       u"a",
       false,
       false,
       kVK_Return,
       0,
       {},
       u"a",
       true,
       -1},
      {"Return while composing commits",
       0,
       3,
       u"a",
       true,
       false,
       kVK_Return,
       0,
       {"text an 0"},
       u"an",
       true,
       0},
      {"Escape while composing abandons",
       0,
       3,
       u"a",
       true,
       false,
       kVK_Escape,
       0,
       {"text a 0"},
       u"a",
       true,
       0},
      {"Escape closes",
       0,
       3,
       u"a",
       false,
       false,
       kVK_Escape,
       0,
       {"dismissed"},
       u"a",
       false,
       -1},
      {"Escape in site search goes back",
       2,
       3,
       u"a",
       false,
       false,
       kVK_Escape,
       0,
       {"back"},
       u"a",
       true,
       0},
      {"Escape in row actions goes back",
       3,
       3,
       u"a",
       false,
       false,
       kVK_Escape,
       0,
       {"back"},
       u"a",
       true,
       0},
      {"Left in row actions goes back",
       3,
       3,
       u"a",
       false,
       false,
       kVK_LeftArrow,
       0,
       {"back"},
       u"a",
       true,
       0},
      {"Left elsewhere moves the caret",
       0,
       3,
       u"a",
       false,
       false,
       kVK_LeftArrow,
       0,
       {},
       u"a",
       true,
       0},
      {"Right at the end asks for actions",
       0,
       3,
       u"a",
       false,
       false,
       kVK_RightArrow,
       0,
       {"actions r0"},
       u"a",
       true,
       0},
      {"Right inside the text moves the caret",
       0,
       3,
       u"a",
       false,
       true,
       kVK_RightArrow,
       0,
       {},
       u"a",
       true,
       0},
      {"Right in site search",
       2,
       3,
       u"a",
       false,
       false,
       kVK_RightArrow,
       0,
       {},
       u"a",
       true,
       0},
      {"Backspace in site search deletes",
       2,
       3,
       u"ab",
       false,
       false,
       kDelete,
       0,
       {"text a 0"},
       u"a",
       true,
       0},
      {"Backspace in empty site search goes back",
       2,
       3,
       u"",
       false,
       false,
       kDelete,
       0,
       {"back"},
       u"",
       true,
       0},
      {"Backspace elsewhere on empty text",
       0,
       3,
       u"",
       false,
       false,
       kDelete,
       0,
       {},
       u"",
       true,
       0},
      {"Tab without an offer",
       0,
       3,
       u"a",
       false,
       false,
       kVK_Tab,
       0,
       {},
       u"a",
       true,
       0},
      {"Shift-Tab",
       0,
       3,
       u"a",
       false,
       false,
       kVK_Tab,
       NSEventModifierFlagShift,
       {},
       u"a",
       true,
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Show();
    // State 2 carries the chip's text; state 3 is set with an empty one.
    if (c.state == 2) {
      bar_->setState(2, u"Google");
    } else if (c.state) {
      bar_->setState(c.state, u"");
    }
    bar_->setResults(Results(c.results), {});
    // Must come after setState, since entering site search empties the field. It leaves the caret
    // at the end, which the Right arrow case relies on.
    bar_->input()->setStringValue(c.text);
    if (c.caret_at_start) {
      Editor()->setSelectedRange(NSMakeRange(0, 0));
    }
    if (c.composing) {
      // Makes the field read "an" with the "n" still uncommitted. Return and Escape then belong to
      // the input method, so they end the composition and must neither choose a row nor close the
      // bar.
      generator_.Compose(u"n");
    }
    // Composing has already reported text, and only the calls made by the key itself are compared.
    delegate_.log.clear();
    generator_.PressKey(c.key, u"", c.modifiers);
    EXPECT_EQ(c.log, delegate_.log);
    EXPECT_EQ(c.text_after, bar_->input()->stringValue());
    EXPECT_EQ(c.shown_after, bar_->shown());
    EXPECT_EQ(c.selected_after, bar_->shown() ? bar_->selected() : -1);
    bar_->dismiss();
  }
}

// Here the delegate answers from inside the bar's call, so the bar must cope with its state and
// rows being replaced before that call returns.
TEST_F(CommandBarTest, KeysWithTheModelAnswering) {
  Show();
  bar_->setResults(Results(3), {});
  // Right opens the actions when the model answers with state 3.
  delegate_.on_actions = base::BindLambdaForTesting([&] {
    // The state comes before its results, as in the answer to leaving. The new rows then start at
    // the first one, although row 2 was selected before.
    bar_->setState(3, u"");
    bar_->setResults(Results(2), {});
  });
  generator_.PressKey(kVK_DownArrow);
  generator_.PressKey(kVK_DownArrow);
  generator_.PressKey(kVK_RightArrow);
  EXPECT_EQ(3, bar_->state());
  EXPECT_EQ(0, bar_->selected());
  EXPECT_EQ(u"", bar_->input()->stringValue());
  EXPECT_TRUE(bar_->chip()->isHidden()) << "row actions show no chip";
  // Leaving them selects the row they were opened on again.
  delegate_.on_back = base::BindLambdaForTesting([&] {
    bar_->setState(0, u"");
    // Only with this call does row 2 exist again, because the actions list had two rows. The
    // remembered selection therefore has to outlast setState and take effect when the results
    // arrive.
    bar_->setResults(Results(3), {});
  });
  generator_.PressKey(kVK_LeftArrow);
  EXPECT_EQ(2, bar_->selected());
  EXPECT_EQ((std::vector<std::string>{"actions r2", "back"}), delegate_.log);

  // Tab chooses the site search offer; the model enters site search.
  std::vector<ShellCommandResult> results = Results(3);
  // Kind 5 marks the offer. No key moves the selection to it, so Tab has to find it among the rows
  // by its kind.
  results[1].kind = 5;
  results[1].title = u"offer";
  bar_->setResults(results, {});
  bar_->input()->setStringValue(u"goo");
  delegate_.log.clear();
  delegate_.on_chosen =
      base::BindLambdaForTesting([&] { bar_->setState(2, u"Google"); });
  generator_.PressKey(kVK_Tab);
  EXPECT_EQ(std::vector<std::string>{"chosen offer 0 0"}, delegate_.log);
  // The typed "goo" was only a way to reach the offer and must not become the search text.
  EXPECT_EQ(u"", bar_->input()->stringValue()) << "entering site search";
  EXPECT_EQ(u"Google", bar_->chip()->text());
  EXPECT_FALSE(bar_->chip()->isHidden());
  EXPECT_EQ(u"Type what to search for", bar_->input()->placeholderString());
}

// Covers both ways a Return arrives: AppKit offers keys with Command as key equivalents first,
// while Shift-Return comes through the field's editor. Both must give the same result, with Shift
// over Option over Command, so all three together give 3.
TEST_F(CommandBarTest, CommandReturnDispositions) {
  struct Case {
    uint16_t key;
    uint64_t modifiers;
    std::vector<std::string> log;
  } cases[] = {
      {kVK_Return, NSEventModifierFlagCommand, {"chosen r0 0 1"}},
      {kVK_ANSI_KeypadEnter, NSEventModifierFlagCommand, {"chosen r0 0 1"}},
      {kVK_Return,
       NSEventModifierFlagCommand | NSEventModifierFlagOption,
       {"chosen r0 0 2"}},
      {kVK_Return,
       NSEventModifierFlagCommand | NSEventModifierFlagShift,
       {"chosen r0 0 3"}},
      {kVK_Return,
       NSEventModifierFlagCommand | NSEventModifierFlagShift |
           NSEventModifierFlagOption,
       {"chosen r0 0 3"}},
      {kVK_Return, NSEventModifierFlagShift, {"chosen r0 0 3"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.modifiers);
    Show();
    bar_->setResults(Results(2), {});
    generator_.PressKey(c.key, u"\r", c.modifiers);
    EXPECT_EQ(c.log, delegate_.log);
    bar_->dismiss();
  }
  // Closed, the bar chooses nothing.
  delegate_.log.clear();
  generator_.PressKey(kVK_Return, u"\r", NSEventModifierFlagCommand);
  EXPECT_TRUE(delegate_.log.empty());
}

TEST_F(CommandBarTest, InlineCompletion) {
  Show();
  // Answers one text only. Typing "m" afterwards reports "exam", which gets no new completion, so
  // the field shows what the key alone did.
  delegate_.on_text = base::BindLambdaForTesting([&](const std::u16string& t) {
    if (t == u"exa") {
      bar_->setCompletion(u"mple.com", u"exa");
    }
  });
  generator_.Type(u"exa");
  generator_.Run();
  // The completion was only asked for while the key was handled; it is applied by a task that runs
  // here.
  task_environment_.RunUntilIdle();
  EXPECT_EQ(u"example.com", bar_->input()->stringValue());
  // Three typed characters, then the eight of "mple.com" selected, so that the next key overwrites
  // them.
  EXPECT_EQ(NSMakeRange(3, 8), Editor()->selectedRange());
  EXPECT_TRUE(bar_->showsCompletion());

  // The next key replaces the completion, which is gone at once.
  generator_.PressKey(0, u"m");
  EXPECT_EQ(u"exam", bar_->input()->stringValue());
  EXPECT_TRUE(bar_->completion().empty());

  // A completion is applied only if the field still holds the text it was made for and no edit
  // came between. Ranges count UTF-16 units, so the lone half of a pair counts as one: "b" and it
  // make a length of 2.
  struct Case {
    const char* name;
    std::u16string text;
    std::u16string completion;
    std::u16string typed;
    // Typed after the completion was asked for and before it runs.
    std::u16string typed_between;
    std::u16string field;
    NSRange selection;
  } cases[] = {
      {"applied", u"go", u"ogle.com", u"go", u"", u"google.com", {2, 8}},
      {"made for other text", u"go", u"ogle.com", u"g", u"", u"go", {2, 0}},
      {"stale after a keystroke",
       u"go",
       u"ogle.com",
       u"go",
       u"o",
       u"goo",
       {3, 0}},
      {"ending in half a pair",
       u"a",
       u"b\xD83D",
       u"a",
       u"",
       u"ab\xD83D",
       {1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Otherwise the script from the first part would still be listening when a case presses a key.
    delegate_.on_text.Reset();
    bar_->input()->setStringValue(c.text);
    bar_->setCompletion(c.completion, c.typed);
    if (!c.typed_between.empty()) {
      // Pressed before the posted task runs, so the task finds "goo" and must give up although its
      // own text was right when it was posted.
      generator_.PressKey(0, c.typed_between);
    }
    task_environment_.RunUntilIdle();
    EXPECT_EQ(c.field, bar_->input()->stringValue());
    EXPECT_EQ(c.selection, Editor()->selectedRange());
  }
  // An empty completion takes a shown one away.
  bar_->input()->setStringValue(u"go");
  bar_->setCompletion(u"ogle.com", u"go");
  task_environment_.RunUntilIdle();
  bar_->setCompletion(u"", u"go");
  task_environment_.RunUntilIdle();
  EXPECT_EQ(u"go", bar_->input()->stringValue());
  EXPECT_EQ(NSMakeRange(2, 0), Editor()->selectedRange());
  // Tab accepts a shown completion.
  bar_->setCompletion(u"ogle.com", u"go");
  task_environment_.RunUntilIdle();
  // Accepting only moves the caret to the end, at 10, and drops the selection; the text was
  // already in the field.
  generator_.PressKey(kVK_Tab);
  EXPECT_EQ(u"google.com", bar_->input()->stringValue());
  EXPECT_EQ(NSMakeRange(10, 0), Editor()->selectedRange());
  // While composing, and once closed, nothing is applied.
  bar_->input()->setStringValue(u"x");
  generator_.Compose(u"n");
  // Made for exactly what the field holds, so the composition is the one reason left to refuse it.
  bar_->setCompletion(u"yz", u"xn");
  task_environment_.RunUntilIdle();
  EXPECT_EQ(u"xn", bar_->input()->stringValue());
  generator_.AbandonComposition();
  bar_->setCompletion(u"yz", u"x");
  // Closing between the request and the task has to make the task stale. The typed text matches
  // again, so only the closing can stop it.
  bar_->dismiss();
  task_environment_.RunUntilIdle();
  EXPECT_EQ(u"x", bar_->input()->stringValue());
}

// The 2 in these lines is the mode given to Show, not the state, which has not been set when they
// are logged. Composed text is reported both while uncommitted and once committed.
TEST_F(CommandBarTest, TypingReportsTextModeAndComposition) {
  Show(2);
  generator_.Type(u"ab");
  generator_.Run();
  generator_.Compose(u"n");
  generator_.CommitComposition();
  EXPECT_EQ((std::vector<std::string>{"text a 2", "text ab 2",
                                      "text abn 2 composing", "text abn 2"}),
            delegate_.log);
  // Replacing the text is no edit.
  delegate_.log.clear();
  bar_->setState(2, u"Google");
  EXPECT_TRUE(delegate_.log.empty());
}

// Focus lost soon after showing is taken back, since opening the bar can race with other views
// claiming it. Later the loss counts as leaving and closes the bar. If the window is no longer
// key, the bar stays open and does not fight for the focus.
TEST_F(CommandBarTest, FocusLostAfterShowing) {
  struct Case {
    const char* name;
    base::TimeDelta after;
    bool window_key;
    bool shown;
    bool focused;
    std::vector<std::string> log;
  } cases[] = {
      {"within half a second", base::Milliseconds(300), true, true, true, {}},
      {"later", base::Milliseconds(600), true, false, false, {"dismissed"}},
      {"another application", base::Milliseconds(600), false, true, false, {}},
  };
  mac::Strong<NSWindow> elsewhere =
      mac::Make<NSWindow>(NSMakeRect(1200, 0, 100, 100));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The third case leaves another window key, so each round starts by making this one key again.
    window_->makeKeyAndOrderFront(nullptr);
    // The text matters: with an empty field, the check that everything is selected would say
    // nothing.
    Show(0, u"text");
    task_environment_.FastForwardBy(c.after);
    if (!c.window_key) {
      elsewhere->makeKeyAndOrderFront(nullptr);
    }
    other_field_->selectText(nullptr);
    // The bar judges the loss once the focus has settled, so the outcome is looked at after
    // pending tasks have run.
    task_environment_.RunUntilIdle();
    EXPECT_EQ(c.shown, bar_->shown());
    EXPECT_EQ(c.focused, bar_->inputHasFocus());
    if (c.focused) {
      EXPECT_TRUE(Editor()->allSelected());
    }
    EXPECT_EQ(c.log, delegate_.log);
    bar_->dismiss();
  }
}

TEST_F(CommandBarTest, ShowTakesTheKeysAndSelectsTheText) {
  other_field_->selectText(nullptr);
  // Called directly because the helper clears the log, which would hide a text report made while
  // showing. The focus is checked before any task runs, so showing must take it at once.
  bar_->showWithMode(1, u"https://a.com/");
  EXPECT_TRUE(bar_->inputHasFocus());
  EXPECT_TRUE(Editor()->allSelected());
  EXPECT_FALSE(bar_->panel()->isHidden());
  EXPECT_EQ(bar_.get(), window_->contentView()->subviews().back().get())
      << "in front of the views added before it";
  task_environment_.RunUntilIdle();
  EXPECT_TRUE(delegate_.log.empty()) << "showing reports no text";
  bar_->dismiss();
  EXPECT_TRUE(bar_->panel()->isHidden());
  EXPECT_TRUE(delegate_.log.empty()) << "a dismissal from outside is silent";
}

// The panel starts at x 200, so the point 5, 5 lies beside it whichever way y runs. An open bar
// catches that click itself, and a closed one must let it through to the page.
TEST_F(CommandBarTest, Mouse) {
  Show();
  bar_->setResults(Results(3), {});
  EXPECT_EQ(bar_.get(), bar_->hitTest(NSPoint{5, 5}));
  // A click on the second row with Command chooses it for a new tab.
  generator_.ClickView(bar_->rows()[1].get(), NSEventModifierFlagCommand);
  EXPECT_EQ(std::vector<std::string>{"chosen r1 0 1"}, delegate_.log);
  delegate_.log.clear();
  generator_.ClickView(bar_->footer());
  EXPECT_TRUE(bar_->shown()) << "a click inside the panel keeps it open";
  EXPECT_TRUE(delegate_.log.empty());
  generator_.MoveTo(window_->convertPointToScreen(NSPoint{5, 5}));
  generator_.PressLeft();
  generator_.ReleaseLeft();
  generator_.Run();
  EXPECT_FALSE(bar_->shown());
  EXPECT_EQ(std::vector<std::string>{"dismissed"}, delegate_.log);
  EXPECT_EQ(nullptr, bar_->hitTest(NSPoint{5, 5}))
      << "closed, clicks pass through";
}

// The locale is changed before the bar is shown, and the strings must then come from the new one.
TEST_F(CommandBarTest, FooterAndPlaceholdersInBothLanguages) {
  struct Case {
    const char* locale;
    std::u16string placeholder;
    std::u16string chip_placeholder;
  } cases[] = {
      {"en-US", u"Search or enter address", u"Type what to search for"},
      {"zh-CN", u"搜索或输入网址", u"输入要搜的内容"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale);
    ui_locale_.Use(c.locale);
    Show(0);
    EXPECT_EQ(c.placeholder, bar_->input()->placeholderString());
    EXPECT_EQ(CommandBarFooterItems(0, 0, true), bar_->footerItems());
    const std::u16string footer = bar_->footer()->stringValue();
    // Repeats the fitting with the real footer width, an 11 point system font and four spaces
    // between hints. Rounding each width up keeps a fractional overflow from being taken as
    // fitting.
    EXPECT_EQ(
        FitCommandBarFooter(
            bar_->footerItems(), u"    ",
            static_cast<int>(bar_->footer()->frame().size.width),
            base::BindRepeating([](const std::u16string& text) {
              return static_cast<int>(std::ceil(
                  mac::SizeOfText(text, NSFont::systemFontOfSize(11)).width));
            })),
        footer);
    bar_->setState(2, u"Google");
    EXPECT_EQ(c.chip_placeholder, bar_->input()->placeholderString());
    EXPECT_EQ(CommandBarFooterItems(0, 2, true), bar_->footerItems());
    bar_->setTip(u"Press ⌘K");
    // The first character is the one text systems use in place of an attached image, here the
    // tip's symbol. The tool tip carries the plain text without it.
    EXPECT_EQ(u"\ufffc Press ⌘K", bar_->footer()->stringValue());
    EXPECT_EQ(u"Press ⌘K", bar_->footer()->toolTip());
    {
      // With no symbol to attach, the tip must still appear; only the space that followed the
      // image is left in front.
      mac::ScopedMissingSymbolForTesting missing("lightbulb");
      bar_->setTip(u"Tip");
      EXPECT_EQ(u" Tip", bar_->footer()->stringValue());
    }
    bar_->setTip(u"");
    EXPECT_EQ(u"", bar_->footer()->toolTip());
    bar_->dismiss();
  }
  // A narrow panel drops hints from the end; the first always stays.
  bar_->setFrame(NSMakeRect(0, 0, 300, 700));
  Show(0);
  EXPECT_NE(std::u16string::npos, bar_->footer()->stringValue().find(u"↩"));
}

// Pastes 1,048,576 characters in one edit. The report has to arrive inside insertText, since no
// task is run before the comparison, and nothing may be cut.
TEST_F(CommandBarTest, ALargePasteIsReportedWhole) {
  Show();
  std::u16string reported;
  delegate_.on_text = base::BindLambdaForTesting(
      [&](const std::u16string& text) { reported = text; });
  const std::u16string big(1 << 20, u'p');
  Editor()->insertText(big);
  EXPECT_EQ(big, reported);
  EXPECT_EQ(big, bar_->input()->stringValue());
  EXPECT_EQ(NSMakeRange(big.size(), 0), Editor()->selectedRange());
}

// A late answer from the model must not fill a closed bar. Once open, even a state the bar does
// not know is stored, but it gets neither a chip nor hints.
TEST_F(CommandBarTest, CallsWhileClosedAreIgnored) {
  bar_->setResults(Results(3), {});
  bar_->setState(99, u"x");
  bar_->setCompletion(u"b", u"a");
  task_environment_.RunUntilIdle();
  EXPECT_TRUE(bar_->rows().empty());
  EXPECT_EQ(0, bar_->state());
  Show();
  bar_->setState(99, u"x");
  EXPECT_EQ(99, bar_->state());
  EXPECT_TRUE(bar_->chip()->isHidden());
  EXPECT_TRUE(bar_->footerItems().empty()) << "an unknown state has no hints";
}

TEST_F(CommandBarTest, BadResults) {
  Show();
  // One result a section gives every row a heading, the costliest layout for the count.
  std::vector<ShellCommandResult> results = Results(2000, 1);
  // Very long, with half a surrogate pair and a zero character at the end; none of these may break
  // the row or shorten the list.
  results[0].title = std::u16string(100000, u'y') + u"\xDC00" + u'\0';
  results[1].favicon_key = "absent";
  results[2].kind = -1;
  results[3].kind = INT32_MAX;
  results[4].icon = "no.such.icon";
  bar_->setResults(results, {});
  EXPECT_EQ(2000u, bar_->rows().size());
  EXPECT_EQ(0, bar_->selected());
  // A favicon key missing from the map falls back to the icon of the result's kind. An unknown
  // kind gets the general "command" icon, as row 3 shows.
  EXPECT_EQ(bar_->rows()[1]->icon()->image().name(), "square.on.square");
  EXPECT_EQ(bar_->rows()[3]->icon()->image().name(), "command");
  // Moves from row 0 to row 1999 in one step, so scrolling has to handle a jump across the whole
  // list.
  generator_.PressKey(kVK_UpArrow);
  EXPECT_EQ(1999, bar_->selected());
  EXPECT_FALSE(bar_->rows()[1999]->isHidden());
  // All in one section: one heading.
  bar_->setResults(Results(50, 100), {});
  int headings = 0;
  for (const auto& heading : bar_->headings()) {
    // There is a heading view for each row, left empty where no section starts, so the filled ones
    // are counted rather than the views.
    headings += !heading->stringValue().empty();
  }
  EXPECT_EQ(1, headings);
  bar_->setResults({}, {});
  EXPECT_TRUE(bar_->rows().empty());
  EXPECT_EQ(-1, bar_->selected());
  EXPECT_EQ(76, bar_->panel()->frame().size.height);
}

// Each script changes the bar while one of its own methods is still running. Whatever the script
// set must survive: the bar may not carry on with text, rows or a shown flag it read before the
// call.
TEST_F(CommandBarTest, ReentrantCallsFromTheDelegate) {
  // The window closes the bar and opens it again while the text changes,
  // and drops the results while Escape closes it.
  delegate_.on_text = base::BindLambdaForTesting([&](const std::u16string&) {
    bar_->dismiss();
    bar_->showWithMode(0, u"again");
    bar_->setResults(Results(4), {});
  });
  Show();
  generator_.PressKey(0, u"x");
  EXPECT_TRUE(bar_->shown());
  EXPECT_EQ(4u, bar_->rows().size());
  EXPECT_EQ(u"again", bar_->input()->stringValue());
  delegate_.on_dismissed = base::BindLambdaForTesting([&] {
    bar_->setResults(Results(2), {});
    // Reopens the bar from within its dismissal. It must still be shown after Escape, so closing
    // has to be finished before the delegate is told.
    bar_->showWithMode(0, u"");
  });
  generator_.PressKey(kVK_Escape);
  EXPECT_TRUE(bar_->shown());
  // Choosing a row makes the window dismiss the bar and let go of it.
  delegate_.on_text.Reset();
  delegate_.on_dismissed.Reset();
  bar_->setResults(Results(2), {});
  delegate_.on_chosen = base::BindLambdaForTesting([&] {
    bar_->dismiss();
    bar_->detachDelegate();
    window_->contentView()->subviews();
    bar_->removeFromSuperview();
    // Lets go of the fixture's reference while the bar is still inside the call that chose the
    // row, so the bar must keep itself alive until that call is done.
    bar_.reset();
  });
  generator_.PressKey(kVK_Return);
  EXPECT_FALSE(bar_);
  // TearDown calls through bar_, so it needs an object there again.
  bar_ = mac::Make<HalvexCommandBar>(&delegate_);
}

TEST_F(CommandBarTest, NoCallsAfterDetachAndPendingWorkOutlivesTheBar) {
  Show();
  bar_->setResults(Results(2), {});
  bar_->detachDelegate();
  // Emptied after detaching, so any line found below was made by a bar that should no longer have
  // a delegate.
  delegate_.log.clear();
  const uint16_t keys[] = {kVK_Return, kVK_DownArrow, kVK_RightArrow,
                           kVK_Escape, 0};
  for (uint16_t key : keys) {
    generator_.PressKey(key, u"k");
  }
  generator_.PressKey(kVK_Return, u"\r", NSEventModifierFlagCommand);
  EXPECT_TRUE(delegate_.log.empty());

  // A bridge destroyed with a completion and focus checks pending.
  auto bridge = std::make_unique<ShellCommandBarBridgeMac>(&delegate_);
  bridge->bar()->setFrame(NSMakeRect(0, 0, 1000, 700));
  window_->contentView()->addSubview(bridge->bar());
  bridge->Show(0, u"a");
  // The bridge takes the typed text first and the completion second, the reverse of the bar's own
  // setCompletion. Passed this way the request fits the field and stays pending.
  bridge->SetCompletion(u"a", u"bc");
  other_field_->selectText(nullptr);
  bridge->bar()->removeFromSuperview();
  // The test does not detach this bar itself, so destroying the bridge must be enough to keep the
  // pending work from calling the delegate.
  bridge.reset();
  // A full second takes in both the posted completion and the half second after showing in which
  // the bar takes the focus back.
  task_environment_.FastForwardBy(base::Seconds(1));
  EXPECT_TRUE(delegate_.log.empty());
}

// Calls each method through the base interface and reads the effect from the bar, so swapped or
// dropped arguments show up.
TEST_F(CommandBarTest, BridgeForwards) {
  auto bridge = CreateShellCommandBarBridgeMac(&delegate_);
  auto* mac_bridge = static_cast<ShellCommandBarBridgeMac*>(bridge.get());
  HalvexCommandBar* bar = mac_bridge->bar();
  bar->setFrame(NSMakeRect(0, 0, 1000, 700));
  window_->contentView()->addSubview(bar);
  EXPECT_FALSE(bridge->IsShown());
  bridge->Show(2, u"q");
  EXPECT_TRUE(bridge->IsShown());
  EXPECT_EQ(2, bar->mode());
  bridge->SetState(2, u"Wiki");
  EXPECT_EQ(u"Wiki", bar->chip()->text());
  bridge->SetResults(Results(2), {});
  EXPECT_EQ(2u, bar->rows().size());
  bridge->SetLeadingInset(100);
  bridge->SetTrailingInset(50);
  // The insets leave 1000 - 100 - 50 = 850, and centring 600 in that adds 125 to the leading 100,
  // so the panel starts at 225.
  EXPECT_EQ(100 + std::round((850 - 600) / 2.0),
            bar->panel()->frame().origin.x);
  // Replaces what SetState left in the field, so that the completion made for "w" matches.
  bar->input()->setStringValue(u"w");
  bridge->SetCompletion(u"w", u"iki");
  task_environment_.RunUntilIdle();
  EXPECT_EQ(u"wiki", bar->input()->stringValue());
  bridge->SetTip(u"tip");
  EXPECT_EQ(u"tip", bar->footer()->toolTip());
  bridge->Dismiss();
  EXPECT_FALSE(bridge->IsShown());
  // Done while the bridge still holds its reference, because `bar` is a bare pointer.
  bar->removeFromSuperview();
}

// The panel is a glass view on system 26 and a visual effect view on 15, with the same radius of
// 16 on both.
TEST_F(CommandBarTest, PanelLookBySystem) {
  struct Case {
    int version;
    bool glass;
  } cases[] = {{15, false}, {26, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    mac::SetMacOSMajorVersionForTesting(c.version);
    // Made after the version is set, because the panel is created along with the bar. A null
    // delegate will do here, as the bar is not shown and gets no input.
    mac::Strong<HalvexCommandBar> bar = mac::Make<HalvexCommandBar>(nullptr);
    EXPECT_TRUE(bar->panel()->isHidden()) << "made closed";
    if (c.glass) {
      auto* glass = dynamic_cast<NSGlassEffectView*>(bar->panel());
      // Stops the test when the panel has the wrong type, since the next lines read through the
      // pointer.
      ASSERT_TRUE(glass);
      EXPECT_EQ(16, glass->cornerRadius());
      EXPECT_EQ(NSGlassEffectViewStyle::kRegular, glass->style());
      EXPECT_TRUE(glass->contentView());
    } else {
      auto* effect = dynamic_cast<NSVisualEffectView*>(bar->panel());
      ASSERT_TRUE(effect);
      EXPECT_EQ(NSVisualEffectMaterial::kPopover, effect->material());
      EXPECT_EQ(NSVisualEffectBlendingMode::kWithinWindow,
                effect->blendingMode());
      EXPECT_EQ(NSVisualEffectState::kActive, effect->state());
      ASSERT_TRUE(effect->layer());
      EXPECT_EQ(16, effect->layer()->cornerRadius);
      // The radius alone rounds the layer's own background; masking is what clips the rows and
      // field to the corners.
      EXPECT_TRUE(effect->layer()->masksToBounds);
    }
    EXPECT_EQ(17, bar->input()->font().pointSize);
    EXPECT_TRUE(bar->input()->usesSingleLineMode());
    EXPECT_FALSE(bar->input()->isBezeled());
    EXPECT_FALSE(bar->input()->drawsBackground());
    EXPECT_EQ("magnifyingglass", bar->searchIcon()->image().name());
    EXPECT_EQ(NSColor::secondaryLabelColor(), bar->footer()->textColor());
  }
  mac::SetMacOSMajorVersionForTesting(0);
}

}  // namespace
}  // namespace halvex

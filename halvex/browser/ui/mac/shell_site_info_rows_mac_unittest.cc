/*
 * Drives HalvexSiteInfoRowView and its controls as the panel does: build a row from a record, give
 * it an `act` callback, lay it out for a width, set the returned height, then click it. The layout
 * tests compare frames with sums written out from the insets and gaps, so a changed constant shows
 * up as one failing term. The gesture tests collect every callback in `sent_` and compare the
 * whole list, so an extra report fails as surely as a missing one. The last tests cover a row
 * destroyed by its own handler and records with values out of range.
 */
#include "halvex/browser/ui/mac/shell_site_info_rows_mac.h"

#include <climits>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "base/functional/bind.h"
#include "base/strings/string_number_conversions.h"
#include "base/test/task_environment.h"
#include "gtest/gtest.h"
#include "mac/appkit/ns_application.h"
#include "mac/appkit/ns_graphics.h"
#include "mac/appkit/ns_text.h"
#include "mac/appkit/ns_window.h"
#include "mac/test/event_generator.h"

namespace halvex {
namespace {

// One run of the `act` callback. The defaulted equality is what lets whole vectors of these be
// compared in a single expectation.
struct Sent {
  int action, value, index;
  friend bool operator==(const Sent&, const Sent&) = default;
};

// The id comes from the kind alone, so two rows of one kind share it. Icon 11 is a default; tests
// about icons or tints overwrite it.
ShellSiteInfoRow Row(int kind, const std::u16string& title, int action = 0) {
  ShellSiteInfoRow row;
  row.id = "perm:" + base::NumberToString(kind);
  row.kind = kind;
  row.icon = 11;
  row.title = title;
  row.action = action;
  return row;
}

ShellSiteInfoButton Button(const std::u16string& label,
                           int action,
                           bool primary = false) {
  ShellSiteInfoButton button;
  button.label = label;
  button.action = action;
  button.primary = primary;
  return button;
}

class SiteInfoRowsTest : public testing::Test {
 protected:
  void SetUp() override {
    mac::test::ResetAppKitForTesting();
    window_ = mac::Make<NSWindow>(NSMakeRect(100, 100, 500, 600));
    window_->makeKeyAndOrderFront(nullptr);
  }
  void TearDown() override { mac::test::ResetAppKitForTesting(); }

  // A row laid out at `width` in the window, recording what it sends.
  mac::Strong<HalvexSiteInfoRowView> Place(const ShellSiteInfoRow& row,
                                           double width = 328,
                                           bool fold = false) {
    // The callback keeps a bare pointer to `sent_`, so a row made here must not report after the
    // fixture has gone.
    auto view = mac::Make<HalvexSiteInfoRowView>(row, false, fold);
    view->setAct(base::BindRepeating(
        [](std::vector<Sent>* sent, int action, int value, int index) {
          sent->push_back({action, value, index});
        },
        &sent_));
    // Layout comes first because the row returns its height instead of resizing itself; the frame
    // is then set from that height.
    const double height = view->layoutWithWidth(width);
    // Every row gets the same origin, and a later subview lies in front, so the newest row covers
    // the earlier ones and takes the clicks.
    view->setFrame(NSMakeRect(6, 10, width, height));
    window_->contentView()->addSubview(view.get());
    return view;
  }

  // Declared before the generator, which is given its address: members are initialised in order of
  // declaration and destroyed in reverse.
  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  mac::test::EventGenerator generator_{&task_environment_};
  mac::Strong<NSWindow> window_;
  std::vector<Sent> sent_;
};

TEST_F(SiteInfoRowsTest, IconsFallBackAndTint) {
  EXPECT_TRUE(SiteInfoIconSymbols(0).empty());
  EXPECT_TRUE(SiteInfoIconSymbols(31).empty());
  EXPECT_TRUE(SiteInfoIconSymbols(-1).empty());
  EXPECT_TRUE(SiteInfoIconSymbols(INT_MAX).empty());
  EXPECT_EQ(SiteInfoIconImage(22).name(), "gyroscope");
  {
    // Each of these hides one symbol for as long as it lives. The two add up, so first the
    // fallback is used and then no symbol is left; the closing brace restores both before the tint
    // cases.
    mac::ScopedMissingSymbolForTesting missing("gyroscope");
    EXPECT_EQ(SiteInfoIconImage(22).name(), "move.3d");
    mac::ScopedMissingSymbolForTesting missing_too("move.3d");
    EXPECT_TRUE(SiteInfoIconImage(22).IsNull());
    // Without any of its symbols the row has no icon.
    ShellSiteInfoRow row = Row(0, u"Motion");
    row.icon = 22;
    EXPECT_EQ(HalvexSiteInfoRowView(row, false, false).icon(), nullptr);
  }
  // The tone counts in request rows (kind 5): icon 1 is green with tone 1 but secondary with tone
  // 2, while tone 0 and the out of range 7 both give yellow for icon 4. In the danger banner (kind
  // 7) icon 1 is white, though it is green in a plain row.
  struct Case {
    int kind, icon, tone;
    NSColor tint;
  } cases[] = {
      {0, 1, 0, NSColor::systemGreenColor()},
      {0, 2, 0, NSColor::systemOrangeColor()},
      {1, 3, 0, NSColor::systemOrangeColor()},
      {0, 4, 0, NSColor::systemRedColor()},
      {0, 12, 1, NSColor::secondaryLabelColor()},
      {5, 1, 1, NSColor::systemGreenColor()},
      {5, 1, 2, NSColor::secondaryLabelColor()},
      {5, 4, 0, NSColor::systemYellowColor()},
      {5, 4, 7, NSColor::systemYellowColor()},
      {7, 1, 0, NSColor::whiteColor()},
  };
  for (const Case& c : cases) {
    ShellSiteInfoRow row = Row(c.kind, u"x");
    row.icon = c.icon;
    row.request_tone = c.tone;
    EXPECT_EQ(SiteInfoIconTint(row), c.tint) << c.kind << " " << c.icon;
  }
}

TEST_F(SiteInfoRowsTest, LayoutByKind) {
  // A short plain row is still 36 high with its icon centred.
  mac::Strong<HalvexSiteInfoRowView> plain = Place(Row(0, u"Location"));
  EXPECT_EQ(plain->frame().size.height, 36);
  // The 16 pt icon is centred in 36: (36 - 16) / 2 = 10.
  EXPECT_EQ(plain->icon()->frame(), NSMakeRect(8, 10, 16, 16));
  EXPECT_EQ(plain->titleLabel()->frame().origin, (NSPoint{34, 7}));

  // A switch sits at the right, centred, and narrows the text column.
  ShellSiteInfoRow switch_row = Row(1, u"Camera", 30);
  switch_row.detail = u"Allowed";
  mac::Strong<HalvexSiteInfoRowView> with_switch = Place(switch_row);
  const double height = with_switch->frame().size.height;
  // The right inset of 8 puts the switch's left edge at 328 - 8 - 32 = 288; 9.5 is half its height
  // of 19.
  EXPECT_EQ(with_switch->toggle()->frame(),
            NSMakeRect(328 - 8 - 32, std::round(height / 2 - 9.5), 32, 19));
  // The text column runs from 34 to the right edge at 320, less 40 for the switch and the space
  // before it, which leaves 246.
  EXPECT_EQ(with_switch->titleLabel()->frame().size.width, 320 - 40 - 34);
  // With a detail the icon follows the title, not the middle.
  const double title_height = with_switch->titleLabel()->frame().size.height;
  // The 8 is half the icon, so its centre lies at the title's height plus 5, however tall the
  // detail makes the row.
  EXPECT_EQ(with_switch->icon()->frame().origin.y,
            std::round(title_height + 5 - 8));

  // A check row: the check at 8, the title 22 further.
  ShellSiteInfoRow check_row = Row(2, u"Remember", 31);
  mac::Strong<HalvexSiteInfoRowView> check = Place(check_row);
  EXPECT_EQ(check->icon(), nullptr);
  EXPECT_EQ(check->check()->frame().origin.x, 8);
  EXPECT_EQ(check->check()->frame().size, (NSSize{14, 14}));
  EXPECT_EQ(check->titleLabel()->frame().origin.x, 30);

  // Two buttons 150 wide after widening do not fit one line of 328.
  ShellSiteInfoRow buttons = Row(0, u"Cookies");
  buttons.buttons = {Button(u"A", 1), Button(u"B", 2)};
  mac::Strong<HalvexSiteInfoRowView> wide = Place(buttons);
  // The cast holds because this is a plain row; a danger banner puts standard push buttons in the
  // same list.
  auto* first = static_cast<HalvexSiteInfoButton*>(wide->buttons()[0].get());
  // Layout has already widened the button, so this brings back its natural width for measuring.
  // Only the first frame changes; the second button keeps the place that layout gave it.
  first->sizeToFit();
  const double fitted = first->frame().size.width;
  EXPECT_EQ(
      fitted,
      std::ceil(mac::SizeOfText(u"A", first->titleAttributes().font).width) +
          20);
  // Buttons narrow enough share a line, 8 apart and 6 wider than fitted.
  EXPECT_EQ(wide->buttons()[1]->frame().origin.x, 34 + fitted + 6 + 8);
  ShellSiteInfoRow long_buttons = Row(0, u"Cookies");
  const std::u16string label(15, u'W');
  long_buttons.buttons = {Button(label, 1), Button(label, 2)};
  mac::Strong<HalvexSiteInfoRowView> wrapped = Place(long_buttons);
  const NSRect one = wrapped->buttons()[0]->frame();
  const NSRect two = wrapped->buttons()[1]->frame();
  // Checks the premise of the wrapping test: if the labels fitted on one line in the system font,
  // the expectations below would fail for the wrong reason.
  ASSERT_GT(34 + one.size.width + 8 + two.size.width, 320);
  EXPECT_EQ(two.origin.x, 34);
  EXPECT_EQ(two.origin.y, one.origin.y + 30);

  // A note row places its first button only, at the right.
  ShellSiteInfoRow note = Row(6, u"Reload to apply");
  note.buttons = {Button(u"Reload", 9), Button(u"Other", 10)};
  mac::Strong<HalvexSiteInfoRowView> note_view = Place(note);
  EXPECT_EQ(note_view->icon()->image().name(), "arrow.clockwise");
  EXPECT_EQ(NSMaxX(note_view->buttons()[0]->frame()), 320);
  // The surplus button is still built and stays in the list at its index; it is only hidden.
  EXPECT_TRUE(note_view->buttons()[1]->isHidden());

  // A danger banner without detail, hint or buttons centres its icon.
  ShellSiteInfoRow danger = Row(7, u"Dangerous site");
  danger.icon = 4;
  mac::Strong<HalvexSiteInfoRowView> banner = Place(danger);
  EXPECT_EQ(banner->icon()->frame().origin.y,
            std::round(banner->frame().size.height / 2 - 8));
}

// The request layout stacks title, spinner and full-width buttons. With a title 20 high, y is 30,
// the spinner ends at 56, the buttons start at 70 and 110, the last ends at 142 and the row is 154
// high.
TEST_F(SiteInfoRowsTest, RequestRows) {
  ShellSiteInfoRow row = Row(5, u"example.com wants to use your camera");
  row.hint = u"never shown";
  row.busy_text = u"Waiting";
  row.buttons = {Button(u"Allow", 1, true), Button(u"Deny", 3)};
  mac::Strong<HalvexSiteInfoRowView> view = Place(row, 340);
  EXPECT_EQ(view->hintLabel(), nullptr);
  ASSERT_TRUE(view->spinner());
  EXPECT_TRUE(view->spinner()->isAnimating());
  const double title_height = view->titleLabel()->frame().size.height;
  EXPECT_EQ(view->titleLabel()->frame().origin, (NSPoint{40, 10}));
  const double y = 10 + title_height;
  EXPECT_EQ(view->spinner()->frame(), NSMakeRect(40, y + 10, 16, 16));
  // The width is 340 less 14 on each side. The 26 is the 10 above the spinner plus its 16, and the
  // 14 after it is the gap to the buttons.
  EXPECT_EQ(view->buttons()[0]->frame(), NSMakeRect(14, y + 26 + 14, 312, 32));
  EXPECT_EQ(view->buttons()[1]->frame().origin.y, y + 26 + 14 + 40);
  // Each button takes 40, its 32 and a gap of 8; the gap after the last one is taken off again
  // before the bottom inset of 12.
  EXPECT_EQ(view->frame().size.height, y + 26 + 14 + 40 + 40 - 8 + 12);
  const NSFont& font = view->titleLabel()->font();
  // The icon is centred on the title's first line, not on the whole title, so a wrapped title does
  // not pull it down. The descender is negative, so subtracting it adds to the line height: a line
  // of 20 gives 2 + 10 = 12.
  EXPECT_EQ(view->icon()->frame().origin.y,
            std::round((std::ceil(font.ascender() - font.descender() +
                                  font.leading()) -
                        16) /
                       2) +
                10);
}

// Compare the cases in pairs. A plain row needs an action or children. Children keep a disabled
// switch row clickable but not a disabled check row. Revocable and request rows (4 and 5) stay
// unclickable even with an action, since their buttons do the work.
TEST_F(SiteInfoRowsTest, ClickableAndAccessibility) {
  struct Case {
    int kind;
    bool enabled;
    bool children;
    int action;
    bool fold;
    bool clickable;
  } cases[] = {
      {0, true, false, 0, false, false},  {0, true, false, 5, false, true},
      {0, true, true, 0, false, true},    {1, true, false, 0, false, true},
      {1, false, false, 5, false, false}, {1, false, true, 0, false, true},
      {2, true, false, 0, false, true},   {2, false, true, 5, false, false},
      {4, true, false, 5, false, false},  {8, true, true, 0, false, true},
      {5, true, false, 5, false, false},  {3, true, false, 0, true, true},
  };
  for (const Case& c : cases) {
    ShellSiteInfoRow row = Row(c.kind, u"Title", c.action);
    row.enabled = c.enabled;
    row.hint = u"Help";
    if (c.children) {
      row.children = {Row(0, u"Child")};
    }
    HalvexSiteInfoRowView view(row, false, c.fold);
    EXPECT_EQ(view.clickable(), c.clickable)
        << c.kind << " " << c.enabled << " " << c.children;
    // A row that cannot be clicked must also drop out of accessibility, or it would be offered as
    // something to press.
    EXPECT_EQ(view.isAccessibilityElement(), c.clickable);
    EXPECT_EQ(view.accessibilityLabel(), u"Title");
  }
  ShellSiteInfoRow request = Row(5, u"Ask");
  request.hint = u"Hidden";
  EXPECT_EQ(HalvexSiteInfoRowView(request, false, false).hintLabel(), nullptr);
  ShellSiteInfoRow with_hint = Row(0, u"Info", 1);
  with_hint.hint = u"Help text";
  EXPECT_EQ(HalvexSiteInfoRowView(with_hint, false, false).accessibilityHelp(),
            u"Help text");
}

TEST_F(SiteInfoRowsTest, GesturesAct) {
  // A row with children toggles open and shut and shows " ›".
  ShellSiteInfoRow parent = Row(0, u"Devices", 44);
  parent.children = {Row(4, u"Mouse", 13)};
  mac::Strong<HalvexSiteInfoRowView> view = Place(parent);
  EXPECT_EQ(view->titleLabel()->attributedRuns().back().text, u" \u203a");
  // The row remembers whether it is open, so the same click sends 1 and then 0. The action sent is
  // 0, not the row's own 44.
  generator_.ClickView(view.get());
  generator_.ClickView(view.get());
  EXPECT_EQ(sent_, (std::vector<Sent>{{0, 1, 0}, {0, 0, 0}}));
  sent_.clear();

  // The switch, by the row or by the control; nothing while disabled.
  ShellSiteInfoRow switch_row = Row(1, u"Camera", 30);
  mac::Strong<HalvexSiteInfoRowView> with_switch = Place(switch_row);
  // Both ways in must flip the same state: the click on the label turns the switch on, and the
  // click on the control then turns it off.
  generator_.ClickView(with_switch->titleLabel());
  generator_.ClickView(with_switch->toggle());
  EXPECT_EQ(sent_, (std::vector<Sent>{{30, 1, 0}, {30, 0, 0}}));
  sent_.clear();
  switch_row.enabled = false;
  mac::Strong<HalvexSiteInfoRowView> disabled = Place(switch_row);
  EXPECT_EQ(disabled->toggle()->alphaValue(), 0.45);
  generator_.ClickView(disabled.get());
  generator_.ClickView(disabled->toggle());
  EXPECT_TRUE(sent_.empty());

  // Revoke, choice (17 whatever the action), buttons and links.
  ShellSiteInfoRow device = Row(4, u"Mouse", 13);
  device.detail = u"Forget";
  mac::Strong<HalvexSiteInfoRowView> revocable = Place(device);
  // hitTest takes a point in the superview's coordinates, so the middle of the button is converted
  // out of the row first. The button itself must be hit, not the row around it.
  EXPECT_EQ(revocable->hitTest(revocable->superview()->convertPointFromView(
                NSPoint{NSMidX(revocable->revoke()->frame()),
                        NSMidY(revocable->revoke()->frame())},
                revocable.get())),
            revocable->revoke());
  revocable->revoke()->performClick(nullptr);

  ShellSiteInfoRow choice = Row(8, u"Language", 99);
  choice.options = {u"English", u"Deutsch"};
  // Beyond the two options, so the first item is selected instead.
  choice.selected = 5;
  mac::Strong<HalvexSiteInfoRowView> choosing = Place(choice);
  EXPECT_EQ(choosing->choice()->indexOfSelectedItem(), 0);
  // Selecting an item from code does not send the action, so it is sent by hand as a user's pick
  // would do.
  choosing->choice()->selectItemAtIndex(1);
  choosing->choice()->sendAction();

  ShellSiteInfoRow links = Row(0, u"Cookies");
  links.links = {Button(u"Manage", 21), Button(u"Learn", 22)};
  links.buttons = {Button(u"Clear", 23)};
  mac::Strong<HalvexSiteInfoRowView> linked = Place(links);
  linked->links()[1]->performClick(nullptr);
  generator_.ClickView(linked->buttons()[0].get());
  // A stale index sends nothing.
  linked->links()[0]->setTag(7);
  linked->links()[0]->performClick(nullptr);
  linked->links()[0]->setTag(-1);
  linked->links()[0]->performClick(nullptr);
  // The choice carries the picked item as its index. The second link and the button send their own
  // action with index 0, not their position.
  EXPECT_EQ(sent_, (std::vector<Sent>{
                       {13, 0, 0}, {17, 0, 1}, {22, 0, 0}, {23, 0, 0}}));
}

TEST_F(SiteInfoRowsTest, ChevronTurnsWithTheFold) {
  mac::Strong<HalvexSiteInfoRowView> view =
      Place(Row(0, u"More"), 328, /*fold=*/true);
  CALayer* layer = view->chevron()->layer();
  ASSERT_TRUE(layer);
  EXPECT_EQ(layer->zRotation, 0);
  generator_.ClickView(view.get());
  EXPECT_TRUE(view->unfolded());
  EXPECT_DOUBLE_EQ(layer->zRotation, std::numbers::pi / 2);
  // The position must be the middle of the frame, so that the chevron turns in place and does not
  // swing around a corner.
  EXPECT_EQ(layer->position.x, NSMidX(view->chevron()->frame()));
  EXPECT_EQ(sent_, (std::vector<Sent>{{0, 1, 0}}));
}

TEST_F(SiteInfoRowsTest, RowSurvivesAHandlerThatDropsIt) {
  ShellSiteInfoRow row = Row(0, u"Reset", 40);
  auto view = mac::Make<HalvexSiteInfoRowView>(row, false, false);
  view->layoutWithWidth(328);
  view->setFrame(NSMakeRect(0, 0, 328, 36));
  window_->contentView()->addSubview(view.get());
  // Watches the row without keeping it alive, so the end of the test can tell whether anything
  // still holds it.
  mac::Weak<HalvexSiteInfoRowView> weak(view.get());
  int runs = 0;
  view->setAct(base::BindRepeating(
      [](mac::Strong<HalvexSiteInfoRowView>* owner, int* runs, int, int, int) {
        // The panel rebuilds: the row leaves the window and its owner.
        (*owner)->removeFromSuperview();
        owner->reset();
        ++*runs;
      },
      &view, &runs));
  // The handler empties `view` in the middle of the press, so the call goes through a bare
  // pointer. The row has to keep itself alive until the press returns.
  HalvexSiteInfoRowView* raw = view.get();
  EXPECT_TRUE(raw->accessibilityPerformPress());
  EXPECT_EQ(runs, 1);
  // Whatever kept the row alive during the press must let go afterwards; a lasting reference would
  // be a leak.
  EXPECT_FALSE(weak.Lock());
}

TEST_F(SiteInfoRowsTest, BadRecordsStaySafe) {
  // An unknown kind, an icon and a selection below zero, a huge title and text that looks like a
  // format string: each must be taken as plain data, with the minimum height of 36 still kept.
  ShellSiteInfoRow row = Row(99, std::u16string(100000, u'%'));
  row.icon = -1;
  row.selected = -2;
  row.detail = u"%@ %lu";
  HalvexSiteInfoRowView unknown(row, false, false);
  EXPECT_GE(unknown.layoutWithWidth(328), 36);
  row.kind = 8;
  HalvexSiteInfoRowView no_options(row, false, false);
  EXPECT_EQ(no_options.choice()->numberOfItems(), 0);
  // A width of 10 is less than the insets alone, so the space left for text would be negative; the
  // height must still hold.
  EXPECT_GE(no_options.layoutWithWidth(10), 36);
}

}  // namespace
}  // namespace halvex

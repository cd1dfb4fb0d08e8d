/*
 * Builds a real bar at the foot of a 300 by 200 window and checks it from outside, through the
 * controls, frames and tip it exposes. Every callback the fixture installs writes a word to one
 * shared log, so a test can compare which callbacks ran and in what order. Frames are read after
 * Lay(), since positions come from the layout pass. The hover tests feed pointer moves straight to
 * the bar and advance a mock clock, so the tip's delays pass without real waiting.
 */
#include "halvex/browser/ui/mac/shell_space_bar_mac.h"

#include <string>
#include <vector>

#include "base/strings/string_number_conversions.h"
#include "base/strings/utf_string_conversions.h"
#include "base/test/task_environment.h"
#include "gtest/gtest.h"
#include "halvex/browser/core/test/scoped_ui_locale.h"
#include "halvex/browser/ui/mac/shell_panel_primitives_mac.h"
#include "halvex/browser/ui/mac/shell_space_icons_mac.h"
#include "mac/appkit/ns_event.h"
#include "mac/appkit/ns_window.h"
#include "mac/test/event_generator.h"

namespace halvex {
namespace {

ShellSpaceRow Row(std::u16string name,
                  std::string icon = "",
                  bool current = false,
                  std::string color = "blue") {
  ShellSpaceRow row;
  // The id must be taken before `name` is moved from on the next line.
  row.id = base::UTF16ToUTF8(name);
  row.name = std::move(name);
  row.icon = std::move(icon);
  row.active = current;
  row.color = std::move(color);
  return row;
}

// Names run S0, S1 and so on, without an icon spec; only the first row is current.
std::vector<ShellSpaceRow> Rows(int count) {
  std::vector<ShellSpaceRow> rows;
  for (int i = 0; i < count; ++i) {
    rows.push_back(Row(u"S" + base::NumberToString16(i), "", i == 0));
  }
  return rows;
}

class SpaceBarTest : public testing::Test {
 protected:
  void SetUp() override {
    mac::test::ResetAppKitForTesting();
    NSMenu::ResetPopUpsForTesting();
    window_ = mac::Make<NSWindow>(NSMakeRect(0, 0, 300, 200));
    window_->makeKeyAndOrderFront(nullptr);
    holder_ = mac::Make<HalvexFlippedView>(NSMakeRect(0, 0, 300, 200));
    window_->contentView()->addSubview(holder_.get());
    // 162 + 38 = 200, so the bar fills the bottom strip of the flipped holder and leaves room
    // above it for the tip.
    bar_ = mac::Make<HalvexSpaceBar>(NSMakeRect(0, 162, 300, 38));
    holder_->addSubview(bar_.get());
    // The blocks hold a bare pointer to log_, which is declared before bar_ and so outlives it.
    bar_->setChosen(base::BindRepeating(
        [](std::vector<std::string>* log, NSInteger i) {
          log->push_back("chosen " + base::NumberToString(i));
        },
        &log_));
    bar_->setAdded(base::BindRepeating(
        [](std::vector<std::string>* log) { log->push_back("added"); }, &log_));
    bar_->setDevicesToggled(base::BindRepeating(
        [](std::vector<std::string>* log) { log->push_back("devices"); },
        &log_));
    bar_->setBackClicked(base::BindRepeating(
        [](std::vector<std::string>* log) { log->push_back("back"); }, &log_));
    bar_->setMenuForSpace(base::BindRepeating(
        [](std::vector<std::string>* log, NSInteger i) {
          log->push_back("menu " + base::NumberToString(i));
          mac::Strong<NSMenu> menu = mac::Make<NSMenu>();
          // One item is needed for the menu to pop up at all; ClicksAndMenus covers a menu without
          // items.
          menu->addItemWithTitle(u"Edit");
          return menu;
        },
        &log_));
  }
  void TearDown() override {
    // The views go before the toolkit state is reset, and while the task environment that runs
    // their timers still exists.
    bar_.reset();
    holder_.reset();
    window_.reset();
    mac::test::ResetAppKitForTesting();
  }
  void Lay() {
    bar_->layout();
    window_->display();
  }
  // The pointer moves to `point` in the bar.
  void MoveTo(NSPoint point) {
    // Converts bar to window to screen coordinates, then calls mouseMoved itself. No tracking area
    // takes part, so even a point outside the bar's bounds reaches the handler.
    mac::Strong<NSEvent> event =
        mac::Make<NSEvent>(NSEventTypeMouseMoved, base::TimeTicks::Now());
    event->SetWindow(window_.get());
    event->set_screen_location(window_->convertPointToScreen(
        bar_->convertPointToView(point, nullptr)));
    bar_->mouseMoved(event.get());
  }
  // The result is in the coordinates of the view's parent. For the bar's controls that is the bar,
  // which is what MoveTo() expects; the first icon gives (27, 17).
  NSPoint CentreOf(NSView* view) {
    return {NSMidX(view->frame()), NSMidY(view->frame())};
  }
  void Wait(double seconds) {
    task_environment_.FastForwardBy(base::Seconds(seconds));
  }
  // The tip is made on first use, so a null tip counts as not shown.
  bool TipShown() { return bar_->tip() && !bar_->tip()->isHidden(); }

  // Declared first, so it is destroyed last and generator_ can take its address.
  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  mac::test::EventGenerator generator_{&task_environment_};
  test::ScopedUiLocale locale_{"en-US"};
  std::vector<std::string> log_;
  mac::Strong<NSWindow> window_;
  mac::Strong<HalvexFlippedView> holder_;
  mac::Strong<HalvexSpaceBar> bar_;
};

TEST_F(SpaceBarTest, IconTexts) {
  const std::string big_emoji = "emoji:" + std::string(1 << 20, 'x');
  struct Case {
    const char* name;
    ShellSpaceRow row;
    std::u16string title;
    std::string image;  // empty: no image
  } cases[] = {
      {"initial", Row(u"Work"), u"W", ""},
      {"kept lower case", Row(u"work"), u"w", ""},
      {"no name", Row(u""), u"?", ""},
      {"combining marks", Row(u"e\u0301\u0302cole"), u"e\u0301\u0302", ""},
      {"emoji with a modifier", Row(u"\U0001F44D\U0001F3FD team"),
       u"\U0001F44D\U0001F3FD", ""},
      {"a name of a megabyte", Row(std::u16string(1 << 20, u'm')), u"m", ""},
      {"emoji spec", Row(u"Trip", "emoji:\U0001F680"), u"\U0001F680", ""},
      {"empty emoji spec", Row(u"Trip", "emoji:"), u"T", ""},
      {"invalid UTF-8", Row(u"Trip", "emoji:\xff"), u"\ufffd", ""},
      {"symbol", Row(u"Sun", "symbol:sun"), u"", "sun.max"},
      {"unknown symbol", Row(u"Odd", "symbol:no.such.symbol.here"), u"O", ""},
      {"other spec", Row(u"Plain", "letter"), u"P", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bar_->setRows({c.row});
    ASSERT_EQ(1u, bar_->icons().size());
    NSButton* icon = bar_->icons()[0].get();
    EXPECT_EQ(c.title, icon->title());
    EXPECT_EQ(c.image, icon->image().name());
    // The nameless row shows "?" as its title; its accessibility label is left unchecked.
    if (!c.row.name.empty()) {
      EXPECT_EQ(c.row.name, icon->accessibilityLabel());
    }
  }
  bar_->setRows({Row(u"Big", big_emoji)});
  // An emoji spec is used whole, all 1,048,576 characters after the prefix, whereas a name of that
  // length is cut to its first character.
  EXPECT_EQ(size_t{1 << 20}, bar_->icons()[0]->title().size());
  // The current space's letter and symbol are white.
  bar_->setRows(
      {Row(u"A", "", true), Row(u"B"), Row(u"S", "symbol:sun", true)});
  EXPECT_EQ(NSColor::whiteColor(), bar_->icons()[0]->titleColor());
  EXPECT_EQ(NSColor::labelColor(), bar_->icons()[1]->titleColor());
  EXPECT_EQ(NSColor::whiteColor(), bar_->icons()[2]->contentTintColor());
}

TEST_F(SpaceBarTest, FillsFollowColourCurrentAndAppearance) {
  const std::vector<ShellSpaceRow> rows = {
      Row(u"A", "", true, "green"), Row(u"B", "", false, "green"),
      Row(u"C", "", false, "no-such-colour"), Row(u"D", "", true, "")};
  bar_->setRows(rows);
  for (const NSAppearance& appearance :
       {NSAppearance::Aqua(), NSAppearance::DarkAqua()}) {
    SCOPED_TRACE(appearance.dark);
    // Set on the holder, not the bar: the fills must follow an inherited appearance without
    // another setRows().
    holder_->setAppearance(appearance);
    for (size_t i = 0; i < rows.size(); ++i) {
      const NSColor fill = bar_->icons()[i]->layer()->backgroundColor;
      EXPECT_EQ(SpaceTintColor(rows[i].color, rows[i].active, appearance), fill)
          << i;
    }
    // Unknown colour keys stand in the accent colour.
    EXPECT_EQ(SpaceTintColor("", false, appearance),
              bar_->icons()[2]->layer()->backgroundColor);
  }
  // Without this, the loop would also pass if the tint ignored whether the space is current.
  EXPECT_NE(SpaceTintColor("green", true, NSAppearance::Aqua()),
            SpaceTintColor("green", false, NSAppearance::Aqua()));
}

TEST_F(SpaceBarTest, Layout) {
  bar_->setRows(Rows(10));
  Lay();
  for (int i = 0; i < 10; ++i) {
    // Icons are 18 wide with a gap of 8, a pitch of 26: icon 3 starts at 18 + 78 = 96.
    EXPECT_EQ(NSMakeRect(18 + 26 * i, 8, 18, 18), bar_->icons()[i]->frame());
  }
  // "+" takes the slot after the last icon: 18 + 26 * 10 = 278.
  EXPECT_EQ(NSMakeRect(278, 8, 18, 18), bar_->addButton()->frame());
  // The back button shares the first icon's slot; the two are never visible together.
  EXPECT_EQ(NSMakeRect(18, 8, 18, 18), bar_->backButton()->frame());
  // 300 - 8 - 26 = 266. Its vertical centre is 4 + 13 = 17, the same as the icons' 8 + 9.
  EXPECT_EQ(NSMakeRect(266, 4, 26, 26), bar_->devicesButton()->frame());
  // The drop target grows by 2 on every side; the others stay.
  bar_->setDropTarget(3);
  Lay();
  // From (96, 8) and size 18: the origin moves by -2 to (94, 6) and the size grows by 4 to 22.
  EXPECT_EQ(NSMakeRect(94, 6, 22, 22), bar_->icons()[3]->frame());
  EXPECT_EQ(NSMakeRect(122, 8, 18, 18), bar_->icons()[4]->frame());
  EXPECT_EQ(2, bar_->icons()[3]->layer()->borderWidth);
  EXPECT_EQ(NSColor::controlAccentColor(),
            bar_->icons()[3]->layer()->borderColor);
  EXPECT_EQ(0, bar_->icons()[2]->layer()->borderWidth);
  // Targets outside the icons highlight none.
  for (NSInteger target : {NSInteger{-1}, NSInteger{10}, NSInteger{1000}}) {
    // 10 is the first index past the ten icons.
    bar_->setDropTarget(target);
    Lay();
    for (const auto& icon : bar_->icons()) {
      EXPECT_EQ(0, icon->layer()->borderWidth) << target;
      EXPECT_EQ(18, icon->frame().size.width) << target;
    }
  }
  // New rows drop the target.
  bar_->setDropTarget(1);
  // Index 1 would still be valid among two rows, so the -1 below comes from setRows() itself and
  // not from a range check.
  bar_->setRows(Rows(2));
  EXPECT_EQ(-1, bar_->dropTarget());
  // No spaces: "+" where the first icon would be; private: only back.
  bar_->setRows({});
  Lay();
  EXPECT_EQ(NSMakeRect(18, 8, 18, 18), bar_->addButton()->frame());
  bar_->setRows(Rows(200));
  bar_->setPrivate(true, u"Back");
  Lay();
  EXPECT_TRUE(bar_->addButton()->isHidden());
  EXPECT_FALSE(bar_->backButton()->isHidden());
  for (const auto& icon : bar_->icons()) {
    EXPECT_TRUE(icon->isHidden());
  }
  // Rows arriving in private mode come hidden.
  bar_->setRows(Rows(3));
  EXPECT_TRUE(bar_->icons()[0]->isHidden());
  bar_->setPrivate(false, u"Back");
  // These rows arrived while hidden; leaving private mode must show them without another
  // setRows().
  EXPECT_FALSE(bar_->icons()[0]->isHidden());
  EXPECT_TRUE(bar_->backButton()->isHidden());
}

TEST_F(SpaceBarTest, SpaceIndexAt) {
  bar_->setRows(Rows(3));
  Lay();
  // Icon 0 spans x 18 to 36 and y 8 to 26, grown to 14 to 40 and 4 to 30; hence 14.5 and 4.5 hit
  // while 13.5 and 3.5 miss. As the gap of 8 is twice the growth, neighbouring areas meet with no
  // dead strip between. x = 101 is on "+" and 280 on the devices button, neither of which is a
  // space.
  struct Case {
    NSPoint point;
    NSInteger index;
  } cases[] = {
      {{27, 17}, 0},  {{14.5, 17}, 0}, {{13.5, 17}, -1},
      {{27, 4.5}, 0}, {{27, 3.5}, -1}, {{53, 17}, 1},
      {{79, 17}, 2},  {{101, 17}, -1}, {{280, 17}, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.index, bar_->spaceIndexAt(c.point))
        << c.point.x << "," << c.point.y;
  }
  bar_->setPrivate(true, u"Back");
  EXPECT_EQ(-1, bar_->spaceIndexAt({27, 17}));
  EXPECT_EQ(-1, bar_->spaceIndexAt({53, 17}));
}

TEST_F(SpaceBarTest, ClicksAndMenus) {
  bar_->setRows(Rows(2));
  Lay();
  generator_.ClickView(bar_->icons()[1].get());
  generator_.ClickView(bar_->addButton());
  generator_.ClickView(bar_->devicesButton());
  EXPECT_EQ((std::vector<std::string>{"chosen 1", "added", "devices"}), log_);
  log_.clear();
  // Right clicks: an icon, the empty bar, the devices button.
  auto right_click = [this](NSPoint point) {
    // The pointer moves first because the menu is chosen by the place of the click.
    generator_.MoveTo(window_->convertPointToScreen(
        bar_->convertPointToView(point, nullptr)));
    generator_.PressRight();
    generator_.Run();
  };
  right_click(CentreOf(bar_->icons()[1].get()));
  right_click({200, 17});
  right_click(CentreOf(bar_->devicesButton()));
  // The click on the devices button adds no entry: the menu block is not even asked.
  EXPECT_EQ((std::vector<std::string>{"menu 1", "menu -1"}), log_);
  EXPECT_EQ(2u, NSMenu::PopUpsForTesting().size());
  // The accessibility action pops the icon's menu below it.
  log_.clear();
  EXPECT_TRUE(bar_->icons()[0]->performAccessibilityCustomAction(u"Show Menu"));
  EXPECT_EQ((std::vector<std::string>{"menu 0"}), log_);
  const NSMenu::PopUp& popup = NSMenu::PopUpsForTesting().back();
  // In the bar's coordinates: the icon's left edge, and its bottom edge 26 plus 4.
  EXPECT_EQ(18, popup.location.x);
  EXPECT_EQ(30, popup.location.y);
  EXPECT_FALSE(popup.positioned);
  // Private mode: no menus at all; the back button works.
  log_.clear();
  bar_->setPrivate(true, u"Back");
  right_click({200, 17});
  EXPECT_FALSE(
      bar_->icons()[0]->performAccessibilityCustomAction(u"Show Menu"));
  generator_.ClickView(bar_->backButton());
  // "back" alone also proves that neither menu attempt above reached the menu block.
  EXPECT_EQ((std::vector<std::string>{"back"}), log_);
  // An empty menu is not shown.
  bar_->setPrivate(false, u"");
  bar_->setMenuForSpace(
      base::BindRepeating([](NSInteger) { return mac::Make<NSMenu>(); }));
  EXPECT_FALSE(bar_->showMenuForIcon(bar_->icons()[0].get()));
  // An icon that outlives its bar: the action does nothing.
  mac::Strong<NSButton> icon = bar_->icons()[0];
  // A parent view holds its subviews, so the bar must leave the holder as well before reset() can
  // destroy it.
  bar_->removeFromSuperview();
  bar_.reset();
  EXPECT_FALSE(icon->performAccessibilityCustomAction(u"Show Menu"));
}

TEST_F(SpaceBarTest, ChineseTexts) {
  test::ScopedUiLocale chinese("zh-CN");
  mac::Strong<HalvexSpaceBar> bar = mac::Make<HalvexSpaceBar>();
  bar->setRows(Rows(1));
  EXPECT_EQ(u"新建空间", bar->addButton()->accessibilityLabel());
  ASSERT_EQ(1u, bar->icons()[0]->accessibilityCustomActions().size());
  EXPECT_EQ(u"显示菜单",
            bar->icons()[0]->accessibilityCustomActions()[0]->name());
  // bar_ was built under en-US and keeps its label: the text is read at construction, not on each
  // query.
  EXPECT_EQ(u"New Space", bar_->addButton()->accessibilityLabel());
}

TEST_F(SpaceBarTest, TipTimeline) {
  std::vector<ShellSpaceRow> rows = {Row(u"Work"), Row(u"Home"), Row(u"Trip")};
  bar_->setRows(rows);
  Lay();
  NSButton* work = bar_->icons()[0].get();
  NSButton* home = bar_->icons()[1].get();
  MoveTo(CentreOf(work));
  // With the next wait this brackets the delay: no tip at 0.45 seconds, a tip by 0.55.
  Wait(0.45);
  EXPECT_FALSE(TipShown());
  Wait(0.1);
  ASSERT_TRUE(TipShown());
  EXPECT_EQ(u"Work", bar_->tip()->text());
  // The tip is a sibling of the bar, because it lies above the bar's own top edge.
  EXPECT_EQ(holder_.get(), bar_->tip()->superview());
  // Centred above the icon, 6 points up (the holder is flipped).
  const NSRect tip = bar_->tip()->frame();
  const NSRect icon = bar_->convertRectToView(work->frame(), holder_.get());
  // The first icon's centre is x = 27, so a tip wider than 42 would start left of the margin and
  // is held at 6.
  EXPECT_EQ(std::max(6.0, std::round(NSMidX(icon) - tip.size.width / 2)),
            tip.origin.x);
  // The icon's top is 162 + 8 = 170 in the holder, which puts the tip's bottom edge at 164.
  EXPECT_EQ(std::round(NSMinY(icon) - 6 - tip.size.height), tip.origin.y);
  // To the next icon while shown: at once.
  MoveTo(CentreOf(home));
  EXPECT_EQ(u"Home", bar_->tip()->text());
  // Off every control: hidden after the grace.
  MoveTo({200, 17});
  // Brackets the grace: still shown after 0.2 seconds, gone by 0.3.
  Wait(0.2);
  EXPECT_TRUE(TipShown());
  Wait(0.1);
  EXPECT_FALSE(TipShown());
  // Back within the grace keeps it.
  MoveTo(CentreOf(home));
  // The tip was hidden, so this hover has to wait out the full delay again.
  Wait(0.5);
  ASSERT_TRUE(TipShown());
  MoveTo({200, 17});
  Wait(0.1);
  MoveTo(CentreOf(work));
  // Longer than the grace, so a grace timer left running would have hidden the tip by now.
  Wait(0.5);
  EXPECT_TRUE(TipShown());
  EXPECT_EQ(u"Work", bar_->tip()->text());
  // A click hides it, and it stays away while the pointer stays.
  bar_->iconClicked(work);
  EXPECT_FALSE(TipShown());
  // Two points aside is still inside the 18 point icon, and the wait is well past the delay: a
  // further move must not restart the tip.
  MoveTo({CentreOf(work).x + 2, CentreOf(work).y});
  Wait(1);
  EXPECT_FALSE(TipShown());
  // Leaving the icon lifts the quiet.
  MoveTo(CentreOf(home));
  Wait(0.5);
  EXPECT_TRUE(TipShown());
  // New rows that remove the tip's icon: the tip goes.
  bar_->setRows({Row(u"Only")});
  EXPECT_FALSE(TipShown());
  Wait(1);
  EXPECT_FALSE(TipShown());
  // The bar going away with timers pending.
  MoveTo(CentreOf(bar_->icons()[0].get()));
  bar_->removeFromSuperview();
  bar_.reset();
  // Runs past the delay started by the last move; the timer must not call into the destroyed bar.
  Wait(1);
}

TEST_F(SpaceBarTest, TipStaysInsideANarrowSidebar) {
  struct Case {
    double width;
    std::u16string name;
  } cases[] = {
      {60, u"A rather long space name"},
      {300, u"A rather long space name that goes on"},
      {30, u"W"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    // The tip is placed in the holder, so the holder has to narrow together with the bar.
    holder_->setFrameSize({c.width, 200});
    bar_->setFrame(NSMakeRect(0, 162, c.width, 38));
    bar_->setRows({Row(u"x"), Row(u"y"), Row(u"z"), Row(c.name)});
    Lay();
    NSButton* last = bar_->icons()[3].get();
    // The fourth icon's centre is 18 + 78 + 9 = 105, beyond the right edge of the 60 and 30 point
    // bars, so centring alone would put the tip outside.
    MoveTo(CentreOf(last));
    Wait(0.5);
    ASSERT_TRUE(TipShown());
    const NSRect tip = bar_->tip()->frame();
    EXPECT_GE(tip.origin.x, 6);
    // Room for a margin of 6 on both sides: at width 300 a tip of up to 288 fits. A wider one
    // keeps the left margin and runs over on the right.
    if (tip.size.width + 12 <= c.width) {
      EXPECT_LE(NSMaxX(tip), c.width - 6);
    } else {
      EXPECT_EQ(6, tip.origin.x);
    }
    // Leaving the bar hides the tip at once, without the grace, so the next case starts with none.
    // The handler has to work with a null event.
    bar_->mouseExited(nullptr);
    EXPECT_FALSE(TipShown());
  }
}

}  // namespace
}  // namespace halvex

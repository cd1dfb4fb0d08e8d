/*
 * Drives HalvexExtensionsMenu with hand-built ShellExtensionsMenu records, passed through
 * showUnder or setMenu, and then reads back frames, hidden flags and texts. The fixture binds the
 * click, context-click and command callbacks to one shared string log, so a test checks both what
 * was reported and in which order. Layout numbers are written as sums of insets, rows and gaps,
 * which lets a failing value be traced to the part that moved. The last test builds a badge, a
 * button and a cell directly, without the menu.
 */
#include "halvex/browser/ui/mac/shell_extensions_menu_mac.h"

#include <cmath>
#include <string>
#include <vector>

#include "base/functional/bind.h"
#include "base/strings/string_number_conversions.h"
#include "base/test/task_environment.h"
#include "gtest/gtest.h"
#include "mac/appkit/ns_application.h"
#include "mac/appkit/ns_text.h"
#include "mac/appkit/ns_window.h"
#include "mac/test/event_generator.h"

namespace halvex {
namespace {

// The id is widened character by character, which is right for plain ASCII ids such as "0" or
// "off". Name and title get the same text, so Item("off") carries "Extension off" in both.
ShellExtensionItem Item(const std::string& id, bool disabled = false) {
  ShellExtensionItem item;
  item.id = id;
  item.name = u"Extension " + std::u16string(id.begin(), id.end());
  item.title = item.name;
  item.disabled = disabled;
  return item;
}

// Ids are the indexes as text, so a log entry "click 0" points straight at cells()[0]. The site
// field is left unset, and a test that wants the site rows has to fill it in. site_detail is
// filled even so, which lets GridAndHeights show that the site field decides.
ShellExtensionsMenu Menu(int count) {
  ShellExtensionsMenu menu;
  for (int i = 0; i < count; ++i) {
    menu.items.push_back(Item(base::NumberToString(i)));
  }
  menu.empty_text = u"No extensions";
  menu.disabled_text = u"Turned off";
  menu.manage_text = u"Manage extensions";
  menu.store_text = u"Store";
  menu.settings_text = u"Settings";
  menu.allow_text = u"Allow";
  menu.site_title = u"Site access";
  menu.site_detail = u"example.com";
  return menu;
}

class ExtensionsMenuTest : public testing::Test {
 protected:
  void SetUp() override {
    mac::test::ResetAppKitForTesting();
    window_ = mac::Make<NSWindow>(NSMakeRect(100, 100, 900, 700));
    anchor_ = mac::Make<NSView>(NSMakeRect(800, 650, 22, 22));
    window_->contentView()->addSubview(anchor_.get());
    window_->makeKeyAndOrderFront(nullptr);
    menu_ = mac::Make<HalvexExtensionsMenu>();
    // The three callbacks write into log_ through a plain pointer, so log_ has to outlive any call
    // they can still get.
    menu_->setClicked(base::BindRepeating(
        [](std::vector<std::string>* log, const std::string& id, NSRect) {
          log->push_back("click " + id);
        },
        &log_));
    menu_->setContextClicked(base::BindRepeating(
        [](std::vector<std::string>* log, const std::string& id, NSRect) {
          log->push_back("context " + id);
        },
        &log_));
    menu_->setCommand(base::BindRepeating(
        [](std::vector<std::string>* log, int code, const std::string& id) {
          log->push_back("command " + base::NumberToString(code) + " " + id);
        },
        &log_));
  }
  void TearDown() override {
    // log_ is declared after menu_ and is therefore destroyed before it. Releasing the menu here
    // drops the fixture's reference while the log still exists, and before the AppKit state is
    // reset.
    menu_.reset();
    mac::test::ResetAppKitForTesting();
  }

  // Declared ahead of generator_, which takes its address. With mock time, delays pass when the
  // clock is advanced, not by real waiting.
  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  mac::test::EventGenerator generator_{&task_environment_};
  mac::Strong<NSWindow> window_;
  mac::Strong<NSView> anchor_;
  mac::Strong<HalvexExtensionsMenu> menu_;
  std::vector<std::string> log_;
};

TEST_F(ExtensionsMenuTest, GridAndHeights) {
  // No extensions: the empty text in a 44 band.
  menu_->showUnder(anchor_.get(), Menu(0));
  EXPECT_FALSE(menu_->emptyLabel()->isHidden());
  EXPECT_TRUE(menu_->cells().empty());
  // 50 is the 6 top inset plus the 44 band, and the separator follows after a gap of 4.
  EXPECT_EQ(menu_->separator()->frame().origin.y, 50 + 4);

  // Nine: rows of 4, 4, 1, 216 tall, at x 6 + 72 i.
  menu_->showUnder(anchor_.get(), Menu(9));
  ASSERT_EQ(menu_->cells().size(), 9u);
  EXPECT_TRUE(menu_->emptyLabel()->isHidden());
  // Cell i sits in column i % 4 and row i / 4. Cell 3 is the fourth column of row 0, x = 6 + 3 *
  // 72 = 222. Cell 8 is column 0 of row 2, y = 6 + 2 * 72 = 150.
  EXPECT_EQ(menu_->cells()[3]->frame(), NSMakeRect(6 + 216, 6, 72, 72));
  EXPECT_EQ(menu_->cells()[8]->frame(), NSMakeRect(6, 6 + 144, 72, 72));
  // The line is inset 12 on both sides of the 300 wide card: 12 + 276 = 288.
  EXPECT_EQ(menu_->separator()->frame(), NSMakeRect(12, 6 + 216 + 4, 276, 0.5));
  const NSSize manage = menu_->manage()->fittingSize();
  // 8.5 is the 4 gap, the 0.5 line and another 4 gap, so y is 230.5 and the button row starts at
  // 234.5.
  const double y = 6 + 216 + 8.5;
  EXPECT_EQ(menu_->manage()->frame().origin, (NSPoint{14, y + 4}));
  EXPECT_EQ(NSMaxX(menu_->store()->frame()), 286);
  // The button's height depends on the font, so it is measured and not written as a number. With a
  // height of 16 the card would be 230.5 + 4 + 16 + 4 + 6 = 260.5 tall.
  EXPECT_EQ(menu_->popup()->cardFrame().size,
            (NSSize{300, y + 4 + manage.height + 4 + 6}));
  // Site empty: neither Allow, Settings nor the texts.
  EXPECT_TRUE(menu_->allow()->isHidden());
  EXPECT_TRUE(menu_->settings()->isHidden());
  EXPECT_TRUE(menu_->siteTitle()->isHidden());
  EXPECT_TRUE(menu_->notice()->isHidden());
}

// A site brings up the title, detail and Settings. Pending requests then swap Settings for Allow
// and add the notice, which pushes the title from x 14 to 32.
TEST_F(ExtensionsMenuTest, SiteRows) {
  ShellExtensionsMenu menu = Menu(1);
  menu.site = u"example.com";
  menu_->showUnder(anchor_.get(), menu);
  EXPECT_FALSE(menu_->settings()->isHidden());
  EXPECT_TRUE(menu_->allow()->isHidden());
  EXPECT_EQ(menu_->siteTitle()->frame().origin.x, 14);
  EXPECT_EQ(NSMaxX(menu_->settings()->frame()), 286);
  EXPECT_EQ(menu_->siteDetail()->toolTip(), u"example.com");
  menu.has_requests = true;
  // The menu is already open, so this checks that the rows are rearranged in place, with no second
  // showUnder.
  menu_->setMenu(menu);
  EXPECT_FALSE(menu_->allow()->isHidden());
  EXPECT_TRUE(menu_->settings()->isHidden());
  EXPECT_FALSE(menu_->notice()->isHidden());
  EXPECT_EQ(menu_->siteTitle()->frame().origin.x, 32);
  EXPECT_EQ(NSMaxX(menu_->siteTitle()->frame()),
            menu_->allow()->frame().origin.x - 10);
  // Clicking Allow closes the menu, so it is shown again before the next button is clicked.
  generator_.ClickView(menu_->allow());
  EXPECT_FALSE(menu_->isShown());
  menu_->showUnder(anchor_.get(), menu);
  generator_.ClickView(menu_->manage());
  menu_->showUnder(anchor_.get(), menu);
  generator_.ClickView(menu_->store());
  // These commands concern no single extension. Their id is empty, which leaves the trailing space
  // in the log text.
  EXPECT_EQ(log_, (std::vector<std::string>{"command 0 ", "command 2 ",
                                            "command 3 "}));
}

TEST_F(ExtensionsMenuTest, ClicksByState) {
  ShellExtensionsMenu menu = Menu(2);
  // Turned-off extensions travel in their own list, apart from the two enabled items, and get
  // their own cells.
  menu.disabled = {Item("off", true)};
  menu_->showUnder(anchor_.get(), menu);
  EXPECT_EQ(menu_->disabledLine()->text(), u"Turned off \u203a");
  EXPECT_FALSE(menu_->disabledLine()->isAccessibilityExpanded());
  EXPECT_TRUE(menu_->disabledCells()[0]->isHidden());
  generator_.ClickView(menu_->disabledLine());
  EXPECT_EQ(menu_->disabledLine()->text(), u"Turned off \u2304");
  EXPECT_TRUE(menu_->disabledLine()->isAccessibilityExpanded());
  HalvexExtensionCell* off = menu_->disabledCells()[0].get();
  EXPECT_FALSE(off->isHidden());
  EXPECT_EQ(off->name()->alphaValue(), 0.4);
  // A turned-off extension: code 4, menu stays; a right click does nothing.
  generator_.ClickView(off);
  EXPECT_TRUE(menu_->isShown());
  off->rightMouseDown(nullptr);
  // An enabled one: the context click keeps the menu, a click closes it.
  menu_->cells()[1]->rightMouseDown(nullptr);
  EXPECT_TRUE(menu_->isShown());
  generator_.ClickView(menu_->cells()[0].get());
  EXPECT_FALSE(menu_->isShown());
  // The missing "context off" entry is the check that the right click on the turned-off cell
  // reported nothing.
  EXPECT_EQ(log_, (std::vector<std::string>{"command 4 off", "context 1",
                                            "click 0"}));
  // Closing folded the list again.
  EXPECT_FALSE(menu_->unfolded());
  menu_->showUnder(anchor_.get(), menu);
  EXPECT_TRUE(menu_->disabledCells()[0]->isHidden());
}

TEST_F(ExtensionsMenuTest, SetMenuOnlyWhileShownAndChanged) {
  ShellExtensionsMenu menu = Menu(100);
  // Before the first showUnder the menu is not open, so the record is dropped and menu() stays
  // empty.
  menu_->setMenu(menu);
  EXPECT_TRUE(menu_->menu().items.empty());
  menu_->showUnder(anchor_.get(), menu);
  // cellsMade counts creations, not live cells. An unchanged count after the next setMenu shows
  // that the 100 cells were reused and one badge was updated.
  const int made = menu_->cellsMade();
  EXPECT_EQ(made, 100);
  menu.items[50].badge_text = u"3";
  menu_->setMenu(menu);
  EXPECT_EQ(menu_->cellsMade(), made);
  EXPECT_EQ(menu_->cells()[50]->badge()->text(), u"3");
  EXPECT_FALSE(menu_->cells()[50]->badge()->isHidden());
  // Fewer items remove cells from the end.
  menu.items.resize(3);
  menu_->setMenu(menu);
  EXPECT_EQ(menu_->cells().size(), 3u);
  // The 10 are the content's subviews that are not extension cells. They stay when the cells
  // shrink from 100 to 3.
  EXPECT_EQ(menu_->popup()->content()->subviews().size(), 10u + 3u);
  // Callbacks after the menu is gone do nothing.
  mac::Strong<HalvexExtensionCell> cell = menu_->cells()[0];
  menu_.reset();
  EXPECT_TRUE(cell->accessibilityPerformPress());
  EXPECT_TRUE(log_.empty());
}

TEST_F(ExtensionsMenuTest, BadgesAndPinnedButtons) {
  HalvexExtensionBadge badge;
  badge.setText(u"", 0xffff0000, 0xffffffff);
  EXPECT_TRUE(badge.isHidden());
  badge.setText(u"1", 0xffff0000, 0xffffffff);
  EXPECT_FALSE(badge.isHidden());
  EXPECT_EQ(badge.fittingSizeWithRing(), (NSSize{16, 14}));
  // A very long text shows that the width is not capped: it is the text width rounded up, plus 9.
  // A text 20.3 wide would give 21 + 9 = 30.
  const std::u16string wide(10000, u'W');
  badge.setText(wide, 0xffff0000, 0xffffffff);
  EXPECT_EQ(
      badge.fittingSizeWithRing().width,
      std::ceil(mac::SizeOfText(wide, badge.textAttributes().font).width) + 9);
  // The badge takes no hits, so a click on it goes to the view it decorates.
  EXPECT_EQ(badge.hitTest(NSPoint{1, 1}), nullptr);

  HalvexExtensionButton button(NSMakeRect(0, 0, 28, 28));
  ShellExtensionItem item = Item("a");
  item.badge_text = u"9";
  button.setItem(item);
  // itemChanges grows when the new item differs from the stored one. Sending the same item again
  // leaves it at 1, and flipping wants_access alone makes it 2.
  EXPECT_EQ(button.itemChanges(), 1);
  EXPECT_EQ(button.toolTip(), item.title);
  EXPECT_EQ(button.badge()->frame().origin, (NSPoint{13.5, 12.5}));
  button.setItem(item);
  EXPECT_EQ(button.itemChanges(), 1);
  item.wants_access = true;
  button.setItem(item);
  EXPECT_EQ(button.itemChanges(), 2);

  // A turned-off extension's cell shows no badge.
  HalvexExtensionCell cell(NSMakeRect(0, 0, 72, 72));
  // The item still carries the badge text "9", so it is the disabled flag that hides the badge.
  item.disabled = true;
  cell.setItem(item);
  EXPECT_TRUE(cell.badge()->isHidden());
  // The 32 wide icon is centred in the 72 wide cell: (72 - 32) / 2 = 20.
  EXPECT_EQ(cell.iconRect(), NSMakeRect(20, 10, 32, 32));
  // This cell is in no window, so it has no place on screen and returns an empty rectangle.
  EXPECT_EQ(cell.iconInScreen(), NSRect{});
}

}  // namespace
}  // namespace halvex

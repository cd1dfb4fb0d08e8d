/*
 * Checks the page-dialog item list at three levels: geometry read from lists that are in no
 * window, selection and status changed by direct calls, and clicks, keys and drawing in a key
 * window. Item and Items build the plain data for the tests. The event tests share a fixture whose
 * MakeList puts a selectable list in its scroll view, gives it the keyboard and counts activations
 * in activated_, so it has to run before ClickRow or a key press. Expected positions include an
 * inset of 3 on each side, so a list 306 wide has 300 for its content.
 */
#include "halvex/browser/ui/mac/shell_page_dialog_list_mac.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "base/functional/bind.h"
#include "base/test/task_environment.h"
#include "gtest/gtest.h"
#include "mac/appkit/ns_application.h"
#include "mac/appkit/ns_window.h"
#include "mac/test/event_generator.h"

namespace halvex {
namespace {

ShellPageDialogItem Item(std::u16string title,
                         bool heading = false,
                         bool disabled = false,
                         std::u16string detail = u"") {
  ShellPageDialogItem item;
  item.title = std::move(title);
  item.heading = heading;
  item.disabled = disabled;
  item.detail = std::move(detail);
  return item;
}

std::vector<ShellPageDialogItem> Items(int count) {
  std::vector<ShellPageDialogItem> items;
  for (int i = 0; i < count; ++i) {
    // The letters wrap after 26, so item 26 is "Item A" again and titles in a long list are not
    // unique.
    items.push_back(Item(u"Item " + std::u16string(1, u'A' + i % 26)));
  }
  return items;
}

TEST(PageDialogListGeometryTest, Rows) {
  mac::Strong<HalvexPageDialogList> list =
      mac::Make<HalvexPageDialogList>(Items(3));
  list->setFrame(NSMakeRect(0, 0, 306, 200));
  EXPECT_EQ(28, list->rowHeight());
  EXPECT_EQ(3, list->rowCount());
  // Row 2 lies below the inset and two rows: 3 + 2 * 28 = 59.
  EXPECT_EQ(NSMakeRect(3, 59, 300, 28), list->rectOfRow(2));
  // A row owns its top edge but not its bottom one: 31 = 3 + 28 is already row 1, and 87 = 3 + 3 *
  // 28 is past the last row. A y of 2 is still in the inset.
  struct Case {
    double y;
    int row;
  } cases[] = {{2, -1}, {3, 0}, {30.9, 0}, {31, 1}, {86, 2}, {87, -1}};
  for (const Case& c : cases) {
    EXPECT_EQ(c.row, list->rowAtPoint({10, c.y})) << c.y;
  }
  EXPECT_EQ(90, list->naturalHeight());
  // A fraction of a row counts: 2.5 rows take 70, and the two insets make it 76.
  EXPECT_EQ(std::ceil(28 * 2.5) + 6, list->heightOfRows(2.5));
  // The status takes a row of its own after the items, busy or not, so it starts at 3 + 3 * 28 =
  // 87.
  list->setStatus(u"Searching…", false);
  EXPECT_EQ(4, list->rowCount());
  EXPECT_EQ(NSMakeRect(3, 87, 300, 28), list->statusRow());
  std::vector<ShellPageDialogItem> detailed = Items(3);
  detailed[1].detail = u"second line";
  list->setItems(detailed);
  EXPECT_EQ(36, list->rowHeight()) << "one detail makes every row 36 high";
}

TEST(PageDialogListGeometryTest, Grid) {
  mac::Strong<HalvexPageDialogList> list =
      mac::Make<HalvexPageDialogList>(Items(7));
  list->setColumns(3);
  // The list gets no frame here, so the cell sizes have to follow from the layout width: 300
  // shared by 3 columns is 100 each.
  list->setLayoutWidth(306);
  EXPECT_EQ(300, list->gridWidth());
  EXPECT_EQ(100, list->cellWidth());
  // This comes to 55 + 36 = 91. Seven items in 3 columns need 3 such rows, the last holding a
  // single cell.
  EXPECT_EQ(std::round(88 * 0.625) + 36, list->cellHeight());
  EXPECT_EQ(3, list->gridRows());
  const double ch = list->cellHeight();
  // Item 4 is in column 1 of grid row 1, so its corner is at x = 3 + 100 and y = 3 + 91 = 94.
  EXPECT_EQ(NSMakeRect(103, 3 + ch, 100, ch), list->rectOfRow(4));
  EXPECT_EQ(4, list->rowAtPoint({150, 3 + ch + 5}));
  // The point is in column 2 of grid row 2, which would be index 8, but the seven items end at
  // index 6.
  EXPECT_EQ(-1, list->rowAtPoint({250, 3 + 2 * ch + 5})) << "no ninth cell";
  EXPECT_EQ(3 * ch + 6, list->naturalHeight());
  list->setStatus(u"Looking for windows", true);
  EXPECT_EQ(NSMakeRect(3, 3 + 3 * ch, 300, 28), list->statusRow());
  EXPECT_EQ(3 * ch + 6 + 28, list->naturalHeight());
  EXPECT_EQ(std::ceil(2.3 * ch) + 6, list->heightOfRows(2.3));
  // The height is capped at the content: ten rows would need over 900, while three rows, the
  // insets and the status row make 3 * 91 + 6 + 28 = 307.
  EXPECT_EQ(list->naturalHeight(), list->heightOfRows(10));
}

TEST(PageDialogListGeometryTest, OddColumnCountsAndHugeLists) {
  for (int columns : {0, -4, 1000000}) {
    mac::Strong<HalvexPageDialogList> list =
        mac::Make<HalvexPageDialogList>(Items(10000));
    list->setColumns(columns);
    list->setLayoutWidth(300);
    EXPECT_GE(list->naturalHeight(), 0) << columns;
    // The extra 1 leaves room for heightOfRows rounding a fractional height up.
    EXPECT_LE(list->heightOfRows(4.5), list->naturalHeight() + 1);
    EXPECT_EQ(-1, list->rowAtPoint({-5, -5}));
  }
}

TEST(PageDialogListTest, SpinnerOnlyWhenBusyWithAStatus) {
  mac::Strong<HalvexPageDialogList> list =
      mac::Make<HalvexPageDialogList>(Items(2));
  list->setFrame(NSMakeRect(0, 0, 300, 100));
  // Being busy is not enough: the spinner exists but stays hidden until there is a status text to
  // stand beside.
  list->setStatus(u"", true);
  ASSERT_TRUE(list->spinner());
  EXPECT_TRUE(list->spinner()->isHidden());
  list->setStatus(u"Searching", true);
  EXPECT_FALSE(list->spinner()->isHidden());
  EXPECT_TRUE(list->spinner()->isAnimating());
  // With two rows of 28 the status row starts at y = 59 and its middle is 73, which puts the
  // 16-point spinner at x = 11, y = 65.
  const NSRect status = list->statusRow();
  EXPECT_EQ(
      NSMakeRect(status.origin.x + 8, std::round(NSMidY(status) - 8), 16, 16),
      list->spinner()->frame());
  EXPECT_EQ(u"Searching", list->accessibilityValue());
  list->setStatus(u"Searching", false);
  EXPECT_TRUE(list->spinner()->isHidden());
}

TEST(PageDialogListTest, SelectionRules) {
  mac::Strong<HalvexPageDialogList> list =
      mac::Make<HalvexPageDialogList>(Items(5));
  list->setSelectable(true);
  int changes = 0;
  list->setSelectionChanged(
      base::BindRepeating([](int* n) { ++*n; }, &changes));
  list->setSelected(7);
  EXPECT_EQ(-1, list->selected());
  list->setSelected(4);
  list->setItems(Items(3));
  EXPECT_EQ(-1, list->selected()) << "fewer items clear the selection";
  list->choose(1);
  list->choose(1);
  // One change in all: choosing the selected item again does not notify, and neither did the
  // setSelected and setItems calls before it, although they moved and cleared the selection.
  EXPECT_EQ(1, changes);
  std::vector<ShellPageDialogItem> items = Items(3);
  items[2].disabled = true;
  list->setItems(items);
  list->choose(2);
  // Index 1 still exists in the new items, so setItems kept it, and choosing the disabled item 2
  // left it alone.
  EXPECT_EQ(1, list->selected());
  EXPECT_EQ(u"Item A; Item B; Item C", list->accessibilityLabel());
}

class PageDialogListEventsTest : public testing::Test {
 protected:
  void SetUp() override {
    mac::test::ResetAppKitForTesting();
    window_ = mac::Make<NSWindow>(NSMakeRect(100, 100, 400, 400));
    window_->makeKeyAndOrderFront(nullptr);
  }
  void TearDown() override { mac::test::ResetAppKitForTesting(); }

  HalvexPageDialogList* MakeList(std::vector<ShellPageDialogItem> items,
                                 int columns = 0) {
    list_ = mac::Make<HalvexPageDialogList>(items);
    // Has to come before makeFirstResponder below, since the list accepts first responder only
    // while it is selectable.
    list_->setSelectable(true);
    list_->setColumns(columns);
    list_->setFrame(NSMakeRect(0, 0, 306, 390));
    list_->setLayoutWidth(306);
    box_ = mac::Make<HalvexPageDialogListBox>(NSMakeRect(0, 0, 306, 390));
    box_->setDocumentView(list_.get());
    window_->contentView()->addSubview(box_.get());
    list_->setActivated(base::BindRepeating([](int* n) { ++*n; }, &activated_));
    window_->makeFirstResponder(list_.get());
    return list_.get();
  }
  void ClickRow(int row, int clicks = 1) {
    // The row's centre goes from the list's flipped coordinates to the window's and then to the
    // screen's, where the generator moves the pointer.
    const NSRect rect = list_->rectOfRow(row);
    const NSPoint in_window =
        list_->convertPointToView({NSMidX(rect), NSMidY(rect)}, nullptr);
    generator_.MoveTo(window_->convertPointToScreen(in_window));
    generator_.PressLeft(0, clicks);
    generator_.ReleaseLeft();
    generator_.Run();
  }

  // Declared before generator_, which is constructed with its address.
  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  mac::test::EventGenerator generator_{&task_environment_};
  mac::Strong<NSWindow> window_;
  mac::Strong<HalvexPageDialogList> list_;
  mac::Strong<HalvexPageDialogListBox> box_;
  int activated_ = 0;
};

TEST_F(PageDialogListEventsTest, Keyboard) {
  // 0 heading, 1, 2 disabled, 3, 4 heading, 5
  const std::vector<ShellPageDialogItem> rows = {
      Item(u"Nearby", true), Item(u"One"),       Item(u"Two", false, true),
      Item(u"Three"),        Item(u"Far", true), Item(u"Five")};
  struct Case {
    const char* name;
    int columns;
    int from;
    char16_t key;
    // Arrows move by one item, or by a whole grid row for up and down in a grid, and repeat the
    // same step past headings and disabled items. If that runs off either end the selection stays:
    // grid up from 5 tries 2, which is disabled, then -1, and remains at 5.
    int after;  // the selection afterwards
  } cases[] = {
      {"down from none", 0, -1, NSDownArrowFunctionKey, 1},
      {"up from none", 0, -1, NSUpArrowFunctionKey, -1},
      {"down over a disabled item", 0, 1, NSDownArrowFunctionKey, 3},
      {"down over a heading", 0, 3, NSDownArrowFunctionKey, 5},
      {"down from the last", 0, 5, NSDownArrowFunctionKey, 5},
      {"up to the first", 0, 3, NSUpArrowFunctionKey, 1},
      {"up from the first", 0, 1, NSUpArrowFunctionKey, 1},
      {"right in rows", 0, 1, NSRightArrowFunctionKey, 1},
      {"grid right from none", 3, -1, NSRightArrowFunctionKey, 1},
      {"grid left from none", 3, -1, NSLeftArrowFunctionKey, -1},
      // 1 + 3 is a heading and 7 is past the end: the selection stays.
      {"grid down onto a heading", 3, 1, NSDownArrowFunctionKey, 1},
      {"grid right over a heading", 3, 3, NSRightArrowFunctionKey, 5},
      {"grid up onto a disabled item", 3, 5, NSUpArrowFunctionKey, 5},
      {"grid left", 3, 3, NSLeftArrowFunctionKey, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MakeList(rows, c.columns);
    list_->setSelected(c.from);
    generator_.PressKey(0, std::u16string(1, c.key));
    EXPECT_EQ(c.after, list_->selected());
    // The next case builds a new list and box in the same window, so this one is taken out first.
    box_->removeFromSuperview();
  }
}

TEST_F(PageDialogListEventsTest, MouseChoosesAndActivates) {
  std::vector<ShellPageDialogItem> items = Items(4);
  items[2].disabled = true;
  MakeList(items);
  int changes = 0;
  list_->setSelectionChanged(
      base::BindRepeating([](int* n) { ++*n; }, &changes));
  ClickRow(2);
  EXPECT_EQ(-1, list_->selected()) << "a disabled item is never chosen";
  EXPECT_EQ(0, changes);
  ClickRow(1);
  EXPECT_EQ(1, list_->selected());
  EXPECT_EQ(0, activated_) << "a single click only selects";
  // The row is already selected, so the activation comes from the click count of 2 and not from a
  // change of selection.
  ClickRow(1, 2);
  EXPECT_EQ(1, activated_);
  list_->setActivatesOnClick(true);
  ClickRow(3);
  EXPECT_EQ(2, activated_);
  generator_.PressKey(kVK_Return, u"\r");
  EXPECT_EQ(3, activated_);
}

TEST_F(PageDialogListEventsTest, DrawsTheSelectionHeadingsAndDisabledItems) {
  std::vector<ShellPageDialogItem> items = {
      Item(u"Devices", true), Item(u"Mouse"), Item(u"Keyboard", false, true)};
  items[1].note = u"Paired";
  items[1].icon_letter = u"M";
  MakeList(items);
  list_->setSelected(1);
  // The display list is read only after this drawing pass, so the items and the selection have to
  // be set before it.
  window_->display();
  const NSDisplayList& drawn = window_->displayList();
  const NSDisplayItem* mouse = drawn.FindText(u"Mouse");
  ASSERT_TRUE(mouse);
  EXPECT_EQ("whiteColor", mouse->color.name());
  EXPECT_EQ(36, mouse->rect.origin.x) << "after the icon";
  EXPECT_EQ(NSFontWeightMedium, mouse->font.weight);
  const NSDisplayItem* heading = drawn.FindText(u"Devices");
  ASSERT_TRUE(heading);
  EXPECT_EQ("secondaryLabelColor", heading->color.name());
  EXPECT_EQ(11, heading->font.pointSize);
  const NSDisplayItem* disabled = drawn.FindText(u"Keyboard");
  ASSERT_TRUE(disabled);
  EXPECT_EQ(0.5, disabled->alpha);
  const NSDisplayItem* note = drawn.FindText(u"Paired");
  ASSERT_TRUE(note);
  EXPECT_LT(NSMaxX(mouse->rect), note->rect.origin.x);
  const auto list_group = drawn.GroupsOf("HalvexPageDialogList");
  ASSERT_EQ(1u, list_group.size());
  const auto& draws = list_group[0]->items;
  // The selection is found by its corner radius of 6. The kind is tested first, so shapes[0] is
  // read only for fills.
  auto fill = std::find_if(draws.begin(), draws.end(), [](const auto& item) {
    return item.kind == NSDisplayItem::Kind::kFill &&
           item.path.shapes[0].x_radius == 6;
  });
  ASSERT_NE(draws.end(), fill);
  EXPECT_EQ("controlAccentColor", fill->color.name());
  EXPECT_EQ(list_->rectOfRow(1), fill->rect);
  const auto box = drawn.GroupsOf("HalvexPageDialogListBox");
  EXPECT_EQ(8, box[0]->layer->cornerRadius);
}

}  // namespace
}  // namespace halvex

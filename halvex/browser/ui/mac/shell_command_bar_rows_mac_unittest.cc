/*
 * Tests the symbol choice, layout, chip text, drawing and clicks of the command row, and the width
 * and drawing of the text chip. Expected frames are worked out from measured text instead of fixed
 * numbers where fonts matter, so those checks do not depend on particular font metrics. Drawing is
 * checked through the window's display list, which the tests read after calling display(). Rows
 * that are never put in a window have layout() called on them directly.
 */
#include "halvex/browser/ui/mac/shell_command_bar_rows_mac.h"

#include <cmath>
#include <string>
#include <vector>

#include "base/test/task_environment.h"
#include "gtest/gtest.h"
#include "mac/appkit/ns_text.h"
#include "mac/appkit/ns_window.h"
#include "mac/test/event_generator.h"

namespace halvex {
namespace {

// AppKit's shared state is reset on both sides of each test, so windows or settings left by one
// test do not reach the next.
class CommandRowTest : public testing::Test {
 protected:
  void SetUp() override { mac::test::ResetAppKitForTesting(); }
  void TearDown() override { mac::test::ResetAppKitForTesting(); }

  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  // Takes a pointer to the task environment, so it has to be declared after it: members are built
  // in this order and destroyed in reverse.
  mac::test::EventGenerator generator_{&task_environment_};
};

// The first five cases pair a name with a kind that has a different symbol, which proves that the
// name wins: "tab" with kind 7 must not give "clock". "Tab" with kind 8 shows that case counts and
// that the kind then decides.
TEST_F(CommandRowTest, SymbolByShortNameThenKind) {
  struct Case {
    std::string icon;
    int32_t kind;
    std::string symbol;
  } cases[] = {
      {"tab", 7, "square.on.square"},
      {"history", 0, "clock"},
      {"closed", 2, "arrow.uturn.backward"},
      {"zoom.reset", 4, "1.magnifyingglass"},
      {"source", 4, "chevron.left.forwardslash.chevron.right"},
      {"", 0, "globe"},
      {"", 1, "magnifyingglass"},
      {"", 2, "square.on.square"},
      {"", 3, "star"},
      {"", 4, "command"},
      {"", 5, "magnifyingglass"},
      {"", 6, "magnifyingglass"},
      {"", 7, "clock"},
      {"", 8, "macwindow.on.rectangle"},
      {"", 9, "laptopcomputer.and.iphone"},
      {"", 10, "arrow.uturn.backward"},
      {"unknown", 3, "star"},
      {"Tab", 8, "macwindow.on.rectangle"},
      // Kinds outside the table fall back to the command symbol.
      {"unknown", 11, "command"},
      {"", -1, "command"},
      {"", INT32_MAX, "command"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.icon + " " + std::to_string(c.kind));
    const NSImage image = CommandRowSymbolImage(c.icon, c.kind);
    EXPECT_EQ(c.symbol, image.name());
    // An assertion, because the next line dereferences the configuration.
    ASSERT_TRUE(image.symbolConfiguration());
    EXPECT_EQ(13, image.symbolConfiguration()->pointSize);
  }
  // A symbol the system lacks leaves the command symbol.
  mac::ScopedMissingSymbolForTesting missing("clock");
  // Kind 0 would give "globe", so this also shows that a missing symbol is not looked up a second
  // time by kind.
  EXPECT_EQ("command", CommandRowSymbolImage("history", 0).name());
}

// The table is private to the source file, so its names are repeated here by hand. A name added to
// the table is covered only once it is added to this list too.
TEST_F(CommandRowTest, EveryTableSymbolExists) {
  for (const char* icon :
       {"address",   "box",        "close",    "closed",    "command",
        "copy",      "developer",  "device",   "download",  "entry",
        "extension", "fullscreen", "history",  "move",      "mute",
        "overview",  "pip",        "print",    "private",   "reload",
        "search",    "settings",   "sidebar",  "source",    "space",
        "split",     "tab",        "toolbar",  "translate", "unmute",
        "window",    "zoom.in",    "zoom.out", "zoom.reset"}) {
    SCOPED_TRACE(icon);
    const std::string symbol = CommandIconSymbol(icon);
    // An empty name would make the check of the image below meaningless, so the test stops here.
    ASSERT_FALSE(symbol.empty());
    EXPECT_FALSE(NSImage::imageWithSystemSymbolName(symbol, {13}).IsNull());
  }
}

// Mirrors TextWidth from the source file, which is out of reach in an unnamed namespace; the two
// have to round in the same way.
double Width(const std::u16string& text, const NSTextField* label) {
  return std::ceil(mac::SizeOfText(text, label->font()).width);
}

// Each case repeats the row's arithmetic in the same order, key, then chip, then title, because
// each part starts from what the one before left in `right`. Changing a margin in layout means
// changing it here as well.
TEST_F(CommandRowTest, LayoutAtWidths) {
  struct Case {
    const char* name;
    double width;
    std::u16string address;
    std::u16string chip;
    std::u16string key;
  } cases[] = {
      {"all parts", 250, u"example.com", u"Open", u"⌘T"},
      {"a long chip is held to its limit", 250, u"example.com",
       u"A chip text much longer than any row could ever show", u""},
      {"no address", 250, u"", u"Open", u""},
      {"no chip and no key", 250, u"a.com", u"", u""},
      {"a row of no width", 0, u"example.com", u"Open", u"⌘T"},
      {"a row narrower than the chip margin", 30, u"example.com", u"Open", u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    mac::Strong<HalvexCommandRow> row =
        mac::Make<HalvexCommandRow>(NSMakeRect(0, 0, c.width, 44));
    ShellCommandResult result;
    result.title = u"Title";
    result.address = c.address;
    result.badge = c.chip;
    result.key = c.key;
    row->setResult(result, NSImage());
    row->layout();

    // The row is 44 high, so its middle is 22 and a 16-point icon starts at 22 - 8 = 14.
    EXPECT_EQ(NSMakeRect(12, 14, 16, 16), row->icon()->frame());
    const double h = std::ceil(row->chip()->fittingSize().height);
    double right = c.width - 12;
    EXPECT_EQ(c.key.empty(), row->key()->isHidden());
    if (!c.key.empty()) {
      const double w = Width(c.key, row->key()) + 4;
      EXPECT_EQ(NSMakeRect(right - w, 22 - h / 2, w, h), row->key()->frame());
      right -= w + 8;
    }
    EXPECT_EQ(c.chip.empty(), row->chip()->isHidden());
    if (!c.chip.empty()) {
      // At a width of 30 the plain formula gives (30 - 50) * 0.45 = -9; the clamp makes that 0.
      const double limit = std::max((c.width - 50) * 0.45, 0.0);
      const double w = std::min(Width(c.chip, row->chip()) + 4, limit);
      EXPECT_GE(w, 0);
      EXPECT_EQ(NSMakeRect(right - w, 22 - h / 2, w, h), row->chip()->frame());
      right -= w + 10;
    }
    const NSRect title = row->title()->frame();
    EXPECT_EQ(38, title.origin.x);
    EXPECT_EQ(std::max(right - 38, 0.0), title.size.width);
    EXPECT_EQ(c.address.empty(), row->address()->isHidden());
    if (c.address.empty()) {
      EXPECT_EQ(22, NSMidY(title)) << "a lone title is centred";
    } else {
      const NSRect address = row->address()->frame();
      EXPECT_EQ(NSMaxY(title), address.origin.y);
      EXPECT_EQ(h, address.size.height);
      // The title's top and the address's bottom must lie equally far from the middle, 22,
      // whatever the heights of the two lines.
      EXPECT_EQ(22, (title.origin.y + NSMaxY(address)) / 2);
    }
    // Runs over hidden parts too, so a negative width is caught even where nothing would be seen.
    for (const auto& part : row->subviews()) {
      EXPECT_GE(part->frame().size.width, 0) << part->className();
    }
  }
  mac::Strong<HalvexCommandRow> row =
      mac::Make<HalvexCommandRow>(NSMakeRect(0, 0, 250, 44));
  ShellCommandResult result;
  result.badge = std::u16string(200, u'w');
  row->setResult(result, NSImage());
  row->layout();
  // Two hundred letters are far wider than the limit, so the chip must be exactly (250 - 50) *
  // 0.45 = 90 wide.
  EXPECT_EQ(90, row->chip()->frame().size.width);
}

// The hint replaces the badge only when the row is selected and there is a hint; the last case
// keeps "Open" on a selected row without one.
TEST_F(CommandRowTest, ChipTextFollowsTheSelection) {
  struct Case {
    std::u16string hint;
    bool selected;
    std::u16string shown;
  } cases[] = {
      {u"Switch to Tab", false, u"Open"},
      {u"Switch to Tab", true, u"Switch to Tab"},
      {u"", true, u"Open"},
  };
  for (const Case& c : cases) {
    mac::Strong<HalvexCommandRow> row =
        mac::Make<HalvexCommandRow>(NSMakeRect(0, 0, 300, 44));
    ShellCommandResult result;
    result.title = u"Page";
    result.badge = u"Open";
    result.hint = c.hint;
    row->setResult(result, NSImage());
    row->setSelected(c.selected);
    EXPECT_EQ(c.shown, row->chip()->stringValue());
    EXPECT_EQ(u"Page", row->accessibilityLabel());
  }
}

TEST_F(CommandRowTest, FaviconWinsAndBadTextsStayWhole) {
  mac::Strong<HalvexCommandRow> row =
      mac::Make<HalvexCommandRow>(NSMakeRect(0, 0, 300, 44));
  ShellCommandResult result;
  result.icon = "tab";
  // A very long text ending in a lone surrogate, a null character and a right-to-left override.
  // The label has to keep it unchanged, without cutting it at the null.
  result.title = std::u16string(100000, u'x') + u"\xD800" + u'\0' + u"\u202E";
  NSImage favicon(NSSize{16, 16}, std::make_shared<const int>(1), "favicon");
  row->setResult(result, favicon);
  // The result also names the icon "tab", so this shows that a given favicon takes precedence.
  EXPECT_EQ("favicon", row->icon()->image().name());
  EXPECT_EQ(result.title, row->title()->stringValue());
  row->layout();
  // With no key and no chip the title gets 300 - 12 - 38 = 250, set by the row and not by the
  // length of the text.
  EXPECT_EQ(250, row->title()->frame().size.width);
}

TEST_F(CommandRowTest, DrawingAndClicks) {
  mac::Strong<NSWindow> window =
      mac::Make<NSWindow>(NSMakeRect(0, 0, 400, 100));
  mac::Strong<HalvexCommandRow> row =
      mac::Make<HalvexCommandRow>(NSMakeRect(10, 10, 300, 44));
  window->contentView()->addSubview(row.get());
  window->makeKeyAndOrderFront(nullptr);
  std::vector<uint64_t> clicks;
  row->setClicked(
      base::BindRepeating([](std::vector<uint64_t>* clicks,
                             uint64_t flags) { clicks->push_back(flags); },
                          &clicks));
  ShellCommandResult result;
  result.title = u"Page";
  row->setResult(result, NSImage());

  window->display();
  // An unselected row paints nothing of its own; its labels are separate views.
  EXPECT_TRUE(
      window->displayList().GroupsOf("HalvexCommandRow")[0]->items.empty());
  row->setSelected(true);
  window->display();
  const auto& items =
      window->displayList().GroupsOf("HalvexCommandRow")[0]->items;
  ASSERT_EQ(1u, items.size());
  EXPECT_EQ(NSColor::labelColor().colorWithAlphaComponent(0.1), items[0].color);
  EXPECT_EQ(8, items[0].path.shapes[0].x_radius);

  // The callback must receive the modifier that was held during the click.
  generator_.ClickView(row.get(), NSEventModifierFlagOption);
  EXPECT_EQ(std::vector<uint64_t>{NSEventModifierFlagOption}, clicks);
}

TEST_F(CommandRowTest, Chip) {
  mac::Strong<NSWindow> window =
      mac::Make<NSWindow>(NSMakeRect(0, 0, 400, 100));
  mac::Strong<HalvexCommandChip> chip =
      mac::Make<HalvexCommandChip>(NSMakeRect(0, 0, 80, 22));
  window->contentView()->addSubview(chip.get());
  // Without text the chip asks for no width at all, not even its padding.
  EXPECT_EQ(0, chip->fittingWidth());
  window->display();
  EXPECT_TRUE(
      window->displayList().GroupsOf("HalvexCommandChip")[0]->items.empty());

  chip->setText(u"Google");
  EXPECT_EQ(
      std::ceil(
          mac::SizeOfText(u"Google", NSFont::systemFontOfSize(12)).width) +
          16,
      chip->fittingWidth());
  EXPECT_EQ(u"Google", chip->accessibilityLabel());
  window->display();
  const auto& items =
      window->displayList().GroupsOf("HalvexCommandChip")[0]->items;
  // The capsule comes first and the text second, so the text lies on top.
  ASSERT_EQ(2u, items.size());
  // The view is 22 high, and half of that is 11.
  EXPECT_EQ(11, items[0].path.shapes[0].x_radius) << "a capsule";
  EXPECT_EQ(u"Google", items[1].text);
  EXPECT_EQ(8, items[1].rect.origin.x);
}

}  // namespace
}  // namespace halvex

/*
 * Puts a HalvexPopupBar across the top of a test window and checks its frames, marks, colours,
 * clicks and drawing, mostly against fixed numbers. Fill() gives the bar a width and a record and
 * runs the layouts by hand, so frames can be read straight after it; GroupLeft() and GroupRight()
 * reduce them to the extent of the icon, title and address together. Clicks are judged by the
 * strings the fake delegate collects, and drawing by recorded display lists. The fixture resets
 * AppKit's state before and after each test, so a test that needs a different locale, scale or
 * record sets it up itself.
 */
#include "halvex/browser/ui/mac/shell_popup_bar_mac.h"

#include <string>
#include <vector>

#include "base/test/task_environment.h"
#include "gtest/gtest.h"
#include "halvex/browser/core/test/scoped_ui_locale.h"
#include "halvex/browser/ui/mac/shell_bar_controls_mac.h"
#include "halvex/browser/ui/mac/shell_traffic_lights_mac.h"
#include "halvex/browser/ui/mac/test/fake_shell_toolbar_delegate.h"
#include "mac/appkit/ns_text.h"
#include "mac/appkit/ns_window.h"
#include "mac/test/event_generator.h"
#include "ui/gfx/image/image.h"

namespace halvex {
namespace {

// A secure record with every part filled in; tests change single fields of a copy. The tab id 7
// comes back in the delegate's strings, as in "address 7".
ShellPopupBar Bar() {
  ShellPopupBar bar;
  bar.tab_id = 7;
  bar.title = u"Sign in to your account";
  bar.address = u"accounts.example.com";
  bar.secure = true;
  bar.icon_letter = u"A";
  bar.can_move_to_main = true;
  return bar;
}

class PopupBarTest : public testing::Test {
 protected:
  void SetUp() override {
    mac::test::ResetAppKitForTesting();
    window_ = mac::Make<NSWindow>(NSMakeRect(0, 0, 700, 400));
    bar_ = mac::Make<HalvexPopupBar>(&delegate_);
    // The bar takes the top 28 points of the 400-point window: 372 + 28 = 400.
    bar_->setFrame(NSMakeRect(0, 372, 700, 28));
    window_->contentView()->addSubview(bar_.get());
    window_->makeKeyAndOrderFront(nullptr);
  }
  void TearDown() override {
    // The bar keeps a plain pointer to the delegate, so it is detached before release: a reference
    // still held by the window's view tree then can't lead to a late call.
    bar_->detach();
    bar_.reset();
    mac::test::ResetAppKitForTesting();
  }

  // The order matters: the bar's layout places the address as a whole, and the address's own
  // layout then places the mark and text within that width. The image passed is empty, so an icon
  // can come only from the record's letter.
  void Fill(const ShellPopupBar& bar, double width) {
    bar_->setFrame(NSMakeRect(0, 372, width, 28));
    bar_->setBar(bar, gfx::Image());
    bar_->layout();
    bar_->address()->layout();
  }
  // The left edge of the icon, title and address group.
  double GroupLeft() {
    // Hidden parts are skipped because their frames say nothing about what is visible. With
    // neither icon nor title, the address begins the group.
    if (!bar_->icon()->isHidden()) {
      return NSMinX(bar_->icon()->frame());
    }
    if (!bar_->title()->isHidden()) {
      return NSMinX(bar_->title()->frame());
    }
    return NSMinX(bar_->address()->frame());
  }
  double GroupRight() { return NSMaxX(bar_->address()->frame()); }

  // Members are destroyed in reverse order, so the task environment and the delegate outlive the
  // window and the bar.
  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  FakeShellToolbarDelegate delegate_;
  mac::Strong<NSWindow> window_;
  mac::Strong<HalvexPopupBar> bar_;
};

TEST_F(PopupBarTest, WideBarCentresTheGroup) {
  Fill(Bar(), 700);
  // The button ends at 670 + 22 = 692, which leaves 8 points at the right, and 3 points above and
  // below it make up the height of 28.
  EXPECT_EQ(NSMakeRect(670, 3, 22, 22), bar_->moveButton()->frame());
  EXPECT_FALSE(bar_->moveButton()->isHidden());
  EXPECT_EQ(NSMakeRect(GroupLeft(), 6, 16, 16), bar_->icon()->frame());
  // The 22 is the icon's 16 points plus a gap of 6.
  EXPECT_EQ(GroupLeft() + 22, NSMinX(bar_->title()->frame()));
  EXPECT_EQ(NSMaxX(bar_->title()->frame()), NSMinX(bar_->address()->frame()));
  EXPECT_EQ(bar_->address()->preferredWidth(),
            NSWidth(bar_->address()->frame()));
  EXPECT_EQ(5, NSMinY(bar_->address()->frame()));
  EXPECT_EQ(18, NSHeight(bar_->address()->frame()));
  // Centred in the bar.
  EXPECT_NEAR(350, (GroupLeft() + GroupRight()) / 2, 0.5);
}

TEST_F(PopupBarTest, NarrowBarsShrinkTheTitleFirstAndKeepTheLightsRoom) {
  ShellPopupBar bar = Bar();
  Fill(bar, 700);
  const double full_address = NSWidth(bar_->address()->frame());
  double last_title = NSWidth(bar_->title()->frame());
  bool address_shrank = false;
  // Widths must go down, since each title is compared with the one before. 78 and 77 lie on either
  // side of the point where the lights' room uses up the bar, and 0 leaves no room for anything.
  for (double width : {600.0, 450.0, 350.0, 300.0, 250.0, 200.0, 150.0, 120.0,
                       78.0, 77.0, 0.0}) {
    Fill(bar, width);
    const double title =
        bar_->title()->isHidden() ? 0 : NSWidth(bar_->title()->frame());
    const double address = NSWidth(bar_->address()->frame());
    EXPECT_GE(GroupLeft(), 77) << width;
    EXPECT_LE(title, last_title) << width;
    if (address < full_address) {
      address_shrank = true;
      // The address shrinks only once the title has nothing left.
      EXPECT_EQ(0, title) << width;
      EXPECT_TRUE(bar_->title()->isHidden()) << width;
    }
    // The gap of 6 before the move button is required from a width of 150 up. In narrower bars the
    // left limit of 77 is still checked, but not the right one.
    if (!bar_->moveButton()->isHidden() && width >= 150) {
      EXPECT_LE(GroupRight(), NSMinX(bar_->moveButton()->frame()) - 6) << width;
    }
    last_title = title;
  }
  // Proves that the loop reached widths where the address gives way; otherwise the checks inside
  // that branch could pass by never running.
  EXPECT_TRUE(address_shrank);
}

TEST_F(PopupBarTest, ALongTitleIsPushedLeftOfTheMoveButton) {
  ShellPopupBar bar = Bar();
  bar.title = u"A title long enough to run into the move button at the right";
  Fill(bar, 700);
  // With the button at 670 the group must end by 664. Once the button is hidden, the limit moves
  // out to 692, 8 points from the bar's edge.
  EXPECT_LE(GroupRight(), 670 - 6);
  EXPECT_GE(GroupLeft(), 77);
  bar.can_move_to_main = false;
  Fill(bar, 700);
  EXPECT_TRUE(bar_->moveButton()->isHidden());
  EXPECT_LE(GroupRight(), 700 - 8);
}

TEST_F(PopupBarTest, IconsAndEmptyParts) {
  ShellPopupBar bar = Bar();
  Fill(bar, 700);
  // A drawing handler tells the letter icon from a bitmap: the page's own image, set further down,
  // has none. The letter is the second item drawn.
  EXPECT_TRUE(bar_->icon()->image().hasDrawingHandler());
  std::vector<NSDisplayItem> drawn = bar_->icon()->image().DrawnItems();
  ASSERT_EQ(2u, drawn.size());
  EXPECT_EQ(u"A", drawn[1].text);

  bar.icon_letter = u"";
  Fill(bar, 700);
  EXPECT_TRUE(bar_->icon()->isHidden());

  // Calls setBar() directly because Fill() passes an empty image. Visibility and image are checked
  // without a layout.
  bar_->setBar(bar, gfx::Image::CreateFromRGBA(
                        16, 16, std::vector<uint8_t>(16 * 16 * 4, 255)));
  EXPECT_FALSE(bar_->icon()->isHidden());
  EXPECT_FALSE(bar_->icon()->image().hasDrawingHandler());

  bar.title = u"";
  bar.address = u"";
  Fill(bar, 700);
  EXPECT_TRUE(bar_->title()->isHidden());
  EXPECT_EQ(nullptr, bar_->addressView());
  // The anchor has to come back with the address, even though the title is still empty.
  bar.address = u"a.test";
  Fill(bar, 700);
  EXPECT_EQ(bar_->address(), bar_->addressView());
}

TEST_F(PopupBarTest, MarksAndWarningText) {
  struct Case {
    int notice;
    bool secure;
    bool insecure;
    std::string symbol;
    NSColor tint;
  } cases[] = {
      {0, false, false, "", NSColor()},
      {0, true, false, "lock.fill", NSColor::secondaryLabelColor()},
      {1, true, false, "exclamationmark.circle.fill",
       NSColor::systemOrangeColor()},
      {2, false, true, "exclamationmark.circle.fill",
       NSColor::systemRedColor()},
      {3, true, false, "lock.fill", NSColor::secondaryLabelColor()},
      {7, false, false, "", NSColor()},
  };
  // Notice 1 puts the orange mark in place of the lock although the page is secure, while notice 3
  // keeps the lock. Notice 7 with neither flag shows no mark at all.
  for (const Case& c : cases) {
    ShellPopupBar bar = Bar();
    bar.notice = c.notice;
    bar.secure = c.secure;
    bar.insecure = c.insecure;
    Fill(bar, 700);
    HalvexPopupAddress* address = bar_->address();
    EXPECT_EQ(c.symbol.empty(), address->mark()->isHidden()) << c.notice;
    if (!c.symbol.empty()) {
      EXPECT_EQ(c.symbol, address->mark()->image().name()) << c.notice;
      EXPECT_EQ(10, address->mark()->image().symbolConfiguration()->pointSize);
      EXPECT_EQ(c.tint, address->mark()->contentTintColor()) << c.notice;
      // The text begins after 6 points of padding, the mark and a gap of 4. A mark 12 wide would
      // put the text at 22 and make the preferred width the text's width plus 28; without a mark
      // these are 6 and plus 12.
      EXPECT_EQ(address->mark()->image().size().width + 10,
                NSMinX(address->text()->frame()));
      EXPECT_EQ(
          address->textWidth() + 12 + address->mark()->image().size().width + 4,
          address->preferredWidth());
    } else {
      EXPECT_EQ(6, NSMinX(address->text()->frame()));
      EXPECT_EQ(address->textWidth() + 12, address->preferredWidth());
    }
  }
}

TEST_F(PopupBarTest, NotSecureInBothLanguages) {
  for (const auto& [locale, text] :
       std::vector<std::pair<std::string, std::u16string>>{
           {"en-US", u"Not Secure  accounts.example.com"},
           {"zh-CN", u"不安全  accounts.example.com"}}) {
    test::ScopedUiLocale scoped(locale);
    // The button's label is the language's at the bar's making.
    bar_->removeFromSuperview();
    // Made while the scoped locale is in force, so that the move button picks up this language.
    bar_ = mac::Make<HalvexPopupBar>(&delegate_);
    window_->contentView()->addSubview(bar_.get());
    ShellPopupBar bar = Bar();
    bar.secure = false;
    bar.insecure = true;
    Fill(bar, 700);
    HalvexPopupAddress* address = bar_->address();
    EXPECT_EQ(text, address->accessibilityLabel()) << locale;
    EXPECT_EQ(text, address->text()->stringValue()) << locale;
    const std::vector<NSTextRun>& runs = address->text()->attributedRuns();
    // The warning and the address are separate runs of one string, so that only the warning is
    // red.
    ASSERT_EQ(2u, runs.size());
    EXPECT_EQ(NSColor::systemRedColor(), runs[0].color);
    EXPECT_EQ(NSColor::secondaryLabelColor(), runs[1].color);
    EXPECT_EQ(locale == "en-US" ? u"Move to Tabs" : u"转为标签页",
              bar_->moveButton()->accessibilityLabel());
  }
}

TEST_F(PopupBarTest, HairlineIsOneDevicePixel) {
  // The line is one point divided by the scale, but never more than a point: scale 2 gives 0.5,
  // and scale 0.5 gives 1 rather than 2. Its top at 28 minus the line keeps it on the bar's lower
  // edge.
  for (const auto& [scale, line] :
       std::vector<std::pair<double, double>>{{2, 0.5}, {1, 1}, {0.5, 1}}) {
    window_->setBackingScaleFactorForTesting(scale);
    NSDisplayList list;
    NSGraphicsContext::BeginRecording(&list);
    bar_->Record(&list, 0);
    NSGraphicsContext::EndRecording();
    const NSDisplayItem& item = list.GroupsOf("HalvexPopupBar")[0]->items[0];
    EXPECT_EQ(NSColor::separatorColor(), item.color);
    EXPECT_EQ(NSMakeRect(0, 28 - line, 700, line), item.path.bounds()) << scale;
  }
}

TEST_F(PopupBarTest, ClicksReachOnlyTheAddressAndTheMoveButton) {
  Fill(Bar(), 700);
  const NSRect address = bar_->address()->frame();
  // hitTest() takes a point in the superview's coordinates. (10, 380) lies inside the bar, in the
  // empty room at its left, and must still hit nothing.
  const NSPoint in_bar_super = {10, 380};
  EXPECT_EQ(nullptr, bar_->hitTest(in_bar_super));
  EXPECT_EQ(nullptr,
            bar_->hitTest(bar_->convertPointToView(
                {NSMidX(bar_->title()->frame()), 14}, bar_->superview())));
  EXPECT_EQ(bar_->address(),
            bar_->hitTest(bar_->convertPointToView(
                {NSMidX(address), NSMidY(address)}, bar_->superview())));
  // The hit may be a view inside the button, so descent is tested rather than identity. (681, 14)
  // is the button's centre.
  EXPECT_TRUE(
      bar_->hitTest(bar_->convertPointToView({681, 14}, bar_->superview()))
          ->isDescendantOf(bar_->moveButton()));
  EXPECT_FALSE(bar_->address()->mouseDownCanMoveWindow());

  mac::test::EventGenerator generator(&task_environment_);
  generator.ClickView(bar_->address());
  generator.ClickView(bar_->moveButton());
  EXPECT_EQ((std::vector<std::string>{"address 7", "move 7"}),
            delegate_.calls());
  EXPECT_TRUE(bar_->address()->accessibilityPerformPress());
  EXPECT_EQ("address 7", delegate_.calls().back());

  bar_->detach();
  // Cleared after detaching, so that only what the later clicks and press report would count.
  delegate_.clear_calls();
  generator.ClickView(bar_->address());
  generator.ClickView(bar_->moveButton());
  bar_->address()->accessibilityPerformPress();
  EXPECT_TRUE(delegate_.calls().empty());
}

TEST_F(PopupBarTest, HoverMarkAndLights) {
  Fill(Bar(), 700);
  NSPoint centre;
  ASSERT_TRUE(GetTrafficLightsCentre(window_.get(), &centre));
  EXPECT_EQ(16, centre.x);
  EXPECT_EQ(14, centre.y);
  mac::test::EventGenerator generator(&task_environment_);
  generator.MoveTo(mac::test::EventGenerator::CenterOf(bar_->address()));
  generator.Run();
  EXPECT_TRUE(bar_->address()->hovered());
  NSDisplayList list;
  NSGraphicsContext::BeginRecording(&list);
  bar_->address()->Record(&list, 0);
  NSGraphicsContext::EndRecording();
  const NSDisplayItem& hover = list.GroupsOf("HalvexPopupAddress")[0]->items[0];
  EXPECT_EQ(5, hover.path.shapes[0].x_radius);
  // Leaving has to clear the mark again, not just entering set it.
  generator.MoveTo({5, 5});
  generator.Run();
  EXPECT_FALSE(bar_->address()->hovered());
}

TEST_F(PopupBarTest, OddRecords) {
  ShellPopupBar bar = Bar();
  bar.title = std::u16string(10000, u't');
  // The address starts with an unpaired surrogate, and both texts are far too long for the bar;
  // the group must still stay between 77 and 664.
  bar.address = u"\xd800" + std::u16string(5000, u'a');
  bar.icon_letter = u"\xd83d\xde00";
  bar.icon_color = 0;
  Fill(bar, 700);
  EXPECT_GE(GroupLeft(), 77);
  EXPECT_LE(GroupRight(), 670 - 6);
  std::vector<NSDisplayItem> drawn = bar_->icon()->image().DrawnItems();
  ASSERT_EQ(2u, drawn.size());
  // The letter is a surrogate pair and has to be drawn whole, not cut after its first code unit.
  EXPECT_EQ(u"\xd83d\xde00", drawn[1].text);
}

}  // namespace
}  // namespace halvex

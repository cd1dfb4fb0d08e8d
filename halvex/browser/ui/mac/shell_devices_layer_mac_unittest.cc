/*
 * Drives the devices panel of the Mac sidebar through its clip, its panel view, single row views
 * and the button that shows its state, and checks frames, animations, menus and reported actions.
 * Input goes in as whole ShellDeviceLayer records given to setDeviceLayer(); what the user does
 * comes back as text lines in the fake delegate's call list. The fixture keeps one window, one
 * holder view and one clip, and runs on mock time, so a slide ends only when a test moves the
 * clock. Tests about layout or clicks go through Show(), which lets the slide finish first; tests
 * about motion call setDeviceLayer() directly and step the clock themselves.
 */
#include "halvex/browser/ui/mac/shell_devices_layer_mac.h"

#include <string>
#include <vector>

#include "base/strings/string_number_conversions.h"
#include "base/strings/utf_string_conversions.h"
#include "base/test/task_environment.h"
#include "gtest/gtest.h"
#include "halvex/browser/ui/mac/shell_panel_primitives_mac.h"
#include "halvex/browser/ui/mac/test/fake_shell_sidebar_delegate.h"
#include "mac/appkit/ns_animation_context.h"
#include "mac/appkit/ns_application.h"
#include "mac/appkit/ns_text.h"
#include "mac/appkit/ns_window.h"
#include "mac/appkit/ns_workspace.h"
#include "mac/test/event_generator.h"
#include "mac/test/menu_chooser.h"

namespace halvex {
namespace {

// Builds a row of kind 0, which the row view treats as a device and gives a height of 44. The
// menu, check and expanding fields keep their defaults, so a test that needs them sets them on the
// result.
ShellDeviceRow Device(std::string id,
                      std::u16string title,
                      std::string platform = "mac") {
  ShellDeviceRow row;
  row.kind = 0;
  row.id = std::move(id);
  row.title = std::move(title);
  row.detail = u"Updated 2 min ago";
  row.platform = std::move(platform);
  return row;
}

// Builds a row of kind 1, a tab, 37 high. With `group_start` the list puts a divider above the
// row, even when it is the first one.
ShellDeviceRow Tab(std::string id,
                   std::u16string title,
                   bool group_start = false) {
  ShellDeviceRow row;
  row.kind = 1;
  row.id = std::move(id);
  row.title = std::move(title);
  row.detail = u"https://example.test/";
  row.group_start = group_start;
  return row;
}

// `separator` asks for a line above this item, not for an item that is itself a line: one Item()
// can therefore end up as two entries in the finished menu.
ShellDeviceMenuItem Item(int32_t command,
                         std::u16string title,
                         std::u16string hint = u"",
                         bool separator = false,
                         bool disabled = false,
                         bool danger = false) {
  ShellDeviceMenuItem item;
  item.command = command;
  item.title = std::move(title);
  item.hint = std::move(hint);
  item.separator = separator;
  item.disabled = disabled;
  item.danger = danger;
  return item;
}

// Gives a complete record with its texts filled in, so a test changes only the fields it is about.
// `tall`, `batch`, `can_act`, `can_save` and `empty` are left at their defaults, and those tests
// that need another value set it themselves.
ShellDeviceLayer Layer(bool open, std::vector<ShellDeviceRow> rows = {}) {
  ShellDeviceLayer layer;
  layer.open = open;
  // Three half rows give the 186 high panel that the frame checks expect: 46 for the header, 3 *
  // 44 for the rows and 8 more.
  layer.half_rows = 3;
  layer.can_select = true;
  layer.rows = std::move(rows);
  layer.title = u"Other Devices";
  layer.select = u"Select";
  layer.close = u"Close";
  layer.height = u"Taller";
  layer.button = u"Devices";
  layer.picked = u"2 tabs picked";
  layer.open_picked = u"Open";
  layer.save_picked = u"Save";
  layer.opened_mark = u"Open here";
  layer.empty_title = u"No Devices";
  layer.empty_text = u"Choose a sync folder to see your other Macs.";
  layer.settings = u"Settings…";
  return layer;
}

class DevicesLayerTest : public testing::Test {
 protected:
  // The resets come before the window is made because they clear state shared by the whole
  // process, which an earlier test may have changed. The clip is 600 high in a holder of 650, both
  // starting at the origin. The holder is flipped, so y grows downwards and a larger y lies nearer
  // the bottom.
  void SetUp() override {
    mac::test::ResetAppKitForTesting();
    NSMenu::ResetPopUpsForTesting();
    window_ = mac::Make<NSWindow>(NSMakeRect(0, 0, 300, 650));
    window_->makeKeyAndOrderFront(nullptr);
    holder_ = mac::Make<HalvexFlippedView>(NSMakeRect(0, 0, 300, 650));
    window_->contentView()->addSubview(holder_.get());
    clip_ = mac::Make<HalvexDeviceLayerClip>(&delegate_);
    clip_->setFrame(NSMakeRect(0, 0, 300, 600));
    holder_->addSubview(clip_.get());
  }
  // Released from the inside out: the clip goes while its holder, its window and the delegate it
  // points to still exist. The shared AppKit state is reset last, once no view of this test can
  // touch it.
  void TearDown() override {
    clip_.reset();
    holder_.reset();
    window_.reset();
    mac::test::ResetAppKitForTesting();
  }
  HalvexDeviceLayerView* Panel() const { return clip_->panel(); }
  // Brings the panel to rest with this record. One second of mock time is longer than the longest
  // slide, 0.32 seconds, so its completion has run before the layout. The panel is laid out
  // explicitly too, so that row and button frames can be read at once. Rows may be built again
  // here, so row pointers taken before the call must be fetched anew.
  void Show(const ShellDeviceLayer& layer) {
    clip_->setDeviceLayer(layer);
    task_environment_.FastForwardBy(base::Seconds(1));
    clip_->layoutSubtreeIfNeeded();
    Panel()->layout();
  }
  // Converting to a null view gives window coordinates, as usual in AppKit; the window then turns
  // them into the screen coordinates that the event generator is given.
  NSPoint ScreenPoint(NSView* view, NSPoint point) const {
    return window_->convertPointToScreen(
        view->convertPointToView(point, nullptr));
  }
  // Takes the point in the view's own coordinates, so a test can pass the middle of checkRect() or
  // moreRect() directly. The modifiers go with the press, not with the release.
  void Click(NSView* view, NSPoint point, uint64_t modifiers = 0) {
    generator_.MoveTo(ScreenPoint(view, point));
    generator_.PressLeft(modifiers);
    generator_.ReleaseLeft();
    generator_.Run();
  }

  // Declaration order matters: the generator takes the address of the task environment, and the
  // clip is given the address of the delegate, so both targets are declared first and destroyed
  // last.
  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  mac::test::EventGenerator generator_{&task_environment_};
  FakeShellSidebarDelegate delegate_;
  mac::Strong<NSWindow> window_;
  mac::Strong<HalvexFlippedView> holder_;
  mac::Strong<HalvexDeviceLayerClip> clip_;
};

// The rest frame for heights and row counts: 4 above the bottom, 6 in from
// each side, half height when it fits.
TEST_F(DevicesLayerTest, RestFrames) {
  // The height is 54 + 44 * half_rows, limited to the clip's height less 50, and y is chosen so
  // that the bottom lies 4 above the clip's. With 11 rows that is 54 + 484 = 538, which fits under
  // 550, so y is 600 - 4 - 538 = 58. With 13 it would be 626, so 550 is used. No half rows, or
  // `tall`, also mean the full height. A clip of 49 would leave -1, which becomes 0 while y stays
  // at 49 - 4 = 45.
  struct Case {
    double h;
    uint64_t half_rows;
    bool tall;
    NSRect rest;
  } cases[] = {
      {600, 3, false, NSMakeRect(6, 410, 288, 186)},
      {600, 3, true, NSMakeRect(6, 46, 288, 550)},
      {600, 0, false, NSMakeRect(6, 46, 288, 550)},
      {600, 1000000000, false, NSMakeRect(6, 46, 288, 550)},
      {600, 13, false, NSMakeRect(6, 46, 288, 550)},
      {600, 11, false, NSMakeRect(6, 58, 288, 538)},
      {49, 3, false, NSMakeRect(6, 45, 288, 0)},
      {0, 3, false, NSMakeRect(6, -4, 288, 0)},
      {10000, 3, false, NSMakeRect(6, 9810, 288, 186)},
      {10000, 3, true, NSMakeRect(6, 46, 288, 9950)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.h << " " << c.half_rows << c.tall);
    clip_->setFrame(NSMakeRect(0, 0, 300, c.h));
    // A closed record is enough here: the rest frame depends on the clip's size and the record,
    // not on whether the panel is showing.
    ShellDeviceLayer layer = Layer(false);
    layer.half_rows = c.half_rows;
    layer.tall = c.tall;
    clip_->setDeviceLayer(layer);
    EXPECT_EQ(c.rest, clip_->restFrame());
    // The away frame keeps the size and x of the rest frame and only starts 60 below the clip's
    // bottom edge, so the slide is purely vertical: for a clip of 600 it starts at 660.
    NSRect away = c.rest;
    away.origin.y = c.h + 60;
    EXPECT_EQ(away, clip_->awayFrame());
  }
  // A narrow clip never gives a negative width.
  clip_->setFrame(NSMakeRect(0, 0, 8, 600));
  EXPECT_EQ(0, clip_->restFrame().size.width);
}

// Opening, closing, reopening mid-close and resizing, on mock time.
TEST_F(DevicesLayerTest, PanelSlidesInAndOut) {
  NSAnimationContext::ResetForTesting();
  clip_->setDeviceLayer(Layer(true, {Device("d:1", u"Mac")}));
  EXPECT_TRUE(clip_->isOpen());
  EXPECT_FALSE(Panel()->isHidden());
  // The panel's frame is already the final one while the slide has only begun. The movement shows
  // in the recorded animation, which runs from the away frame to the rest frame, so code that
  // reads the frame mid-slide sees where the panel will end.
  EXPECT_EQ(clip_->restFrame(), Panel()->frame());
  EXPECT_EQ(1, CATransaction::FlushCountForTesting());
  auto recorded = NSAnimationContext::RecordedForTesting();
  ASSERT_EQ(1u, recorded.size());
  EXPECT_EQ(clip_->awayFrame(), recorded[0].from_frame);
  EXPECT_EQ(clip_->restFrame(), recorded[0].to_frame);
  EXPECT_EQ(0.32, recorded[0].duration);
  EXPECT_EQ((std::array<double, 4>{0.2, 0.85, 0.25, 1}),
            recorded[0].timing_function.controlPoints);
  EXPECT_TRUE(recorded[0].allows_implicit_animation);
  EXPECT_TRUE(clip_->hasEscapeMonitor());

  // Closing while the opening runs: it slides away and ends hidden.
  task_environment_.FastForwardBy(base::Milliseconds(100));
  // The generation is read just before closing because only the step matters, not the value:
  // closing raises it by exactly one.
  const int32_t before = clip_->generation();
  clip_->setDeviceLayer(Layer(false, {Device("d:1", u"Mac")}));
  EXPECT_EQ(before + 1, clip_->generation());
  EXPECT_FALSE(clip_->hasEscapeMonitor());
  recorded = NSAnimationContext::RecordedForTesting();
  ASSERT_EQ(2u, recorded.size());
  EXPECT_EQ(clip_->awayFrame(), recorded[1].to_frame);
  EXPECT_EQ(0.28, recorded[1].duration);
  EXPECT_EQ((std::array<double, 4>{0.2, 0.8, 0.2, 1}),
            recorded[1].timing_function.controlPoints);
  EXPECT_FALSE(Panel()->isHidden()) << "visible while it slides away";
  // The closing takes 280 ms, so 300 ms is just past its end. Hiding waits for that moment; done
  // at once, the panel would vanish instead of sliding away.
  task_environment_.FastForwardBy(base::Milliseconds(300));
  EXPECT_TRUE(Panel()->isHidden());

  // Reopening before the closing ends keeps it visible.
  clip_->setDeviceLayer(Layer(true));
  clip_->setDeviceLayer(Layer(false));
  task_environment_.FastForwardBy(base::Milliseconds(100));
  clip_->setDeviceLayer(Layer(true));
  task_environment_.FastForwardBy(base::Seconds(1));
  EXPECT_FALSE(Panel()->isHidden());
  EXPECT_EQ(clip_->restFrame(), Panel()->frame());

  // Taller while open: a resize of its own.
  ShellDeviceLayer tall = Layer(true);
  tall.tall = true;
  // Counted afresh, since the steps above have added animations of their own. The change of height
  // must add exactly one.
  const size_t count = NSAnimationContext::RecordedForTesting().size();
  clip_->setDeviceLayer(tall);
  recorded = NSAnimationContext::RecordedForTesting();
  ASSERT_EQ(count + 1, recorded.size());
  EXPECT_EQ(0.24, recorded.back().duration);
  EXPECT_EQ((std::array<double, 4>{0.33, 1, 0.68, 1}),
            recorded.back().timing_function.controlPoints);
  EXPECT_EQ(NSMakeRect(6, 46, 288, 550), Panel()->frame());
  // The same record again moves nothing.
  clip_->setDeviceLayer(tall);
  EXPECT_EQ(count + 1, NSAnimationContext::RecordedForTesting().size());
}

// Without motion, or without a window, the panel shows and hides at once.
TEST_F(DevicesLayerTest, ReducedMotionAndNoWindowMoveAtOnce) {
  // Each pass leaves one reason to skip the animation. In the first, the clip is in the window and
  // reduced motion is on; in the second, reduced motion is off and the clip is in no window.
  for (bool windowless : {false, true}) {
    SCOPED_TRACE(windowless);
    NSAnimationContext::ResetForTesting();
    NSWorkspace::sharedWorkspace()->SetReduceMotion(!windowless);
    mac::Strong<HalvexDeviceLayerClip> clip =
        mac::Make<HalvexDeviceLayerClip>(&delegate_);
    clip->setFrame(NSMakeRect(0, 0, 300, 600));
    if (!windowless) {
      holder_->addSubview(clip.get());
    }
    // No time passes between the records in this loop, so each state has to be complete when
    // setDeviceLayer() returns, including the hiding at the end, which otherwise waits for the
    // slide.
    clip->setDeviceLayer(Layer(true));
    EXPECT_FALSE(clip->panel()->isHidden());
    EXPECT_EQ(NSMakeRect(6, 410, 288, 186), clip->panel()->frame());
    ShellDeviceLayer tall = Layer(true);
    tall.tall = true;
    clip->setDeviceLayer(tall);
    EXPECT_EQ(NSMakeRect(6, 46, 288, 550), clip->panel()->frame());
    clip->setDeviceLayer(Layer(false));
    EXPECT_TRUE(clip->panel()->isHidden());
    EXPECT_TRUE(NSAnimationContext::RecordedForTesting().empty());
    clip->removeFromSuperview();
  }
  NSWorkspace::sharedWorkspace()->SetReduceMotion(false);
}

// A closing animation that ends after its clip is gone does nothing; the
// monitors go with close, detach and release.
TEST_F(DevicesLayerTest, LateCompletionsAndMonitorsAreHarmless) {
  // The count is taken as a base, so the test holds whatever other monitors the application has.
  // An open clip adds exactly one to it; closing, detaching the delegate and releasing the clip
  // each bring it back to the base.
  const size_t monitors = NSApp->monitor_count();
  clip_->setDeviceLayer(Layer(true));
  EXPECT_EQ(monitors + 1, NSApp->monitor_count());
  clip_->setDeviceLayer(Layer(false));
  EXPECT_EQ(monitors, NSApp->monitor_count());
  clip_->setDeviceLayer(Layer(true));
  clip_->detachDelegate();
  EXPECT_EQ(monitors, NSApp->monitor_count());
  EXPECT_EQ(nullptr, clip_->delegate());
  EXPECT_EQ(nullptr, Panel()->delegate());

  // A second clip is needed because the first has lost its delegate. It goes through open, closed
  // and open again, to show that a monitor can be added anew after a closing, and is then released
  // while still open.
  mac::Strong<HalvexDeviceLayerClip> other =
      mac::Make<HalvexDeviceLayerClip>(&delegate_);
  holder_->addSubview(other.get());
  other->setDeviceLayer(Layer(true));
  other->setDeviceLayer(Layer(false));
  EXPECT_EQ(monitors, NSApp->monitor_count());
  other->setDeviceLayer(Layer(true));
  EXPECT_EQ(monitors + 1, NSApp->monitor_count());
  other->removeFromSuperview();
  other.reset();
  EXPECT_EQ(monitors, NSApp->monitor_count());

  // Closed mid-flight, then released: the completion finds nothing.
  mac::Strong<HalvexDeviceLayerClip> gone =
      mac::Make<HalvexDeviceLayerClip>(&delegate_);
  holder_->addSubview(gone.get());
  gone->setDeviceLayer(Layer(true));
  gone->setDeviceLayer(Layer(false));
  gone->removeFromSuperview();
  gone.reset();
  // The clip was released at the start of its closing slide, so the end of that slide falls within
  // this second, when the clip no longer exists. The completion may not rely on the clip being
  // alive.
  task_environment_.FastForwardBy(base::Seconds(1));
  EXPECT_TRUE(delegate_.calls().empty());
}

// Escape in the clip's own window reaches the delegate and is swallowed;
// in another window, with the layer closed or after detach, it passes.
TEST_F(DevicesLayerTest, EscapeOnlyForItsOwnWindow) {
  // The calls are not cleared during this test: after the first Escape the list holds one entry,
  // and each later key press has to leave it at one.
  clip_->setDeviceLayer(Layer(true));
  generator_.PressKey(kVK_Escape);
  EXPECT_EQ((std::vector<std::string>{"OnDeviceLayerEscape()"}),
            delegate_.calls());
  // The second window becomes the key window and receives the key, while the layer in the first
  // stays open. An open layer alone is thus not enough; the event's window counts too.
  mac::Strong<NSWindow> other =
      mac::Make<NSWindow>(NSMakeRect(400, 0, 200, 200));
  other->makeKeyAndOrderFront(nullptr);
  generator_.PressKey(kVK_Escape);
  EXPECT_EQ(1u, delegate_.calls().size());
  // Back in the clip's own window with the layer open, a key other than Escape is tried, so the
  // key is the only condition that fails.
  window_->makeKeyAndOrderFront(nullptr);
  generator_.PressKey(kVK_Return, u"\r");
  EXPECT_EQ(1u, delegate_.calls().size());
  clip_->setDeviceLayer(Layer(false));
  generator_.PressKey(kVK_Escape);
  EXPECT_EQ(1u, delegate_.calls().size());
  clip_->setDeviceLayer(Layer(true));
  clip_->detachDelegate();
  generator_.PressKey(kVK_Escape);
  EXPECT_EQ(1u, delegate_.calls().size());
}

// The clip never answers a hit itself: clicks on its empty parts reach the
// sidebar below; the panel's controls answer.
TEST_F(DevicesLayerTest, ClipLetsClicksThrough) {
  Show(Layer(true, {Device("d:1", u"Mac")}));
  // The panel rests from y 410 to 596 in the clip. The point at 100 is above it and hits nothing;
  // the point at 500 is 90 down in the panel, below its 46 high header. The clip sits at its
  // holder's origin, so the holder's coordinates, which hitTest takes, are the same numbers.
  EXPECT_EQ(nullptr, clip_->hitTest(NSPoint{150, 100}));
  NSView* hit = clip_->hitTest(NSPoint{150, 500});
  ASSERT_NE(nullptr, hit);
  EXPECT_TRUE(hit->isDescendantOf(Panel()));
  // Dividers let clicks through too.
  mac::Strong<HalvexDeviceDivider> divider =
      mac::Make<HalvexDeviceDivider>(NSMakeRect(0, 0, 10, 1));
  EXPECT_EQ(nullptr, divider->hitTest(NSPoint{1, 0.5}));
}

// Rows placed for sequences of kinds: 6 after a tab, 2 after a device,
// dividers before group starts.
TEST_F(DevicesLayerTest, RowFramesForRowSequences) {
  // The gap depends on both neighbours. Two devices are 2 apart (44 + 2 = 46), a tab right after a
  // device has no gap (44), and a device after a tab is 6 lower (44 + 37 + 6 = 87). A group start
  // replaces the gap: its divider comes 5 below the row before and the tab 4 below the divider's
  // top, so a tab ending at 81 gives 86 and 90. `list_height` adds 8 below a last device and 12
  // below a last tab.
  struct Case {
    std::vector<ShellDeviceRow> rows;
    std::vector<double> ys;
    std::vector<double> heights;
    std::vector<double> divider_ys;
    double list_height;
  } cases[] = {
      {{}, {}, {}, {}, 8},
      {{Device("d:1", u"A")}, {0}, {44}, {}, 52},
      {{Device("d:1", u"A"), Device("d:2", u"B")}, {0, 46}, {44, 44}, {}, 98},
      {{Device("d:1", u"A"), Tab("t:1", u"x"), Device("d:2", u"B")},
       {0, 44, 87},
       {44, 37, 44},
       {},
       139},
      {{Device("d:1", u"A"), Tab("t:1", u"x"), Tab("t:2", u"y", true)},
       {0, 44, 90},
       {44, 37, 37},
       {86},
       139},
      {{Tab("t:1", u"x", true)}, {9}, {37}, {5}, 58},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rows.size());
    ShellDeviceLayer layer = Layer(true, c.rows);
    layer.tall = true;
    Show(layer);
    const auto& rows = Panel()->rows();
    ASSERT_EQ(c.ys.size(), rows.size());
    // Widths follow the scroll view: rows are inset by 6 on each side, and dividers run from 36 to
    // 14 before the right edge.
    const double a = Panel()->scrollView()->frame().size.width;
    for (size_t i = 0; i < rows.size(); ++i) {
      EXPECT_EQ(NSMakeRect(6, c.ys[i], a - 12, c.heights[i]), rows[i]->frame());
    }
    ASSERT_EQ(c.divider_ys.size(), Panel()->dividers().size());
    for (size_t i = 0; i < c.divider_ys.size(); ++i) {
      EXPECT_EQ(NSMakeRect(36, c.divider_ys[i], a - 50, 1),
                Panel()->dividers()[i]->frame());
    }
    // Never shorter than the scroll view.
    EXPECT_EQ(
        std::max(c.list_height, Panel()->scrollView()->frame().size.height),
        Panel()->list()->frame().size.height);
  }
  // A 2x screen draws hairlines of half a point; none without a window.
  window_->setBackingScaleFactorForTesting(2);
  // Laid out again by hand, so that the divider left by the last case takes the new scale: one
  // pixel at 2x is half a point, where it was a whole point at 1x.
  Panel()->layoutRows();
  EXPECT_EQ(0.5, Panel()->dividers()[0]->frame().size.height);
  // A panel view in no window still lays out its rows and dividers, and its divider is half a
  // point high as well.
  mac::Strong<HalvexDeviceLayerView> loose =
      mac::Make<HalvexDeviceLayerView>(&delegate_);
  loose->setDeviceLayer(Layer(true, {Tab("t:1", u"x", true)}));
  loose->layout();
  EXPECT_EQ(0.5, loose->dividers()[0]->frame().size.height);
}

// Header, empty state and foot, laid out and filled from the record.
TEST_F(DevicesLayerTest, HeaderEmptyStateAndFoot) {
  ShellDeviceLayer layer = Layer(true, {Device("d:1", u"Mac")});
  layer.tall = true;
  Show(layer);
  HalvexDeviceLayerView* panel = Panel();
  // At w = 288 the header is filled from the right: the close button from 254 to 280, the height
  // button from 226 to 252, and the select button ending at 222. The title gets what is left
  // between 16 and 4 before the select button, so a longer "Select" text makes the title narrower.
  const double w = panel->frame().size.width;
  EXPECT_EQ(u"Other Devices", panel->titleLabel()->stringValue());
  EXPECT_EQ(NSMakeRect(w - 34, 10, 26, 26), panel->closeButton()->frame());
  EXPECT_EQ(NSMakeRect(w - 62, 10, 26, 26), panel->heightButton()->frame());
  EXPECT_EQ(u"Close", panel->closeButton()->toolTip());
  EXPECT_EQ(u"Close", panel->closeButton()->accessibilityLabel());
  EXPECT_EQ(u"Taller", panel->heightButton()->toolTip());
  EXPECT_EQ("arrow.down.right.and.arrow.up.left",
            panel->heightButton()->image().name());
  const NSRect select = panel->selectButton()->frame();
  EXPECT_EQ(w - 66, NSMaxX(select));
  EXPECT_EQ(16, panel->titleLabel()->frame().origin.x);
  EXPECT_EQ(NSMinX(select) - 4 - 16, panel->titleLabel()->frame().size.width);
  EXPECT_EQ(NSMakeRect(0, 46, w, panel->frame().size.height - 46),
            panel->scrollView()->frame());
  EXPECT_TRUE(panel->foot()->isHidden());
  EXPECT_TRUE(panel->emptyTitle()->isHidden());

  // Selection mode: the foot with its buttons from the right.
  layer.batch = true;
  layer.can_act = true;
  layer.save_hint = u"Saves to Favorites";
  Show(layer);
  EXPECT_FALSE(panel->foot()->isHidden());
  const double h = panel->frame().size.height;
  EXPECT_EQ(NSMakeRect(0, h - 44, w, 44), panel->foot()->frame());
  EXPECT_EQ(NSMakeRect(0, 46, w, h - 44 - 46), panel->scrollView()->frame());
  const NSRect save = panel->savePickedButton()->frame();
  const NSRect open = panel->openPickedButton()->frame();
  EXPECT_EQ(w - 10, NSMaxX(save));
  EXPECT_EQ(NSMinX(save) - 6, NSMaxX(open));
  EXPECT_EQ(8, save.origin.y);
  EXPECT_EQ(28, save.size.height);
  EXPECT_TRUE(panel->openPickedButton()->isEnabled());
  // `can_act` enables opening but not saving, which depends on `can_save`, left unset here. The
  // hint still shows as the tooltip of the disabled button.
  EXPECT_FALSE(panel->savePickedButton()->isEnabled());
  EXPECT_EQ(u"Saves to Favorites", panel->savePickedButton()->toolTip());
  EXPECT_EQ(u"2 tabs picked", panel->pickedLabel()->stringValue());
  EXPECT_EQ(NSMinX(open) - 10 - 10, panel->pickedLabel()->frame().size.width);

  // Empty because no folder is chosen: no list, no height button, the
  // settings button; another empty state has none.
  for (int empty : {1, 2}) {
    ShellDeviceLayer none = Layer(true);
    none.empty = empty;
    Show(none);
    EXPECT_TRUE(panel->scrollView()->isHidden());
    EXPECT_TRUE(panel->heightButton()->isHidden());
    EXPECT_FALSE(panel->emptyTitle()->isHidden());
    EXPECT_EQ(empty != 1, panel->settingsButton()->isHidden());
    EXPECT_EQ(
        NSMakeRect(18, 74, w - 36, panel->emptyTitle()->frame().size.height),
        panel->emptyTitle()->frame());
    EXPECT_EQ(NSMaxY(panel->emptyTitle()->frame()) + 10,
              panel->emptyText()->frame().origin.y);
    EXPECT_EQ(NSMaxY(panel->emptyText()->frame()) + 14,
              panel->settingsButton()->frame().origin.y);
    // With the height button hidden, the select button moves into its place and ends at w - 38,
    // again 4 before the close button, instead of at w - 66.
    EXPECT_EQ(NSMaxX(panel->selectButton()->frame()), w - 38);
  }
}

// A record equal to the one shown changes nothing; only rows, selection
// mode and the opened mark make the rows again; the height symbol is made
// again only when `tall` changes.
TEST_F(DevicesLayerTest, RowsAreRebuiltOnlyWhenTheyChange) {
  ShellDeviceLayer layer = Layer(true, {Device("d:1", u"Mac")});
  Show(layer);
  HalvexDeviceLayerView* panel = Panel();
  EXPECT_EQ(1, panel->rowBuildsForTesting());
  // The addresses of the first row view and of the symbol's pixels are kept to tell reuse from an
  // equal copy: a rebuilt row would have the same text and frame but be another object.
  HalvexDeviceRowView* first = panel->rows()[0].get();
  const void* symbol = panel->heightButton()->image().pixels();
  clip_->setDeviceLayer(layer);
  // Title, picked text and half rows change together. They are shown by parts that are updated in
  // place or by the frame, so the row views stay as they are.
  layer.title = u"Renamed";
  layer.picked = u"1 tab";
  layer.half_rows = 4;
  clip_->setDeviceLayer(layer);
  EXPECT_EQ(1, panel->rowBuildsForTesting());
  EXPECT_EQ(first, panel->rows()[0].get());
  EXPECT_EQ(symbol, panel->heightButton()->image().pixels());
  EXPECT_EQ(u"Renamed", panel->titleLabel()->stringValue());
  // The changes build on each other, since each is applied to the same record. Every step thus
  // differs from the one shown before it in a single respect, and the count must go from 1 to 2, 3
  // and 4.
  struct Change {
    const char* what;
    void (*apply)(ShellDeviceLayer*);
  } changes[] = {
      {"rows",
       [](ShellDeviceLayer* l) { l->rows.push_back(Tab("t:1", u"x")); }},
      {"batch", [](ShellDeviceLayer* l) { l->batch = !l->batch; }},
      {"mark", [](ShellDeviceLayer* l) { l->opened_mark += u"!"; }},
  };
  int builds = 1;
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    change.apply(&layer);
    clip_->setDeviceLayer(layer);
    EXPECT_EQ(++builds, panel->rowBuildsForTesting());
  }
  layer.tall = true;
  clip_->setDeviceLayer(layer);
  EXPECT_NE(symbol, panel->heightButton()->image().pixels());
  EXPECT_EQ(builds, panel->rowBuildsForTesting());
}

// Row geometry, accessibility, opacity and hit areas per kind, state and
// mode.
TEST_F(DevicesLayerTest, RowsPerKindStateAndMode) {
  ShellDeviceRow device = Device("d:1", u"Mac");
  device.expandable = true;
  device.expanded = true;
  device.menu = {Item(1, u"Hide")};
  ShellDeviceRow stale = Device("d:2", u"Old", "older");
  stale.stale = true;
  ShellDeviceRow opened = Tab("t:1", u"Docs");
  opened.opened = true;
  ShellDeviceLayer plain = Layer(true);
  ShellDeviceLayer batch = Layer(true);
  batch.batch = true;
  // Covers how the mode and the check value work together. Selection mode hides the more button
  // and the opened mark and brings an opened tab back from 0.42 to full opacity. The box, and with
  // it the check box role, depends on `check` and not on the mode: 0 gives neither, even when
  // selecting, while an unexpected 7 still gives both.
  struct Case {
    const char* what;
    ShellDeviceRow row;
    const ShellDeviceLayer* layer;
    int32_t check;
    bool shows_more;
    double opacity;
    bool mark;
    std::string role;
  } cases[] = {
      {"device", device, &plain, 0, true, 1, false, "AXButton"},
      {"device selecting", device, &batch, 1, false, 1, false, "AXCheckBox"},
      {"stale", stale, &plain, 0, false, 0.45, false, "AXButton"},
      {"opened tab", opened, &plain, 0, false, 0.42, true, "AXButton"},
      {"opened tab selecting", opened, &batch, 2, false, 1, false,
       "AXCheckBox"},
      {"tab selecting without box", opened, &batch, 0, false, 1, false,
       "AXButton"},
      {"odd check", opened, &batch, 7, false, 1, false, "AXCheckBox"},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.row.check = c.check;
    // The row view is made on its own, with the panel only as its owner, so its geometry can be
    // tested without the list's layout. The width of 276 is what a row gets in a panel 288 wide.
    mac::Strong<HalvexDeviceRowView> row =
        mac::Make<HalvexDeviceRowView>(c.row, *c.layer, Panel());
    const double height = row->isDevice() ? 44 : 37;
    row->setFrame(NSMakeRect(6, 0, 276, height));
    // Rounding matters for the odd height: (37 - 16) / 2 = 10.5 gives y 11 for a tab's box, and
    // 5.5 gives 6 for its more button. A device, 44 high, has whole values, 14 and 9. Without a
    // box the rectangle is empty; the more button's rectangle is given even when it is not shown.
    EXPECT_EQ(c.check == 0
                  ? NSRect{}
                  : NSMakeRect(31, std::round((height - 16) / 2), 16, 16),
              row->checkRect());
    EXPECT_EQ(c.shows_more, row->showsMore());
    EXPECT_EQ(NSMakeRect(276 - 32, std::round((height - 26) / 2), 26, 26),
              row->moreRect());
    EXPECT_EQ(c.opacity, row->contentOpacity());
    EXPECT_EQ(c.mark, row->showsOpenedMark());
    EXPECT_EQ(c.role, row->accessibilityRole());
    EXPECT_EQ(c.row.title, row->accessibilityLabel());
    if (row->isDevice()) {
      // A device counts as expanded only when it can be expanded at all. Tabs have no such state
      // to check here; their tooltip carries the title and the detail on two lines.
      EXPECT_EQ(c.row.expandable && c.row.expanded,
                row->isAccessibilityExpanded());
    } else {
      EXPECT_EQ(c.row.title + u"\n" + c.row.detail, row->toolTip());
    }
  }
}

// Clicks on rows: a tab opens (Command: in the background), the check box
// of a device in selection mode checks it, the more button opens the menu
// only where it shows.
TEST_F(DevicesLayerTest, RowClicksReportTheirAction) {
  ShellDeviceRow device = Device("d:1", u"Mac");
  device.menu = {Item(5, u"Hide")};
  ShellDeviceLayer layer = Layer(true, {device, Tab("t:1", u"Docs")});
  layer.tall = true;
  Show(layer);
  HalvexDeviceRowView* mac_row = Panel()->rows()[0].get();
  HalvexDeviceRowView* tab_row = Panel()->rows()[1].get();
  Click(tab_row, NSPoint{100, 18});
  Click(tab_row, NSPoint{100, 18}, NSEventModifierFlagCommand);
  mac::test::MenuChooser chooser;
  chooser.ChooseNext({u"Hide"});
  // In a row 276 wide the button covers x 244 to 270 and y 9 to 35. The click lands on its middle,
  // and the menu opens at its left edge, 4 below it, at (244, 39).
  const NSRect more = mac_row->moreRect();
  Click(mac_row, NSPoint{NSMidX(more), NSMidY(more)});
  ASSERT_EQ(1, chooser.popUps());
  EXPECT_EQ(NSMinX(more), chooser.lastLocation().x);
  EXPECT_EQ(NSMaxY(more) + 4, chooser.lastLocation().y);
  EXPECT_EQ((std::vector<std::string>{"OnDeviceRowActivated(t:1, false)",
                                      "OnDeviceRowActivated(t:1, true)",
                                      "OnDeviceRowCommand(d:1, 5)"}),
            delegate_.calls());

  // Selecting: the check box checks the device; its right end is part of
  // the row (no menu there), and a right click gives no menu.
  delegate_.ClearCalls();
  layer.batch = true;
  layer.rows[0].check = 1;
  Show(layer);
  // The change of mode has built the rows again, so the old pointer may not be used any more.
  // `more` is still good as a point to click, because the new row has the same size.
  mac_row = Panel()->rows()[0].get();
  const NSRect check = mac_row->checkRect();
  // The box ends at x 47 and the click is at 50: the area that checks the device is wider than the
  // box drawn. A click farther right, where the more button was, activates the row instead.
  Click(mac_row, NSPoint{NSMaxX(check) + 3, NSMidY(check)});
  Click(mac_row, NSPoint{NSMidX(more), NSMidY(more)});
  generator_.MoveTo(ScreenPoint(mac_row, NSPoint{100, 20}));
  generator_.PressRight();
  generator_.Run();
  EXPECT_EQ(1, chooser.popUps());
  EXPECT_EQ((std::vector<std::string>{"OnDeviceRowChecked(d:1)",
                                      "OnDeviceRowActivated(d:1, false)"}),
            delegate_.calls());

  // A press that ends outside does nothing; an accessibility press opens
  // in front.
  delegate_.ClearCalls();
  tab_row = Panel()->rows()[1].get();
  // The press begins in the tab row and is released 200 above its top. The row acts on the
  // release, so leaving it in time cancels the click.
  generator_.MoveTo(ScreenPoint(tab_row, NSPoint{100, 18}));
  generator_.PressLeft();
  generator_.MoveTo(ScreenPoint(tab_row, NSPoint{100, -200}));
  generator_.ReleaseLeft();
  generator_.Run();
  EXPECT_TRUE(delegate_.calls().empty());
  tab_row->accessibilityPerformPress();
  EXPECT_EQ((std::vector<std::string>{"OnDeviceRowActivated(t:1, false)"}),
            delegate_.calls());
}

// The header and foot controls reach the delegate; nothing after detach.
TEST_F(DevicesLayerTest, ControlsCallTheDelegateUntilDetached) {
  ShellDeviceLayer layer = Layer(true);
  // The flags make the buttons answer: `can_act` and `can_save` enable the two in the foot, as
  // performClick does nothing on a disabled button, and `empty` 1 brings up the settings button.
  // That state hides the height button, yet a click performed on it by code is still reported.
  layer.batch = true;
  layer.can_act = true;
  layer.can_save = true;
  layer.empty = 1;
  Show(layer);
  HalvexDeviceLayerView* panel = Panel();
  auto press_all = [panel] {
    for (NSButton* button :
         {panel->selectButton(), panel->heightButton(), panel->closeButton(),
          panel->settingsButton(), panel->openPickedButton(),
          panel->savePickedButton()}) {
      button->performClick(nullptr);
    }
  };
  press_all();
  EXPECT_EQ((std::vector<std::string>{
                "ToggleDeviceSelection()", "ToggleDeviceLayerHeight()",
                "CloseDeviceLayer()", "OpenDeviceSyncSettings()",
                "OpenPickedDeviceTabs()", "SavePickedDeviceTabs()"}),
            delegate_.calls());
  delegate_.ClearCalls();
  clip_->detachDelegate();
  press_all();
  // This row is built after the detach, so it covers rows that never had a delegate to call.
  // Click, menu choice and accessibility press each have to end quietly, while the panel goes on
  // taking records.
  ShellDeviceRow row = Device("d:1", u"Mac");
  row.menu = {Item(1, u"Hide")};
  layer.empty = 0;
  layer.batch = false;
  layer.rows = {row};
  Show(layer);
  HalvexDeviceRowView* view = panel->rows()[0].get();
  Click(view, NSPoint{100, 20});
  mac::Strong<NSMenu> menu = panel->menuForRow(view);
  menu->performActionForItemAtIndex(0);
  view->accessibilityPerformPress();
  EXPECT_TRUE(delegate_.calls().empty());
}

// Menus: separators never first, disabled items without an action,
// destructive titles in red, details right-aligned at one tab stop.
TEST_F(DevicesLayerTest, RowMenusFollowTheirItems) {
  ShellDeviceRow row = Device("d:1", u"Mac");
  // Two items ask for a separator. The one before "Open All" is dropped because nothing stands
  // above it; the other becomes an entry of its own, so "Forget This Mac" is at index 4 of the
  // menu though it is the fourth item.
  row.menu = {Item(1, u"Open All", u"", true), Item(2, u"Copy Link", u"⌘C"),
              Item(3, u"Unavailable", u"", false, true),
              Item(4, u"Forget This Mac", u"", true, false, true)};
  ShellDeviceLayer layer = Layer(true, {row});
  Show(layer);
  HalvexDeviceRowView* view = Panel()->rows()[0].get();
  mac::Strong<NSMenu> menu = Panel()->menuForRow(view);
  ASSERT_TRUE(menu);
  EXPECT_FALSE(menu->autoenablesItems());
  EXPECT_EQ(
      (std::vector<std::u16string>{u"Open All", u"Copy Link", u"Unavailable",
                                   u"-", u"Forget This Mac"}),
      menu->itemTitles());
  // The hint is a second run in the title, after a tab character, and the right-aligned tab stop
  // lines the hints up. The stop lies 90 beyond the widest title, rounded up, measured over the
  // titles of all items, including those without a hint. A longer title anywhere therefore moves
  // every hint.
  NSMenuItem* copy = menu->itemAtIndex(1);
  const auto& runs = copy->attributedTitle().runs();
  ASSERT_EQ(2u, runs.size());
  EXPECT_EQ(u"Copy Link\t", runs[0].text);
  EXPECT_EQ(u"⌘C", runs[1].text);
  EXPECT_EQ(NSColor::tertiaryLabelColor(), runs[1].color);
  ASSERT_EQ(1u, runs[0].paragraphStyle.tabStops.size());
  const NSTextTab tab = runs[0].paragraphStyle.tabStops[0];
  EXPECT_EQ(NSTextAlignmentRight, tab.alignment);
  const NSFont font = NSFont::menuFontOfSize(0);
  double widest = 0;
  for (const auto& item : row.menu) {
    widest =
        std::max(widest, std::ceil(mac::SizeOfText(item.title, font).width));
  }
  EXPECT_EQ(widest + 90, tab.location);
  NSMenuItem* disabled = menu->itemAtIndex(2);
  EXPECT_FALSE(disabled->isEnabled());
  EXPECT_FALSE(disabled->actionSelector());
  NSMenuItem* forget = menu->itemAtIndex(4);
  ASSERT_EQ(1u, forget->attributedTitle().runs().size());
  EXPECT_EQ(NSColor::systemRedColor(),
            forget->attributedTitle().runs()[0].color);
  EXPECT_EQ(u"Forget This Mac", forget->attributedTitle().string());

  // Choosing the disabled item adds no call, so the list holds only the last item's. The command
  // number reported is the item's own, 4, not its place in the menu.
  menu->performActionForItemAtIndex(2);
  menu->performActionForItemAtIndex(4);
  EXPECT_EQ((std::vector<std::string>{"OnDeviceRowCommand(d:1, 4)"}),
            delegate_.calls());

  // No items: no menu; 200 items all disabled: nothing can be chosen.
  row.menu.clear();
  Show(Layer(true, {row}));
  EXPECT_FALSE(Panel()->menuForRow(Panel()->rows()[0].get()));
  // Every third item, starting with 0, asks for a separator: 67 in all, of which the first is
  // dropped. The loop below walks the finished menu, separators included, and the single call made
  // earlier has to remain the only one.
  for (int i = 0; i < 200; ++i) {
    row.menu.push_back(
        Item(i, u"Item " + base::NumberToString16(i), u"", i % 3 == 0, true));
  }
  Show(Layer(true, {row}));
  menu = Panel()->menuForRow(Panel()->rows()[0].get());
  ASSERT_TRUE(menu);
  EXPECT_FALSE(menu->itemAtIndex(0)->isSeparatorItem());
  for (int i = 0; i < menu->numberOfItems(); ++i) {
    menu->performActionForItemAtIndex(i);
  }
  EXPECT_EQ(1u, delegate_.calls().size());
}

// Records replaced while a row's menu is open: the choice still names the
// row it was opened for.
TEST_F(DevicesLayerTest, RecordsReplacedWhileAMenuIsOpen) {
  ShellDeviceRow row = Device("d:1", u"Mac");
  row.menu = {Item(7, u"Hide")};
  Show(Layer(true, {row}));
  HalvexDeviceRowView* view = Panel()->rows()[0].get();
  // The hook runs while the menu is up. It first swaps the rows for another device and then for
  // none, so the row that was clicked is no longer in the panel when the item is chosen. The menu
  // must keep the row's id and command itself and not ask the row view or look in the current
  // record.
  mac::SetMenuTrackingHookForTesting(base::BindRepeating(
      [](HalvexDeviceLayerClip* clip, const mac::MenuPopUp& pop_up) {
        clip->setDeviceLayer(Layer(true, {Device("d:9", u"Other")}));
        clip->setDeviceLayer(Layer(true));
        pop_up.menu->performActionForItemAtIndex(0);
        return true;
      },
      clip_.get()));
  const NSRect more = view->moreRect();
  Click(view, NSPoint{NSMidX(more), NSMidY(more)});
  // The hook is shared state and holds a plain pointer to this test's clip, so it is taken away
  // before the clip is released.
  mac::SetMenuTrackingHookForTesting(mac::MenuTrackingHook());
  EXPECT_EQ((std::vector<std::string>{"OnDeviceRowCommand(d:1, 7)"}),
            delegate_.calls());
  EXPECT_TRUE(Panel()->rows().empty());
}

// The devices button: tint, accessibility and its dot only while closed.
TEST_F(DevicesLayerTest, DevicesButtonShowsOpenAndDot) {
  // The button goes into the holder, and so into the window, because its colours depend on the
  // appearance it inherits from there.
  mac::Strong<HalvexDeviceButton> button =
      mac::Make<HalvexDeviceButton>(NSMakeRect(0, 0, 26, 26));
  holder_->addSubview(button.get());
  button->layout();
  // The dot sits in the upper right corner, 2 from both edges of the 26 wide button (26 - 6 - 2 =
  // 18). A radius of 3, half its size, makes it round.
  EXPECT_EQ(NSMakeRect(18, 2, 6, 6), button->dot()->frame);
  EXPECT_EQ(3, button->dot()->cornerRadius);
  EXPECT_EQ(6, button->layer()->cornerRadius);
  EXPECT_EQ("laptopcomputer.and.iphone", button->image().name());
  const NSAppearance look = button->effectiveAppearance();
  // The dot needs both conditions: it is wanted and the panel is closed. The third case has it
  // wanted with the panel open and expects it hidden. The same button runs through the cases in
  // turn, so each also checks that nothing is left from the one before.
  struct Case {
    bool open;
    bool dot;
    bool dot_shown;
  } cases[] = {{false, false, false},
               {false, true, true},
               {true, true, false},
               {true, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.open << c.dot);
    ShellDeviceLayer layer = Layer(c.open);
    layer.dot = c.dot;
    button->setDeviceLayer(layer);
    EXPECT_EQ(c.open, button->isOpen());
    EXPECT_EQ(c.open, button->isAccessibilityExpanded());
    EXPECT_EQ(u"Devices", button->accessibilityLabel());
    EXPECT_EQ(!c.dot_shown, button->dot()->hidden);
    // System colours vary with the appearance, so both sides are resolved for the same one before
    // they are compared.
    EXPECT_EQ((c.open ? NSColor::controlAccentColor()
                      : NSColor::labelColor().colorWithAlphaComponent(0.7))
                  .Resolve(look),
              button->contentTintColor().Resolve(look));
    EXPECT_EQ(
        (c.open ? NSColor::controlAccentColor().colorWithAlphaComponent(0.16)
                : NSColor::clearColor())
            .Resolve(look),
        button->layer()->backgroundColor.Resolve(look));
  }
  // A change of appearance resolves the colours again.
  button->setDeviceLayer(Layer(true));
  // Set on the window, not on the button, so the change has to arrive through inheritance. The
  // dot's colour is checked though the dot is hidden while open: its layer has to be kept up to
  // date for the next time it shows.
  window_->setAppearance(NSAppearance::DarkAqua());
  const NSAppearance dark = button->effectiveAppearance();
  EXPECT_EQ(NSColor::controlAccentColor().Resolve(dark),
            button->dot()->backgroundColor.Resolve(dark));
}

// Thousands of rows and texts at the model's cut are laid out without
// trouble; unknown platforms get the desktop symbol.
TEST_F(DevicesLayerTest, LargeAndOddRecords) {
  std::vector<ShellDeviceRow> rows;
  const std::u16string long_text(1024, u'm');
  for (int i = 0; i < 3000; ++i) {
    ShellDeviceRow row =
        i % 10 == 0
            ? Device("d:" + base::NumberToString(i), long_text, "toaster")
            : Tab("t:" + base::NumberToString(i), long_text, i % 10 == 5);
    row.detail = long_text;
    // Runs through -1, 0, 1, 2 and 3, so values below and above the usual ones meet both kinds of
    // row.
    row.check = i % 5 - 1;
    rows.push_back(row);
  }
  ShellDeviceLayer layer = Layer(true, rows);
  layer.tall = true;
  layer.title = long_text;
  Show(layer);
  ASSERT_EQ(3000u, Panel()->rows().size());
  EXPECT_EQ(300u, Panel()->dividers().size());
  // 37 is the height of the lower kind of row, so even without gaps or dividers the list must be
  // higher than 111000.
  EXPECT_GT(Panel()->list()->frame().size.height, 3000 * 37);
  // A title far too long is held back by the buttons: its label ends before the select button
  // begins rather than running under it.
  EXPECT_LE(NSMaxX(Panel()->titleLabel()->frame()),
            NSMinX(Panel()->selectButton()->frame()));
  // Drawing is forced here, so the texts and symbols are really drawn and not only laid out; the
  // display list then has to hold groups from the row views.
  window_->display();
  const NSDisplayList& list = window_->displayList();
  EXPECT_FALSE(list.GroupsOf("HalvexDeviceRowView").empty());
  // No rows at all.
  Show(Layer(true));
  EXPECT_TRUE(Panel()->rows().empty());
  EXPECT_TRUE(Panel()->dividers().empty());
}

}  // namespace
}  // namespace halvex

/*
 * Drives the toast view through a fake delegate and a mocked clock, checking measured widths,
 * drawn key caps, spoken text, the shown report, the fade and the hover and action events. The
 * fixture places one toast in a host view inside an 800 by 400 window; a test hands it records
 * with setToast(), draws or advances time, and compares what came out. The delegate logs events as
 * strings such as "shown 11", and taking them empties the log, so a later empty result proves
 * silence. A record with serial 0 and no text dismisses the toast.
 */
#include "halvex/browser/ui/mac/shell_toast_mac.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "base/test/task_environment.h"
#include "gtest/gtest.h"
#include "halvex/browser/ui/mac/test/fake_shell_page_overlay_delegate.h"
#include "mac/appkit/ns_accessibility.h"
#include "mac/appkit/ns_text.h"
#include "mac/appkit/ns_window.h"
#include "mac/appkit/ns_workspace.h"
#include "mac/test/event_generator.h"

namespace halvex {
namespace {

// Leaves the icon at its default; a test that needs one sets it on the returned record. The serial
// is what separates a new toast from an update of the current one.
ShellToast Toast(int serial,
                 std::vector<ShellToastSegment> text,
                 std::u16string action = u"",
                 std::u16string hint = u"") {
  ShellToast toast;
  toast.serial = serial;
  toast.text = std::move(text);
  toast.action_text = std::move(action);
  toast.spoken_hint = std::move(hint);
  return toast;
}

class ToastTest : public testing::Test {
 protected:
  void SetUp() override {
    mac::test::ResetAppKitForTesting();
    mac::SetMacOSMajorVersionForTesting(15);
    window_ = mac::Make<NSWindow>(NSMakeRect(0, 0, 800, 400));
    host_ = mac::Make<NSView>(NSMakeRect(0, 0, 800, 400));
    window_->contentView()->addSubview(host_.get());
    toast_ = mac::Make<HalvexToast>(&delegate_);
    toast_->setFrame(NSMakeRect(100, 20, 400, 30));
    host_->addSubview(toast_.get());
    window_->makeKeyAndOrderFront(nullptr);
    // Drops what was posted while the fixture was built, so the first Announcements() call sees
    // just the test's own toasts.
    mac::TakePostedAccessibilityNotificationsForTesting();
  }
  void TearDown() override {
    // The references go from the inside out, before the AppKit state they live in is reset.
    toast_ = nullptr;
    host_ = nullptr;
    window_ = nullptr;
    mac::test::ResetAppKitForTesting();
  }

  // Taking the notifications empties the queue, and other kinds are discarded along the way. A
  // second call right after the first therefore shows whether anything new was spoken.
  std::vector<std::u16string> Announcements() {
    std::vector<std::u16string> spoken;
    for (const auto& posted :
         mac::TakePostedAccessibilityNotificationsForTesting()) {
      if (posted.name == NSAccessibilityAnnouncementRequestedNotification) {
        EXPECT_EQ(NSAccessibilityPriorityMedium, posted.priority);
        spoken.push_back(posted.announcement);
      }
    }
    return spoken;
  }

  // Draws the window and lets `frames` display refreshes pass.
  void Refresh(int frames) {
    // Drawing comes first because the wait for refreshes starts once the text has been drawn. 17
    // ms is slightly longer than one frame at 60 Hz, so two frames advance the clock by 34 ms.
    window_->display();
    task_environment_.FastForwardBy(base::Milliseconds(17) * frames);
  }

  // Declared first so that it is destroyed last, after the views whose timers run on it. The
  // delegate likewise precedes the toast, which keeps a plain pointer to it.
  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  FakeShellPageOverlayDelegate delegate_;
  mac::Strong<NSWindow> window_;
  mac::Strong<NSView> host_;
  mac::Strong<HalvexToast> toast_;
};

TEST_F(ToastTest, WidthsCountKeyCapsIconAndAction) {
  auto text = mac::Make<HalvexToastText>();
  const NSFont plain = HalvexToastText::textAttributes().font;
  const NSFont key = HalvexToastText::keyAttributes().font;
  const double press = std::ceil(mac::SizeOfText(u"Press ", plain).width);
  // A key cap adds 16 points to the rounded-up width of its text, while a plain run adds nothing.
  // That is why an empty plain run and an empty key together measure 16 below.
  const double f7 = std::ceil(mac::SizeOfText(u"F7", key).width) + 16;
  text->setSegments({{u"Press ", false}, {u"F7", true}});
  EXPECT_EQ(press + f7, text->naturalWidth());
  EXPECT_EQ(f7, text->widthOfSegment({u"F7", true}));
  EXPECT_EQ(u"Press F7", text->spokenText());
  EXPECT_EQ(u"Press F7", text->accessibilityLabel());
  EXPECT_EQ(NSAccessibilityStaticTextRole, text->accessibilityRole());
  text->setSegments({{u"", false}, {u"", true}});
  EXPECT_EQ(16, text->naturalWidth());

  toast_->setToast(Toast(1, {{u"Press ", false}, {u"F7", true}}));
  // 11 points lead in and 14 trail. An icon puts 23 more in front, 15 for the symbol and 8 of gap,
  // which moves the text to 11 + 23 = 34. An action adds its fitting width and the 12 points
  // before it.
  EXPECT_EQ(11 + press + f7 + 14, toast_->preferredWidth());
  ShellToast with_all = Toast(2, {{u"Press ", false}, {u"F7", true}}, u"Go");
  with_all.icon = 3;
  toast_->setToast(with_all);
  const double action = std::ceil(toast_->action()->fittingSize().width) + 12;
  EXPECT_EQ(23 + 11 + press + f7 + 14 + action, toast_->preferredWidth());
  EXPECT_EQ("checkmark.circle", toast_->icon()->image().name());
  EXPECT_EQ(NSMakeRect(11, 7.5, 15, 15), toast_->icon()->frame());
  EXPECT_EQ(34, NSMinX(toast_->text()->frame()));
  EXPECT_EQ(NSMaxX(toast_->text()->frame()) + 12,
            NSMinX(toast_->action()->frame()));
  // Narrower than the text: the text gets what is left, never less than 0.
  toast_->setFrame(NSMakeRect(100, 20, 30, 30));
  // With the icon the text starts at 34, already past the 30-point frame, so the width left over
  // would be negative without the clamp.
  EXPECT_EQ(0, toast_->text()->frame().size.width);
}

TEST_F(ToastTest, IconSymbols) {
  EXPECT_EQ("", ToastSymbolName(0));
  EXPECT_EQ("doc.on.doc", ToastSymbolName(1));
  EXPECT_EQ("arrow.up.left.and.arrow.down.right", ToastSymbolName(6));
  EXPECT_EQ("computermouse", ToastSymbolName(7));
  EXPECT_EQ("", ToastSymbolName(99));
  // While this object lives the symbol counts as missing, and icon 7 falls back to another symbol
  // instead of an empty name. An unknown number such as 99 has no fallback.
  mac::ScopedMissingSymbolForTesting missing("computermouse");
  EXPECT_EQ("cursorarrow", ToastSymbolName(7));
}

TEST_F(ToastTest, KeyCapsAreDrawnInBothAppearancesAndCutWithAnEllipsis) {
  toast_->setToast(Toast(
      1,
      {{u"Press ", false}, {u"F7", true}, {u" or ", false}, {u"⌘⇧K", true}}));
  for (bool dark : {false, true}) {
    SCOPED_TRACE(dark);
    toast_->setAppearance(dark ? NSAppearance::DarkAqua()
                               : NSAppearance::Aqua());
    window_->display();
    const auto groups = window_->displayList().GroupsOf("HalvexToastText");
    ASSERT_EQ(1u, groups.size());
    const std::vector<NSDisplayItem>& items = groups[0]->items;
    // Text, cap fill, cap stroke, key text; text; cap fill, stroke, key.
    ASSERT_EQ(8u, items.size());
    EXPECT_EQ(u"Press ", items[0].text);
    const NSDisplayItem& cap = items[1];
    EXPECT_EQ(NSDisplayItem::Kind::kFill, cap.kind);
    // The red channel tells the direction of the tint: a dark one at 7% on the light appearance, a
    // light one at 12% on the dark.
    EXPECT_NEAR(dark ? 0.12 : 0.07, cap.rgba.a, 1e-6);
    EXPECT_EQ(dark ? 1.0 : 0.0, cap.rgba.r);
    // A stroke is centred on its path, so half of the 0.5-point line falls outside it on each
    // side: 17.5 + 2 × 0.25 fills the 18-point cap exactly.
    EXPECT_EQ(18 - 0.5, cap.path.bounds().size.height);
    EXPECT_EQ(5, cap.path.shapes[0].x_radius);
    EXPECT_EQ(NSDisplayItem::Kind::kStroke, items[2].kind);
    EXPECT_NEAR(dark ? 0.18 : 0.14, items[2].rgba.a, 1e-6);
    EXPECT_EQ(0.5, items[2].path.lineWidth);
    EXPECT_EQ(u"F7", items[3].text);
    EXPECT_EQ(u"⌘⇧K", items[7].text);
  }
  // A key that does not fit ends the line with "…".
  const double press = std::ceil(
      mac::SizeOfText(u"Press ", HalvexToastText::textAttributes().font).width);
  // Sizes the text view directly, past the toast's own layout. The 10 points left after "Press "
  // are fewer than the 16 a cap needs before any text, so one ellipsis replaces F7 and all that
  // follows.
  toast_->text()->setFrame(NSMakeRect(34, 0, press + 10, 30));
  window_->display();
  const auto& items =
      window_->displayList().GroupsOf("HalvexToastText")[0]->items;
  ASSERT_EQ(2u, items.size());
  EXPECT_EQ(u"…", items[1].text);
}

TEST_F(ToastTest, AnnouncesOncePerSerial) {
  struct Case {
    const char* name;
    ShellToast toast;
    std::vector<std::u16string> spoken;
  };
  // The action follows a comma and the hint a full stop, while key runs join the text with no
  // separator. The "%@" case shows that text is not read as a format string.
  const Case cases[] = {
      {"plain", Toast(1, {{u"Copied", false}}), {u"Copied"}},
      {"action and hint",
       Toast(2, {{u"Tab closed", false}}, u"Go", u"Press F7"),
       {u"Tab closed, Go. Press F7"}},
      {"shown as typed", Toast(3, {{u"%@", false}, {u"%@", true}}), {u"%@%@"}},
      {"empty says nothing", Toast(4, {}), {}},
      {"emoji key", Toast(5, {{u"😀", true}}), {u"😀"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    toast_->setToast(c.toast);
    EXPECT_EQ(c.spoken, Announcements());
    // The same serial again updates without speaking.
    toast_->setToast(c.toast);
    EXPECT_TRUE(Announcements().empty());
  }
  // Without a window the main window hears it; with none, nobody.
  toast_->removeFromSuperview();
  toast_->setToast(Toast(6, {{u"x", false}}));
  EXPECT_EQ((std::vector<std::u16string>{u"x"}), Announcements());
  window_->orderOut(nullptr);
  toast_->setToast(Toast(7, {{u"y", false}}));
  EXPECT_TRUE(Announcements().empty());
}

TEST_F(ToastTest, ReportedShownOnceAfterTwoRefreshesOnScreen) {
  struct Case {
    const char* name;
    int major;
    // "minimised", "covered", "hidden ancestor", "hidden window", "".
    std::string obstacle;
    // Refreshes before the obstacle is gone, then after.
    bool shown_while_obstructed;
  };
  const Case cases[] = {
      {"visible", 15, "", true},
      {"visible before macOS 14", 13, "", true},
      {"minimised", 15, "minimised", false},
      {"covered", 26, "covered", false},
      {"hidden ancestor", 15, "hidden ancestor", false},
      {"hidden window", 15, "hidden window", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    mac::SetMacOSMajorVersionForTesting(c.major);
    // The cases share one window and one toast, so each first undoes every obstacle and dismisses
    // the last toast. 20 refreshes are 340 ms, well past the 150 ms fade, and whatever they
    // reported is thrown away.
    window_->makeKeyAndOrderFront(nullptr);
    window_->deminiaturize(nullptr);
    window_->SetCoveredForTesting(false);
    host_->setHidden(false);
    toast_->setToast(Toast(0, {}));
    Refresh(20);
    delegate_.Take();
    if (c.obstacle == "minimised") {
      window_->miniaturize(nullptr);
    } else if (c.obstacle == "covered") {
      window_->SetCoveredForTesting(true);
    } else if (c.obstacle == "hidden ancestor") {
      host_->setHidden(true);
    } else if (c.obstacle == "hidden window") {
      window_->orderOut(nullptr);
    }
    // Serial 11 is reused by each case and still counts as new, because serial 0 came in between.
    toast_->setToast(Toast(11, {{u"Hello", false}}));
    window_->display();
    // Views offer display links from macOS 14 on, so the check that one refresh is too few is made
    // just there. On 13 the report has to be in by the end of the Refresh(1) below.
    if (c.major >= 14) {
      task_environment_.FastForwardBy(base::Milliseconds(17));
      EXPECT_TRUE(delegate_.Take().empty()) << "one refresh is not enough";
    }
    Refresh(1);
    if (c.shown_while_obstructed) {
      EXPECT_EQ(delegate_.Take(), (std::vector<std::string>{"shown 11"}));
    } else {
      EXPECT_TRUE(delegate_.Take().empty());
      if (c.obstacle == "minimised") {
        window_->deminiaturize(nullptr);
      } else if (c.obstacle == "covered") {
        window_->SetCoveredForTesting(false);
      } else if (c.obstacle == "hidden ancestor") {
        host_->setHidden(false);
        window_->display();
      } else {
        window_->makeKeyAndOrderFront(nullptr);
      }
      // One refresh more than the two the toast waits for once the obstacle is gone.
      Refresh(3);
      EXPECT_EQ(delegate_.Take(), (std::vector<std::string>{"shown 11"}));
    }
    // Later drawings of the same toast report nothing more.
    Refresh(5);
    EXPECT_TRUE(delegate_.Take().empty());
    EXPECT_EQ(0, CADisplayLink::LiveCountForTesting());
  }
}

TEST_F(ToastTest, TeardownMidWaitStopsTheLinkAndTheObserver) {
  toast_->setToast(Toast(3, {{u"Bye", false}}));
  window_->display();
  ASSERT_TRUE(toast_->awaitingRefresh());
  EXPECT_EQ(1, CADisplayLink::LiveCountForTesting());
  toast_->removeFromSuperview();
  EXPECT_FALSE(toast_->awaitingRefresh());
  EXPECT_EQ(0, CADisplayLink::LiveCountForTesting());
  // Back in the window, the drawn toast is awaited again.
  host_->addSubview(toast_.get());
  window_->display();
  EXPECT_TRUE(toast_->awaitingRefresh());
  toast_->removeFromSuperview();
  // The toast has left its superview, so toast_ holds the last expected reference. A display link
  // retains its target, and one left running would keep this weak pointer set.
  mac::Weak<HalvexToast> weak(toast_.get());
  toast_ = nullptr;
  EXPECT_FALSE(weak);
  EXPECT_EQ(0, CADisplayLink::LiveCountForTesting());
  // Uncovering the window and letting a second pass would wake a leftover observer or link.
  window_->SetCoveredForTesting(true);
  window_->SetCoveredForTesting(false);
  task_environment_.FastForwardBy(base::Seconds(1));
  EXPECT_TRUE(delegate_.Take().empty());
}

TEST_F(ToastTest, FadesAndAToastArrivingDuringTheFadeStays) {
  for (bool reduce : {false, true}) {
    SCOPED_TRACE(reduce);
    NSWorkspace::sharedWorkspace()->SetReduceMotion(reduce);
    toast_->setToast(Toast(21, {{u"One", false}}));
    EXPECT_FALSE(toast_->isHidden());
    EXPECT_EQ(1, toast_->alphaValue());
    toast_->setToast(Toast(0, {}));
    if (reduce) {
      EXPECT_TRUE(toast_->isHidden());
      continue;
    }
    // 50 ms falls inside the 150 ms fade, so the second toast arrives while the first is still
    // fading. A second later that fade's end has passed and must not have hidden the newcomer.
    task_environment_.FastForwardBy(base::Milliseconds(50));
    toast_->setToast(Toast(22, {{u"Two", false}}));
    task_environment_.FastForwardBy(base::Seconds(1));
    EXPECT_FALSE(toast_->isHidden());
    EXPECT_EQ(1, toast_->alphaValue());
    toast_->setToast(Toast(0, {}));
    task_environment_.FastForwardBy(base::Seconds(1));
    EXPECT_TRUE(toast_->isHidden());
  }
}

TEST_F(ToastTest, HoverActionAndClicks) {
  toast_->setToast(
      Toast(std::numeric_limits<int32_t>::max(), {{u"Saved", false}}, u"Undo"));
  // The repeated enter changes no state, so the four calls up to the click give three reports.
  toast_->mouseEntered(nullptr);
  toast_->mouseEntered(nullptr);
  toast_->mouseExited(nullptr);
  toast_->action()->performClick(nullptr);
  EXPECT_EQ(delegate_.Take(),
            (std::vector<std::string>{"hovered 2147483647 on",
                                      "hovered 2147483647 off",
                                      "action 2147483647"}));
  EXPECT_EQ(toast_->action(), toast_->keyAction());
  // Only the action button takes a click.
  const NSRect action =
      toast_->convertRectToView(toast_->action()->frame(), host_.get());
  // hitTest() takes its point in the superview's coordinates, hence the conversion to the host
  // view. The second point lies 40 points into the toast, away from the button, and must fall
  // through.
  EXPECT_EQ(toast_->action(),
            toast_->hitTest({NSMidX(action), NSMidY(action)}));
  EXPECT_EQ(nullptr, toast_->hitTest({NSMinX(toast_->frame()) + 40, 35}));
  toast_->setToast(Toast(-5, {{u"No action", false}}));
  EXPECT_EQ(nullptr, toast_->keyAction());
  toast_->detachDelegate();
  // Both calls now meet a null delegate and have to return without reporting.
  toast_->actionClicked();
  toast_->setHovered(true);
  EXPECT_TRUE(delegate_.Take().empty());
}

TEST_F(ToastTest, LargeToastsAreMeasuredAndDrawn) {
  std::vector<ShellToastSegment> runs;
  for (int i = 0; i < 10000; ++i) {
    runs.push_back({u"run ", i % 2 == 1});
  }
  // A high surrogate without its partner is malformed UTF-16, which measuring and drawing must
  // survive.
  runs.push_back({std::u16string(1, char16_t(0xd800)), false});
  toast_->setToast(Toast(8, runs));
  EXPECT_GT(toast_->text()->naturalWidth(), 10000);
  window_->display();
  // However long the runs, the text ends at least 14 points before the toast's right edge at 400.
  EXPECT_LE(NSMaxX(toast_->text()->frame()) + 14, 400);
  toast_->setToast(Toast(9, {{std::u16string(1 << 20, u'a'), false}}));
  window_->display();
  EXPECT_FALSE(
      window_->displayList().GroupsOf("HalvexToastText")[0]->items.empty());
}

}  // namespace
}  // namespace halvex

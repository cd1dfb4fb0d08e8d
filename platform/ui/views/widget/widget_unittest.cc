/*
 * Exercises the widget through a delegate that counts closings and an observer that logs each
 * event as a word, so the order of notifications can be compared as a list. MakeWidget supplies a
 * client-owned window at a fixed rectangle. Tests declare the delegate before the widget, which
 * destroys it afterwards, as the widget's destructor still writes to its delegate. The later tests
 * reach accelerator dispatch through the widget's focus manager, then check accelerator equality
 * and display matching without a widget.
 */
#include "ui/views/widget/widget.h"

#include <memory>
#include <string>
#include <vector>

#include "base/functional/bind.h"
#include "gtest/gtest.h"
#include "ui/display/screen.h"
#include "ui/views/focus/focus_manager.h"
#include "ui/views/view.h"
#include "ui/views/widget/widget_delegate.h"
#include "ui/views/widget/widget_observer.h"

namespace views {
namespace {

class Delegate : public WidgetDelegate {
 public:
  std::u16string GetWindowTitle() const override { return title; }
  void WindowClosing() override { ++closings; }
  std::u16string title = u"Title";
  int closings = 0;
};

// Turns notifications into words in arrival order. Title changes are not logged.
class StateRecorder : public WidgetObserver {
 public:
  void OnWidgetVisibilityChanged(Widget*, bool visible) override {
    log.push_back(visible ? "shown" : "hidden");
  }
  void OnWidgetActivationChanged(Widget*, bool active) override {
    log.push_back(active ? "active" : "inactive");
  }
  void OnWidgetBoundsChanged(Widget*, const gfx::Rect&) override {
    log.push_back("bounds");
  }
  void OnWidgetShowStateChanged(Widget* widget) override {
    // Full screen is tested first, so a window both maximised and full screen logs "fullscreen".
    // The word "state" covers the rest, such as restored or minimised.
    log.push_back(widget->IsFullscreen()  ? "fullscreen"
                  : widget->IsMaximized() ? "maximized"
                                          : "state");
  }
  void OnWidgetClosing(Widget*) override { log.push_back("closing"); }
  void OnWidgetDestroying(Widget*) override { log.push_back("destroying"); }
  std::vector<std::string> log;
};

// Counts a press even when it declines it, which tells a target that was asked and passed the key
// on from one that was never asked.
class Target : public ui::AcceleratorTarget {
 public:
  explicit Target(bool handles) : handles_(handles) {}
  bool AcceleratorPressed(const ui::Accelerator&) override {
    ++presses;
    return handles_;
  }
  bool CanHandleAccelerators() const override { return can_handle; }
  int presses = 0;
  bool can_handle = true;

 private:
  bool handles_;
};

std::unique_ptr<Widget> MakeWidget(Delegate* delegate) {
  auto widget = std::make_unique<Widget>();
  // The caller's unique_ptr owns the widget, so it must be client-owned; otherwise CloseNow would
  // delete it and the pointer would delete it again.
  Widget::InitParams params(Widget::InitParams::CLIENT_OWNS_WIDGET,
                            Widget::InitParams::TYPE_WINDOW);
  params.name = "Test";
  params.bounds = gfx::Rect(100, 50, 800, 600);
  params.delegate = delegate;
  widget->Init(std::move(params));
  return widget;
}

TEST(WidgetTest, ContentsFillTheWindowAndPropertiesLiveOnTheNativeWindow) {
  Delegate delegate;
  View* contents = delegate.SetContentsView(std::make_unique<View>());
  std::unique_ptr<Widget> widget = MakeWidget(&delegate);
  EXPECT_EQ(widget->GetContentsView(), contents);
  EXPECT_EQ(contents->GetWidget(), widget.get());
  EXPECT_EQ(contents->bounds(), gfx::Rect(0, 0, 800, 600));
  // The window's origin is added back for screen coordinates: (0, 0) in the window becomes (100,
  // 50) on the screen.
  EXPECT_EQ(contents->GetBoundsInScreen(), gfx::Rect(100, 50, 800, 600));
  widget->SetBounds(gfx::Rect(0, 0, 400, 300));
  EXPECT_EQ(contents->bounds(), gfx::Rect(0, 0, 400, 300));

  int value = 0;
  widget->SetNativeWindowProperty("key", &value);
  EXPECT_EQ(widget->GetNativeWindowProperty("key"), &value);
  EXPECT_EQ(Widget::GetWidgetForNativeWindow(widget->GetNativeWindow()),
            widget.get());
  widget->SetNativeWindowProperty("key", nullptr);
  EXPECT_EQ(widget->GetNativeWindowProperty("key"), nullptr);
  widget->UpdateWindowTitle();
  EXPECT_EQ(widget->window_title(), u"Title");
}

TEST(WidgetTest, ContentsSetOnAWidgetWithoutDelegateFollowItsBounds) {
  auto widget = std::make_unique<Widget>();
  Widget::InitParams params(Widget::InitParams::CLIENT_OWNS_WIDGET,
                            Widget::InitParams::TYPE_CONTROL);
  params.bounds = gfx::Rect(10, 20, 300, 200);
  widget->Init(std::move(params));
  // With neither a delegate nor a view set, there is nothing to return.
  EXPECT_EQ(widget->GetContentsView(), nullptr);
  View* first = widget->SetContentsView(std::make_unique<View>());
  EXPECT_EQ(widget->GetContentsView(), first);
  EXPECT_EQ(first->bounds(), gfx::Rect(0, 0, 300, 200));
  // A second contents view replaces the first.
  View* second = widget->SetContentsView(std::make_unique<View>());
  EXPECT_EQ(widget->GetContentsView(), second);
  // No delegate means no client view, so the contents view is the root view's only child.
  EXPECT_EQ(widget->GetRootView()->children().size(), 1u);
  widget->SetBounds(gfx::Rect(0, 0, 120, 80));
  EXPECT_EQ(second->bounds(), gfx::Rect(0, 0, 120, 80));

  EXPECT_TRUE(widget->visibility_changed_animations_enabled());
  widget->SetVisibilityChangedAnimationsEnabled(false);
  EXPECT_FALSE(widget->visibility_changed_animations_enabled());
}

TEST(WidgetTest, StateChangesReachTheObservers) {
  Delegate delegate;
  std::unique_ptr<Widget> widget = MakeWidget(&delegate);
  StateRecorder recorder;
  widget->AddObserver(&recorder);
  widget->Show();
  // Logs nothing, as the widget is already visible and active.
  widget->Show();
  widget->Maximize();
  widget->SetBounds(gfx::Rect(0, 0, 10, 10));
  widget->Restore();
  widget->SetFullscreen(true);
  widget->Hide();
  // Restore logs "state", and the single Hide call yields the last two words, "inactive" before
  // "hidden".
  EXPECT_EQ(recorder.log, (std::vector<std::string>{
                              "shown", "active", "maximized", "bounds", "state",
                              "fullscreen", "inactive", "hidden"}));
  // The bounds set while maximised are not the restored bounds.
  EXPECT_EQ(widget->GetRestoredBounds(), gfx::Rect(100, 50, 800, 600));
  recorder.log.clear();
  // Destroying a widget without closing it reports neither "closing" nor "hidden". The reset
  // happens while the recorder, declared after the widget, is still alive.
  widget.reset();
  EXPECT_EQ(recorder.log, std::vector<std::string>{"destroying"});
}

TEST(WidgetTest, SynchronousCloseRunsTheCallbackOnceInsteadOfClosing) {
  Delegate delegate;
  std::unique_ptr<Widget> widget = MakeWidget(&delegate);
  int requests = 0;
  widget->MakeCloseSynchronous(base::BindOnce(
      [](int* count, Widget::ClosedReason) { ++*count; }, &requests));
  widget->Close();
  EXPECT_EQ(requests, 1);
  EXPECT_FALSE(widget->IsClosed());
  // Not registered again: the next request closes.
  widget->Close();
  EXPECT_EQ(requests, 1);
  EXPECT_TRUE(widget->IsClosed());
  // Only the second request reached the delegate; the first ended in the callback.
  EXPECT_EQ(delegate.closings, 1);
}

TEST(WidgetTest, CloseReasonGoesToTheCallbackOrStaysWithTheWidget) {
  Delegate delegate;
  std::unique_ptr<Widget> widget = MakeWidget(&delegate);
  std::vector<Widget::ClosedReason> requests;
  widget->MakeCloseSynchronous(base::BindOnce(
      [](std::vector<Widget::ClosedReason>* reasons,
         Widget::ClosedReason reason) { reasons->push_back(reason); },
      &requests));
  widget->CloseWithReason(Widget::ClosedReason::kCloseButtonClicked);
  EXPECT_EQ(requests, std::vector<Widget::ClosedReason>{
                          Widget::ClosedReason::kCloseButtonClicked});
  EXPECT_FALSE(widget->IsClosed());
  // A reason handed to the callback is not stored in the widget.
  EXPECT_EQ(Widget::ClosedReason::kUnspecified, widget->closed_reason());

  widget->CloseWithReason(Widget::ClosedReason::kCloseButtonClicked);
  EXPECT_TRUE(widget->IsClosed());
  EXPECT_EQ(Widget::ClosedReason::kCloseButtonClicked, widget->closed_reason());
  // A closed widget keeps the reason it closed for.
  widget->Close();
  EXPECT_EQ(Widget::ClosedReason::kCloseButtonClicked, widget->closed_reason());
  EXPECT_EQ(delegate.closings, 1);
}

TEST(WidgetTest, FramePresentedOnlyWithACompositor) {
  Delegate delegate;
  std::unique_ptr<Widget> widget = MakeWidget(&delegate);
  int presented = 0;
  // A repeating callback can be passed to several requests, each taking its own copy.
  auto count = base::BindRepeating([](int* n) { ++*n; }, &presented);
  // The refused request is not queued for later, which is why the final count is 1 and not 2.
  EXPECT_FALSE(widget->RequestFramePresented(count));
  widget->SetHasCompositorForTesting(true);
  EXPECT_TRUE(widget->RequestFramePresented(count));
  widget->ReportFramePresentedForTesting();
  // Finds an empty list, since the first report already used up the request.
  widget->ReportFramePresentedForTesting();
  EXPECT_EQ(presented, 1);
}

TEST(FocusManagerTest, HighPriorityFirstThenRegistrationOrder) {
  Delegate delegate;
  std::unique_ptr<Widget> widget = MakeWidget(&delegate);
  FocusManager* focus = widget->GetFocusManager();
  const ui::Accelerator key(ui::VKEY_T, ui::EF_COMMAND_DOWN);
  Target passes(false);
  Target normal(true);
  Target high(true);
  focus->RegisterAccelerator(key, FocusManager::kNormalPriority, &passes);
  focus->RegisterAccelerator(key, FocusManager::kNormalPriority, &normal);
  EXPECT_FALSE(focus->HasPriorityHandler(key));
  EXPECT_TRUE(focus->ProcessAccelerator(key));
  // Asked first because it was registered first; it returns false, so the key moves on to
  // `normal`.
  EXPECT_EQ(passes.presses, 1);
  EXPECT_EQ(normal.presses, 1);
  focus->RegisterAccelerator(key, FocusManager::kHighPriority, &high);
  EXPECT_TRUE(focus->HasPriorityHandler(key));
  EXPECT_TRUE(focus->ProcessAccelerator(key));
  EXPECT_EQ(high.presses, 1);
  // The high priority target handled the key, so the count of `normal` stays at 1 although it was
  // registered earlier.
  EXPECT_EQ(normal.presses, 1);
  // A target that cannot handle accelerators now is passed over.
  high.can_handle = false;
  EXPECT_TRUE(focus->ProcessAccelerator(key));
  EXPECT_EQ(normal.presses, 2);
  focus->UnregisterAccelerators(&normal);
  focus->UnregisterAccelerators(&passes);
  // `high` is still registered but cannot handle accelerators now, so nobody takes the key.
  EXPECT_FALSE(focus->ProcessAccelerator(key));
  // Removes the last registration for the key, after which it no longer counts as registered.
  focus->UnregisterAccelerator(key, &high);
  EXPECT_FALSE(focus->IsAcceleratorRegistered(key));
  EXPECT_FALSE(
      focus->ProcessAccelerator(ui::Accelerator(ui::VKEY_A, ui::EF_NONE)));
}

TEST(AcceleratorTest, ModifiersKeepOnlyTheInterestingFlags) {
  const ui::Accelerator with_noise(ui::VKEY_T, ui::EF_COMMAND_DOWN |
                                                   ui::EF_IS_SYNTHESIZED |
                                                   ui::EF_ALTGR_DOWN);
  // The two extra flags are dropped when the accelerator is made, so they do not affect equality.
  EXPECT_EQ(with_noise, ui::Accelerator(ui::VKEY_T, ui::EF_COMMAND_DOWN));
  // The key state is part of equality: the same key and modifiers differ between press and
  // release.
  EXPECT_NE(ui::Accelerator(ui::VKEY_T, 0, ui::Accelerator::KeyState::RELEASED),
            ui::Accelerator(ui::VKEY_T, 0));
  // The two masks differ in one bit, 0x40, which is in the modifier mask only.
  EXPECT_EQ(ui::Accelerator::kInterestingFlagsMask, 0x3e);
  EXPECT_EQ(ui::Accelerator::kModifierMask, 0x7e);
}

TEST(ScreenTest, BestMatchingDisplayGivesTheWorkArea) {
  display::Screen* screen = display::Screen::GetScreen();
  // Two displays side by side, meeting at x = 1000. The first one's work area begins 25 down; the
  // second one's stops 50 short of the bottom.
  screen->SetDisplaysForTesting(
      {display::Display(gfx::Rect(0, 0, 1000, 800),
                        gfx::Rect(0, 25, 1000, 775)),
       display::Display(gfx::Rect(1000, 0, 500, 500),
                        gfx::Rect(1000, 0, 500, 450))});
  EXPECT_EQ(
      screen->GetDisplayMatching(gfx::Rect(1100, 10, 300, 300)).work_area(),
      gfx::Rect(1000, 0, 500, 450));
  // Spans x from 900 to 1200, so 100 of its width lies on the first display and 200 on the second;
  // the larger overlap wins.
  EXPECT_EQ(
      screen->GetDisplayMatching(gfx::Rect(900, 10, 300, 300)).work_area(),
      gfx::Rect(1000, 0, 500, 450));
  // Ends at x = -870 and overlaps neither display, yet still gets an answer: the first display,
  // which is also the nearer one.
  EXPECT_EQ(screen->GetDisplayMatching(gfx::Rect(-900, 10, 30, 30)).work_area(),
            gfx::Rect(0, 25, 1000, 775));
  // The width 600 is cut to the 500 available, which forces x back to 1000. The height 100 already
  // fits, so only y moves, from -40 to 0.
  gfx::Rect rect(1400, -40, 600, 100);
  rect.AdjustToFit(gfx::Rect(1000, 0, 500, 450));
  EXPECT_EQ(rect, gfx::Rect(1000, 0, 500, 100));
  // GetScreen hands out a shared object, so the displays set here would otherwise carry over into
  // other tests.
  screen->ResetForTesting();
}

}  // namespace
}  // namespace views

/*
 * Runs a widget with a Mac native widget against the toolkit and compares the resulting window:
 * its style, frame, visibility and key state, and the lookups from handle to host. A recording
 * subclass logs the creation and destruction hooks, so their order and number can be checked. The
 * last tests attach a toolkit view through a native view host, with and without a toolkit window
 * behind the widget.
 */
#include "ui/views/widget/native_widget_mac.h"

#include <memory>
#include <string>
#include <vector>

#include "base/test/task_environment.h"
#include "gtest/gtest.h"
#include "mac/appkit/ns_application.h"
#include "mac/appkit/ns_window.h"
#include "mac/test/event_generator.h"
#include "ui/views/cocoa/native_widget_mac_ns_window_host.h"
#include "ui/views/controls/native/native_view_host.h"
#include "ui/views/widget/widget.h"

namespace views {
namespace {

// Records the steps of its window's life.
class RecordingNativeWidgetMac : public NativeWidgetMac {
 public:
  RecordingNativeWidgetMac(internal::NativeWidgetDelegate* delegate,
                           std::vector<std::string>* log)
      : NativeWidgetMac(delegate), log_(log) {}

 protected:
  void PopulateCreateWindowParams(
      const Widget::InitParams& params,
      remote_cocoa::mojom::CreateWindowParams* out) override {
    log_->push_back("populate " + params.name);
    out->titlebar_appears_transparent = true;
  }
  void OnWindowInitialized() override {
    log_->push_back(GetNativeNSWindow() ? "initialized with window"
                                        : "initialized without window");
  }
  void OnWindowDestroying(gfx::NativeWindow window) override {
    log_->push_back(window == GetNativeWindow() ? "destroying its window"
                                                : "destroying another");
    // The base class closes the window, so leaving out this call would keep it on the screen.
    NativeWidgetMac::OnWindowDestroying(window);
  }

 private:
  std::vector<std::string>* const log_;
};

// A native view handle over a toolkit view.
class TestNativeView : public gfx::NativeViewObject {
 public:
  // Starts at 1 by 1, so the frames expected later cannot be the initial one.
  TestNativeView() : view_(mac::Make<NSView>(NSMakeRect(0, 0, 1, 1))) {}
  NSView* GetNSView() const override { return view_.get(); }

 private:
  mac::Strong<NSView> view_;
};

class NativeWidgetMacTest : public testing::Test {
 protected:
  void SetUp() override { mac::test::ResetAppKitForTesting(); }
  void TearDown() override {
    // The widget goes before the toolkit is reset, so its window closes while the toolkit's state
    // is still in place.
    widget_.reset();
    mac::test::ResetAppKitForTesting();
  }

  void Init(Widget::InitParams::Type type = Widget::InitParams::TYPE_WINDOW) {
    widget_ = std::make_unique<Widget>();
    Widget::InitParams params(Widget::InitParams::CLIENT_OWNS_WIDGET, type);
    params.name = "Main";
    params.bounds = gfx::Rect(100, 50, 800, 600);
    auto native =
        std::make_unique<RecordingNativeWidgetMac>(widget_.get(), &log_);
    // Taken before ownership moves into the params; the widget's teardown ends the use of this
    // pointer.
    native_ = native.get();
    params.native_widget = std::move(native);
    widget_->Init(std::move(params));
  }
  NSWindow* window() const { return native_->GetNativeNSWindow(); }

  // Members are destroyed in reverse order, so the task environment and the log both outlive the
  // widget that may still use them.
  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  std::vector<std::string> log_;
  std::unique_ptr<Widget> widget_;
  RecordingNativeWidgetMac* native_ = nullptr;
};

TEST_F(NativeWidgetMacTest, ParamsMakeTheWindow) {
  Init();
  EXPECT_EQ(log_, (std::vector<std::string>{"populate Main",
                                            "initialized with window"}));
  ASSERT_NE(window(), nullptr);
  EXPECT_EQ(
      window()->styleMask(),
      unsigned{NSWindowStyleMaskTitled | NSWindowStyleMaskClosable |
               NSWindowStyleMaskMiniaturizable | NSWindowStyleMaskResizable});
  // Set by the recording subclass, which shows that the override's change reached the window; the
  // title visibility was left at its default.
  EXPECT_TRUE(window()->titlebarAppearsTransparent());
  EXPECT_EQ(window()->titleVisibility(), NSWindowTitleVisibility::kVisible);
  EXPECT_EQ(ScreenRectFromNSRect(window()->frame()),
            gfx::Rect(100, 50, 800, 600));
  NativeWidgetMacNSWindowHost* host =
      NativeWidgetMacNSWindowHost::GetFromNativeWindow(
          widget_->GetNativeWindow());
  ASSERT_EQ(host, native_->GetNSWindowHost());
  EXPECT_EQ(NativeWidgetMacNSWindowHost::GetFromNSWindow(window()), host);
  EXPECT_EQ(host->native_widget_mac(), native_);
  // The bridge serves the window interface of the handle.
  EXPECT_EQ(remote_cocoa::GetNativeWidgetNSWindow(widget_->GetNativeWindow()),
            host->GetNSWindowMojo());
  EXPECT_FALSE(window()->isVisible());
}

TEST_F(NativeWidgetMacTest, PopupsAreFrameless) {
  Init(Widget::InitParams::TYPE_POPUP);
  EXPECT_EQ(window()->styleMask(), unsigned{NSWindowStyleMaskBorderless});
  EXPECT_EQ(static_cast<NativeWidgetMacNSWindow*>(window())->windowClass(),
            remote_cocoa::mojom::WindowClass::kFrameless);
}

TEST_F(NativeWidgetMacTest, WindowFollowsTheWidget) {
  Init();
  widget_->Show();
  EXPECT_TRUE(window()->isVisible());
  EXPECT_EQ(NSApp->keyWindow(), window());
  widget_->SetBounds(gfx::Rect(10, 20, 300, 200));
  EXPECT_EQ(ScreenRectFromNSRect(window()->frame()),
            gfx::Rect(10, 20, 300, 200));
  widget_->Hide();
  EXPECT_FALSE(window()->isVisible());
  widget_->ShowInactive();
  EXPECT_TRUE(window()->isVisible());
}

TEST_F(NativeWidgetMacTest, DestroyingTakesTheWindowAwayOnce) {
  Init();
  widget_->Show();
  // A reference of the test's own, so the window can still be examined after the widget is gone.
  mac::Strong<NSWindow> window_kept(window());
  log_.clear();
  widget_.reset();
  // The entry comes from the widget's destroying notice. The destructor names the base class's
  // version of the hook and would log nothing, so a single entry shows that the notice arrived and
  // the hook ran once.
  EXPECT_EQ(log_, (std::vector<std::string>{"destroying its window"}));
  EXPECT_FALSE(window_kept->isVisible());
  EXPECT_EQ(NativeWidgetMacNSWindowHost::GetFromNSWindow(window_kept.get()),
            nullptr);
  EXPECT_EQ(NSApp->keyWindow(), nullptr);
}

TEST_F(NativeWidgetMacTest, NativeViewHostPutsItsViewInTheContentView) {
  Init();
  TestNativeView native_view;
  NSView* view = native_view.GetNSView();
  auto* parent = widget_->GetRootView()->AddChildView(std::make_unique<View>());
  parent->SetBounds(0, 100, 800, 500);
  // Attached before it is in the widget: it joins the window on the way in.
  auto host = std::make_unique<NativeViewHost>();
  host->Attach(&native_view);
  EXPECT_EQ(view->superview(), nullptr);
  NativeViewHost* added = parent->AddChildView(std::move(host));
  EXPECT_EQ(view->superview(), window()->contentView());
  // The content view's coordinates start at its bottom left.
  added->SetBounds(20, 30, 200, 100);
  // The host's top is 100 + 30 = 130 below the top of the 600 high content view. Its bottom edge
  // is therefore 600 - 130 - 100 = 370 above the bottom.
  EXPECT_EQ(view->frame(), NSMakeRect(20, 600 - 130 - 100, 200, 100));
  added->SetVisible(false);
  EXPECT_TRUE(view->isHidden());
  added->SetVisible(true);
  EXPECT_FALSE(view->isHidden());
  // The host was made visible again first, so the view can only be hidden here because of the
  // ancestor.
  parent->SetVisible(false);
  EXPECT_TRUE(view->isHidden());
  // `native_view` is a local and dies before the fixture's widget, so it is detached while both
  // exist.
  added->Detach();
  EXPECT_EQ(view->superview(), nullptr);
  EXPECT_EQ(added->native_view(), nullptr);
}

TEST(NativeViewHostTest, OutsideAToolkitWindowTheViewOnlyFollows) {
  // Both handles are declared before the widget and so outlive the host that points to them.
  TestNativeView native_view;
  gfx::NativeViewObject opaque;
  Widget widget;
  Widget::InitParams params;
  params.bounds = gfx::Rect(0, 0, 400, 300);
  widget.Init(std::move(params));
  NativeViewHost* host =
      widget.GetRootView()->AddChildView(std::make_unique<NativeViewHost>());
  host->Attach(&native_view);
  host->SetBounds(0, 10, 100, 50);
  EXPECT_EQ(native_view.GetNSView()->superview(), nullptr);
  // Without a content view to place it in, the frame is not flipped: y stays 10, where a 300 high
  // content view would give 300 - 10 - 50 = 240.
  EXPECT_EQ(native_view.GetNSView()->frame(), NSMakeRect(0, 10, 100, 50));
  // A handle without a toolkit view is only held.
  host->Attach(&opaque);
  EXPECT_EQ(host->native_view(), &opaque);
}

}  // namespace
}  // namespace views

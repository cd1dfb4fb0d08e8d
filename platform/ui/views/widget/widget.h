// A top-level window of the views toolkit: its state (shown, active,
// minimised, maximised, full screen, bounds, opacity), its native window
// with named properties, its root view holding the delegate's contents, a
// focus manager with the accelerators, observers, and its close. There is
// no screen: state changes are immediate and reported to the observers.
#ifndef UI_VIEWS_WIDGET_WIDGET_H_
#define UI_VIEWS_WIDGET_WIDGET_H_

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/functional/callback.h"
#include "base/observer_list.h"
#include "ui/base/ui_base_types.h"
#include "ui/gfx/geometry/rect.h"
#include "ui/gfx/native_widget_types.h"
#include "ui/views/widget/native_widget_delegate.h"

namespace views {

class FocusManager;
class NativeWidget;
class View;
class WidgetDelegate;
class WidgetObserver;

class Widget : public internal::NativeWidgetDelegate {
 public:
  enum class ClosedReason { kUnspecified, kCloseButtonClicked };

  struct InitParams {
    enum Type { TYPE_WINDOW, TYPE_POPUP, TYPE_CONTROL };
    enum Ownership { NATIVE_WIDGET_OWNS_WIDGET, CLIENT_OWNS_WIDGET };

    InitParams();
    InitParams(Ownership ownership, Type type);
    InitParams(InitParams&&);
    InitParams& operator=(InitParams&&);
    ~InitParams();

    Type type = TYPE_WINDOW;
    Ownership ownership = CLIENT_OWNS_WIDGET;
    std::string name;
    gfx::Rect bounds;
    ui::WindowShowState show_state = ui::SHOW_STATE_DEFAULT;
    WidgetDelegate* delegate = nullptr;
    Widget* parent = nullptr;
    // Rounded corners of the window, in points; 0 for square ones.
    float corner_radius = 0.0f;
    // Made by the widget when not given.
    std::unique_ptr<NativeWidget> native_widget;
  };

  Widget();
  Widget(const Widget&) = delete;
  Widget& operator=(const Widget&) = delete;
  ~Widget() override;

  // A widget is initialised once.
  void Init(InitParams params);
  bool is_initialized() const { return initialized_; }

  const std::string& GetName() const { return name_; }
  float GetCornerRadius() const { return corner_radius_; }
  WidgetDelegate* widget_delegate() const { return delegate_; }
  View* GetRootView() const { return root_view_.get(); }
  View* GetContentsView() const;
  // Puts `view` in the root view as the widget's contents, filling it; for
  // widgets without a delegate that provides them.
  template <typename T>
  T* SetContentsView(std::unique_ptr<T> view) {
    T* raw = view.get();
    SetContentsViewImpl(std::move(view));
    return raw;
  }
  FocusManager* GetFocusManager() const { return focus_manager_.get(); }
  NativeWidget* native_widget() const { return native_widget_.get(); }
  gfx::NativeWindow GetNativeWindow() const;
  gfx::NativeView GetNativeView() const;
  Widget* parent() const { return parent_; }

  static Widget* GetWidgetForNativeWindow(gfx::NativeWindow window);

  void SetNativeWindowProperty(std::string_view name, void* value);
  void* GetNativeWindowProperty(std::string_view name) const;

  // State.
  void Show();
  void ShowInactive();
  void Hide();
  bool IsVisible() const { return visible_; }
  void Activate();
  void Deactivate();
  bool IsActive() const { return active_; }
  void Minimize();
  void Maximize();
  void Restore();
  void SetFullscreen(bool fullscreen);
  // On the display |target_display_id| names; the window's own for -1 (the
  // only one here).
  void SetFullscreen(bool fullscreen, int64_t target_display_id) {
    SetFullscreen(fullscreen);
  }
  bool IsMinimized() const { return show_state_ == ui::SHOW_STATE_MINIMIZED; }
  bool IsMaximized() const { return show_state_ == ui::SHOW_STATE_MAXIMIZED; }
  bool IsFullscreen() const { return fullscreen_; }
  void SetBounds(const gfx::Rect& bounds);
  gfx::Rect GetWindowBoundsInScreen() const { return bounds_; }
  gfx::Rect GetClientAreaBoundsInScreen() const { return bounds_; }
  // The bounds of the window when it is neither maximised nor full screen.
  gfx::Rect GetRestoredBounds() const { return restored_bounds_; }
  void SetOpacity(float opacity) { opacity_ = opacity; }
  float GetOpacity() const { return opacity_; }
  // Whether showing and hiding the widget animates (the default).
  void SetVisibilityChangedAnimationsEnabled(bool enabled) {
    visibility_animations_enabled_ = enabled;
  }
  bool visibility_changed_animations_enabled() const {
    return visibility_animations_enabled_;
  }

  // Asks the delegate for the title again; the observers hear of it.
  void UpdateWindowTitle();
  const std::u16string& window_title() const { return window_title_; }

  // A close request. With a synchronous close callback the callback runs
  // instead (once; register it again to keep it) and nothing closes;
  // without one the widget closes now.
  void Close();
  // A close request for `reason`: given to the synchronous close callback,
  // else kept as the widget's closed reason. Close asks for kUnspecified.
  void CloseWithReason(ClosedReason reason);
  // The reason of the request that closed the widget; kUnspecified before.
  ClosedReason closed_reason() const { return closed_reason_; }
  void MakeCloseSynchronous(base::OnceCallback<void(ClosedReason)> callback);
  // Closes without asking: the observers hear of it, the widget hides and,
  // when the native widget owns it, deletes itself.
  void CloseNow();
  bool IsClosed() const { return closed_; }

  // Frames. A widget with a compositor reports the next presented frame to
  // the callback; without one the callback is not taken (false).
  void SetHasCompositorForTesting(bool has) { has_compositor_ = has; }
  bool HasCompositor() const { return has_compositor_; }
  bool RequestFramePresented(base::OnceClosure callback);
  // What the compositor does when it presents a frame.
  void ReportFramePresentedForTesting();

  void AddObserver(WidgetObserver* observer);
  void RemoveObserver(WidgetObserver* observer);
  bool HasObserver(const WidgetObserver* observer) const;

 private:
  void SetShowState(ui::WindowShowState state);
  void SetContentsViewImpl(std::unique_ptr<View> view);
  void NotifyShowState();

  bool initialized_ = false;
  std::string name_;
  float corner_radius_ = 0.0f;
  WidgetDelegate* delegate_ = nullptr;
  Widget* parent_ = nullptr;
  InitParams::Ownership ownership_ = InitParams::CLIENT_OWNS_WIDGET;
  std::unique_ptr<NativeWidget> native_widget_;
  std::unique_ptr<View> root_view_;
  std::unique_ptr<FocusManager> focus_manager_;
  gfx::Rect bounds_;
  gfx::Rect restored_bounds_;
  ui::WindowShowState show_state_ = ui::SHOW_STATE_NORMAL;
  bool visible_ = false;
  bool active_ = false;
  bool fullscreen_ = false;
  bool closed_ = false;
  ClosedReason closed_reason_ = ClosedReason::kUnspecified;
  bool has_compositor_ = false;
  float opacity_ = 1.0f;
  bool visibility_animations_enabled_ = true;
  View* contents_view_ = nullptr;
  std::u16string window_title_;
  base::OnceCallback<void(ClosedReason)> close_callback_;
  std::vector<base::OnceClosure> presentation_callbacks_;
  base::ObserverList<WidgetObserver> observers_;
};

}  // namespace views

#endif  // UI_VIEWS_WIDGET_WIDGET_H_

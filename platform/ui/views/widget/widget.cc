/*
 * Carries one window from set-up to destruction. Init builds the native window, focus manager and
 * root view, and the destructor takes them down in a fixed order. In between, the setters change
 * plain fields and report to the observers within the same call; those for visibility, activation,
 * show state and full screen return early when nothing changes. Contents come from the delegate's
 * client view during Init or are put in directly afterwards. Close requests pass through
 * CloseWithReason, which either hands them to a registered callback or goes on to CloseNow.
 */
#include "ui/views/widget/widget.h"

#include <utility>

#include "base/logging.h"
#include "ui/views/focus/focus_manager.h"
#include "ui/views/view.h"
#include "ui/views/widget/native_widget.h"
#include "ui/views/widget/widget_delegate.h"
#include "ui/views/widget/widget_observer.h"
#include "ui/views/window/client_view.h"

namespace views {

namespace {

// Key under which the native window points back to its Widget. SetNativeWindowProperty must not be
// called with this name, or GetWidgetForNativeWindow would cast a foreign pointer.
constexpr char kWidgetProperty[] = "__VIEWS_WIDGET__";

// The root of a widget's views tree: it knows its widget and lays out the
// client view over the whole window.
class RootView : public View {
 public:
  explicit RootView(Widget* widget) : widget_(widget) {}
  const char* GetClassName() const override { return "RootView"; }
  Widget* GetWidget() const override { return widget_; }
  void Layout() override {
    // Children share one rectangle, so a client view and a directly set contents view overlap
    // instead of sitting side by side.
    for (View* child : children()) {
      child->SetBoundsRect(GetLocalBounds());
    }
  }

 private:
  Widget* const widget_;
};

}  // namespace

Widget::InitParams::InitParams() = default;
Widget::InitParams::InitParams(Ownership ownership, Type type)
    : type(type), ownership(ownership) {}
Widget::InitParams::InitParams(InitParams&&) = default;
Widget::InitParams& Widget::InitParams::operator=(InitParams&&) = default;
Widget::InitParams::~InitParams() = default;

Widget::Widget() = default;

// Observers are told first, while the views, focus manager and native widget can still be reached
// through the widget.
Widget::~Widget() {
  for (WidgetObserver& observer : observers_) {
    observer.OnWidgetDestroying(this);
  }
  if (native_widget_) {
    native_widget_->OnWidgetDestroying();
    native_widget_->GetNativeWindow()->SetProperty(kWidgetProperty, nullptr);
  }
  // The views go before the focus manager and native widget, so a view's destructor still finds
  // both.
  root_view_.reset();
  focus_manager_.reset();
  // A later Init with the same delegate points it at another widget; that link must survive this
  // one's end. The delegate is read here, so it has to outlive the widget.
  if (delegate_ && delegate_->widget_ == this) {
    delegate_->widget_ = nullptr;
  }
  native_widget_.reset();
}

void Widget::Init(InitParams params) {
  CHECK(!initialized_) << "A widget is initialised once";
  initialized_ = true;
  name_ = params.name;
  corner_radius_ = params.corner_radius;
  delegate_ = params.delegate;
  parent_ = params.parent;
  ownership_ = params.ownership;
  // The native widget is moved out of `params` here, so InitNativeWidget receives params whose
  // `native_widget` is null.
  native_widget_ = params.native_widget ? std::move(params.native_widget)
                                        : std::make_unique<NativeWidget>(this);
  native_widget_->GetNativeWindow()->SetProperty(kWidgetProperty, this);
  // The native window exists before the views tree joins the widget.
  native_widget_->InitNativeWidget(params);
  focus_manager_ = std::make_unique<FocusManager>(this);
  root_view_ = std::make_unique<RootView>(this);
  if (delegate_) {
    // Set before CreateClientView, so an override can already use GetWidget.
    delegate_->widget_ = this;
    root_view_->AddChildView(delegate_->CreateClientView(this));
  }
  bounds_ = params.bounds;
  restored_bounds_ = params.bounds;
  // Views use window coordinates, so only the size carries over: bounds (100, 50, 800, 600) give
  // the root view (0, 0, 800, 600).
  root_view_->SetBoundsRect(gfx::Rect(bounds_.size()));
  // The starting state is stored without notifying observers. Full screen is a separate flag, and
  // any state not listed leaves `show_state_` at its normal default.
  switch (params.show_state) {
    case ui::SHOW_STATE_MAXIMIZED:
    case ui::SHOW_STATE_MINIMIZED:
      show_state_ = params.show_state;
      break;
    case ui::SHOW_STATE_FULLSCREEN:
      fullscreen_ = true;
      break;
    default:
      break;
  }
}

// A view set on the widget itself takes precedence over the delegate's.
View* Widget::GetContentsView() const {
  if (contents_view_) {
    return contents_view_;
  }
  return delegate_ ? delegate_->GetContentsView() : nullptr;
}

// `view` must not be null. The previous directly set view leaves the root view first, so at most
// one is there at a time; a delegate's client view is not touched.
void Widget::SetContentsViewImpl(std::unique_ptr<View> view) {
  CHECK(initialized_) << "Contents go into an initialised widget";
  if (contents_view_) {
    root_view_->RemoveChildViewT(contents_view_);
  }
  view->SetBoundsRect(gfx::Rect(bounds_.size()));
  contents_view_ = root_view_->AddChildView(std::move(view));
}

gfx::NativeWindow Widget::GetNativeWindow() const {
  return native_widget_ ? native_widget_->GetNativeWindow() : nullptr;
}

gfx::NativeView Widget::GetNativeView() const {
  return native_widget_ ? native_widget_->GetNativeView() : nullptr;
}

// static
Widget* Widget::GetWidgetForNativeWindow(gfx::NativeWindow window) {
  // The cast is exact because Init stores `this` as a Widget pointer; storing a base class pointer
  // would break it.
  return window ? static_cast<Widget*>(window->GetProperty(kWidgetProperty))
                : nullptr;
}

void Widget::SetNativeWindowProperty(std::string_view name, void* value) {
  if (gfx::NativeWindow window = GetNativeWindow()) {
    window->SetProperty(name, value);
  }
}

void* Widget::GetNativeWindowProperty(std::string_view name) const {
  gfx::NativeWindow window = GetNativeWindow();
  return window ? window->GetProperty(name) : nullptr;
}

void Widget::Show() {
  // Activate ignores a hidden widget, so showing has to come first. On a widget already shown,
  // only the activation can take effect.
  ShowInactive();
  Activate();
}

void Widget::ShowInactive() {
  if (closed_ || visible_) {
    return;
  }
  visible_ = true;
  if (native_widget_) {
    native_widget_->OnWidgetVisibilityChanged(true);
  }
  for (WidgetObserver& observer : observers_) {
    observer.OnWidgetVisibilityChanged(this, true);
  }
}

void Widget::Hide() {
  if (!visible_) {
    return;
  }
  // Activation ends before visibility, so observers hear of an inactive widget first and then of a
  // hidden one.
  Deactivate();
  visible_ = false;
  if (native_widget_) {
    native_widget_->OnWidgetVisibilityChanged(false);
  }
  for (WidgetObserver& observer : observers_) {
    observer.OnWidgetVisibilityChanged(this, false);
  }
}

void Widget::Activate() {
  if (closed_ || active_ || !visible_) {
    return;
  }
  active_ = true;
  if (native_widget_) {
    native_widget_->OnWidgetActivated();
  }
  for (WidgetObserver& observer : observers_) {
    observer.OnWidgetActivationChanged(this, true);
  }
}

void Widget::Deactivate() {
  if (!active_) {
    return;
  }
  active_ = false;
  for (WidgetObserver& observer : observers_) {
    observer.OnWidgetActivationChanged(this, false);
  }
}

void Widget::SetShowState(ui::WindowShowState state) {
  if (show_state_ == state) {
    return;
  }
  show_state_ = state;
  NotifyShowState();
}

void Widget::NotifyShowState() {
  for (WidgetObserver& observer : observers_) {
    observer.OnWidgetShowStateChanged(this);
  }
}

void Widget::Minimize() {
  SetShowState(ui::SHOW_STATE_MINIMIZED);
}

void Widget::Maximize() {
  SetShowState(ui::SHOW_STATE_MAXIMIZED);
}

void Widget::Restore() {
  SetShowState(ui::SHOW_STATE_NORMAL);
}

// Kept apart from `show_state_`, so a maximised window that enters and leaves full screen is still
// maximised.
void Widget::SetFullscreen(bool fullscreen) {
  if (fullscreen_ == fullscreen) {
    return;
  }
  fullscreen_ = fullscreen;
  NotifyShowState();
}

void Widget::SetBounds(const gfx::Rect& bounds) {
  // Recorded before the equality check below. Bounds set while maximised may be set again after
  // Restore: `bounds_` is then unchanged, but the restored bounds still have to take the new
  // value.
  if (!IsMaximized() && !fullscreen_) {
    restored_bounds_ = bounds;
  }
  if (bounds == bounds_) {
    return;
  }
  bounds_ = bounds;
  if (native_widget_) {
    native_widget_->OnWidgetBoundsChanged(bounds_);
  }
  if (root_view_) {
    root_view_->SetBoundsRect(gfx::Rect(bounds_.size()));
  }
  if (contents_view_) {
    contents_view_->SetBoundsRect(gfx::Rect(bounds_.size()));
  }
  for (WidgetObserver& observer : observers_) {
    observer.OnWidgetBoundsChanged(this, bounds_);
  }
}

void Widget::UpdateWindowTitle() {
  // Observers are told even when the title is the same; without a delegate it is empty.
  window_title_ = delegate_ ? delegate_->GetWindowTitle() : std::u16string();
  for (WidgetObserver& observer : observers_) {
    observer.OnWidgetTitleChanged(this);
  }
}

void Widget::Close() {
  CloseWithReason(ClosedReason::kUnspecified);
}

void Widget::CloseWithReason(ClosedReason reason) {
  if (closed_) {
    return;
  }
  // The member is emptied before the callback runs, so the callback can register a successor.
  // Nothing of the widget is touched after Run.
  if (close_callback_) {
    base::OnceCallback<void(ClosedReason)> callback =
        std::move(close_callback_);
    close_callback_.Reset();
    std::move(callback).Run(reason);
    return;
  }
  // Stored before CloseNow, so observers can read it in OnWidgetClosing and because CloseNow may
  // delete the widget.
  closed_reason_ = reason;
  CloseNow();
}

void Widget::MakeCloseSynchronous(
    base::OnceCallback<void(ClosedReason)> callback) {
  close_callback_ = std::move(callback);
}

void Widget::CloseNow() {
  if (closed_) {
    return;
  }
  for (WidgetObserver& observer : observers_) {
    observer.OnWidgetClosing(this);
  }
  if (delegate_) {
    delegate_->WindowClosing();
  }
  Hide();
  closed_ = true;
  // Has to stay the last step: no member may be used afterwards, here or in the callers that end
  // with CloseNow.
  if (ownership_ == InitParams::NATIVE_WIDGET_OWNS_WIDGET) {
    delete this;
  }
}

bool Widget::RequestFramePresented(base::OnceClosure callback) {
  if (!has_compositor_) {
    return false;
  }
  presentation_callbacks_.push_back(std::move(callback));
  return true;
}

void Widget::ReportFramePresentedForTesting() {
  std::vector<base::OnceClosure> callbacks;
  // Swapping first means a callback that requests another frame joins the fresh list and waits for
  // the next report, without disturbing this loop.
  callbacks.swap(presentation_callbacks_);
  for (base::OnceClosure& callback : callbacks) {
    std::move(callback).Run();
  }
}

void Widget::AddObserver(WidgetObserver* observer) {
  observers_.AddObserver(observer);
}

void Widget::RemoveObserver(WidgetObserver* observer) {
  observers_.RemoveObserver(observer);
}

bool Widget::HasObserver(const WidgetObserver* observer) const {
  return observers_.HasObserver(observer);
}

}  // namespace views

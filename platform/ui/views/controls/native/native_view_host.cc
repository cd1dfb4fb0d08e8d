/*
 * Keeps an NSView lined up with a view of the views tree. Attach takes over a native view, and
 * AttachToWindow puts it in the content view of the widget's window if there is one, at once or
 * later from AddedToWidget. Bounds and visibility changes then end in UpdateNativeView, which
 * recomputes frame and hidden state from scratch. Both toolkit views are held weakly, so each use
 * locks them first and does nothing once they are gone.
 */
#include "ui/views/controls/native/native_view_host.h"

#include "mac/appkit/ns_window.h"
#include "ui/views/cocoa/native_widget_mac_ns_window_host.h"
#include "ui/views/widget/widget.h"

namespace views {

namespace {

// The content view of the toolkit window of `widget`; null for none.
NSView* ContentViewOf(const Widget* widget) {
  if (!widget) {
    return nullptr;
  }
  NativeWidgetMacNSWindowHost* host =
      NativeWidgetMacNSWindowHost::GetFromNativeWindow(
          widget->GetNativeWindow());
  NSWindow* window = host ? host->GetInProcessNSWindow() : nullptr;
  return window ? window->contentView() : nullptr;
}

}  // namespace

NativeViewHost::NativeViewHost() = default;

NativeViewHost::~NativeViewHost() {
  Detach();
}

const char* NativeViewHost::GetClassName() const {
  return "NativeViewHost";
}

void NativeViewHost::Attach(gfx::NativeView native_view) {
  // Returning early matters: going on would take the view out of the window and put it straight
  // back.
  if (native_view == native_view_) {
    return;
  }
  Detach();
  native_view_ = native_view;
  ns_view_ = native_view ? native_view->GetNSView() : nullptr;
  AttachToWindow();
}

void NativeViewHost::Detach() {
  mac::Strong<NSView> view = ns_view_.Lock();
  mac::Strong<NSView> content = attached_to_.Lock();
  // Removed only while it still sits in the content view it was put in; if other code has moved it
  // to another parent, it stays there.
  if (view && content && view->superview() == content.get()) {
    view->removeFromSuperview();
  }
  attached_to_ = nullptr;
  ns_view_ = nullptr;
  native_view_ = nullptr;
}

void NativeViewHost::AddedToWidget() {
  View::AddedToWidget();
  AttachToWindow();
}

void NativeViewHost::OnBoundsChanged(const gfx::Rect& previous_bounds) {
  View::OnBoundsChanged(previous_bounds);
  UpdateNativeView();
}

void NativeViewHost::VisibilityChanged(View* starting_from, bool is_visible) {
  View::VisibilityChanged(starting_from, is_visible);
  UpdateNativeView();
}

void NativeViewHost::AttachToWindow() {
  mac::Strong<NSView> view = ns_view_.Lock();
  if (!view) {
    return;
  }
  if (NSView* content = ContentViewOf(GetWidget())) {
    // AttachToWindow can run again for the same window, so a view already in place is not added
    // twice.
    if (view->superview() != content) {
      content->addSubview(view.get());
    }
    attached_to_ = content;
  }
  UpdateNativeView();
}

void NativeViewHost::UpdateNativeView() {
  mac::Strong<NSView> view = ns_view_.Lock();
  if (!view) {
    return;
  }
  const Widget* widget = GetWidget();
  if (widget && attached_to_) {
    // The content view's coordinates start at its bottom left.
    gfx::Point origin;
    View::ConvertPointToTarget(this, widget->GetRootView(), &origin);
    const double content_height = widget->GetRootView()->height();
    // AppKit's y grows upwards here while views count down from the top, so the y is flipped: in a
    // 600 high root, a host at y 100 that is 50 high gets 600 - 100 - 50 = 450.
    view->setFrame(NSMakeRect(
        origin.x(), content_height - origin.y() - height(), width(), height()));
  } else {
    view->setFrame(NSMakeRect(x(), y(), width(), height()));
  }
  // IsDrawn also looks at the ancestors, so hiding a parent hides the native view too.
  view->setHidden(!IsDrawn());
}

}  // namespace views

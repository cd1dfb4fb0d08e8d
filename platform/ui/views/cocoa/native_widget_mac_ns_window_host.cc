/*
 * Ties a Mac widget to its toolkit window and converts rectangles between their coordinate
 * systems. A host can be found in two ways: by a property on the owner's native window, set in the
 * constructor, and by a map from toolkit windows, filled when the bridge makes the window and
 * cleared in CloseWindow. SetVisible and MakeKey act only while the map still names this host, so
 * a closed window is not brought back.
 */
#include "ui/views/cocoa/native_widget_mac_ns_window_host.h"

#include <cmath>
#include <map>

#include "base/no_destructor.h"
#include "mac/appkit/ns_screen.h"
#include "mac/appkit/ns_window.h"
#include "ui/views/widget/native_widget_mac.h"

namespace views {

namespace {

constexpr char kHostProperty[] = "views.NativeWidgetMacNSWindowHost";

// Never destroyed, so hosts that go away during exit can still erase their entries.
std::map<const NSWindow*, NativeWidgetMacNSWindowHost*>& HostsByWindow() {
  static base::NoDestructor<
      std::map<const NSWindow*, NativeWidgetMacNSWindowHost*>>
      hosts;
  return *hosts;
}

// The first screen is the primary one; with no screens the height counts as 0.
double PrimaryScreenHeight() {
  const std::vector<NSScreen*> screens = NSScreen::screens();
  return screens.empty() ? 0 : screens.front()->frame().size.height;
}

}  // namespace

// The toolkit wants the bottom edge: on a screen 1000 high, y 100 and height 200 give bottom 300,
// so y becomes 700.
NSRect ScreenRectToNSRect(const gfx::Rect& rect) {
  return NSMakeRect(rect.x(), PrimaryScreenHeight() - rect.bottom(),
                    rect.width(), rect.height());
}

// The way back: 700 + 200 is the top edge at 900, and 1000 - 900 gives 100. Each value is rounded
// to the nearest integer by itself.
gfx::Rect ScreenRectFromNSRect(const NSRect& rect) {
  return gfx::Rect(
      static_cast<int>(std::lround(rect.origin.x)),
      static_cast<int>(std::lround(PrimaryScreenHeight() - NSMaxY(rect))),
      static_cast<int>(std::lround(rect.size.width)),
      static_cast<int>(std::lround(rect.size.height)));
}

// static
NativeWidgetMacNSWindowHost* NativeWidgetMacNSWindowHost::GetFromNativeWindow(
    gfx::NativeWindow window) {
  // A handle can outlast its window, so this comes before reading through it.
  if (!gfx::NativeWindowObject::IsAlive(window)) {
    return nullptr;
  }
  return static_cast<NativeWidgetMacNSWindowHost*>(
      window->GetProperty(kHostProperty));
}

// static
NativeWidgetMacNSWindowHost* NativeWidgetMacNSWindowHost::GetFromNSWindow(
    const NSWindow* window) {
  auto it = HostsByWindow().find(window);
  return it == HostsByWindow().end() ? nullptr : it->second;
}

NativeWidgetMacNSWindowHost::NativeWidgetMacNSWindowHost(NativeWidgetMac* owner)
    : owner_(owner) {
  owner_->GetNativeWindow()->SetProperty(kHostProperty, this);
}

NativeWidgetMacNSWindowHost::~NativeWidgetMacNSWindowHost() {
  CloseWindow();
  // Clears the property only if it still names this host, not one set later.
  if (owner_->GetNativeWindow()->GetProperty(kHostProperty) == this) {
    owner_->GetNativeWindow()->SetProperty(kHostProperty, nullptr);
  }
  bridge_.reset();
}

void NativeWidgetMacNSWindowHost::CreateInProcessNSWindowBridge(
    const remote_cocoa::mojom::CreateWindowParams& params,
    const gfx::Rect& bounds) {
  if (bridge_) {
    return;
  }
  bridge_ = std::make_unique<remote_cocoa::NativeWidgetNSWindowBridge>(
      owner_->GetNativeWindow());
  bridge_->CreateWindow(params, ScreenRectToNSRect(bounds));
  HostsByWindow()[bridge_->ns_window()] = this;
}

NSWindow* NativeWidgetMacNSWindowHost::GetInProcessNSWindow() const {
  return bridge_ ? bridge_->ns_window() : nullptr;
}

void NativeWidgetMacNSWindowHost::SetBounds(const gfx::Rect& bounds) {
  if (NSWindow* window = GetInProcessNSWindow()) {
    window->setFrame(ScreenRectToNSRect(bounds), true);
  }
}

void NativeWidgetMacNSWindowHost::SetVisible(bool visible) {
  NSWindow* window = GetInProcessNSWindow();
  if (!window || GetFromNSWindow(window) != this) {
    return;
  }
  if (visible) {
    window->orderFront(nullptr);
  } else {
    window->orderOut(nullptr);
  }
}

void NativeWidgetMacNSWindowHost::MakeKey() {
  NSWindow* window = GetInProcessNSWindow();
  if (window && GetFromNSWindow(window) == this && window->isVisible()) {
    window->makeKeyAndOrderFront(nullptr);
  }
}

void NativeWidgetMacNSWindowHost::CloseWindow() {
  if (!bridge_) {
    return;
  }
  // Erased before closing, so code that the closing runs finds no host. The bridge stays, so the
  // window cannot be created anew.
  HostsByWindow().erase(bridge_->ns_window());
  bridge_->CloseWindow();
}

}  // namespace views

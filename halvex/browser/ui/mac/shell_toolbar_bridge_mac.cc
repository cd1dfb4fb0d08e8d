/*
 * Connects the shell window to the native bars on one strip view and to the menu, bubble, panels
 * and prompt that hang from it. Calls from the window go down to these views, while clicks and
 * answers come back through callbacks that hold a weak pointer to the bridge and forward to the
 * delegate. Positions pass between widget and screen coordinates by way of the host view, so they
 * come out empty until that view sits in a widget. SetPanes() keeps one bar per pane and
 * SetStripShown() decides whether the bars sit in the strip or float.
 */
#include "halvex/browser/ui/mac/shell_toolbar_bridge_mac.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "base/functional/bind.h"
#include "halvex/browser/ui/mac/shell_bar_controls_mac.h"
#include "halvex/browser/ui/mac/shell_extension_bubble_mac.h"
#include "halvex/browser/ui/mac/shell_extensions_menu_mac.h"
#include "halvex/browser/ui/mac/shell_native_view_mac.h"
#include "halvex/browser/ui/mac/shell_pane_bar_mac.h"
#include "halvex/browser/ui/mac/shell_popup_bar_mac.h"
#include "halvex/browser/ui/mac/shell_save_prompt_mac.h"
#include "halvex/browser/ui/mac/shell_site_info_panel_mac.h"
#include "halvex/browser/window/shell_view_delegates.h"
#include "halvex/browser/window/shell_view_records.h"
#include "mac/appkit/ns_window.h"
#include "ui/views/view.h"
#include "ui/views/widget/widget.h"

namespace halvex {

namespace {

// A length in points as a non-negative int that does not overflow.
int ClampedLength(double length) {
  // Written as a negation so that NaN lands here too, since any comparison with it is false. For
  // example 24.9 gives 24, -3 gives 0 and 1e12 gives the largest int.
  if (!(length > 0)) {
    return 0;
  }
  return length >= std::numeric_limits<int>::max()
             ? std::numeric_limits<int>::max()
             : static_cast<int>(length);
}

// Limits are applied while the value is still a double, because casting NaN or an out-of-range
// double to int is undefined. Negative values survive, unlike in ClampedLength(): -3.7 becomes -3.
int ClampedCoordinate(double value) {
  if (std::isnan(value)) {
    return 0;
  }
  return static_cast<int>(
      std::clamp(value, static_cast<double>(std::numeric_limits<int>::min()),
                 static_cast<double>(std::numeric_limits<int>::max())));
}

// An unset maker falls back to the plain class, so the caller gets an object either way. Code that
// must know whether a maker was supplied has to test the maker, not the object.
template <typename T>
mac::Strong<T> MakeWith(
    const base::RepeatingCallback<mac::Strong<T>()>& maker) {
  return maker ? maker.Run() : mac::Make<T>();
}

}  // namespace

ShellToolbarPanelMakers::ShellToolbarPanelMakers() = default;
ShellToolbarPanelMakers::ShellToolbarPanelMakers(
    const ShellToolbarPanelMakers&) = default;
ShellToolbarPanelMakers& ShellToolbarPanelMakers::operator=(
    const ShellToolbarPanelMakers&) = default;
ShellToolbarPanelMakers::~ShellToolbarPanelMakers() = default;

// The popup bar's maker is handed the delegate and runs later, in EnsurePopupBar(). The others
// take nothing, run in the bridge's constructor and get their callbacks there.
ShellToolbarPanelMakers DefaultShellToolbarPanelMakers() {
  ShellToolbarPanelMakers makers;
  makers.popup_bar = base::BindRepeating([](ShellToolbarDelegate* delegate) {
    return mac::Make<HalvexPopupBar>(delegate);
  });
  makers.extensions_menu =
      base::BindRepeating([] { return mac::Make<HalvexExtensionsMenu>(); });
  makers.installed_bubble = base::BindRepeating(
      [] { return mac::Make<HalvexExtensionInstalledBubble>(); });
  makers.site_info_panel =
      base::BindRepeating([] { return mac::Make<HalvexSiteInfoPanel>(); });
  makers.save_prompt =
      base::BindRepeating([] { return mac::Make<HalvexSavePrompt>(); });
  return makers;
}

// Host view.

ShellToolbarHostView::ShellToolbarHostView(
    NSView* strip,
    base::OnceCallback<void(ShellToolbarHostView*)> gone)
    : native_view_(std::make_unique<ShellNativeViewMac>(strip)),
      gone_(std::move(gone)) {}

// The bridge is told first, so its pointer to this view is gone before teardown begins. Detaching
// comes before the native view is destroyed, because the host is still attached to that object.
ShellToolbarHostView::~ShellToolbarHostView() {
  if (gone_) {
    std::move(gone_).Run(this);
  }
  Detach();
  native_view_.reset();
}

NSView* ShellToolbarHostView::strip() const {
  return native_view_->view();
}

const char* ShellToolbarHostView::GetClassName() const {
  return "ShellToolbarHostView";
}

// Attaching needs a widget, so it waits for this call instead of happening in the constructor. The
// check prevents a second attach when the view is added to a widget again.
void ShellToolbarHostView::AddedToWidget() {
  NativeViewHost::AddedToWidget();
  if (!native_view()) {
    Attach(native_view_.get());
  }
}

// Bridge.

ShellToolbarBridgeMac::ShellToolbarBridgeMac(
    ShellToolbarDelegate* delegate,
    const ShellToolbarPanelMakers& makers)
    : delegate_(delegate),
      strip_(mac::Make<HalvexBarStrip>(NSRect{})),
      makers_(makers) {
  extensions_menu_ = MakeWith(makers_.extensions_menu);
  installed_bubble_ = MakeWith(makers_.installed_bubble);
  // The same maker runs twice, giving one panel that hangs under an anchor and one that is centred
  // over the page.
  site_info_ = MakeWith(makers_.site_info_panel);
  centered_ = MakeWith(makers_.site_info_panel);
  save_prompt_ = MakeWith(makers_.save_prompt);

  const base::WeakPtr<ShellToolbarBridgeMac> weak = weak_factory_.GetWeakPtr();
  // One menu serves all panes, so menu_tab_ is read at the time of the click and not when the
  // callback is bound. ToggleExtensionsMenu() sets it before the menu opens.
  extensions_menu_->setClicked(base::BindRepeating(
      [](const base::WeakPtr<ShellToolbarBridgeMac>& bridge,
         const std::string& id, NSRect screen) {
        if (bridge && bridge->delegate_) {
          bridge->delegate_->OnExtensionButtonClicked(
              bridge->menu_tab_, id, true, bridge->ScreenToWidget(screen));
        }
      },
      weak));
  extensions_menu_->setContextClicked(base::BindRepeating(
      [](const base::WeakPtr<ShellToolbarBridgeMac>& bridge,
         const std::string& id, NSRect screen) {
        if (bridge && bridge->delegate_) {
          bridge->delegate_->OnExtensionButtonMenu(
              bridge->menu_tab_, id, true, bridge->ScreenToWidget(screen));
        }
      },
      weak));
  extensions_menu_->setCommand(base::BindRepeating(
      [](const base::WeakPtr<ShellToolbarBridgeMac>& bridge, int action,
         const std::string& id) {
        if (bridge && bridge->delegate_) {
          bridge->delegate_->OnExtensionsMenuAction(bridge->menu_tab_, action,
                                                    id);
        }
      },
      weak));
  installed_bubble_->setPin(base::BindRepeating(
      [](const base::WeakPtr<ShellToolbarBridgeMac>& bridge,
         const std::string& id) {
        if (bridge && bridge->delegate_) {
          bridge->delegate_->PinExtension(id);
        }
      },
      weak));
  installed_bubble_->setManage(base::BindRepeating(
      [](const base::WeakPtr<ShellToolbarBridgeMac>& bridge,
         const std::string& id) {
        if (bridge && bridge->delegate_) {
          bridge->delegate_->OpenExtensionsPage(id);
        }
      },
      weak));
  // Answers false once the bridge or its delegate is gone. A method bound to a weak pointer cannot
  // return a value, hence the explicit test inside the lambda.
  installed_bubble_->setConfirm(base::BindRepeating(
      [](const base::WeakPtr<ShellToolbarBridgeMac>& bridge,
         const std::string& id, bool accepted) {
        return bridge && bridge->delegate_ &&
               bridge->delegate_->OnInstalledBubbleClosed(id, accepted);
      },
      weak));
  site_info_->setAction(base::BindRepeating(
      [](const base::WeakPtr<ShellToolbarBridgeMac>& bridge,
         const std::string& row, int action, int value, int index) {
        if (bridge && bridge->delegate_) {
          bridge->delegate_->OnSiteInfoAction(bridge->site_info_->tabId(), row,
                                              action, value, index);
        }
      },
      weak));
  // The tab is read from the panel when the event fires, so the panel must still know its tab
  // while it reports that it closed.
  site_info_->setClosed(base::BindRepeating(
      [](const base::WeakPtr<ShellToolbarBridgeMac>& bridge) {
        if (bridge && bridge->delegate_) {
          bridge->delegate_->OnSiteInfoClosed(bridge->site_info_->tabId());
        }
      },
      weak));
  // This panel carries page requests: the action is passed on as the answer, and the row, value
  // and index are dropped.
  centered_->setAction(base::BindRepeating(
      [](const base::WeakPtr<ShellToolbarBridgeMac>& bridge,
         const std::string& row, int action, int value, int index) {
        if (bridge && bridge->delegate_) {
          bridge->delegate_->OnPageRequestAnswered(bridge->centered_->tabId(),
                                                   action);
        }
      },
      weak));
  // A close made by the bridge itself stays silent. CloseSiteInfoCentered() raises
  // closing_centered_ around it, so the delegate hears of closes that start elsewhere.
  centered_->setClosed(base::BindRepeating(
      [](const base::WeakPtr<ShellToolbarBridgeMac>& bridge) {
        if (bridge && bridge->delegate_ && !bridge->closing_centered_) {
          bridge->delegate_->OnPageRequestClosed(bridge->centered_->tabId());
        }
      },
      weak));
  save_prompt_->setAnswered(base::BindRepeating(
      [](const base::WeakPtr<ShellToolbarBridgeMac>& bridge, int tab_id,
         int answer, int row) {
        if (bridge && bridge->delegate_) {
          bridge->delegate_->OnSavePromptAnswered(tab_id, answer, row);
        }
      },
      weak));
}

ShellToolbarBridgeMac::~ShellToolbarBridgeMac() {
  // Nothing that closes below may reach the window any more.
  weak_factory_.InvalidateWeakPtrs();
  // The panels are reference-counted and may outlive the bridge's own references, so their
  // callbacks are emptied as well as their weak pointers invalidated. For the bubble's
  // confirmation, both site information panels and the save prompt, the callback goes before the
  // close, so closing has nothing to report through.
  extensions_menu_->close();
  extensions_menu_->setClicked({});
  extensions_menu_->setContextClicked({});
  extensions_menu_->setCommand({});
  installed_bubble_->setConfirm({});
  installed_bubble_->close();
  site_info_->setAction({});
  site_info_->setClosed({});
  site_info_->close();
  centered_->setAction({});
  centered_->setClosed({});
  centered_->close();
  save_prompt_->setAnswered({});
  save_prompt_->closeQuietly();
  installed_bubble_->setPin({});
  installed_bubble_->setManage({});
  // The host view, and the strip with the bars in it, outlive the bridge:
  // the window resets its bridges before its widget.
  for (const mac::Strong<HalvexPaneBar>& bar : bars_) {
    bar->setExtensionsMenu({});
    bar->setRootRect({});
    bar->setKeepRevealed({});
    bar->setDelegate(nullptr);
  }
  if (popup_bar_) {
    popup_bar_->detach();
  }
  strip_->setLightsZone(false);
  if (host_view_) {
    host_view_ = nullptr;
  }
}

views::View* ShellToolbarBridgeMac::CreateHostView() {
  // The caller takes over the new view, and the bridge just remembers it. If the view dies first,
  // ForgetHostView() clears that pointer; if the bridge dies first, the weak pointer turns the
  // callback into a no-op.
  auto* host = new ShellToolbarHostView(
      strip_.get(), base::BindOnce(&ShellToolbarBridgeMac::ForgetHostView,
                                   weak_factory_.GetWeakPtr()));
  host_view_ = host;
  return host;
}

void ShellToolbarBridgeMac::ForgetHostView(ShellToolbarHostView* host) {
  // Compared first, so that the end of an earlier host view does not erase a newer one made by a
  // second CreateHostView() call.
  if (host_view_ == host) {
    host_view_ = nullptr;
  }
}

void ShellToolbarBridgeMac::SetBrowserView(views::Widget* widget) {
  browser_view_ = widget;
}

bool ShellToolbarBridgeMac::EnsurePopupBar() {
  // Later calls reuse the first bar. It starts at the strip's current bounds and the resizing mask
  // keeps it filling the strip afterwards. From here on GetStripHeight() answers 28, and
  // GetActionAnchor() looks in this bar instead of the pane bars.
  if (!popup_bar_) {
    popup_bar_ = makers_.popup_bar ? makers_.popup_bar.Run(delegate_)
                                   : mac::Make<HalvexPopupBar>(delegate_);
    popup_bar_->setFrame(strip_->bounds());
    popup_bar_->setAutoresizingMask(NSViewWidthSizable | NSViewHeightSizable);
    strip_->addSubview(popup_bar_.get());
  }
  return true;
}

void ShellToolbarBridgeMac::SetPopupBar(const ShellPopupBar& bar,
                                        const gfx::Image& favicon) {
  // A record that arrives before EnsurePopupBar() is dropped, not kept for later.
  if (popup_bar_) {
    popup_bar_->setBar(bar, favicon);
  }
}

int ShellToolbarBridgeMac::GetStripHeight() {
  return popup_bar_ ? kPopupStripHeight : kStripHeight;
}

int ShellToolbarBridgeMac::GetPaneBarHeight() {
  return kPaneBarHeight;
}

// The conversions to and from widget coordinates go through the host view and mean nothing without
// a widget, so the methods that make them test this first.
bool ShellToolbarBridgeMac::HostInWidget() const {
  return host_view_ && host_view_->GetWidget();
}

NSRect ShellToolbarBridgeMac::WidgetToScreen(const gfx::Rect& rect) const {
  NSWindow* window = strip_->window();
  if (!HostInWidget() || !window) {
    return NSRect{};
  }
  // The path is widget, host view, window, screen. Host view coordinates are used directly as
  // strip coordinates, which relies on the strip sitting at the host view's origin. A null target
  // view stands for the window.
  gfx::Point origin = rect.origin();
  views::View::ConvertPointFromWidget(host_view_, &origin);
  const NSRect in_strip =
      NSMakeRect(origin.x(), origin.y(), rect.width(), rect.height());
  return window->convertRectToScreen(
      strip_->convertRectToView(in_strip, nullptr));
}

gfx::Rect ShellToolbarBridgeMac::ScreenToWidget(NSRect rect) const {
  NSWindow* window = strip_->window();
  if (!HostInWidget() || !window) {
    return gfx::Rect();
  }
  // The same path backwards. Fractions are cut towards zero, so x 10.6 and width 20.5 become 10
  // and 20.
  const NSRect in_strip =
      strip_->convertRectFromView(window->convertRectFromScreen(rect), nullptr);
  gfx::Point origin(ClampedCoordinate(NSMinX(in_strip)),
                    ClampedCoordinate(NSMinY(in_strip)));
  views::View::ConvertPointToWidget(host_view_, &origin);
  return gfx::Rect(origin.x(), origin.y(), ClampedLength(NSWidth(in_strip)),
                   ClampedLength(NSHeight(in_strip)));
}

// Answers 0 or 1 of the interface's codes: 1, a drag area, where the shown strip has no view under
// the point, and 0 over a view or while the strip is hidden. Until the host view is in a widget,
// any point counts as drag area.
int ShellToolbarBridgeMac::HitTest(const gfx::Point& point) {
  if (!strip_shown_) {
    return 0;
  }
  if (!HostInWidget()) {
    return 1;
  }
  gfx::Point local = point;
  views::View::ConvertPointFromWidget(host_view_, &local);
  NSPoint at{static_cast<double>(local.x()), static_cast<double>(local.y())};
  // NSView's hitTest() expects a point in the superview's coordinates, so the local point is moved
  // up one level, or to the window when there is no superview.
  if (NSView* superview = strip_->superview()) {
    at = strip_->convertPointToView(at, superview);
  } else {
    at = strip_->convertPointToView(at, nullptr);
  }
  return strip_->hitTest(at) ? 0 : 1;
}

void ShellToolbarBridgeMac::UpdateLightsZone() {
  // Needs a hidden strip, at least one bar and a sidebar button in the first pane. SetStripShown()
  // and SetPanes() change these inputs, so both end by calling this.
  strip_->setLightsZone(!strip_shown_ && !bars_.empty() && lights_);
}

void ShellToolbarBridgeMac::SetStripShown(bool shown) {
  // Stored first because UpdateLightsZone() reads it below and SetPanes() uses it for new bars,
  // heights and the divider. Hiding clears the divider; showing the strip again leaves it to the
  // next SetPanes() call to place.
  strip_shown_ = shown;
  strip_->setFloating(!shown);
  if (!shown) {
    strip_->setDividerX(0);
  }
  for (const mac::Strong<HalvexPaneBar>& bar : bars_) {
    bar->setBarShown(shown);
  }
  UpdateLightsZone();
}

void ShellToolbarBridgeMac::SetPanes(const std::vector<ShellPaneBar>& panes) {
  if (panes.size() < 2) {
    strip_->setDividerX(0);
  }
  // Surplus bars go from the back: three bars and one pane remove index 2, then 1. A menu hanging
  // from a button of the leaving bar closes first, while its anchor is still in the view tree. The
  // delegate is cut because something else may still hold the bar.
  while (bars_.size() > panes.size()) {
    NSView* button = extensions_menu_->button();
    if (button && button->superview() == bars_.back().get()) {
      extensions_menu_->close();
    }
    bars_.back()->setDelegate(nullptr);
    bars_.back()->removeFromSuperview();
    bars_.pop_back();
  }
  const base::WeakPtr<ShellToolbarBridgeMac> weak = weak_factory_.GetWeakPtr();
  while (bars_.size() < panes.size()) {
    auto bar = mac::Make<HalvexPaneBar>(delegate_);
    bar->setExtensionsMenu(base::BindRepeating(
        [](const base::WeakPtr<ShellToolbarBridgeMac>& bridge,
           HalvexPaneBar* bar, NSView* anchor) {
          if (bridge) {
            bridge->ToggleExtensionsMenu(bar, anchor);
          }
        },
        weak));
    // Gives an empty rectangle once the bridge is gone.
    bar->setRootRect(base::BindRepeating(
        [](const base::WeakPtr<ShellToolbarBridgeMac>& bridge, NSRect screen) {
          return bridge ? bridge->ScreenToWidget(screen) : gfx::Rect();
        },
        weak));
    bar->setKeepRevealed(base::BindRepeating(
        [](const base::WeakPtr<ShellToolbarBridgeMac>& bridge,
           HalvexPaneBar* bar) { return bridge && bridge->KeepRevealed(bar); },
        weak));
    bar->setBarShown(strip_shown_);
    strip_->addSubview(bar.get());
    bars_.push_back(std::move(bar));
  }
  const bool in_widget = HostInWidget();
  // Bars are matched to panes by position, not by tab, so a bar may be handed a different tab from
  // one call to the next. Nothing should take a bar's index for its tab's identity.
  for (size_t i = 0; i < panes.size(); ++i) {
    const ShellPaneBar& pane = panes[i];
    gfx::Point origin = pane.rect.origin();
    if (in_widget) {
      views::View::ConvertPointFromWidget(host_view_, &origin);
    }
    // With the strip hidden the bars keep a fixed height of 44, whatever height the pane record
    // gives.
    const double height = strip_shown_ ? pane.rect.height() : kPaneBarHeight;
    bars_[i]->setFrame(
        NSMakeRect(origin.x(), origin.y(), pane.rect.width(), height));
    bars_[i]->setPane(pane);
    // The divider stands one point left of the second pane: a pane at x 400 puts it at 399.
    // Further panes get none.
    if (i == 1 && strip_shown_) {
      strip_->setDividerX(origin.x() - 1);
    }
  }
  lights_ = !panes.empty() && panes.front().sidebar_button;
  UpdateLightsZone();
}

// Returns the first match or null. The pointer is borrowed from bars_ and can go stale as soon as
// SetPanes() drops bars.
HalvexPaneBar* ShellToolbarBridgeMac::BarFor(int tab_id) const {
  for (const mac::Strong<HalvexPaneBar>& bar : bars_) {
    if (bar->tabId() == tab_id) {
      return bar.get();
    }
  }
  return nullptr;
}

void ShellToolbarBridgeMac::ToggleExtensionsMenu(HalvexPaneBar* bar,
                                                 NSView* anchor) {
  // A second click on the same button closes the menu, while another pane's button moves it there.
  // The null test keeps a missing anchor from matching a menu that has no button.
  if (anchor && anchor == extensions_menu_->button()) {
    extensions_menu_->close();
    return;
  }
  // Set before the menu is filled and shown, since its callbacks and RefreshExtensionsMenu() work
  // on this tab.
  menu_tab_ = bar->tabId();
  installed_bubble_->close();
  if (!delegate_) {
    return;
  }
  const ShellExtensionsMenu menu = delegate_->GetExtensionsMenu(menu_tab_);
  extensions_menu_->showUnder(anchor, menu);
}

// A bar counts as in use while the open menu's button lies at any depth inside it, or while the
// anchored site information panel shows its tab. The installed bubble, the centred panel and the
// save prompt do not count.
bool ShellToolbarBridgeMac::KeepRevealed(HalvexPaneBar* bar) const {
  if (extensions_menu_->isShown()) {
    NSView* button = extensions_menu_->button();
    if (button && button->isDescendantOf(bar)) {
      return true;
    }
  }
  return site_info_->isShown() && site_info_->tabId() == bar->tabId();
}

void ShellToolbarBridgeMac::RefreshExtensionsMenu() {
  // The bubble is told even when the menu is closed. The menu is filled again just while it is
  // open, because opening it fetches fresh contents anyway.
  installed_bubble_->iconChanged();
  if (extensions_menu_->isShown() && delegate_) {
    extensions_menu_->setMenu(delegate_->GetExtensionsMenu(menu_tab_));
  }
}

void ShellToolbarBridgeMac::CloseExtensionsMenu() {
  extensions_menu_->close();
}

void ShellToolbarBridgeMac::ShowExtensionsMenu(int tab_id) {
  if (HalvexPaneBar* bar = BarFor(tab_id)) {
    // Holds the bar across the call: opening the menu can lead through ToggleExtensionsMenu() into
    // the delegate, and a SetPanes() call from there could drop the bar from bars_.
    mac::Strong<HalvexPaneBar> hold(bar);
    bar->showExtensionsMenu();
  }
}

// Stops at the first focused bar, even when that bar has no usable view; the others are not tried.
// The view for action 1 is preferred over the one for 5, and a view outside a window is refused
// because nothing can be placed under it.
NSView* ShellToolbarBridgeMac::InstalledAnchor() const {
  for (const mac::Strong<HalvexPaneBar>& bar : bars_) {
    if (!bar->focused()) {
      continue;
    }
    NSView* anchor = bar->viewForAction(1);
    if (!anchor) {
      anchor = bar->viewForAction(5);
    }
    return anchor && anchor->window() ? anchor : nullptr;
  }
  return nullptr;
}

void ShellToolbarBridgeMac::ShowExtensionInstalled(
    const ShellExtensionInstalledInfo& info) {
  // Without an anchor nothing is shown and an open menu is left alone.
  if (NSView* anchor = InstalledAnchor()) {
    extensions_menu_->close();
    installed_bubble_->showUnder(anchor, info);
  }
}

bool ShellToolbarBridgeMac::ShowExtensionInstallConfirm(
    const ShellExtensionConfirm& info) {
  NSView* anchor = InstalledAnchor();
  // installed_bubble_ exists even when no maker was given, so the maker itself is tested. False
  // means that nothing was shown and no answer will follow.
  if (!anchor || !makers_.installed_bubble) {
    return false;
  }
  extensions_menu_->close();
  installed_bubble_->showUnder(anchor, info);
  return true;
}

void ShellToolbarBridgeMac::CloseExtensionInstalled() {
  installed_bubble_->close();
}

gfx::Rect ShellToolbarBridgeMac::GetActionAnchor(int tab_id, int action) {
  if (!HostInWidget()) {
    return gfx::Rect();
  }
  NSView* view = nullptr;
  // Once a popup bar exists the pane bars are not consulted, and just action 0, the address, has
  // an anchor.
  if (popup_bar_) {
    view = action == 0 ? popup_bar_->addressView() : nullptr;
  } else if (HalvexPaneBar* bar = BarFor(tab_id)) {
    view = bar->viewForAction(action);
  }
  if (!view) {
    return gfx::Rect();
  }
  const NSRect in_strip = view->convertRectToView(view->bounds(), strip_.get());
  gfx::Point origin(ClampedCoordinate(NSMinX(in_strip)),
                    ClampedCoordinate(NSMinY(in_strip)));
  views::View::ConvertPointToWidget(host_view_, &origin);
  return gfx::Rect(origin.x(), origin.y(), ClampedLength(NSWidth(in_strip)),
                   ClampedLength(NSHeight(in_strip)));
}

bool ShellToolbarBridgeMac::ShowSiteInfo(const ShellSiteInfo& info,
                                         const gfx::Rect& anchor) {
  NSWindow* window = strip_->window();
  // Checked before anything is closed, so a failed call leaves the screen as it was. The result
  // comes from the panel itself, which may not have opened.
  if (!window) {
    return false;
  }
  extensions_menu_->close();
  installed_bubble_->close();
  site_info_->showUnderRect(WidgetToScreen(anchor), window, info);
  return site_info_->isShown();
}

void ShellToolbarBridgeMac::UpdateSiteInfo(const ShellSiteInfo& info) {
  // News about another tab must not replace what the panel is showing.
  if (site_info_->isShown() && site_info_->tabId() == info.tab_id) {
    site_info_->setInfo(info);
  }
}

void ShellToolbarBridgeMac::CloseSiteInfo() {
  site_info_->close();
}

bool ShellToolbarBridgeMac::CanShowSiteInfo() {
  // Goes by the maker, since site_info_ is created either way.
  return static_cast<bool>(makers_.site_info_panel);
}

bool ShellToolbarBridgeMac::ShowSiteInfoCentered(const ShellSiteInfo& info,
                                                 const gfx::Rect& page_area) {
  NSWindow* window = strip_->window();
  if (!window) {
    return false;
  }
  const NSRect area = WidgetToScreen(page_area);
  // When this tab's request is already up, the panel is just moved, and its contents are set again
  // just if they differ from the last record. Repeated calls with the same record therefore amount
  // to moves.
  if (centered_->isShown() && centered_->tabId() == info.tab_id) {
    if (!(info == centered_info_)) {
      centered_info_ = info;
      centered_->setInfo(info);
    }
    centered_->moveCenteredToRect(area);
    return true;
  }
  // Another tab's panel is taken down silently, so the delegate does not take the switch for a
  // dismissal.
  CloseSiteInfoCentered();
  centered_info_ = info;
  centered_->showCenteredInRect(area, window, info);
  return centered_->isShown();
}

void ShellToolbarBridgeMac::CloseSiteInfoCentered() {
  // The flag works as long as close() runs the closed callback before it returns.
  closing_centered_ = true;
  centered_->close();
  closing_centered_ = false;
}

bool ShellToolbarBridgeMac::IsSiteInfoShownFor(int tab_id) {
  return site_info_->isShown() && site_info_->tabId() == tab_id;
}

int ShellToolbarBridgeMac::GetKeysTab() {
  for (const mac::Strong<HalvexPaneBar>& bar : bars_) {
    if (bar->hasKeys()) {
      return bar->tabId();
    }
  }
  return 0;
}

// An unknown tab gives false, the same as a bar that declines.
bool ShellToolbarBridgeMac::TakeKeys(int tab_id) {
  HalvexPaneBar* bar = BarFor(tab_id);
  return bar && bar->takeKeys();
}

void ShellToolbarBridgeMac::ShowSavePrompt(const ShellSavePrompt& prompt,
                                           const gfx::Rect& anchor) {
  NSWindow* window = strip_->window();
  if (!window) {
    return;
  }
  extensions_menu_->close();
  installed_bubble_->close();
  site_info_->close();
  // The anchor is converted after the other surfaces have closed. The prompt goes by pointer and
  // belongs to the caller.
  save_prompt_->showUnderRect(WidgetToScreen(anchor), window, &prompt);
}

void ShellToolbarBridgeMac::CloseSavePrompt(int tab_id) {
  // The tab check keeps a late close for one tab from removing another tab's prompt.
  if (save_prompt_->isShown() && save_prompt_->tabId() == tab_id) {
    save_prompt_->closeQuietly();
  }
}

std::optional<int> ShellToolbarBridgeMac::GetShownSavePromptTab() {
  // Tested first so that the tab of an earlier prompt is not reported as being on screen.
  if (!save_prompt_->isShown()) {
    return std::nullopt;
  }
  return save_prompt_->tabId();
}

std::unique_ptr<ShellToolbarBridge> CreateShellToolbarBridgeMac(
    ShellToolbarDelegate* delegate) {
  return CreateShellToolbarBridgeMacWithMakers(
      delegate, DefaultShellToolbarPanelMakers());
}

// Makers left unset fall back to the plain classes. Even so, CanShowSiteInfo() answers false
// without a site_info_panel maker, and ShowExtensionInstallConfirm() does without an
// installed_bubble one.
std::unique_ptr<ShellToolbarBridge> CreateShellToolbarBridgeMacWithMakers(
    ShellToolbarDelegate* delegate,
    const ShellToolbarPanelMakers& makers) {
  return std::make_unique<ShellToolbarBridgeMac>(delegate, makers);
}

}  // namespace halvex

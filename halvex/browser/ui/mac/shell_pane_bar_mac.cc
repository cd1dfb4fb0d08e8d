/*
 * Builds and lays out the bar of buttons and the address above a page pane, and turns clicks,
 * menus and drags into delegate calls. setPane() stores the pane's state, updates the controls and
 * asks for a layout, and callbacks read that stored state when they run, so they act on the
 * current tab. Layout has two modes: a full bar that drops controls as it narrows, and a floating
 * cluster at the right used while the bar is not shown. Callbacks hold the bar weakly, and menus
 * that block keep it alive until they close.
 */
#include "halvex/browser/ui/mac/shell_pane_bar_mac.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "base/functional/bind.h"
#include "base/strings/string_util.h"
#include "halvex/browser/core/halvex_ui_util.h"
#include "halvex/browser/ui/mac/shell_bar_controls_mac.h"
#include "halvex/browser/ui/mac/shell_extensions_menu_mac.h"
#include "halvex/browser/ui/mac/shell_native_menu_mac.h"
#include "halvex/browser/ui/mac/shell_panel_primitives_mac.h"
#include "halvex/browser/window/shell_drag_payload.h"
#include "halvex/browser/window/shell_view_delegates.h"
#include "mac/appkit/ns_application.h"
#include "mac/appkit/ns_event.h"
#include "mac/appkit/ns_visual_effect_view.h"
#include "mac/appkit/ns_window.h"
#include "mac/appkit/ns_workspace.h"
#include "mac/user_defaults.h"
#include "ui/events/cocoa/cocoa_event_utils.h"

namespace halvex {

namespace {

// The side of a button in points. Both layouts place their buttons in slots of this width, without
// gaps.
constexpr double kSide = 22;
constexpr char kRowsTypeSuffix[] = ".sidebar.rows";

// The language is read at each call. Labels set only in the constructor, such as Back, keep the
// language of that moment, while those that setPane() sets follow it.
std::u16string Text(const char16_t* english, const char16_t* chinese) {
  return IsUiLanguageChinese() ? chinese : english;
}

// Menu items are given this selector and performAction() compares against it, so both sides must
// take it from here.
SEL HistoryItemChosenSelector() {
  static const SEL selector("historyItemChosen:");
  return selector;
}

// Runs `run` on the bar while it is alive.
base::RepeatingClosure OnBar(HalvexPaneBar* bar, void (*run)(HalvexPaneBar*)) {
  // The bar owns the buttons that hold these closures, so a strong reference would form a cycle
  // and neither would be freed. The lock keeps the bar alive while the action runs.
  return base::BindRepeating(
      [](const mac::Weak<HalvexPaneBar>& weak, void (*run)(HalvexPaneBar*)) {
        if (mac::Strong<HalvexPaneBar> self = weak.Lock()) {
          run(self.get());
        }
      },
      mac::Weak<HalvexPaneBar>(bar), run);
}

NSRect Square(double x, double y) {
  return NSMakeRect(x, y, kSide, kSide);
}

// The texts are pointers to string literals, so entries own nothing and the table can be a
// compile-time constant.
struct NoticeLook {
  const char* symbol;
  const char16_t* english;
  const char16_t* chinese;
  // 0 none, 1 yellow, 2 red.
  int tint;
};

// The pane's notice number is the index, so the order must match it. Entries 1 and 2 differ only
// in tint, and entries 3 and 4 also get a dot, which setPane() adds by number.
constexpr NoticeLook kNoticeLooks[] = {
    {"info.circle", u"Site Information", u"网站信息", 0},
    {"exclamationmark.circle", u"Site Information: Needs Attention",
     u"网站信息：有待处理的提醒", 1},
    {"exclamationmark.circle", u"Site Information: Needs Attention",
     u"网站信息：有待处理的提醒", 2},
    {"info.circle", u"Site Information: Reload to Apply",
     u"网站信息：重新加载以应用更改", 0},
    {"info.circle",
     u"Site Information: Site May Not Work Because of Third-Party Cookies",
     u"网站信息：网站可能因第三方 Cookie 不正常", 0},
};

}  // namespace

HalvexPaneBar::HalvexPaneBar(ShellToolbarDelegate* delegate)
    : NSView(NSRect{}), delegate_(delegate) {
  // Until the first setPane() the bar counts as focused, so it does not start out dimmed.
  pane_.focused = true;
  sidebar_ = MakeButton(
      "sidebar.left", Text(u"Pin Sidebar", u"固定侧栏"),
      OnBar(this, [](HalvexPaneBar* bar) { bar->sidebarPinRequested(); }));
  back_ = MakeButton("chevron.left", Text(u"Back", u"后退"),
                     OnBar(this, [](HalvexPaneBar* bar) { bar->navigate(0); }));
  forward_ =
      MakeButton("chevron.right", Text(u"Forward", u"前进"),
                 OnBar(this, [](HalvexPaneBar* bar) { bar->navigate(1); }));
  reload_ = MakeButton("arrow.clockwise", Text(u"Reload", u"重新载入"),
                       OnBar(this, [](HalvexPaneBar* bar) {
                         // Whether the press stops or reloads is decided when it happens: 3 while
                         // loading, otherwise 2. One button thus serves both without a new action.
                         bar->navigate(bar->pane().loading ? 3 : 2);
                       }));
  // The menu is built each time it is asked for, so it shows the history of that moment. If the
  // bar is gone, the provider returns an empty pointer.
  const auto history = [](HalvexPaneBar* bar, bool forward) {
    return base::BindRepeating(
        [](const mac::Weak<HalvexPaneBar>& weak, bool forward) {
          mac::Strong<HalvexPaneBar> self = weak.Lock();
          return self ? self->historyMenuForward(forward)
                      : mac::Strong<NSMenu>();
        },
        mac::Weak<HalvexPaneBar>(bar), forward);
  };
  back_->setMenuProvider(history(this, false));
  forward_->setMenuProvider(history(this, true));

  address_ = mac::Make<HalvexBarAddress>();
  address_->setAction(
      OnBar(this, [](HalvexPaneBar* bar) { bar->addressClicked(); }));
  address_->setDragBegan(base::BindRepeating(
      [](const mac::Weak<HalvexPaneBar>& weak, NSEvent* event) {
        if (mac::Strong<HalvexPaneBar> self = weak.Lock()) {
          self->dragAddress(event);
        }
      },
      mac::Weak<HalvexPaneBar>(this)));

  extensions_ =
      MakeButton("puzzlepiece.extension", Text(u"Extensions", u"扩展"),
                 OnBar(this, [](HalvexPaneBar* bar) {
                   // A copy: the callback may replace the bar's callbacks.
                   const ExtensionsMenu menu = bar->extensionsMenu();
                   if (menu) {
                     menu.Run(bar, bar->extensionsButton());
                   }
                 }));
  site_info_ =
      MakeButton("info.circle", Text(u"Site Information", u"网站信息"),
                 OnBar(this, [](HalvexPaneBar* bar) { bar->paneAction(0); }));
  to_float_ =
      MakeButton("arrow.down.right.square",
                 Text(u"Back to Temporary Box", u"变回临时浮层"),
                 OnBar(this, [](HalvexPaneBar* bar) { bar->paneAction(2); }));
  split_ = MakeButton("rectangle.split.2x1", Text(u"Split View", u"分屏"),
                      OnBar(this, [](HalvexPaneBar* bar) {
                        // A split pane sends 4 to close itself and an unsplit one sends 3 to
                        // split. This matches the symbol chosen in setPane().
                        bar->paneAction(bar->pane().split ? 4 : 3);
                      }));
  more_ =
      MakeButton("ellipsis", Text(u"More", u"更多"),
                 OnBar(this, [](HalvexPaneBar* bar) { bar->showMoreMenu(); }));

  // The casts give the braced list a single element type, since the address is of another class
  // than the buttons. Pinned extension buttons are not here because setPinned() adds them later.
  for (NSView* view :
       {static_cast<NSView*>(sidebar_.get()), static_cast<NSView*>(back_.get()),
        static_cast<NSView*>(forward_.get()),
        static_cast<NSView*>(reload_.get()),
        static_cast<NSView*>(address_.get()),
        static_cast<NSView*>(extensions_.get()),
        static_cast<NSView*>(site_info_.get()),
        static_cast<NSView*>(to_float_.get()),
        static_cast<NSView*>(split_.get()),
        static_cast<NSView*>(more_.get())}) {
    addSubview(view);
  }

  glass_ = MakeRoundedPanel(nullptr, kPaneBarGlassRadius,
                            NSVisualEffectMaterial::kHUDWindow);
  glass_->setHidden(true);
  // Placed below no particular sibling, the panel goes behind all of them, so it serves as a
  // backdrop and never covers a button.
  addSubview(glass_.get(), NSWindowOrderingMode::kBelow, nullptr);
}

HalvexPaneBar::~HalvexPaneBar() = default;

mac::Strong<HalvexBarButton> HalvexPaneBar::MakeButton(
    const std::string& symbol,
    const std::u16string& label,
    base::RepeatingClosure action) {
  mac::Strong<HalvexBarButton> button =
      mac::Make<HalvexBarButton>(symbol, label);
  button->setAction(std::move(action));
  return button;
}

// The whole pane is copied first, because the rest of the class reads the copy: a click that comes
// later uses its tab id, loading and split values.
void HalvexPaneBar::setPane(const ShellPaneBar& pane) {
  pane_ = pane;
  back_->setEnabled(pane.can_back);
  forward_->setEnabled(pane.can_forward);
  if (pane.loading) {
    reload_->setSymbol("xmark", Text(u"Stop Loading", u"停止载入"));
  } else {
    reload_->setSymbol("arrow.clockwise", Text(u"Reload", u"重新载入"));
  }
  address_->setAddress(pane.address, pane.secure);
  address_->setEmpty(pane.empty);
  // An empty pane has nothing to reload, split or inspect. Back and Forward follow the pane's own
  // flags instead, and the sidebar button stays usable.
  for (HalvexBarButton* button :
       {reload_.get(), extensions_.get(), site_info_.get(), split_.get(),
        more_.get(), to_float_.get()}) {
    button->setEnabled(!pane.empty);
  }
  setPinned(pane.extensions);
  if (pane.split) {
    split_->setSymbol("xmark", Text(u"Close This Pane", u"关闭这一格"));
  } else {
    split_->setSymbol("rectangle.split.2x1", Text(u"Split View", u"分屏"));
  }
  // The dot is set for any notice value, but the symbol and tint change only for an index inside
  // the table. A value of -1 therefore clears the dot and leaves the last symbol and tint as they
  // were.
  site_info_->setDot(pane.notice == 3 || pane.notice == 4);
  if (pane.notice >= 0 &&
      pane.notice < static_cast<int>(std::size(kNoticeLooks))) {
    const NoticeLook& look = kNoticeLooks[pane.notice];
    site_info_->setSymbol(look.symbol, Text(look.english, look.chinese));
    site_info_->setTint(look.tint == 1   ? NSColor::systemYellowColor()
                        : look.tint == 2 ? NSColor::systemRedColor()
                                         : NSColor());
  }
  updateOpacity();
  // The number of pins, the split state, emptiness and the address width all feed the layout, so
  // any new pane asks for one.
  setNeedsLayout(true);
}

// Buttons are reused by position. Going from three items to one removes the last two and gives the
// first its new item, so a button can come to stand for another extension. That is why the press
// handler reads the id from the button at that time.
void HalvexPaneBar::setPinned(const std::vector<ShellExtensionItem>& items) {
  while (pinned_.size() > items.size()) {
    pinned_.back()->removeFromSuperview();
    pinned_.pop_back();
  }
  while (pinned_.size() < items.size()) {
    auto button = mac::Make<HalvexExtensionButton>(Square(0, 0));
    // Both references are weak: the button stores this closure itself, so holding it strongly
    // would keep it alive forever. The flag tells an ordinary click from a context click.
    const auto send = [](HalvexPaneBar* bar, HalvexExtensionButton* button,
                         bool context) {
      return base::BindRepeating(
          [](const mac::Weak<HalvexPaneBar>& weak_bar,
             const mac::Weak<HalvexExtensionButton>& weak_button,
             bool context) {
            mac::Strong<HalvexPaneBar> self = weak_bar.Lock();
            mac::Strong<HalvexExtensionButton> pressed = weak_button.Lock();
            if (self && pressed) {
              self->extensionButton(pressed.get(), context);
            }
          },
          mac::Weak<HalvexPaneBar>(bar),
          mac::Weak<HalvexExtensionButton>(button), context);
    };
    button->setAction(send(this, button.get(), false));
    button->setContextAction(send(this, button.get(), true));
    addSubview(button.get());
    pinned_.push_back(std::move(button));
  }
  for (size_t i = 0; i < items.size(); ++i) {
    pinned_[i]->setItem(items[i]);
  }
}

void HalvexPaneBar::setBarShown(bool shown) {
  // Returning early on an unchanged value matters, since the steps below would otherwise end a
  // reveal in progress.
  if (shown_ == shown) {
    return;
  }
  shown_ = shown;
  cancelReveal();
  revealed_ = false;
  ++reveal_serial_;
  // All subviews return to full opacity and the glass is hidden, so a half-finished fade of the
  // floating cluster does not carry over into the other mode.
  for (const mac::Strong<NSView>& view : subviews()) {
    view->setAlphaValue(1);
  }
  glass_->setHidden(true);
  updateOpacity();
  updateTrackingAreas();
  setNeedsLayout(true);
}

void HalvexPaneBar::updateOpacity() {
  // Only a shown bar of an unfocused pane is dimmed. The floating cluster keeps full opacity
  // whichever pane has the focus.
  setAlphaValue(pane_.focused || !shown_ ? 1 : kPaneBarUnfocusedAlpha);
}

NSView* HalvexPaneBar::viewForAction(int action) {
  // Layout decides which buttons are hidden, so a pending one has to run before the check at the
  // end. Without it, a caller could get an anchor that is about to disappear.
  layoutSubtreeIfNeeded();
  NSView* view = nullptr;
  switch (action) {
    case 0:
      view = site_info_.get();
      break;
    case 1:
      view = extensions_.get();
      break;
    case 2:
      view = to_float_.get();
      break;
    case 3:
    case 4:
      view = split_.get();
      break;
    case 5:
      view = more_.get();
      break;
    default:
      return nullptr;
  }
  // A hidden button gives null, as an unknown code does, so callers can fall back to another
  // anchor.
  return view->isHidden() ? nullptr : view;
}

// The codes sent from this class are 0 for back, 1 for forward, 2 for reload and 3 for stop.
void HalvexPaneBar::navigate(int code) {
  if (delegate_) {
    delegate_->OnPaneNavigate(pane_.tab_id, code);
  }
}

// The codes sent here are 0 for site information, 2 for the Temporary Box, 3 to split and 4 to
// close the pane. viewForAction() uses the same numbers to find the button.
void HalvexPaneBar::paneAction(int code) {
  if (delegate_) {
    delegate_->OnPaneAction(pane_.tab_id, code);
  }
}

void HalvexPaneBar::addressClicked() {
  if (delegate_) {
    delegate_->OnAddressClicked(pane_.tab_id);
  }
}

void HalvexPaneBar::sidebarPinRequested() {
  if (delegate_) {
    delegate_->OnSidebarPinRequested();
  }
}

void HalvexPaneBar::showExtensionsMenu() {
  // A narrow bar hides the extensions button and shows More in its place, so the menu hangs from
  // that instead. With neither visible, nothing opens.
  NSView* anchor = viewForAction(1);
  if (!anchor) {
    anchor = viewForAction(5);
  }
  // The callback is copied and the bar held, because running it may replace the stored callback or
  // release the bar.
  const ExtensionsMenu menu = extensions_menu_;
  if (anchor && menu) {
    mac::Strong<HalvexPaneBar> hold(this);
    menu.Run(this, anchor);
  }
}

void HalvexPaneBar::showMoreMenu() {
  if (!delegate_) {
    return;
  }
  ShellContextMenuSource* source = delegate_->GetMenuSource();
  if (!source) {
    return;
  }
  // The target is a snapshot and is bound by value below. A command chosen after setPane() has
  // changed the bar still applies to the tab the menu was opened for.
  ShellMenuTarget target;
  target.kind = 6;
  target.row.kind = 1;
  target.pane_tab_id = pane_.tab_id;
  target.pane_empty = pane_.empty;
  target.pane_split = pane_.split;
  const std::vector<ShellContextMenuItem> items = source->BuildMenu(target);
  // The source is asked for again at choice time: the window may have
  // changed it, or gone, while the menu was up.
  mac::Strong<NSMenu> menu = BuildNativeMenu(
      items,
      base::BindRepeating(
          [](const mac::Weak<HalvexPaneBar>& weak,
             const ShellMenuTarget& target, const std::string& command,
             const std::string& arg) {
            mac::Strong<HalvexPaneBar> self = weak.Lock();
            if (!self || !self->delegate()) {
              return;
            }
            if (ShellContextMenuSource* now =
                    self->delegate()->GetMenuSource()) {
              now->RunMenuCommand(target, command, arg);
            }
          },
          mac::Weak<HalvexPaneBar>(this), target),
      {});
  if (!menu) {
    return;
  }
  // The pop-up call does not return until the menu closes, and events handled meanwhile may drop
  // the bar or the button. Both are held until then.
  mac::Strong<HalvexPaneBar> hold(this);
  mac::Strong<HalvexBarButton> more = more_;
  const NSRect b = more->bounds();
  // The menu starts 4 pt below the button. In a flipped view y grows downwards, so a button 22 pt
  // high gives 26, and in an unflipped one the same place is -4.
  const double y = more->isFlipped() ? NSMaxY(b) + 4 : NSMinY(b) - 4;
  menu->popUpMenuPositioningItem(nullptr, NSPoint{NSMinX(b), y}, more.get());
}

mac::Strong<NSMenu> HalvexPaneBar::historyMenuForward(bool forward) {
  // The list is kept in the bar because the items below take their tags from positions in it.
  // Without a delegate it is emptied and the menu has no items.
  history_items_ = delegate_ ? delegate_->GetHistoryMenu(pane_.tab_id, forward)
                             : std::vector<ShellHistoryMenuItem>();
  mac::Strong<NSMenu> menu = mac::Make<NSMenu>(u"");
  // The enabled state is left as set, since AppKit would otherwise decide it by asking the target
  // about each item.
  menu->setAutoenablesItems(false);
  for (size_t i = 0; i < history_items_.size(); ++i) {
    const ShellHistoryMenuItem& entry = history_items_[i];
    // A separator uses up an index although it gets no tag. With an entry, a separator and another
    // entry, the last has tag 2, which is its place in the delegate's list.
    if (entry.kind == 1) {
      menu->addItem(NSMenuItem::separatorItem());
      continue;
    }
    std::u16string title = entry.label;
    // Labels come with ampersands doubled as an escape, but a native menu shows text literally, so
    // "A && B" becomes "A & B".
    base::ReplaceSubstringsAfterOffset(&title, 0, u"&&", u"&");
    NSMenuItem* item =
        menu->addItemWithTitle(std::move(title), static_cast<int>(i));
    item->setActionSelector(HistoryItemChosenSelector());
    item->setTarget(this);
    if (!entry.icon.IsEmpty()) {
      item->setImage(NSImage(
          NSSize{16, 16}, std::make_shared<gfx::Image>(entry.icon), "image"));
    }
  }
  return menu;
}

void HalvexPaneBar::historyItemChosen(NSMenuItem* item) {
  if (!item || !delegate_) {
    return;
  }
  // The event that picked the item carries the modifier keys, which go to the delegate with the
  // index. Without a current event the flags are worked out from zero.
  const NSEvent* event = NSApp->currentEvent();
  delegate_->OnHistoryItemChosen(
      static_cast<size_t>(item->tag()),
      ui::EventFlagsFromModifiers(event ? event->modifierFlags() : 0));
}

void HalvexPaneBar::extensionButton(HalvexExtensionButton* button,
                                    bool context) {
  if (!button || !root_rect_ || !delegate_) {
    return;
  }
  NSWindow* w = button->window();
  if (!w) {
    return;
  }
  // The button's rectangle goes to window coordinates, then to the screen, and root_rect_ turns
  // that into the rectangle the delegate receives.
  const gfx::Rect anchor = root_rect_.Run(w->convertRectToScreen(
      button->convertRectToView(button->bounds(), nullptr)));
  // The delegate is checked a second time because the callback just run may have cleared it.
  if (!delegate_) {
    return;
  }
  // The id is copied out, so it stays valid even if the delegate's reaction changes the pinned
  // buttons.
  const std::string id = button->item().id;
  if (context) {
    delegate_->OnExtensionButtonMenu(pane_.tab_id, id, false, anchor);
  } else {
    delegate_->OnExtensionButtonClicked(pane_.tab_id, id, false, anchor);
  }
}

void HalvexPaneBar::dragAddress(NSEvent* event) {
  // A pane without a page, a URL or a tab id has nothing to drag, so the press does not start a
  // session.
  if (pane_.empty || pane_.url.empty() || pane_.tab_id == 0) {
    return;
  }
  auto item = mac::Make<NSPasteboardItem>();
  // This entry only marks the drag as one of the shell's rows, under a type prefixed with the
  // application's bundle id. The row itself is passed in memory below, and the URL and text
  // entries serve other applications.
  item->setString(u"row", mac::MainBundleIdentifier() + kRowsTypeSuffix);
  item->setString(pane_.url, NSPasteboardTypeURL);
  item->setString(pane_.url, NSPasteboardTypeString);
  auto dragged = mac::Make<NSDraggingItem>(item);
  dragged->setDraggingFrame(
      address_->bounds(),
      mac::CacheDisplayOfView(address_.get(), address_->bounds()));

  ShellRow row;
  row.kind = 1;
  row.title = pane_.address;
  row.tab_id = pane_.tab_id;
  row.url = pane_.url;
  // The drag mode and the rows are set before the session begins, so a drop target that is asked
  // about the drag finds them already there.
  SetShellDragMode(1);
  std::vector<ShellRow> rows;
  rows.push_back(std::move(row));
  SetShellDraggedRows(std::move(rows));

  std::vector<mac::Strong<NSDraggingItem>> items;
  items.push_back(std::move(dragged));
  // The drag starts from the address view, but the bar is the source, so the operation mask and
  // the end of the session are asked of and reported to the bar.
  mac::BeginDraggingSession(address_.get(), std::move(items), event, this);
}

NSDragOperation HalvexPaneBar::draggingSessionSourceOperationMask(
    NSDraggingSession* session,
    NSDraggingContext context) {
  // Within the application the drag may move the tab. Elsewhere only a copy is offered, since
  // another program receives just the URL.
  return context == NSDraggingContext::kWithinApplication
             ? NSDragOperationCopy | NSDragOperationMove
             : NSDragOperationCopy;
}

void HalvexPaneBar::draggingSessionEnded(NSDraggingSession* session,
                                         NSPoint screen_point,
                                         NSDragOperation operation) {
  // This runs after a drop and after a cancelled drag alike, so the mode set in dragAddress() does
  // not outlast the session.
  SetShellDragMode(0);
}

// The order is the order on screen from left to right, with the pins first. Two pins give six
// views.
std::vector<NSView*> HalvexPaneBar::ClusterViews() const {
  std::vector<NSView*> views;
  for (const auto& button : pinned_) {
    views.push_back(button.get());
  }
  views.push_back(extensions_.get());
  views.push_back(site_info_.get());
  views.push_back(to_float_.get());
  views.push_back(split_.get());
  return views;
}

NSView* HalvexPaneBar::hitTest(NSPoint point) {
  NSView* hit = NSView::hitTest(point);
  // Points on the bar's empty area or on the glass count as missed, so clicks there go to whatever
  // lies beneath. Only the controls catch the mouse.
  if (!hit || hit == this || hit->isDescendantOf(glass_.get())) {
    return nullptr;
  }
  return hit;
}

void HalvexPaneBar::layout() {
  NSView::layout();
  if (shown_) {
    layoutShown();
  } else {
    layoutCluster();
  }
}

void HalvexPaneBar::layoutShown() {
  const double w = NSWidth(bounds());
  const double h = NSHeight(bounds());
  const double n = static_cast<double>(pinned_.size());
  const bool sb = pane_.sidebar_button;
  const double y = std::round((h - kSide) / 2);
  const double room = kPaneBarMinAddressRoom;

  sidebar_->setHidden(!sb);
  back_->setHidden(false);
  forward_->setHidden(false);

  // The left part starts at 38 with the sidebar button (8 margin, 22 button, 8 gap) and at 8
  // without it. What remains to the right of that start is a.
  const double a = w - (sb ? 38 : 8);
  const double q = n > 0 ? (n + 4) * kSide : 4 * kSide;
  // Space is given up in steps: first Reload goes, then the pins, then the cluster shrinks. Each
  // test subtracts the buttons, the 8 pt right margin and two 10 pt gaps beside the address. For a
  // 600 pt bar with two pins and no sidebar button, a is 592 and q is 132, which leaves 366 for
  // the address.
  const bool reload = a - 66 - q - 8 - 20 >= room;
  const double b = reload ? a - 66 : a - 44;
  const bool pins = n > 0 && b - q - 8 - 20 >= room;
  const double d = pins ? b - (n + 4) * kSide : b - 4 * kSide;

  double x = 8;
  if (sb) {
    sidebar_->setFrame(Square(8, y));
    x = 38;
  }
  back_->setFrame(Square(x, y));
  x += kSide;
  forward_->setFrame(Square(x, y));
  x += kSide;
  reload_->setHidden(!reload);
  if (reload) {
    reload_->setFrame(Square(x, y));
    x += kSide;
  }
  const double left_end = x;

  std::vector<NSView*> cluster;
  for (const auto& button : pinned_) {
    button->setHidden(!pins);
    if (pins) {
      cluster.push_back(button.get());
    }
  }
  // If the address still lacks room without the pins, just Site Information and More stay. More
  // appears in this case only, standing in for the buttons that were left out.
  const bool compact = d - 8 - 20 < room;
  if (compact) {
    cluster.push_back(site_info_.get());
    cluster.push_back(more_.get());
  } else {
    cluster.push_back(extensions_.get());
    cluster.push_back(site_info_.get());
    cluster.push_back(to_float_.get());
    cluster.push_back(split_.get());
  }
  for (NSView* action : {static_cast<NSView*>(extensions_.get()),
                         static_cast<NSView*>(site_info_.get()),
                         static_cast<NSView*>(to_float_.get()),
                         static_cast<NSView*>(split_.get()),
                         static_cast<NSView*>(more_.get())}) {
    // Visibility follows from membership in the cluster, so a button that returns when the bar
    // widens is unhidden here too.
    action->setHidden(std::find(cluster.begin(), cluster.end(), action) ==
                      cluster.end());
  }
  // In the 600 pt example the six buttons take 132, so the cluster starts at 460 and ends 8 pt
  // before the right edge.
  const double right = w - 8 - static_cast<double>(cluster.size()) * kSide;
  for (size_t i = 0; i < cluster.size(); ++i) {
    cluster[i]->setFrame(Square(right + static_cast<double>(i) * kSide, y));
  }

  const double lo = left_end + 10;
  const double hi0 = right - 10;
  // The width is the smallest of what the address wants, the fixed maximum and the free space. The
  // floor of zero covers a bar so narrow that the free space is negative.
  const double k = std::max(
      std::min({address_->preferredWidth(), kPaneBarAddressMaxWidth, hi0 - lo}),
      0.0);
  // The upper limit is never below the lower one, because std::clamp is undefined when they cross.
  const double hi = std::max(lo, hi0 - k);
  // The address is centred on the whole bar, then pushed aside if it would touch a button. With
  // limits of 84 and 450, a width of 200 sits centred at 200, while a width of 320 would start at
  // 140 and is moved to 130.
  const double ax = std::clamp(std::round((w - k) / 2), lo, hi);
  const double ah = pane_.empty ? 20 : 16;
  address_->setFrame(NSMakeRect(ax, std::round((h - ah) / 2), k, ah));
  // An address with no text is hidden, except in an empty pane, where the field stays visible and
  // is 20 pt high instead of 16.
  address_->setHidden(pane_.address.empty() && !pane_.empty);
}

void HalvexPaneBar::layoutCluster() {
  for (NSView* view :
       {static_cast<NSView*>(sidebar_.get()), static_cast<NSView*>(back_.get()),
        static_cast<NSView*>(forward_.get()),
        static_cast<NSView*>(reload_.get()),
        static_cast<NSView*>(address_.get()),
        static_cast<NSView*>(more_.get())}) {
    // These controls belong to the full bar and take no part in the floating cluster.
    view->setHidden(true);
  }
  const std::vector<NSView*> cluster = ClusterViews();
  const double n = static_cast<double>(cluster.size());
  const double w = NSWidth(bounds());
  // The cluster needs 5 pt on either side. Four buttons fit from 98 pt and six from 142.
  // takeKeys() reads the result before it reveals the cluster.
  fits_ = w >= n * kSide + 10;
  // The cluster is set against the right edge: four buttons in a 600 pt bar run from 507 to 595.
  cluster_frame_ = NSMakeRect(w - 5 - n * kSide, 5, n * kSide, kSide);
  for (size_t i = 0; i < cluster.size(); ++i) {
    cluster[i]->setFrame(
        Square(NSMinX(cluster_frame_) + static_cast<double>(i) * kSide, 5));
  }
  // The reveal state is applied again without animation, after the frames and fits_ are current,
  // because a layout should not start a fade. Tracking areas follow the new cluster position.
  applyRevealAnimated(false);
  updateTrackingAreas();
}

bool HalvexPaneBar::performAction(SEL action, NSObject* sender) {
  if (action == HistoryItemChosenSelector()) {
    // The chosen entry may lead the delegate to release the bar, so it is held until the call is
    // over.
    mac::Strong<HalvexPaneBar> hold(this);
    // The cast is unchecked and relies on menu items being the only senders of this selector, as
    // historyMenuForward() sets it.
    historyItemChosen(static_cast<NSMenuItem*>(sender));
    return true;
  }
  // The reveal check gets the action next, and whatever it does not recognise goes on to the base
  // class.
  if (PerformRevealCheck(action)) {
    return true;
  }
  return NSView::performAction(action, sender);
}

}  // namespace halvex

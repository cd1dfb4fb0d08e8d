/*
 * Shows a tab's extensions as a grid in a popup and draws the same items as pinned buttons. A
 * record enters through showUnder or setMenu, is kept in menu_, and layoutContent turns it into
 * frames from top to bottom and returns the height the popup needs. Clicks travel back from cells
 * and buttons through weakly bound callbacks to cellClicked and runCommand, which close the menu
 * where needed before telling the owner. The comparison functions decide whether a new record is
 * worth a layout, and cells are reused between layouts.
 */
#include "halvex/browser/ui/mac/shell_extensions_menu_mac.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>

#include "base/functional/bind.h"
#include "halvex/browser/ui/mac/shell_page_dialog_list_mac.h"
#include "mac/appkit/ns_text.h"
#include "mac/appkit/ns_window.h"

namespace halvex {

namespace {

// The amber of the access marks.
NSColor AccessAmber() {
  return NSColor::colorWithSRGB(245 / 255.0, 166 / 255.0, 35 / 255.0, 1);
}

}  // namespace

bool SameExtensionImage(const gfx::Image& a, const gfx::Image& b) {
  // Two empty images are equal and an empty one never equals a filled one; past this point both
  // have pixels.
  if (a.IsEmpty() || b.IsEmpty()) {
    return a.IsEmpty() == b.IsEmpty();
  }
  // Shared pixels settle it without a byte comparison. The sizes count too, since a 2 x 8 and a 4
  // x 4 image hold equally many pixels.
  return a.SharesRepresentationWith(b) ||
         (a.Width() == b.Width() && a.Height() == b.Height() &&
          a.rgba() == b.rgba());
}

// Gates updates in the pinned button and, through SameExtensionsMenu, in the menu. A displayed
// field left out here would stay stale on screen when only it changes.
bool SameExtensionItem(const ShellExtensionItem& a,
                       const ShellExtensionItem& b) {
  return a.id == b.id && a.name == b.name && a.title == b.title &&
         SameExtensionImage(a.icon, b.icon) && a.badge_text == b.badge_text &&
         a.badge_background == b.badge_background &&
         a.badge_foreground == b.badge_foreground && a.enabled == b.enabled &&
         a.wants_access == b.wants_access && a.pinned == b.pinned &&
         a.disabled == b.disabled;
}

bool SameExtensionsMenu(const ShellExtensionsMenu& a,
                        const ShellExtensionsMenu& b) {
  const auto same_items = [](const std::vector<ShellExtensionItem>& x,
                             const std::vector<ShellExtensionItem>& y) {
    // The four-iterator form also returns false for lists of different length, and a changed order
    // counts as a difference.
    return std::equal(x.begin(), x.end(), y.begin(), y.end(),
                      SameExtensionItem);
  };
  return same_items(a.items, b.items) && a.empty_text == b.empty_text &&
         same_items(a.disabled, b.disabled) &&
         a.disabled_text == b.disabled_text && a.site == b.site &&
         a.has_requests == b.has_requests && a.site_title == b.site_title &&
         a.site_detail == b.site_detail && a.allow_text == b.allow_text &&
         a.settings_text == b.settings_text && a.manage_text == b.manage_text &&
         a.store_text == b.store_text;
}

void DrawExtensionIcon(const gfx::Image& image, NSRect rect, double alpha) {
  NSGraphicsContext* context = NSGraphicsContext::currentContext();
  if (!context) {
    return;
  }
  if (!image.IsEmpty()) {
    // Saved and restored so that the alpha and compositing mode don't leak into what the caller
    // draws next.
    context->saveGraphicsState();
    context->setCompositingOperation(NSCompositingOperationSourceOver);
    context->setAlpha(alpha);
    context->DrawImage(NSImageFromImage(image), rect);
    context->restoreGraphicsState();
    return;
  }
  // A quarter of the width: 8 for the grid's 32 point icon, 3.5 for the 14 point one on a bar.
  const double radius = rect.size.width / 4;
  NSColor::labelColor().colorWithAlphaComponent(0.12 * alpha).set();
  NSBezierPath::bezierPathWithRoundedRect(rect, radius, radius).fill();
}

// Badge.

HalvexExtensionBadge::HalvexExtensionBadge(NSRect frame) : NSView(frame) {
  // Stays hidden until setText brings some text.
  setHidden(true);
}

// Measuring and drawing both take their font from here, so the computed width matches the drawn
// text.
NSTextAttributes HalvexExtensionBadge::textAttributes() const {
  NSTextAttributes attributes;
  attributes.font = NSFont::systemFontOfSize(8, NSFontWeightBold);
  attributes.color = NSColor::colorWithARGB(foreground_);
  attributes.lineBreak = NSLineBreakByClipping;
  return attributes;
}

void HalvexExtensionBadge::setText(const std::u16string& text,
                                   uint32_t background,
                                   uint32_t foreground) {
  text_ = text;
  background_ = background;
  foreground_ = foreground;
  setHidden(text_.empty());
  setNeedsDisplay(true);
}

NSSize HalvexExtensionBadge::fittingSizeWithRing() const {
  // Text 10.2 wide gives 11 + 6 + 3 = 20; text 4 wide falls under the minimum and gives 13 + 3 =
  // 16.
  const double text =
      std::ceil(mac::SizeOfText(text_, textAttributes().font).width);
  return {std::max(text + 6, 13.0) + 3, 14};
}

void HalvexExtensionBadge::drawRect(NSRect) {
  // The ring takes 1.5 on each side: of the 14 point height 11 remain, so the inner radius is 5.5
  // and the outer 7.
  const NSRect inner = NSInsetRect(bounds(), 1.5, 1.5);
  const double radius = std::min(inner.size.height / 2, 6.0);
  // The ring is a full shape in the window's colour, so it has to be painted before the badge that
  // covers its middle.
  NSColor::windowBackgroundColor().set();
  NSBezierPath::bezierPathWithRoundedRect(bounds(), radius + 1.5, radius + 1.5)
      .fill();
  NSColor::colorWithARGB(background_).set();
  NSBezierPath::bezierPathWithRoundedRect(inner, radius, radius).fill();
  const NSTextAttributes attributes = textAttributes();
  const NSSize size = mac::SizeOfText(text_, attributes.font);
  mac::DrawTextInRect(
      text_, attributes,
      NSMakeRect(NSMidX(inner) - size.width / 2,
                 NSMidY(inner) - size.height / 2, size.width, size.height));
}

// Cell.

HalvexExtensionCell::HalvexExtensionCell(NSRect frame)
    : HalvexExtensionPressable(frame),
      name_(PanelLineLabel(u"",
                           NSFont::systemFontOfSize(11),
                           NSColor::labelColor())),
      badge_(mac::Make<HalvexExtensionBadge>()) {
  setTrackAlways(true);
  name_->setAlignment(NSTextAlignmentCenter);
  addSubview(name_.get());
  addSubview(badge_.get());
}

void HalvexExtensionCell::setItem(const ShellExtensionItem& item) {
  item_ = item;
  name_->setStringValue(item_.name);
  // The same 0.4 that drawRect gives a turned-off extension's icon.
  name_->setAlphaValue(item_.disabled ? 0.4 : 1);
  setToolTip(item_.title);
  setAccessibilityLabel(item_.title);
  // Empty text hides the badge, so a turned-off extension shows none even if its record carries
  // one.
  badge_->setText(item_.disabled ? std::u16string() : item_.badge_text,
                  item_.badge_background, item_.badge_foreground);
  setNeedsLayout(true);
  // Run at once because the badge's width depends on the text just set.
  layout();
  setNeedsDisplay(true);
}

// Shared by drawing and iconInScreen, so the anchor given to the owner matches the icon seen. In a
// 72 wide cell it starts at (72 - 32) / 2 = 20.
NSRect HalvexExtensionCell::iconRect() const {
  return NSMakeRect(std::round((bounds().size.width - 32) / 2), 10, 32, 32);
}

NSRect HalvexExtensionCell::iconInScreen() const {
  NSWindow* window = this->window();
  if (!window) {
    return NSRect{};
  }
  // A null view stands for the window, so the rectangle goes from cell to window and then to
  // screen coordinates.
  return window->convertRectToScreen(convertRectToView(iconRect(), nullptr));
}

void HalvexExtensionCell::layout() {
  const double width = bounds().size.width;
  name_->setFrame(
      NSMakeRect(4, 48, std::max(0.0, width - 8), PanelLabelHeight(*name_)));
  const NSSize badge = badge_->fittingSizeWithRing();
  // In a 72 wide cell the badge starts at 41.5, 30.5 and so overlaps a corner of the icon, which
  // spans 20 to 52 across and 10 to 42 down.
  badge_->setFrame(
      NSMakeRect(NSMidX(bounds()) + 5.5, 30.5, badge.width, badge.height));
}

void HalvexExtensionCell::drawRect(NSRect) {
  drawHoverWithRadius(8);
  // Being turned off wins over `enabled`: 0.4 for a turned-off extension, otherwise 1 when enabled
  // and 0.45 when not.
  const double alpha = item_.disabled ? 0.4 : item_.enabled ? 1 : 0.45;
  DrawExtensionIcon(item_.icon, iconRect(), alpha);
  // The pin and access dots below are left out for turned-off extensions.
  if (item_.disabled) {
    return;
  }
  if (item_.pinned) {
    NSColor::controlAccentColor().set();
    NSBezierPath::bezierPathWithOvalInRect(
        NSMakeRect(bounds().size.width - 22, 8, 6, 6))
        .fill();
  }
  if (item_.wants_access) {
    AccessAmber().set();
    NSBezierPath::bezierPathWithOvalInRect(NSMakeRect(16, 8, 7, 7)).fill();
  }
}

// Pinned button.

HalvexExtensionButton::HalvexExtensionButton(NSRect frame)
    : HalvexExtensionPressable(frame),
      badge_(mac::Make<HalvexExtensionBadge>()) {
  // The badge starts half a point before the middle and is at least 16 wide, so in a button
  // narrower than 31 it runs past the edge and must not be clipped.
  setClipsToBounds(false);
  addSubview(badge_.get());
}

HalvexExtensionButton::~HalvexExtensionButton() = default;

void HalvexExtensionButton::setItem(const ShellExtensionItem& item) {
  // item_ starts out default, so a first item equal to a default one also ends here and isn't
  // counted as a change.
  if (SameExtensionItem(item, item_)) {
    setNeedsDisplay(true);
    return;
  }
  ++item_changes_;
  item_ = item;
  setToolTip(item_.title);
  setAccessibilityLabel(item_.title);
  badge_->setText(item_.badge_text, item_.badge_background,
                  item_.badge_foreground);
  setNeedsLayout(true);
  layout();
  setNeedsDisplay(true);
}

void HalvexExtensionButton::layout() {
  const NSSize badge = badge_->fittingSizeWithRing();
  badge_->setFrame(NSMakeRect(NSMidX(bounds()) - 0.5, NSMidY(bounds()) - 1.5,
                              badge.width, badge.height));
}

void HalvexExtensionButton::drawRect(NSRect) {
  drawHoverWithRadius(6);
  const NSSize size = bounds().size;
  DrawExtensionIcon(item_.icon,
                    NSMakeRect(std::round((size.width - 14) / 2),
                               std::round((size.height - 14) / 2), 14, 14),
                    item_.enabled ? 1 : 0.45);
  if (!item_.wants_access) {
    return;
  }
  // Placed from the centre, not from a corner, so it keeps its position relative to the centred
  // icon whatever the button's size.
  const NSRect dot =
      NSMakeRect(NSMidX(bounds()) - 10, NSMidY(bounds()) - 10, 7, 7);
  // A disc 10 across in the window's colour goes under the 7 point dot and separates it from the
  // icon.
  NSColor::windowBackgroundColor().set();
  NSBezierPath::bezierPathWithOvalInRect(NSInsetRect(dot, -1.5, -1.5)).fill();
  AccessAmber().set();
  NSBezierPath::bezierPathWithOvalInRect(dot).fill();
}

// Menu.

HalvexExtensionsMenu::HalvexExtensionsMenu()
    : popup_(mac::Make<HalvexBarPopup>()),
      empty_(PanelLineLabel(u"",
                            NSFont::systemFontOfSize(12),
                            NSColor::secondaryLabelColor())),
      disabled_line_(mac::Make<HalvexPanelButton>(1)),
      separator_(mac::Make<HalvexPanelSeparator>()),
      notice_(mac::Make<NSView>(NSMakeRect(0, 0, 8, 8))),
      site_title_(
          PanelLineLabel(u"",
                         NSFont::systemFontOfSize(13, NSFontWeightMedium),
                         NSColor::labelColor())),
      site_detail_(PanelLineLabel(u"",
                                  NSFont::systemFontOfSize(11),
                                  NSColor::secondaryLabelColor())),
      allow_(mac::Make<HalvexPanelButton>(3)),
      settings_(mac::Make<HalvexPanelButton>(0)),
      manage_(mac::Make<HalvexPanelButton>(0)),
      store_(mac::Make<HalvexPanelButton>(0)) {
  popup_->setWidth(kWidth);
  empty_->setAlignment(NSTextAlignmentCenter);
  notice_->setWantsLayer(true);
  notice_->layer()->backgroundColor = AccessAmber();
  notice_->layer()->cornerRadius = 4;
  // The menu owns these buttons and they own their actions, so a strong reference here would be a
  // cycle that keeps the menu alive for good.
  const mac::Weak<HalvexExtensionsMenu> weak(this);
  disabled_line_->setAction(base::BindRepeating(
      [](const mac::Weak<HalvexExtensionsMenu>& weak) {
        // The strong reference lasts for the call, so the menu can't go away while it handles the
        // click.
        if (mac::Strong<HalvexExtensionsMenu> menu = weak.Lock()) {
          menu->toggleDisabled();
        }
      },
      weak));
  // Captures `weak` by reference, which is fine only because it is used within this constructor;
  // the bound callback keeps its own copy.
  const auto command = [&weak](int code) {
    return base::BindRepeating(
        [](const mac::Weak<HalvexExtensionsMenu>& weak, int code) {
          if (mac::Strong<HalvexExtensionsMenu> menu = weak.Lock()) {
            menu->runCommand(code, std::string());
          }
        },
        weak, code);
  };
  allow_->setAction(command(kAllow));
  settings_->setAction(command(kSiteSettings));
  manage_->setAction(command(kManage));
  store_->setAction(command(kStore));
  NSView* content = popup_->content();
  // These views are added once and stay; layoutContent only moves, fills and hides them. The
  // grid's cells are added by layoutCells as needed.
  for (NSView* view : std::initializer_list<NSView*>{
           (empty_.get()), disabled_line_.get(), separator_.get(),
           notice_.get(), site_title_.get(), site_detail_.get(), allow_.get(),
           settings_.get(), manage_.get(), store_.get()}) {
    content->addSubview(view);
  }
}

HalvexExtensionsMenu::~HalvexExtensionsMenu() = default;

void HalvexExtensionsMenu::showUnder(NSView* anchor,
                                     const ShellExtensionsMenu& menu) {
  mac::Strong<HalvexExtensionsMenu> hold(this);
  // Has to come before the layout: it folds the turned-off list again, and layoutContent reads
  // that state.
  close();
  menu_ = menu;
  const double height = layoutContent();
  popup_->setWidth(kWidth);
  popup_->showUnder(anchor, height);
}

void HalvexExtensionsMenu::setMenu(const ShellExtensionsMenu& menu) {
  // A closed menu ignores updates, as showUnder brings a full record of its own. For an equal
  // record the layout is skipped.
  if (!isShown() || SameExtensionsMenu(menu, menu_)) {
    return;
  }
  menu_ = menu;
  // unfolded_ is left alone, so an update doesn't fold a list the user has opened.
  popup_->setHeight(layoutContent());
}

bool HalvexExtensionsMenu::isShown() const {
  return popup_->isShown();
}

NSView* HalvexExtensionsMenu::button() const {
  return popup_->button();
}

void HalvexExtensionsMenu::close() {
  popup_->close();
  // Reset on each close, so the menu opens folded the next time.
  unfolded_ = false;
}

void HalvexExtensionsMenu::toggleDisabled() {
  unfolded_ = !unfolded_;
  // Lays out the stored record again, since folding changes the height and everything below the
  // line.
  popup_->setHeight(layoutContent());
}

void HalvexExtensionsMenu::runCommand(int code, const std::string& id) {
  mac::Strong<HalvexExtensionsMenu> hold(this);
  // Turning an extension on leaves the menu open; the other commands close it before the owner
  // hears of them.
  if (code != kTurnOn) {
    close();
  }
  if (command_) {
    // Runs a copy, so the callback may replace command_ through setCommand without destroying what
    // is running.
    const Command command = command_;
    command.Run(code, id);
  }
}

void HalvexExtensionsMenu::cellClicked(HalvexExtensionCell* cell,
                                       bool context) {
  if (!cell) {
    return;
  }
  mac::Strong<HalvexExtensionsMenu> hold(this);
  // The owner may send a new record while handling the click, and layoutCells could then drop this
  // very cell.
  mac::Strong<HalvexExtensionCell> hold_cell(cell);
  // Copied for the same reason: a reused cell is given another item, and the id has to outlast
  // that.
  const ShellExtensionItem item = cell->item();
  if (item.disabled) {
    // A turned-off extension only answers a primary click, which turns it on; a context click on
    // it does nothing.
    if (!context) {
      runCommand(kTurnOn, item.id);
    }
    return;
  }
  // Read before close(), because outside a window the cell has no screen position and would give
  // an empty rectangle.
  const NSRect icon = cell->iconInScreen();
  if (context) {
    // The context action runs with the menu still open, unlike the primary click below.
    if (context_clicked_) {
      const Clicked clicked = context_clicked_;
      clicked.Run(item.id, icon);
    }
    return;
  }
  close();
  if (clicked_) {
    const Clicked clicked = clicked_;
    clicked.Run(item.id, icon);
  }
}

// Matches the cells to the items by position, reusing those that exist, and returns the y under
// the grid. Cells are tied to a slot and not to an extension, so setItem has to refresh every one
// of them.
double HalvexExtensionsMenu::layoutCells(
    std::vector<mac::Strong<HalvexExtensionCell>>* cells,
    const std::vector<ShellExtensionItem>& items,
    bool show,
    double y) {
  // Surplus cells leave the view as well as the vector; otherwise the popup would go on showing
  // them.
  while (cells->size() > items.size()) {
    cells->back()->removeFromSuperview();
    cells->pop_back();
  }
  const mac::Weak<HalvexExtensionsMenu> weak(this);
  while (cells->size() < items.size()) {
    auto cell = mac::Make<HalvexExtensionCell>(NSMakeRect(0, 0, kCell, kCell));
    ++cells_made_;
    const auto click = [&weak](HalvexExtensionCell* cell, bool context) {
      return base::BindRepeating(
          [](const mac::Weak<HalvexExtensionsMenu>& weak,
             const mac::Weak<HalvexExtensionCell>& weak_cell, bool context) {
            mac::Strong<HalvexExtensionsMenu> menu = weak.Lock();
            // The cell owns this action, so it too is bound weakly, or it would keep itself alive.
            mac::Strong<HalvexExtensionCell> cell = weak_cell.Lock();
            if (menu && cell) {
              menu->cellClicked(cell.get(), context);
            }
          },
          weak, mac::Weak<HalvexExtensionCell>(cell), context);
    };
    cell->setAction(click(cell.get(), false));
    cell->setContextAction(click(cell.get(), true));
    popup_->content()->addSubview(cell.get());
    cells->push_back(std::move(cell));
  }
  for (size_t i = 0; i < items.size(); ++i) {
    HalvexExtensionCell* cell = (*cells)[i].get();
    // Item 5 goes to column 1, row 1: x is 72 + 6 = 78 and y is one cell down. Four cells and 6 on
    // each side fill the width of 300.
    cell->setFrame(NSMakeRect(static_cast<double>(i % kColumns) * kCell + 6,
                              y + static_cast<double>(i / kColumns) * kCell,
                              kCell, kCell));
    cell->setItem(items[i]);
    cell->setHidden(!show);
  }
  // Hidden cells are still filled and placed but take no height, so what follows moves up.
  if (!show) {
    return y;
  }
  // Rounds up: 5 items give (5 + 3) / 4 = 2 rows, 144 high, and no items give 0.
  const size_t rows = (items.size() + kColumns - 1) / kColumns;
  return y + static_cast<double>(rows) * kCell;
}

// Fills and places everything from menu_ and unfolded_, with `y` as the running lower edge, and
// returns the total height. Each section sets its hidden state both ways, because the views still
// carry that of the previous record.
double HalvexExtensionsMenu::layoutContent() {
  double y = 6;
  if (menu_.items.empty()) {
    empty_->setStringValue(menu_.empty_text);
    const double height = PanelLabelHeight(*empty_);
    // Centred in a band 44 high, from 6 to the 50 where the next section starts.
    empty_->setFrame(NSMakeRect(14, 6 + (44 - height) / 2, 272, height));
    empty_->setHidden(false);
    y = 50;
  } else {
    empty_->setHidden(true);
  }
  // Called for an empty list too, since that is what removes the cells of an earlier record.
  y = layoutCells(&cells_, menu_.items, true, y);

  if (!menu_.disabled.empty()) {
    disabled_line_->setText(menu_.disabled_text +
                            (unfolded_ ? u" \u2304" : u" \u203a"));
    // The label leaves out the arrow, and the folded state is given separately.
    disabled_line_->setAccessibilityLabel(menu_.disabled_text);
    disabled_line_->setAccessibilityExpanded(unfolded_);
    const NSSize size = disabled_line_->fittingSize();
    // Long text is cut to 272, the width of 300 less 14 on each side.
    disabled_line_->setFrame(NSMakeRect(14, y + (26 - size.height) / 2,
                                        std::min(size.width, 272.0),
                                        size.height));
    disabled_line_->setHidden(false);
    y += 26;
  } else {
    disabled_line_->setHidden(true);
  }
  // An empty list still goes through here, so leftover cells are removed.
  y = layoutCells(&disabled_cells_, menu_.disabled,
                  unfolded_ && !menu_.disabled.empty(), y);

  separator_->setFrame(NSMakeRect(12, y + 4, 276, 0.5));
  // The line's 0.5 plus 4 above and 4 below.
  y += 8.5;

  // Without a site the whole section is hidden and takes no height. With one, just one button
  // shows: Allow when there are requests, else Settings.
  const bool site = !menu_.site.empty();
  const bool requests = site && menu_.has_requests;
  notice_->setHidden(!requests);
  allow_->setHidden(!requests);
  settings_->setHidden(!site || requests);
  site_title_->setHidden(!site);
  site_detail_->setHidden(!site);
  if (site) {
    HalvexPanelButton* button = requests ? allow_.get() : settings_.get();
    button->setText(requests ? menu_.allow_text : menu_.settings_text);
    // 32 leaves room for the 8 point dot at 14 and a gap of 10.
    const double text_x = requests ? 32 : 14;
    if (requests) {
      notice_->setFrame(NSMakeRect(14, y + 14, 8, 8));
    }
    const NSSize size = button->fittingSize();
    button->setFrame(NSMakeRect(286 - size.width,
                                y + std::round((36 - size.height) / 2),
                                size.width, size.height));
    site_title_->setStringValue(menu_.site_title);
    site_detail_->setStringValue(menu_.site_detail);
    site_detail_->setToolTip(menu_.site_detail);
    const double title_height = PanelLabelHeight(*site_title_);
    const double detail_height = PanelLabelHeight(*site_detail_);
    // A button 60 wide starts at 226, so beside a dot the text gets 226 - 10 - 32 = 184. A very
    // wide button leaves 0, never a negative width.
    const double text_width =
        std::max(0.0, button->frame().origin.x - 10 - text_x);
    // Centres the two lines as one block: heights of 16 and 14 leave 6 of the 36, so the title
    // starts 3 down.
    const double top = y + std::round((36 - title_height - detail_height) / 2);
    site_title_->setFrame(NSMakeRect(text_x, top, text_width, title_height));
    site_detail_->setFrame(
        NSMakeRect(text_x, top + title_height, text_width, detail_height));
    y += 36;
  }

  manage_->setText(menu_.manage_text);
  store_->setText(menu_.store_text);
  const NSSize manage = manage_->fittingSize();
  const NSSize store = store_->fittingSize();
  manage_->setFrame(NSMakeRect(14, y + 4, manage.width, manage.height));
  store_->setFrame(
      NSMakeRect(286 - store.width, y + 4, store.width, store.height));
  // The taller button sets the row's height: with 20 and 22 the menu ends at y + 4 + 22 + 4 + 6 =
  // y + 36.
  return y + 4 + std::max(manage.height, store.height) + 4 + 6;
}

}  // namespace halvex

/*
 * Builds the site information popup and keeps it in step with its record, folds and place on
 * screen. A show closes the previous one, stores the record, window and anchor, measures the
 * content, opens the popup at that height and fits the scroll view to it. Refreshes and fold
 * changes measure again but keep the folds. Measuring replaces the document's views with new ones
 * built from the record and the set of unfolded ids, so state that must outlive a layout lives in
 * those two. Clicks return through callbacks with weak panel references and either change a fold
 * or go to the owner's action callback.
 */
#include "halvex/browser/ui/mac/shell_site_info_panel_mac.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "base/functional/bind.h"
#include "halvex/browser/ui/mac/shell_site_info_rows_mac.h"
#include "mac/appkit/ns_control.h"
#include "mac/appkit/ns_window.h"
#include "mac/foundation/ns_log.h"

namespace halvex {

namespace {

constexpr double kHeaderHeight = 34;
constexpr double kSeparatorWidth = 312;
constexpr double kRowWidth = 328;
constexpr double kChildWidth = 296;
const char kClosePressedSelector[] = "closePressed:";

bool Logging() {
  // The variable is read on each call, so logging can be switched while the process runs; being
  // set is enough, whatever its value.
  return std::getenv("HALVEX_SITE_INFO_LOG") != nullptr;
}

// Rows of these kinds stay above the "more" fold: layout() puts the fold before the first row of
// section 0 for which this is false.
bool IsRequestOrNote(const ShellSiteInfoRow& row) {
  return row.kind == kSiteInfoRowRequest || row.kind == kSiteInfoRowReload;
}

}  // namespace

void HalvexSiteInfoSeparator::drawRect(NSRect) {
  NSColor::labelColor().colorWithAlphaComponent(0.12).set();
  NSBezierPath::bezierPathWithRect(bounds()).fill();
}

HalvexSiteInfoPanel::HalvexSiteInfoPanel()
    : popup_(mac::Make<HalvexBarPopup>()),
      scroll_(mac::Make<NSScrollView>(NSMakeRect(0, 0, kWidth, 0))),
      doc_(mac::Make<HalvexSiteInfoFlippedView>(NSMakeRect(0, 0, kWidth, 0))) {
  popup_->setWidth(kWidth);
  popup_->setGuardsFromPictureInPicture(true);
  popup_->setTakesKeyboard(false);
  scroll_->setDrawsBackground(false);
  scroll_->setHasVerticalScroller(true);
  scroll_->setAutohidesScrollers(true);
  scroll_->setBorderType(NSBorderType::kNoBorder);
  scroll_->setScrollerStyle(NSScrollerStyle::kOverlay);
  scroll_->setDocumentView(doc_.get());
  popup_->content()->addSubview(scroll_.get());
  // The panel owns the popup, which holds this callback, so a strong reference here would form a
  // cycle and keep the panel from being destroyed.
  popup_->setClosed(base::BindRepeating(
      [](const mac::Weak<HalvexSiteInfoPanel>& weak) {
        if (mac::Strong<HalvexSiteInfoPanel> panel = weak.Lock()) {
          panel->PopupClosed();
        }
      },
      mac::Weak<HalvexSiteInfoPanel>(this)));
}

HalvexSiteInfoPanel::~HalvexSiteInfoPanel() {
  // Destruction never reports a close.
  popup_->setClosed({});
  popup_->close();
}

void HalvexSiteInfoPanel::showUnderRect(NSRect screen_anchor,
                                        NSWindow* window,
                                        const ShellSiteInfo& info) {
  Show(screen_anchor, window, info, /*centered=*/false);
}

void HalvexSiteInfoPanel::showCenteredInRect(NSRect screen_area,
                                             NSWindow* window,
                                             const ShellSiteInfo& info) {
  Show(screen_area, window, info, /*centered=*/true);
}

void HalvexSiteInfoPanel::Show(NSRect rect,
                               NSWindow* window,
                               const ShellSiteInfo& info,
                               bool centered) {
  // Closing an open panel runs the owner's closed callback, which may drop the last reference; the
  // hold keeps the members valid until the show ends.
  mac::Strong<HalvexSiteInfoPanel> hold(this);
  close();
  if (!window) {
    return;
  }
  // layout() takes its limit from maxHeight(), which reads centered_, parent_ and
  // anchor_in_screen_, so they are set before it. shown_ must be set after close(), whose callback
  // resets it.
  centered_ = centered;
  parent_ = mac::Weak<NSWindow>(window);
  anchor_in_screen_ = rect;
  info_ = info;
  unfolded_.clear();
  shown_ = true;
  applyMode();
  const double height = layout();
  if (centered) {
    popup_->showCenteredInRect(rect, window, height);
  } else {
    popup_->showUnderRect(rect, window, height);
  }
  fitScroll(height);
}

// Only the popup moves; a height limit that follows from the new area takes effect at the next
// layout.
void HalvexSiteInfoPanel::moveCenteredToRect(NSRect screen_area) {
  if (!isShown() || !centered_) {
    return;
  }
  anchor_in_screen_ = screen_area;
  popup_->moveCenteredToRect(screen_area);
}

void HalvexSiteInfoPanel::setInfo(const ShellSiteInfo& info) {
  if (!isShown()) {
    return;
  }
  info_ = info;
  applyMode();
  Relayout();
}

bool HalvexSiteInfoPanel::isShown() const {
  // shown_ is already true while Show() lays out, before the popup is up, so the popup is asked
  // too.
  return shown_ && popup_->isShown();
}

int HalvexSiteInfoPanel::tabId() const {
  // info_ is not cleared on close, so this still gives the last record's tab afterwards.
  return info_.tab_id;
}

void HalvexSiteInfoPanel::close() {
  popup_->close();
}

void HalvexSiteInfoPanel::closePressed() {
  close();
}

bool HalvexSiteInfoPanel::performAction(SEL action, NSObject* sender) {
  if (action == SEL(kClosePressedSelector)) {
    closePressed();
    return true;
  }
  return NSObject::performAction(action, sender);
}

void HalvexSiteInfoPanel::PopupClosed() {
  if (!shown_) {
    return;
  }
  // Cleared before the callback runs, so a close() made from inside it ends at the check above and
  // each show reports one close.
  shown_ = false;
  unfolded_.clear();
  if (closed_) {
    // The callback may call setClosed() or release the panel, which would destroy closed_ in
    // mid-run; the copy stays valid.
    const base::RepeatingClosure closed = closed_;
    closed.Run();
  }
}

void HalvexSiteInfoPanel::applyMode() {
  popup_->setPersistent(info_.request_mode);
  popup_->setIgnoresEscape(info_.request_mode);
}

double HalvexSiteInfoPanel::maxHeight() const {
  mac::Strong<NSWindow> window = parent_.Lock();
  if (!window) {
    return kMaxHeightWithoutWindow;
  }
  if (centered_) {
    // An area 700 high gives 652; one 100 high gives 52, which is raised to 120.
    return std::max(NSHeight(anchor_in_screen_) - 48, 120.0);
  }
  // Screen y grows upwards, so the room runs from the anchor's lower edge down to the window's:
  // 820 - 100 - 24 = 696.
  return std::max(NSMinY(anchor_in_screen_) - NSMinY(window->frame()) - 24,
                  120.0);
}

void HalvexSiteInfoPanel::Report(const std::string& row_id,
                                 int action,
                                 int value,
                                 int index) {
  // The owner may replace action_ or release the panel while handling the report, so both a copy
  // of the callback and the panel are held.
  if (action_) {
    mac::Strong<HalvexSiteInfoPanel> hold(this);
    const Action report = action_;
    report.Run(row_id, action, value, index);
  }
}

void HalvexSiteInfoPanel::FoldChanged(const std::string& row_id,
                                      bool unfolded) {
  if (unfolded) {
    unfolded_.insert(row_id);
  } else {
    unfolded_.erase(row_id);
  }
  Relayout();
}

void HalvexSiteInfoPanel::Relayout() {
  // layout() must come first: it returns the clipped height that the popup and the scroll view
  // then share.
  const double height = layout();
  popup_->setWidth(kWidth, height);
  fitScroll(height);
}

void HalvexSiteInfoPanel::AddSeparator(double y) {
  auto separator =
      mac::Make<HalvexSiteInfoSeparator>(NSMakeRect(14, y, kSeparatorWidth, 1));
  doc_->addSubview(separator.get());
}

double HalvexSiteInfoPanel::LayoutHeader(double y) {
  auto header = mac::Make<HalvexSiteInfoFlippedView>(
      NSMakeRect(0, y, kWidth, kHeaderHeight));
  const NSColor tint =
      info_.danger ? NSColor::systemRedColor() : NSColor::secondaryLabelColor();
  // The icon and the close button both centre on y 17, half the header's 34: 9 + 16 / 2 and 6 + 22
  // / 2.
  auto icon = mac::Make<NSImageView>(NSMakeRect(14, 9, 16, 16));
  icon->setImage(NSImage::imageWithSystemSymbolName(
      "globe", NSImageSymbolConfiguration{14, NSFontWeightMedium}));
  icon->setImageScaling(NSImageScaling::kNone);
  icon->setContentTintColor(tint);
  header->addSubview(icon.get());
  const bool close_button = info_.request_mode;
  if (close_button) {
    auto button = mac::Make<NSButton>(NSMakeRect(308, 6, 22, 22));
    button->setBordered(false);
    button->setImageOnly(true);
    button->setImage(NSImage::imageWithSystemSymbolName(
        "xmark", NSImageSymbolConfiguration{11, NSFontWeightSemibold}));
    button->setContentTintColor(NSColor::secondaryLabelColor());
    button->setToolTip(info_.close_text);
    button->setAccessibilityLabel(info_.close_text);
    button->setTarget(this);
    button->setAction(SEL(kClosePressedSelector));
    header->addSubview(button.get());
  }
  mac::Strong<NSTextField> title = PanelLineLabel(
      info_.title, NSFont::systemFontOfSize(13, NSFontWeightSemibold),
      info_.danger ? NSColor::systemRedColor() : NSColor::labelColor());
  const double title_height = std::ceil(title->fittingSize().height);
  // Beside the close button at 308 the title ends at 40 + 260 = 300; without it, at 40 + 286 =
  // 326, in line with the separators' right end (14 + 312).
  title->setFrame(NSMakeRect(40, std::round((kHeaderHeight - title_height) / 2),
                             close_button ? 260 : 286, title_height));
  header->addSubview(title.get());
  doc_->addSubview(header.get());
  return y + kHeaderHeight;
}

double HalvexSiteInfoPanel::LayoutSectionTitle(
    const ShellSiteInfoSection& section,
    double y) {
  // An untitled section takes no height here, and its button is not placed either.
  if (section.title.empty()) {
    return y;
  }
  mac::Strong<NSTextField> label = PanelLineLabel(
      section.title, NSFont::systemFontOfSize(11, NSFontWeightSemibold),
      NSColor::secondaryLabelColor());
  const double label_height = std::ceil(label->fittingSize().height);
  if (section.button.label.empty()) {
    label->setFrame(NSMakeRect(14, y + 2, kSeparatorWidth, label_height));
    doc_->addSubview(label.get());
    return y + label_height + 6;
  }
  auto button =
      mac::Make<HalvexSiteInfoButton>(section.button.label, 1, 11, 9, 20);
  button->sizeToFit();
  const double button_width = button->frame().size.width;
  const double button_x = 326 - button_width;
  button->setFrame(NSMakeRect(button_x, y + 2, button_width, 20));
  // The empty row id tells the owner that the report comes from a section's button and not from a
  // row.
  button->setAction(base::BindRepeating(
      [](const mac::Weak<HalvexSiteInfoPanel>& weak, int action) {
        if (mac::Strong<HalvexSiteInfoPanel> panel = weak.Lock()) {
          panel->Report(std::string(), action, 0, 0);
        }
      },
      mac::Weak<HalvexSiteInfoPanel>(this), section.button.action));
  // The title ends 8 before the button: a button 60 wide starts at 266, so the title is 244 wide
  // and ends at 258. A very wide button would make the width negative, hence the floor of 0.
  label->setFrame(NSMakeRect(14, y + 2 + std::round((20 - label_height) / 2),
                             std::max(0.0, button_x - 22), label_height));
  doc_->addSubview(label.get());
  doc_->addSubview(button.get());
  return y + 20 + 6;
}

double HalvexSiteInfoPanel::PlaceRow(const ShellSiteInfoRow& row,
                                     bool fold,
                                     double y) {
  const bool unfolded = unfolded_.count(row.id) > 0;
  auto view = mac::Make<HalvexSiteInfoRowView>(row, /*child=*/false, fold);
  view->setUnfolded(unfolded);
  view->setAct(base::BindRepeating(
      [](const mac::Weak<HalvexSiteInfoPanel>& weak, const std::string& id,
         int action, int value, int index) {
        mac::Strong<HalvexSiteInfoPanel> panel = weak.Lock();
        if (!panel) {
          return;
        }
        // Action 0 means a fold change, with the new state in value, and is handled here instead
        // of being reported.
        if (action != 0) {
          panel->Report(id, action, value, index);
        } else {
          panel->FoldChanged(id, value != 0);
        }
      },
      mac::Weak<HalvexSiteInfoPanel>(this), row.id));
  // Request rows span the full 340; the others run from 6 to 334, the same inset on both sides.
  const bool request = row.kind == kSiteInfoRowRequest;
  const double width = request ? kWidth : kRowWidth;
  const double height = view->layoutWithWidth(width);
  view->setFrame(NSMakeRect(request ? 0 : 6, y, width, height));
  doc_->addSubview(view.get());
  y += height;
  // The "more" fold stops here as well: what it hides is not its children but the rows that
  // layout() places after it.
  if (!unfolded || fold || row.children.empty()) {
    return y;
  }
  for (const ShellSiteInfoRow& child : row.children) {
    auto child_view =
        mac::Make<HalvexSiteInfoRowView>(child, /*child=*/true, false);
    child_view->setAct(base::BindRepeating(
        [](const mac::Weak<HalvexSiteInfoPanel>& weak, const std::string& id,
           int action, int value, int index) {
          mac::Strong<HalvexSiteInfoPanel> panel = weak.Lock();
          // A child's fold change stays in the child.
          if (panel && action != 0) {
            panel->Report(id, action, value, index);
          }
        },
        mac::Weak<HalvexSiteInfoPanel>(this), child.id));
    const double child_height = child_view->layoutWithWidth(kChildWidth);
    // 38 + 296 = 334, so children are indented on the left but share their parent's right edge.
    child_view->setFrame(NSMakeRect(38, y, kChildWidth, child_height));
    doc_->addSubview(child_view.get());
    y += child_height;
  }
  return y + 4;
}

double HalvexSiteInfoPanel::layout() {
  while (!doc_->subviews().empty()) {
    // The local reference keeps the view alive until its removal has finished.
    mac::Strong<NSView> last = doc_->subviews().back();
    last->removeFromSuperview();
  }
  double y = LayoutHeader(6);

  const bool more_applies = info_.request_mode && !info_.more_title.empty();
  const bool more_open = unfolded_.count(kMoreId) > 0;
  ShellSiteInfoRow more;
  if (more_applies) {
    more.id = kMoreId;
    more.kind = kSiteInfoRowPlain;
    more.icon = 5;
    more.title = info_.more_title;
    more.detail = info_.more_detail;
  }
  bool more_placed = false;
  bool stop = false;
  // Places the "more" fold between separators; false when it is shut and
  // nothing may follow it.
  const auto place_more = [&]() {
    // The line is 1 high and fills y + 5 to y + 6, so the next row starts directly below it.
    AddSeparator(y + 5);
    y += 6;
    y = PlaceRow(more, /*fold=*/true, y);
    more_placed = true;
    if (!more_open) {
      return false;
    }
    AddSeparator(y + 5);
    y += 6;
    return true;
  };

  for (size_t s = 0; s < info_.sections.size() && !stop; ++s) {
    const ShellSiteInfoSection& section = info_.sections[s];
    if (s == 0) {
      if (!info_.internal) {
        AddSeparator(y);
        y += 6;
      }
    } else {
      AddSeparator(y + 5);
      y += 6;
    }
    y = LayoutSectionTitle(section, y);
    for (const ShellSiteInfoRow& row : section.rows) {
      // With rows request:0, request:1 and perm:camera, the fold goes in before perm:camera. If it
      // is shut, that row and all later sections are skipped; if open, the loop carries on with
      // the same row.
      if (more_applies && !more_placed && s == 0 && !IsRequestOrNote(row) &&
          !place_more()) {
        stop = true;
        break;
      }
      y = PlaceRow(row, /*fold=*/false, y);
    }
    // Reached when section 0 has no rows or only request and reload rows, so that the fold still
    // comes before section 1.
    if (!stop && more_applies && !more_placed && s == 0 && !place_more()) {
      stop = true;
    }
  }
  y += 6;
  // The document keeps its full height even when the returned one is smaller; the difference is
  // what scrolls.
  doc_->setFrame(NSMakeRect(0, 0, kWidth, y));
  const double limit = maxHeight();
  if (Logging()) {
    NSLog("site info panel: laid out %lu views, content %.0f, max %.0f",
          static_cast<unsigned long>(doc_->subviews().size()), y, limit);
  }
  return std::min(limit, y);
}

void HalvexSiteInfoPanel::fitScroll(double height) {
  scroll_->setFrame(NSMakeRect(0, 0, kWidth, height));
  // The document view is flipped, so {0, 0} is its top; a refresh or fold change also scrolls back
  // there.
  scroll_->contentView()->scrollToPoint({0, 0});
  if (Logging()) {
    NSLog("site info panel: height %.0f doc %s content %s rows %lu", height,
          NSStringFromRect(doc_->frame()).c_str(),
          NSStringFromRect(popup_->content()->frame()).c_str(),
          static_cast<unsigned long>(doc_->subviews().size()));
  }
}

}  // namespace halvex

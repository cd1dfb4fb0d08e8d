/*
 * Decides whether a drag over a page area can be dropped there, shows a shared hint while it
 * hovers, and hands an accepted drop to the delegate. The takes method is the one gate:
 * draggingUpdated asks it before choosing hint and operation, and performDragOperation asks again
 * to copy out the payload. Before that, setZone has to supply the area and the tabs a dragged row
 * is compared with. The hint may be missing, but without a delegate a drop is refused.
 */
#include "halvex/browser/ui/mac/shell_page_drop_zones_mac.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

#include "base/functional/bind.h"
#include "base/location.h"
#include "halvex/browser/core/halvex_ui_util.h"
#include "halvex/browser/window/shell_drag_payload.h"
#include "halvex/browser/window/shell_view_delegates.h"
#include "mac/appkit/ns_text.h"
#include "mac/foundation/ns_run_loop.h"
#include "mac/foundation/ns_url.h"
#include "mac/user_defaults.h"

namespace halvex {

namespace {

constexpr int32_t kFolderRowKind = 2;

// Schemes a page must never be opened with from a drop: the address would
// run in the pane's page.
bool IsScriptScheme(const std::u16string& scheme) {
  static constexpr char16_t kJavascript[] = u"javascript";
  // The array size counts the terminating null, so 11 - 1 leaves the ten letters to match.
  if (scheme.size() != std::size(kJavascript) - 1) {
    return false;
  }
  for (size_t i = 0; i < scheme.size(); ++i) {
    char16_t c = scheme[i];
    // Folds ASCII capitals alone, whatever the locale, so "JAVASCRIPT" matches too.
    if (c >= 'A' && c <= 'Z') {
      c = c - 'A' + 'a';
    }
    if (c != kJavascript[i]) {
      return false;
    }
  }
  return true;
}

}  // namespace

std::string SidebarRowsPasteboardType() {
  return mac::MainBundleIdentifier() + ".sidebar.rows";
}

// Hint.

HalvexPageDropHint::HalvexPageDropHint() {
  // Stays hidden until a zone accepts a drag and shows it.
  setHidden(true);
}

void HalvexPageDropHint::setLabel(const std::u16string& label) {
  label_ = label;
  setNeedsDisplay(true);
}

void HalvexPageDropHint::drawRect(NSRect) {
  const NSColor accent = NSColor::controlAccentColor();
  // The inset leaves room for the stroke, which is centred on the path. A 300 by 200 view gets a
  // 292 by 192 frame.
  const NSRect inset = NSInsetRect(bounds(), 4, 4);
  NSBezierPath frame = NSBezierPath::bezierPathWithRoundedRect(inset, 10, 10);
  accent.colorWithAlphaComponent(0.16).set();
  frame.fill();
  frame.lineWidth = 2;
  accent.setStroke();
  frame.stroke();
  if (label_.empty()) {
    return;
  }
  NSTextAttributes attributes;
  attributes.font = NSFont::systemFontOfSize(13, NSFontWeightSemibold);
  attributes.color = NSColor::whiteColor();
  const NSSize size = mac::SizeOfText(label_, attributes.font);
  // Room for 10 points beside the text and 4 above and below, which the text rectangle steps over
  // again. A corner radius of h / 2 makes the capsule's ends half circles.
  const double w = size.width + 20;
  const double h = size.height + 8;
  const NSRect capsule =
      NSMakeRect(NSMidX(inset) - w / 2, NSMidY(inset) - h / 2, w, h);
  accent.set();
  NSBezierPath::bezierPathWithRoundedRect(capsule, h / 2, h / 2).fill();
  mac::DrawTextInRect(label_, attributes,
                      NSMakeRect(NSMinX(capsule) + 10, NSMinY(capsule) + 4,
                                 size.width, size.height));
}

// Zone.

HalvexPageDropZone::HalvexPageDropZone() {
  registerForDraggedTypes({SidebarRowsPasteboardType(), NSPasteboardTypeURL});
}

HalvexPageDropZone::~HalvexPageDropZone() = default;

void HalvexPageDropZone::setZone(const ShellPageDropZone& zone,
                                 int pane_tab,
                                 int other_tab) {
  zone_ = zone;
  pane_tab_ = pane_tab;
  other_tab_ = other_tab;
}

// Sidebar rows win over a URL when the pasteboard offers both. The outputs are written just on
// success, either may be null, and a URL drag leaves rows untouched.
bool HalvexPageDropZone::takes(NSDraggingInfo* info,
                               std::vector<ShellRow>* rows,
                               std::u16string* url) const {
  NSPasteboard* pasteboard = info ? info->draggingPasteboard() : nullptr;
  if (!pasteboard) {
    return false;
  }
  const std::vector<std::string> types = pasteboard->types();
  if (std::find(types.begin(), types.end(), SidebarRowsPasteboardType()) !=
      types.end()) {
    // The pasteboard type merely announces rows; the rows themselves come from shared drag state.
    // Exactly one is accepted, so an empty list is refused as well, with no fallback to a URL.
    const std::vector<ShellRow>& dragged = ShellDraggedRows();
    if (dragged.size() != 1 || dragged[0].kind == kFolderRowKind ||
        dragged[0].split_tab_id != 0) {
      return false;
    }
    if (rows) {
      *rows = dragged;
    }
    return true;
  }
  std::u16string text = pasteboard->stringForType(NSPasteboardTypeURL);
  // Some drags carry a URL object without its text; the first such object is used.
  if (text.empty()) {
    const std::vector<mac::Strong<NSURL>> urls = pasteboard->readURLs();
    if (!urls.empty()) {
      text = urls[0]->absoluteString();
    }
  }
  mac::Strong<NSURL> parsed = NSURL::URLWithString(text);
  // A script address would run in the pane's page rather than open one.
  if (!parsed || parsed->scheme().empty() || parsed->isFileURL() ||
      IsScriptScheme(parsed->scheme())) {
    return false;
  }
  if (url) {
    *url = std::move(text);
  }
  return true;
}

NSDragOperation HalvexPageDropZone::draggingEntered(NSDraggingInfo* info) {
  return draggingUpdated(info);
}

NSDragOperation HalvexPageDropZone::draggingUpdated(NSDraggingInfo* info) {
  std::vector<ShellRow> rows;
  if (!takes(info, &rows, nullptr)) {
    HideHint();
    return NSDragOperationNone;
  }
  // Zero covers both a URL drag and a row without a tab. It is kept out of the comparisons because
  // pane_tab_ and other_tab_ are zero too when unset. With panes 11 and 22, row 22 is refused over
  // its own pane and swaps over the other.
  const int tab = rows.empty() ? 0 : rows[0].tab_id;
  if (tab != 0 && tab == pane_tab_) {
    HideHint();
    return NSDragOperationNone;
  }
  if (HalvexPageDropHint* hint = hint_.get()) {
    // Only a page of the other pane swaps; a drag without a tab (a URL, or
    // a row that is no open page) opens what it carries.
    hint->setLabel(tab != 0 && tab == other_tab_
                       ? Localized(u"Swap Panes", u"交换左右")
                       : zone_.label);
    hint->setFrame(NSMakeRect(zone_.hint.x(), zone_.hint.y(),
                              zone_.hint.width(), zone_.hint.height()));
    hint->setHidden(false);
    hint->setNeedsDisplay(true);
  }
  // Move is preferred whenever the source allows it, even for a URL.
  return info->draggingSourceOperationMask() & NSDragOperationMove
             ? NSDragOperationMove
             : NSDragOperationCopy;
}

void HalvexPageDropZone::draggingExited(NSDraggingInfo*) {
  HideHint();
}

// Covers a drag that ends without first leaving the zone.
void HalvexPageDropZone::draggingEnded(NSDraggingInfo*) {
  HideHint();
}

void HalvexPageDropZone::HideHint() {
  if (HalvexPageDropHint* hint = hint_.get()) {
    hint->setHidden(true);
  }
}

bool HalvexPageDropZone::performDragOperation(NSDraggingInfo* info) {
  // Comes before the checks, so the hint goes on a refused drop too.
  HideHint();
  std::vector<ShellRow> rows;
  std::u16string url;
  if (!delegate_ || !takes(info, &rows, &url)) {
    return false;
  }
  // The shell window acts once the drag is over.
  mac::DispatchAsyncMain(
      FROM_HERE, base::BindOnce(
                     [](mac::Weak<HalvexPageDropZone> zone, int kind,
                        std::vector<ShellRow> rows, std::u16string url) {
                       // Zone and delegate are looked at when the task runs, since either may have
                       // gone after the drop. The kind was copied at the drop, so a later setZone
                       // on the same zone does not change what is reported.
                       if (zone && zone->delegate()) {
                         zone->delegate()->OnPageDrop(kind, rows, url);
                       }
                     },
                     mac::Weak<HalvexPageDropZone>(this), zone_.kind,
                     std::move(rows), std::move(url)));
  // Reports that the drop was accepted; the delegate has not acted on it yet.
  return true;
}

}  // namespace halvex

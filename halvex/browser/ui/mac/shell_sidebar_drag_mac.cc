// Drag and drop over the sidebar: the outline as the source of row drags
// and the destination of rows and links, the drop hint, auto-scroll, the
// drop itself, and carrying rows into other spaces while dragging.
#include "halvex/browser/ui/mac/shell_sidebar_drag_mac.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <utility>

#include "base/functional/bind.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/utf_string_conversions.h"
#include "halvex/browser/core/halvex_ui_util.h"
#include "halvex/browser/ui/mac/shell_sidebar_content_mac.h"
#include "halvex/browser/ui/mac/shell_sidebar_slide_mac.h"
#include "halvex/browser/window/shell_drag_payload.h"
#include "halvex/browser/window/shell_view_delegates.h"
#include "mac/appkit/ns_alert.h"
#include "mac/appkit/ns_event.h"
#include "mac/appkit/ns_text.h"
#include "mac/appkit/ns_window.h"
#include "mac/foundation/ns_url.h"
#include "mac/user_defaults.h"

namespace halvex {

namespace {

// Handles a drag in three stages: measuring, choosing and acting. Hovering over the list measures
// its rows into drop_list_ and drop_items_, and validation stores the outcome that
// outlineViewAcceptDrop reads when the button is let go. drag_origin_ and drop_taken_ span the
// whole drag: one that ends untaken in a space other than its first goes back there through
// returnToSpace. One-shot timers step between spaces at the side edges and open a space hovered in
// the bar, while a repeating one polls the mouse button to notice the end. Moves that would reopen
// tabs under another profile wait for a sheet.
constexpr char kUrlType[] = "public.url";
constexpr char kStringType[] = "public.utf8-plain-text";
constexpr char kUrlNameType[] = "public.url-name";
// Width of the strip at each side, in view coordinates, where a held drag steps to the
// neighbouring space. The plain double delays that follow are in seconds.
constexpr double kEdgeZone = 16;
constexpr double kEdgeFirst = 0.5;
constexpr double kEdgeRepeat = 0.8;
// Shared by the spring and edge timers: when one fires during a slide, it tries again after this
// pause instead of dropping the step.
constexpr double kRetryWhileSliding = 0.3;
constexpr double kSpringDelay = 0.8;
constexpr double kWatchInterval = 0.1;
// With kReturnRetry this bounds the wait for a running slide: ten retries 150 ms apart, so about
// 1.5 seconds before the return is given up.
constexpr int32_t kReturnTries = 10;
constexpr base::TimeDelta kReturnRetry = base::Milliseconds(150);

bool Logging() {
  // Only the presence of the variable counts, so setting it to an empty value also turns logging
  // on.
  return std::getenv("HALVEX_SIDEBAR_LOG") != nullptr;
}

std::string RowsType() {
  // Built from the bundle identifier, so the type differs between applications with different
  // identifiers and their rows are not taken for ours.
  return mac::MainBundleIdentifier() + ".sidebar.rows";
}

bool Offers(const NSPasteboard* pasteboard, const std::string& type) {
  const std::vector<std::string> types = pasteboard->types();
  return std::find(types.begin(), types.end(), type) != types.end();
}

std::vector<ShellRow> RowsOf(const SidebarItems& items) {
  std::vector<ShellRow> rows;
  rows.reserve(items.size());
  for (const auto& item : items) {
    rows.push_back(item->row());
  }
  return rows;
}

// The links of a pasteboard in item order, each with the name its own item
// carries (empty without one).
std::vector<std::pair<std::u16string, std::u16string>> DroppedLinks(
    const NSPasteboard* pasteboard) {
  std::vector<std::pair<std::u16string, std::u16string>> links;
  for (const mac::Strong<NSPasteboardItem>& item :
       pasteboard->pasteboardItems()) {
    // The web type is tried before the file type, and the break keeps it to one link per item even
    // when an item carries both. A string that yields no URL falls through to the next type.
    for (const char* type : {NSPasteboardTypeURL, NSPasteboardTypeFileURL}) {
      if (mac::Strong<NSURL> url =
              NSURL::URLWithString(item->stringForType(type))) {
        links.emplace_back(url->absoluteString(),
                           item->stringForType(kUrlNameType));
        break;
      }
    }
  }
  return links;
}

}  // namespace

// Turns a measured target into plain geometry without touching a view. The container tint is
// independent of the rest, so it can accompany either the outline around a row or the insertion
// line; exactly one of those two is chosen. With a width of 240, f is 232.
DropHintLook SidebarDropHintLook(const ShellDropList& list,
                                 const ShellDropTarget& target,
                                 double width) {
  DropHintLook look;
  const double f = width - 8;
  const auto count = static_cast<int32_t>(list.rows.size());
  // Container and row are indexes into list.rows and are range-checked, so a negative or stale
  // index draws no tint and falls back to the line.
  if (target.container >= 0 && target.container < count) {
    float top = 0;
    float bottom = 0;
    DropRowSpan(list, target.container, &top, &bottom);
    // Stretches the tint to include the insertion line when that lies below the container's
    // measured span; max keeps it from shrinking.
    if (target.kind == 2) {
      bottom = std::max(bottom, target.line_y + 4);
    }
    // Each level indents by 8. At width 240 a container on level 1 starts at x 16 and its tint is
    // 232 - 16 = 216 wide. The max below keeps a deep level in a narrow sidebar from giving a
    // negative width.
    const double x = list.rows[target.container].level * 8 + 8;
    look.tint = true;
    look.tint_rect = NSMakeRect(x, top, std::max(f - x, 0.0), bottom - top);
  }
  if ((target.kind == 1 || target.kind == 3) && target.row >= 0 &&
      target.row < count) {
    const ShellDropRow& row = list.rows[target.row];
    look.outline = true;
    look.outline_rect = NSMakeRect(8, row.top, width - 16, row.height);
    look.label_right = f - 6;
    look.label_y = row.top + row.height * 0.5;
  } else {
    // Also reached by kinds 1 and 3 when their row is out of range. A line on level 1 at width 240
    // runs from 26 to 230.
    look.line = true;
    look.line_y = target.line_y;
    look.line_start = target.level * 8 + 18;
    look.line_end = f - 2;
    look.label_right = f;
    look.label_y = target.line_y;
  }
  return look;
}

// The order of the tests is the rule: a split wins over everything, private favorites are refused
// even if nothing would change, and an unchanged position is settled before rows and links are
// told apart. For example, split with two rows gives kSplitOther, whatever the other facts say.
SidebarDropCase SidebarDropCaseFor(const SidebarDropFacts& facts) {
  if (facts.split) {
    if (facts.rows == 1) {
      return SidebarDropCase::kSplitRow;
    }
    // A link can only split when it comes from outside the outline, since rows of the outline put
    // their URL on the pasteboard as well.
    if (!facts.from_outline && facts.urls == 1) {
      return SidebarDropCase::kSplitUrl;
    }
    return SidebarDropCase::kSplitOther;
  }
  if (facts.into_favorites && facts.private_mode) {
    return SidebarDropCase::kPrivateFavorites;
  }
  if (facts.no_change) {
    return SidebarDropCase::kNoChange;
  }
  if (facts.rows == 0) {
    return SidebarDropCase::kUrls;
  }
  if (facts.into_favorites) {
    return SidebarDropCase::kRowsIntoFavorites;
  }
  return facts.all_tabs ? SidebarDropCase::kTabsIntoTabs
                        : SidebarDropCase::kRowsIntoTabs;
}

// Only plain links depend on the count. An unchanged position counts as taken, matching the true
// that outlineViewAcceptDrop returns for it.
bool SidebarDropCaseTaken(SidebarDropCase drop_case, size_t urls) {
  switch (drop_case) {
    case SidebarDropCase::kSplitOther:
    case SidebarDropCase::kPrivateFavorites:
      return false;
    case SidebarDropCase::kUrls:
      return urls > 0;
    default:
      return true;
  }
}

// Collects the titles of the rows whose open tab is affected by a move, in row order. A favorite
// with tab_id 7 is counted when it goes into the tabs but not otherwise, while a tab row is
// counted in both cases.
std::vector<std::u16string> SidebarReopenTitles(
    const std::vector<ShellRow>& rows,
    bool into_tabs) {
  std::vector<std::u16string> titles;
  for (const ShellRow& row : rows) {
    if (row.kind == kShellRowTab || (into_tabs && row.tab_id != 0)) {
      titles.push_back(row.title);
    }
  }
  return titles;
}

// True only when there is something to reopen, both indexes are valid and differ, and the two
// spaces have different profiles. The bounds are checked before indexing because callers may pass
// -1 for an unknown space.
bool SidebarMoveReopens(const std::vector<ShellSpaceRow>& spaces,
                        int64_t origin,
                        int64_t target,
                        size_t titles) {
  const auto count = static_cast<int64_t>(spaces.size());
  if (titles == 0 || origin < 0 || target < 0 || origin >= count ||
      target >= count || origin == target) {
    return false;
  }
  return spaces[origin].profile != spaces[target].profile;
}

// Builds the wording only; showing it is left to askBeforeReopening. One title is quoted by name,
// other counts are given as a number: three titles and a space named Work give “3 Tabs Will Reopen
// in “Work””.
SidebarReopenQuestion SidebarReopenQuestionFor(
    const std::vector<std::u16string>& titles,
    const ShellSpaceRow& space,
    bool chinese) {
  SidebarReopenQuestion question;
  const std::u16string& s = space.name;
  const std::u16string& p = space.profile_name;
  const std::u16string n = base::NumberToString16(titles.size());
  // The guard keeps an empty list from being indexed; the count form is used in that case.
  const std::u16string t = titles.empty() ? std::u16string() : titles[0];
  if (chinese) {
    question.message = titles.size() == 1
                           ? u"“" + t + u"”会在「" + s + u"」里重新打开"
                           : n + u" 个标签页会在「" + s + u"」里重新打开";
    question.informative = u"「" + s + u"」用的是另一个 Profile（" + p +
                           u"），登录状态和 Cookie "
                           u"不同，网页可能需要重新登录。原来的标签页会关掉。";
    question.move = u"移过去";
    question.cancel = u"取消";
  } else {
    question.message = titles.size() == 1
                           ? u"“" + t + u"” Will Reopen in “" + s + u"”"
                           : n + u" Tabs Will Reopen in “" + s + u"”";
    question.informative = u"“" + s + u"” uses another profile (" + p +
                           u"); sign-ins and cookies differ, so the page may "
                           u"ask you to sign in again. The original tab "
                           u"closes.";
    question.move = u"Move";
    question.cancel = u"Cancel";
  }
  return question;
}

// Both limits are exclusive. At width 240, x 15 gives -1, 16 and 224 give 0, and 225 gives 1.
// Negative x also gives -1, which watchDragPastLeftEdge relies on for a pointer left of the view.
int SidebarDragEdgeDirection(double x, double width) {
  if (x < kEdgeZone) {
    return -1;
  }
  if (x > width - kEdgeZone) {
    return 1;
  }
  return 0;
}

// The pasteboard writer.

mac::Strong<NSPasteboardItem>
HalvexSidebarContent::outlineViewPasteboardWriterForItem(NSOutlineView*,
                                                         NSObject* object) {
  // Returning null keeps AppKit from dragging the row, so section headers stay put, and so do all
  // rows while a rename is in progress.
  auto* item = dynamic_cast<HalvexSidebarItem*>(object);
  if (!item || item->isSection() || renaming_) {
    return nullptr;
  }
  mac::Strong<NSPasteboardItem> writer = mac::Make<NSPasteboardItem>();
  // The value is only a marker that rows are travelling. The rows themselves are handed over
  // through SetShellDraggedRows when the session begins; the URL and string types let other
  // destinations accept the row as a link.
  writer->setString(u"row", RowsType());
  if (!item->row().url.empty()) {
    writer->setString(item->row().url, kUrlType);
    writer->setString(item->row().url, kStringType);
  }
  return writer;
}

// A drag out of the outline.

void HalvexSidebarContent::outlineViewDraggingSessionWillBegin(
    NSOutlineView*,
    NSDraggingSession* session,
    NSPoint,
    const std::vector<NSObject*>& items) {
  // Strong references keep the dragged items alive if the outline changes its contents when the
  // space switches in mid-drag.
  dragged_.clear();
  for (NSObject* object : items) {
    if (auto* item = dynamic_cast<HalvexSidebarItem*>(object)) {
      dragged_.emplace_back(item);
    }
  }
  dragging_here_ = true;
  // Remembered now because currentSpaceIndex follows each switch during the drag. The end of the
  // drag and the reopening question both compare against this start.
  drag_origin_ = currentSpaceIndex();
  drop_taken_ = false;
  setDragImagesFor(session, items);
  SetShellDragMode(1);
  SetShellDraggedRows(RowsOf(dragged_));
  watchDrag();
  if (Logging()) {
    std::fprintf(stderr, "sidebar drag began: origin %ld\n",
                 static_cast<long>(drag_origin_));
  }
}

void HalvexSidebarContent::setDragImagesFor(
    NSDraggingSession* session,
    const std::vector<NSObject*>& items) {
  // Without a formation AppKit leaves each image at the frame set here instead of gathering the
  // images in a pile.
  session->setDraggingFormation(NSDraggingFormation::kNone);
  const std::vector<mac::Strong<NSDraggingItem>>& dragging = session->items();
  // Session items and outline items are paired by position, so the loop stops at the shorter list.
  for (size_t i = 0; i < dragging.size() && i < items.size(); ++i) {
    const NSInteger row = outline_->rowForItem(items[i]);
    if (row < 0) {
      continue;
    }
    NSTableRowView* row_view = outline_->rowViewAtRow(row, false);
    auto* cell =
        dynamic_cast<HalvexSidebarCell*>(outline_->viewAtColumn(0, row, false));
    // Views are requested without creating them, so a row that is not on screen has none; it is
    // skipped and keeps the image it already had.
    if (!row_view || !cell || !cell->imageView() || !cell->textField()) {
      continue;
    }
    // The image covers the row less 8 at each side. Icon and text rectangles are then moved from
    // row coordinates into image coordinates: in a row 240 wide, text at x 40 lands at 32 and may
    // be 224 - 32 - 10 = 182 wide.
    const NSRect frame = NSInsetRect(row_view->bounds(), 8, 0);
    NSRect icon = row_view->convertRectFromView(cell->imageView()->bounds(),
                                                cell->imageView());
    icon = NSOffsetRect(icon, -frame.origin.x, -frame.origin.y);
    NSRect text = row_view->convertRectFromView(cell->textField()->bounds(),
                                                cell->textField());
    text = NSOffsetRect(text, -frame.origin.x, -frame.origin.y);
    const double text_width = frame.size.width - text.origin.x - 10;
    NSTextAttributes attributes;
    attributes.font = cell->textField()->font();
    attributes.color = cell->textField()->textColor();
    attributes.lineBreak = NSLineBreakByTruncatingTail;
    attributes.maximumNumberOfLines = 1;
    const std::u16string title = cell->textField()->stringValue();
    const double title_height = mac::SizeOfText(title, attributes.font).height;
    const NSImage symbol = cell->imageView()->image();
    // The handler gets copies of everything it draws and holds no cell, since AppKit may run it
    // later, when the cell could already show another row.
    NSImage image = NSImage::imageWithSize(
        frame.size, /*flipped=*/true,
        base::BindRepeating(
            [](NSImage symbol, NSRect icon, NSRect text, double text_width,
               std::u16string title, double title_height,
               NSTextAttributes attributes, NSRect rect) {
              NSGraphicsContext* context = NSGraphicsContext::currentContext();
              context->setFillColor(
                  NSColor::controlAccentColor().colorWithAlphaComponent(0.22));
              context->Fill(
                  NSBezierPath::bezierPathWithRoundedRect(rect, 8, 8));
              if (!symbol.IsNull()) {
                context->DrawImage(symbol, icon);
              }
              // Centres the title on the text field's middle. A field at y 6 with height 20 and a
              // title 16 high puts the text at 6 + 10 - 8 = 8.
              context->DrawText(
                  title, attributes,
                  NSMakeRect(
                      text.origin.x,
                      text.origin.y + text.size.height / 2 - title_height / 2,
                      text_width, title_height),
                  1);
              return true;
            },
            symbol, icon, text, text_width, title, title_height, attributes));
    dragging[i]->setDraggingFrame(
        outline_->convertRectFromView(frame, row_view), std::move(image));
    if (Logging()) {
      std::fprintf(stderr, "sidebar drag image %ld: row %ld %.0fx%.0f\n",
                   static_cast<long>(i), static_cast<long>(row),
                   frame.size.width, frame.size.height);
    }
  }
}

void HalvexSidebarContent::outlineViewDraggingSessionEnded(NSOutlineView*,
                                                           NSDraggingSession*,
                                                           NSPoint,
                                                           NSDragOperation) {
  // Runs after the destination has handled the drop, so performDragOperation could still read
  // dragged_. The end is forced because the session is over whatever the mouse buttons report.
  dragged_.clear();
  dragging_here_ = false;
  dragEndedForced(true);
}

// Resolves a drag to items of this outline, or nullopt if it carries none. Validation uses the
// result to tell a move of rows from a copy of links, and the drop uses it to collect its facts.
std::optional<SidebarItems> HalvexSidebarContent::draggedItemsFor(
    NSDraggingInfo* info) const {
  if (info->draggingSource() == outline_.get()) {
    if (!dragging_here_) {
      return std::nullopt;
    }
    return dragged_;
  }
  // For a drag from another source the pasteboard only proves that rows travel; the row comes from
  // the shared list. Exactly one row with a nonzero tab id is accepted.
  const std::vector<ShellRow>& rows = ShellDraggedRows();
  if (!Offers(info->draggingPasteboard(), RowsType()) || rows.size() != 1 ||
      rows[0].tab_id == 0) {
    return std::nullopt;
  }
  for (NSInteger row = 0; row < outline_->numberOfRows(); ++row) {
    auto* item = dynamic_cast<HalvexSidebarItem*>(outline_->itemAtRow(row));
    // The tab has to be listed here as well, and outside a split. Returning this outline's own
    // item lets later code treat it like a row dragged from the list.
    if (item && !item->isSection() && item->row().tab_id == rows[0].tab_id &&
        item->row().split_tab_id == 0) {
      return SidebarItems{mac::Strong<HalvexSidebarItem>(item)};
    }
  }
  return std::nullopt;
}

// Climbs from the object itself through its parents to the first section, so a section returns
// itself and a nested row returns the section above it. Null in gives null out.
HalvexSidebarItem* HalvexSidebarContent::sectionOf(NSObject* object) const {
  NSObject* at = object;
  while (at) {
    auto* item = dynamic_cast<HalvexSidebarItem*>(at);
    if (item && item->isSection()) {
      return item;
    }
    at = outline_->parentForItem(at);
  }
  return nullptr;
}

// Computed anew on each call from the active flag. It is -1 when no space is active, and callers
// test for that before using it as an index.
NSInteger HalvexSidebarContent::currentSpaceIndex() const {
  for (size_t i = 0; i < space_rows_.size(); ++i) {
    if (space_rows_[i].active) {
      return static_cast<NSInteger>(i);
    }
  }
  return -1;
}

// Measuring and the hint.

ShellDropTarget HalvexSidebarContent::dropTargetFor(NSDraggingInfo* info) {
  // Measures the outline afresh on each call, because scrolling or a switch of space may have
  // moved the rows since the last one. The layout is handed to DescribeSidebarDrop along with a
  // summary of what is dragged.
  const std::optional<SidebarItems> items = draggedItemsFor(info);
  ShellDragSummary summary;
  std::set<std::string> keys;
  if (!items) {
    // Rows that could not be resolved must not pass as links, although their pasteboard carries a
    // URL too. That is why the rows type is tested before the URLs.
    if (Offers(info->draggingPasteboard(), RowsType()) ||
        info->draggingPasteboard()->readURLs().empty()) {
      return ShellDropTarget();
    }
  } else {
    summary.own_rows = true;
    for (const auto& item : *items) {
      const ShellRow& row = item->row();
      summary.tabs |= row.kind == kShellRowTab;
      summary.entries |= row.kind == kShellRowEntry;
      summary.folders |= row.kind == kShellRowFolder;
      summary.splits |= row.split_tab_id != 0;
      keys.insert(rowKey(row));
    }
  }
  ShellDropList list;
  SidebarItems items_of_list;
  bool has_tabs_header = false;
  const NSInteger count = outline_->numberOfRows();
  list.rows.reserve(count);
  items_of_list.reserve(count);
  for (NSInteger row = 0; row < count; ++row) {
    auto* item = dynamic_cast<HalvexSidebarItem*>(outline_->itemAtRow(row));
    if (!item) {
      continue;
    }
    const NSRect rect = outline_->rectOfRow(row);
    if (item->isSection()) {
      if (item == tabs_section_.get()) {
        // Section headers only contribute boundaries and are left out of the row lists, so
        // target.row counts ordinary rows and is not an outline row number.
        list.tabs_top = rect.origin.y + 8;
        list.tab_rows_top = NSMaxY(rect);
        has_tabs_header = true;
      } else if (item == library_section_.get()) {
        list.library_top = NSMaxY(rect);
      }
      continue;
    }
    ShellDropRow drop_row;
    const ShellRow& shell_row = item->row();
    drop_row.in_tabs = sectionOf(item) == tabs_section_.get();
    // Tabs are flat. Elsewhere the outline counts the section as level 0, so one is taken off: a
    // row directly under it becomes 0 and a row inside a folder there becomes 1.
    drop_row.level =
        drop_row.in_tabs
            ? 0
            : std::max<int32_t>(
                  static_cast<int32_t>(outline_->levelForRow(row)) - 1, 0);
    drop_row.folder = shell_row.kind == kShellRowFolder;
    drop_row.split = shell_row.split_tab_id != 0;
    // Dragged rows are recognised by key and not by item pointer, so the match does not depend on
    // the outline still using the same item objects.
    drop_row.dragged = keys.count(rowKey(shell_row)) != 0;
    drop_row.top = rect.origin.y;
    drop_row.height = rect.size.height;
    drop_row.label = shell_row.title.empty() ? shell_row.url : shell_row.title;
    list.rows.push_back(std::move(drop_row));
    items_of_list.emplace_back(item);
  }
  list.library_takes_drops = !private_mode_.active;
  // Both lists are filled in step, so one index names the same row in each. The hint reads
  // drop_list_ and the validation reads drop_items_.
  drop_list_ = std::move(list);
  drop_items_ = std::move(items_of_list);
  if (!has_tabs_header) {
    return ShellDropTarget();
  }
  // A null source view means window coordinates, which is what draggingLocation reports.
  const NSPoint at =
      outline_->convertPointFromView(info->draggingLocation(), nullptr);
  return DescribeSidebarDrop(drop_list_, summary, at.x, at.y);
}

// Call it after dropTargetFor, whose drop_list_ supplies the geometry for the target's indexes.
// The target must not be null.
void HalvexSidebarContent::showDropHint(const ShellDropTarget* target) {
  drop_hint_->showLook(
      SidebarDropHintLook(drop_list_, *target, outline_->frame().size.width),
      target->hint);
}

// Also resets the no-change and split flags, so the drop has to copy them before calling this.
void HalvexSidebarContent::clearDropHint() {
  over_list_ = false;
  drop_noop_ = false;
  drop_split_ = false;
  drop_hint_->showLook(DropHintLook(), std::u16string());
}

void HalvexSidebarContent::listScrolled() {
  drop_hint_->setNeedsDisplay(true);
}

// Scrolls by one step for each validation call, with the step derived from the pointer's height
// within the visible part. There is no timer here; the motion continues as long as validation
// keeps being called.
void HalvexSidebarContent::scrollForDrop(NSDraggingInfo* info) {
  NSClipView* clip = scroll_->contentView();
  const NSRect visible = clip->documentVisibleRect();
  const NSPoint at =
      outline_->convertPointFromView(info->draggingLocation(), nullptr);
  const float step =
      SidebarDragScrollStep(at.y - visible.origin.y, visible.size.height);
  if (step == 0) {
    return;
  }
  const NSRect bounds = clip->bounds();
  // Furthest scroll offset: an outline 900 high in a clip 600 high gives 300. Content shorter than
  // the clip gives 0, so clamp always gets a valid range.
  const double limit =
      std::max(outline_->frame().size.height - bounds.size.height, 0.0);
  const double y = std::clamp(bounds.origin.y + step, 0.0, limit);
  if (y != bounds.origin.y) {
    clip->scrollToPoint({bounds.origin.x, y});
    scroll_->reflectScrolledClipView(clip);
  }
}

// Validation and the drop.

NSDragOperation HalvexSidebarContent::outlineViewValidateDrop(
    NSOutlineView*,
    NSDraggingInfo* info,
    NSObject*,
    NSInteger) {
  // A drag that did not start in this outline has no origin yet. The first hover records it and
  // starts the watch, which matters because the session-ended callback belongs to the source.
  if (drag_origin_ < 0 && currentSpaceIndex() >= 0) {
    drag_origin_ = currentSpaceIndex();
    drop_taken_ = false;
    watchDrag();
    if (Logging()) {
      std::fprintf(stderr, "sidebar drag origin set in validateDrop: %ld\n",
                   static_cast<long>(drag_origin_));
    }
  }
  trackDragEdgeAt(convertPointFromView(info->draggingLocation(), nullptr));
  over_list_ = true;
  // Scrolling comes before measuring, so the target is computed for the rows as they now lie under
  // the pointer.
  scrollForDrop(info);
  const ShellDropTarget target = dropTargetFor(info);
  drop_noop_ = target.no_change;
  const auto count = static_cast<int32_t>(drop_items_.size());
  if (target.kind == 3 && target.row >= 0 && target.row < count) {
    // The row is copied for the drop, which then does not depend on drop_items_ staying as it was.
    drop_split_ = true;
    drop_split_row_ = drop_items_[target.row]->row();
  } else {
    drop_split_ = false;
  }
  if (target.kind == 0 || target.refused) {
    clearDropHint();
    // clearDropHint has just reset this, but the pointer is still over the list even though the
    // target is refused.
    over_list_ = true;
    return NSDragOperationNone;
  }
  NSObject* item = nullptr;
  // Without a valid row the drop belongs to the section as a whole.
  if (target.row < 0 || target.row >= count) {
    item = target.into_library ? library_section_.get() : tabs_section_.get();
  } else {
    item = drop_items_[target.row].get();
  }
  // AppKit reads -1 as a drop on the item itself, which suits kinds 1 and 3; other kinds pass the
  // insertion index on. With kind 1 and index 2 the result is still -1.
  const NSInteger child =
      (target.index < 0 || target.kind == 1 || target.kind == 3) ? -1
                                                                 : target.index;
  outline_->setDropItem(item, child);
  showDropHint(&target);
  // Rows change place, so they report a move; links from elsewhere report a copy.
  return draggedItemsFor(info) ? NSDragOperationMove : NSDragOperationCopy;
}

bool HalvexSidebarContent::outlineViewAcceptDrop(NSOutlineView*,
                                                 NSDraggingInfo* info,
                                                 NSObject* drop_item,
                                                 NSInteger child) {
  // Copied first because clearDropHint resets the flags. They describe the target validated last,
  // so the drop does what the hint showed.
  const bool noop = drop_noop_;
  const bool split = drop_split_;
  const ShellRow split_row = drop_split_row_;
  clearDropHint();
  if (!delegate_) {
    return false;
  }
  const std::optional<SidebarItems> items = draggedItemsFor(info);
  const std::vector<mac::Strong<NSURL>> urls =
      info->draggingPasteboard()->readURLs();
  HalvexSidebarItem* section = sectionOf(drop_item);
  SidebarDropFacts facts;
  facts.split = split;
  facts.rows = items ? items->size() : 0;
  facts.from_outline = info->draggingSource() == outline_.get();
  facts.urls = urls.size();
  facts.into_favorites = section == library_section_.get();
  facts.private_mode = private_mode_.active;
  facts.no_change = noop;
  facts.all_tabs =
      items && std::all_of(items->begin(), items->end(), [](const auto& item) {
        return item->row().kind == kShellRowTab;
      });
  const SidebarDropCase drop_case = SidebarDropCaseFor(facts);
  // Leaves before drop_taken_ is set, so the end of the drag still returns to the space it started
  // in.
  if (drop_case == SidebarDropCase::kPrivateFavorites) {
    return false;
  }
  stopEdgeTimer();
  // Set before any question is shown. Otherwise the drag would end while the sheet is open and
  // dragEndedForced would slide back to the origin without waiting for the answer.
  drop_taken_ = true;
  switch (drop_case) {
    case SidebarDropCase::kSplitRow:
      delegate_->DropForSplit((*items)[0]->row(), std::u16string(), split_row);
      return true;
    case SidebarDropCase::kSplitUrl:
      delegate_->DropForSplit(ShellRow(), urls[0]->absoluteString(), split_row);
      return true;
    case SidebarDropCase::kSplitOther:
    case SidebarDropCase::kPrivateFavorites:
      return false;
    case SidebarDropCase::kNoChange:
      return true;
    default:
      break;
  }
  auto* target_item = dynamic_cast<HalvexSidebarItem*>(drop_item);
  // Only a row in the favorites can be a parent. A drop on the section or into the tabs passes an
  // empty parent.
  const std::string parent =
      facts.into_favorites && target_item && !target_item->isSection()
          ? target_item->row().entry_id
          : std::string();
  const int index = static_cast<int>(child);
  if (drop_case == SidebarDropCase::kUrls) {
    // Each link keeps its own name: the item it came in holds it.
    for (const auto& [url, title] : DroppedLinks(info->draggingPasteboard())) {
      delegate_->AddDroppedUrl(url, title, facts.into_favorites, parent, index);
    }
    return !urls.empty();
  }
  std::vector<ShellRow> rows = RowsOf(*items);
  const bool into_tabs = !facts.into_favorites;
  // Bundled as a closure because it may run at once or only after the sheet is answered. Rows,
  // parent and index are copied in, and the view is held weakly, so a closed window makes the move
  // do nothing.
  base::OnceClosure move = base::BindOnce(
      [](mac::Weak<HalvexSidebarContent> weak, std::vector<ShellRow> rows,
         SidebarDropCase drop_case, std::string parent, int index) {
        HalvexSidebarContent* content = weak.get();
        if (!content || !content->delegate()) {
          return;
        }
        ShellSidebarDelegate* delegate = content->delegate();
        if (drop_case == SidebarDropCase::kRowsIntoFavorites) {
          delegate->MoveEntries(rows, parent, index);
        } else if (drop_case == SidebarDropCase::kTabsIntoTabs) {
          std::vector<int> tab_ids;
          for (const ShellRow& row : rows) {
            tab_ids.push_back(row.tab_id);
          }
          delegate->MoveTabs(tab_ids, index);
        } else {
          delegate->MoveRowsIntoTabs(rows, index);
        }
      },
      mac::Weak<HalvexSidebarContent>(this), rows, drop_case, parent, index);
  const NSInteger origin = drag_origin_;
  const NSInteger current = currentSpaceIndex();
  // A drop in the space where the drag began reopens nothing, so the titles stay empty and the
  // question is skipped. Starting in space 0 and dropping in space 2 collects them.
  const std::vector<std::u16string> titles =
      origin >= 0 && current >= 0 && origin != current
          ? SidebarReopenTitles(rows, into_tabs)
          : std::vector<std::u16string>();
  if (window() &&
      SidebarMoveReopens(space_rows_, origin, current, titles.size())) {
    // Titles and space are passed by pointer and read only during the call. Declining goes back to
    // the starting space, which dragEndedForced leaves alone once the drop counts as taken.
    askBeforeReopening(
        &titles, &space_rows_[current], std::move(move),
        base::BindOnce(
            [](mac::Weak<HalvexSidebarContent> weak, NSInteger origin) {
              if (HalvexSidebarContent* content = weak.get()) {
                content->returnToSpace(origin, kReturnTries);
              }
            },
            mac::Weak<HalvexSidebarContent>(this), origin));
  } else {
    std::move(move).Run();
  }
  return true;
}

// Moves rows to a space by its id without first switching there. Null rows are not allowed; empty
// rows or an invalid target do nothing.
void HalvexSidebarContent::moveRows(const std::vector<ShellRow>* rows,
                                    NSInteger origin,
                                    NSInteger target) {
  if (!delegate_ || rows->empty() || target < 0 ||
      target >= static_cast<NSInteger>(space_rows_.size())) {
    return;
  }
  // The id is copied now because space_rows_ may change before the sheet is answered, which would
  // make an index point at a different space.
  base::OnceClosure move = base::BindOnce(
      [](mac::Weak<HalvexSidebarContent> weak, std::vector<ShellRow> rows,
         std::string space_id) {
        HalvexSidebarContent* content = weak.get();
        if (content && content->delegate()) {
          content->delegate()->MoveRowsToSpace(rows, space_id);
        }
      },
      mac::Weak<HalvexSidebarContent>(this), *rows, space_rows_[target].id);
  const std::vector<std::u16string> titles =
      SidebarReopenTitles(*rows, /*into_tabs=*/false);
  if (window() &&
      SidebarMoveReopens(space_rows_, origin, target, titles.size())) {
    // Declining needs no action here: the rows were dropped on the bar and nothing has moved yet.
    askBeforeReopening(&titles, &space_rows_[target], std::move(move),
                       base::OnceClosure());
  } else {
    std::move(move).Run();
  }
}

// Switching spaces while dragging.

void HalvexSidebarContent::watchDrag() {
  // Replaces a running watch, so no more than one timer polls. Each tick either follows the
  // pointer past the left edge or, once the left button is up, ends the drag.
  if (drag_watch_) {
    drag_watch_->invalidate();
  }
  drag_watch_ =
      ScheduleSidebarTimer(kWatchInterval, /*repeats=*/true,
                           base::BindRepeating(
                               [](mac::Weak<HalvexSidebarContent> weak) {
                                 HalvexSidebarContent* content = weak.get();
                                 if (!content) {
                                   return;
                                 }
                                 if (NSEvent::pressedMouseButtons() & 1) {
                                   content->watchDragPastLeftEdge();
                                 } else {
                                   content->dragEndedForced(true);
                                 }
                               },
                               mac::Weak<HalvexSidebarContent>(this)));
}

// The view gets no dragging updates once the pointer has left it, so the position is polled from
// the screen. Only the band level with the view counts, which lets a drag pushed beyond the left
// side keep stepping.
void HalvexSidebarContent::watchDragPastLeftEdge() {
  NSWindow* w = window();
  if (!w) {
    return;
  }
  const NSPoint at = convertPointFromView(
      w->convertPointFromScreen(NSEvent::mouseLocation()), nullptr);
  const NSRect b = bounds();
  if (at.x < 0 && at.y >= NSMinY(b) && at.y <= NSMaxY(b)) {
    // Tells edgeTimerFired to accept a pointer outside the bounds; without it the timer would stop
    // itself there.
    edge_past_left_ = true;
    trackDragEdgeAt(at);
  } else if (edge_past_left_) {
    edge_past_left_ = false;
    // Back inside the view, the normal dragging updates take over and the timer may go on.
    // Anywhere else outside, it stops.
    if (!NSPointInRect(at, b)) {
      stopEdgeTimer();
    }
  }
}

void HalvexSidebarContent::dragEndedForced(bool forced) {
  if (Logging()) {
    std::fprintf(stderr,
                 "sidebar drag ended: forced %d buttons %lu origin %ld "
                 "current %ld taken %d slide %d\n",
                 forced ? 1 : 0,
                 static_cast<unsigned long>(NSEvent::pressedMouseButtons()),
                 static_cast<long>(drag_origin_),
                 static_cast<long>(currentSpaceIndex()), drop_taken_ ? 1 : 0,
                 slide_);
  }
  // An unforced call is ignored while the left button is still down, since the drag is then still
  // going on.
  if (!forced && (NSEvent::pressedMouseButtons() & 1)) {
    return;
  }
  if (drag_watch_) {
    drag_watch_->invalidate();
    drag_watch_ = nullptr;
  }
  SetShellDragMode(0);
  clearDropHint();
  stopEdgeTimer();
  setSpaceDropTarget(-1);
  // Both values are copied and reset before the return, so a second call for the same drag, from
  // the watch or from the session end, finds origin -1 and does not go back again.
  const NSInteger origin = drag_origin_;
  const bool taken = drop_taken_;
  drag_origin_ = -1;
  drop_taken_ = false;
  if (origin >= 0 && !taken && origin != currentSpaceIndex()) {
    returnToSpace(origin, kReturnTries);
  }
}

// Switches at once when nothing slides, otherwise looks again later with one try fewer. Bounds and
// current space are checked on every attempt, because either may have changed during the wait.
void HalvexSidebarContent::returnToSpace(NSInteger index, int32_t tries) {
  if (Logging()) {
    std::fprintf(stderr,
                 "sidebar return to %ld (tries %d, current %ld, "
                 "slide %d)\n",
                 static_cast<long>(index), tries,
                 static_cast<long>(currentSpaceIndex()), slide_);
  }
  if (index < 0 || index >= static_cast<NSInteger>(space_rows_.size()) ||
      index == currentSpaceIndex()) {
    return;
  }
  if (slide_ == 0) {
    spaceChosen(index);
    return;
  }
  if (tries < 1) {
    return;
  }
  mac::DispatchAfterMain(
      FROM_HERE, kReturnRetry,
      base::BindOnce(
          [](mac::Weak<HalvexSidebarContent> weak, NSInteger index,
             int32_t tries) {
            if (HalvexSidebarContent* content = weak.get()) {
              content->returnToSpace(index, tries);
            }
          },
          mac::Weak<HalvexSidebarContent>(this), index, tries - 1));
}

// Gives the space under the pointer for rows dragged from this outline, or -1. The current space
// is excluded, so hovering over it neither highlights it nor starts the spring timer.
NSInteger HalvexSidebarContent::spaceDropTargetFor(NSDraggingInfo* info) const {
  if (!delegate_ || !dragging_here_ ||
      info->draggingSource() != outline_.get() || private_mode_.active ||
      list_covered_) {
    return -1;
  }
  const NSPoint at =
      space_bar_->convertPointFromView(info->draggingLocation(), nullptr);
  const NSInteger index = space_bar_->spaceIndexAt(at);
  if (index < 0 || index >= static_cast<NSInteger>(space_rows_.size()) ||
      index == currentSpaceIndex()) {
    return -1;
  }
  return index;
}

void HalvexSidebarContent::setSpaceDropTarget(NSInteger index) {
  // Dragging updates keep coming while the pointer rests. Leaving early for an unchanged index
  // lets the spring delay run out instead of restarting with each of them.
  if (index == space_drop_target_) {
    return;
  }
  space_drop_target_ = index;
  space_bar_->setDropTarget(index);
  if (spring_timer_) {
    spring_timer_->invalidate();
    spring_timer_ = nullptr;
  }
  // Staying on the same space for 0.8 seconds opens it. Passing -1 only clears the highlight and
  // the timer.
  if (index >= 0) {
    scheduleSpringTimer(kSpringDelay);
  }
}

void HalvexSidebarContent::scheduleSpringTimer(double seconds) {
  if (spring_timer_) {
    spring_timer_->invalidate();
  }
  spring_timer_ = ScheduleSidebarTimer(
      seconds, /*repeats=*/false,
      base::BindRepeating(
          [](mac::Weak<HalvexSidebarContent> weak) {
            if (HalvexSidebarContent* content = weak.get()) {
              content->springTimerFired();
            }
          },
          mac::Weak<HalvexSidebarContent>(this)));
}

void HalvexSidebarContent::springTimerFired() {
  // The one-shot timer is spent, so the pointer is dropped before anything else may schedule a new
  // one.
  spring_timer_ = nullptr;
  const NSInteger index = space_drop_target_;
  if (index < 0 || index >= static_cast<NSInteger>(space_rows_.size())) {
    return;
  }
  if (slide_ != 0) {
    scheduleSpringTimer(kRetryWhileSliding);
    return;
  }
  // The highlight is cleared before switching, as the chosen space is about to become the current
  // one and is then no target.
  setSpaceDropTarget(-1);
  spaceChosen(index);
}

// Keeps the edge timer in step with the pointer. During a slide it leaves the timer as it is, so a
// movement of the list does not cancel a pending step.
void HalvexSidebarContent::trackDragEdgeAt(NSPoint point) {
  if (slide_ != 0) {
    return;
  }
  if (private_mode_.active || list_covered_) {
    // No stepping between spaces from here.
    stopEdgeTimer();
    return;
  }
  const int direction = SidebarDragEdgeDirection(point.x, bounds().size.width);
  if (direction == 0) {
    stopEdgeTimer();
    return;
  }
  // A timer already running for this side is kept; restarting it with every update would put the
  // step off for as long as the updates come.
  if (edge_timer_ && edge_direction_ == direction) {
    return;
  }
  stopEdgeTimer();
  edge_direction_ = direction;
  scheduleEdgeTimer(kEdgeFirst);
}

void HalvexSidebarContent::scheduleEdgeTimer(double seconds) {
  if (edge_timer_) {
    edge_timer_->invalidate();
  }
  edge_timer_ = ScheduleSidebarTimer(
      seconds, /*repeats=*/false,
      base::BindRepeating(
          [](mac::Weak<HalvexSidebarContent> weak) {
            if (HalvexSidebarContent* content = weak.get()) {
              content->edgeTimerFired();
            }
          },
          mac::Weak<HalvexSidebarContent>(this)));
}

void HalvexSidebarContent::edgeTimerFired() {
  edge_timer_ = nullptr;
  // Unless the drag is past the left edge, the pointer is looked up again, since it may have left
  // the view after the timer was set.
  if (!edge_past_left_) {
    if (NSWindow* w = window()) {
      const NSPoint at = convertPointFromView(
          w->convertPointFromScreen(NSEvent::mouseLocation()), nullptr);
      if (!NSPointInRect(at, bounds())) {
        stopEdgeTimer();
        return;
      }
    }
  }
  if (slide_ != 0) {
    scheduleEdgeTimer(kRetryWhileSliding);
    return;
  }
  const NSInteger current = currentSpaceIndex();
  // With the third space current, index 2, the left edge gives 1 and the right edge 3. At either
  // end of the list nothing is scheduled and the stepping stops.
  const NSInteger index = current + edge_direction_;
  if (current < 0 || index < 0 ||
      index >= static_cast<NSInteger>(space_rows_.size())) {
    return;
  }
  spaceChosen(index);
  // Holding the drag at the edge keeps stepping: the first step comes after 0.5 seconds, the next
  // ones 0.8 seconds apart.
  scheduleEdgeTimer(kEdgeRepeat);
}

void HalvexSidebarContent::stopEdgeTimer() {
  if (edge_timer_) {
    edge_timer_->invalidate();
    edge_timer_ = nullptr;
  }
  edge_direction_ = 0;
}

// The view as a destination: the space bar and the edges.

uint64_t HalvexSidebarContent::draggingEntered(NSDraggingInfo* info) {
  return draggingUpdated(info);
}

uint64_t HalvexSidebarContent::draggingUpdated(NSDraggingInfo* info) {
  // The drag may reach this part of the sidebar before the list, so the origin is recorded here
  // too. Whichever comes first sets it, and the other then finds it already set.
  if (drag_origin_ < 0 && currentSpaceIndex() >= 0) {
    drag_origin_ = currentSpaceIndex();
    drop_taken_ = false;
    watchDrag();
  }
  const NSInteger target = spaceDropTargetFor(info);
  setSpaceDropTarget(target);
  // Away from a usable space no drop is accepted, but the position still drives the edge timer, so
  // None is returned while the edges go on working.
  if (target < 0) {
    trackDragEdgeAt(convertPointFromView(info->draggingLocation(), nullptr));
    return NSDragOperationNone;
  }
  stopEdgeTimer();
  return NSDragOperationMove;
}

void HalvexSidebarContent::draggingExited(NSDraggingInfo*) {
  dragLeftPart();
  setSpaceDropTarget(-1);
}

void HalvexSidebarContent::dragLeftPart() {
  // Moving between the list and the rest of the sidebar (or a slide moving
  // the list from under the pointer) is no leaving of the sidebar: the edge
  // timer keeps its time.
  NSWindow* w = window();
  // Without a window the pointer cannot be located, so the timer is stopped as if the drag had
  // left.
  if (w && NSPointInRect(convertPointFromView(w->convertPointFromScreen(
                                                  NSEvent::mouseLocation()),
                                              nullptr),
                         bounds())) {
    return;
  }
  stopEdgeTimer();
}

bool HalvexSidebarContent::prepareForDragOperation(NSDraggingInfo* info) {
  return spaceDropTargetFor(info) >= 0;
}

bool HalvexSidebarContent::performDragOperation(NSDraggingInfo* info) {
  const NSInteger target = spaceDropTargetFor(info);
  // Clears the highlight and cancels the spring timer, which could otherwise open the space after
  // the drop. The target was read first for that reason.
  setSpaceDropTarget(-1);
  if (target < 0) {
    return false;
  }
  const NSInteger origin =
      drag_origin_ >= 0 ? drag_origin_ : currentSpaceIndex();
  // After switching from space 0 to space 2, a drop on 0 in the bar moves nothing. drop_taken_
  // stays false, so the end of the drag goes back to space 0.
  if (target == origin) {
    return false;
  }
  stopEdgeTimer();
  drop_taken_ = true;
  const std::vector<ShellRow> rows = RowsOf(dragged_);
  moveRows(&rows, origin, target);
  return true;
}

void HalvexSidebarContent::askBeforeReopening(
    const std::vector<std::u16string>* titles,
    const ShellSpaceRow* space,
    base::OnceClosure perform,
    base::OnceClosure cancel) {
  // Titles and space are read here, before the sheet opens, so the pointers need to be valid only
  // for this call. The caller makes sure that there is a window to attach the sheet to.
  const SidebarReopenQuestion question =
      SidebarReopenQuestionFor(*titles, *space, IsUiLanguageChinese());
  mac::Strong<NSAlert> alert = mac::Make<NSAlert>();
  alert->setMessageText(question.message);
  alert->setInformativeText(question.informative);
  // The order matters: the button added first is the one that answers with
  // NSAlertFirstButtonReturn, which runs perform.
  alert->addButtonWithTitle(question.move);
  alert->addButtonWithTitle(question.cancel);
  // The blocks hold the view weakly: a window closed meanwhile answers
  // into nothing.
  alert->beginSheetModalForWindow(
      window(), base::BindOnce(
                    [](base::OnceClosure perform, base::OnceClosure cancel,
                       NSModalResponse response) {
                      // Exactly one outcome is handled. Any other answer counts as declining, and
                      // cancel may be null when there is nothing to undo.
                      if (response == NSAlertFirstButtonReturn) {
                        std::move(perform).Run();
                      } else if (cancel) {
                        std::move(cancel).Run();
                      }
                    },
                    std::move(perform), std::move(cancel)));
}

}  // namespace halvex

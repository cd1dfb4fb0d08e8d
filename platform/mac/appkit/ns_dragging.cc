/*
 * Implements pasteboards, drag sessions and the search for a drop destination. Beginning a drag
 * ends the one still current and puts the new session in a single process-wide slot, which keeps
 * it alive until EndAt clears the slot and tells the source. The session builds a pasteboard from
 * its items on request, and the destination search compares a pasteboard's types with those each
 * view registered. Separately, a view's drawing can be recorded into an image and read back from
 * it.
 */
#include "mac/appkit/ns_dragging.h"

#include <algorithm>
#include <memory>

#include "mac/appkit/ns_view.h"
#include "mac/appkit/ns_window.h"
#include "mac/foundation/ns_url.h"

namespace {

// Returns a reference so that callers can assign or reset the slot itself. The holder is never
// deleted, so no destructor runs for it at exit.
mac::Strong<NSDraggingSession>& CurrentSession() {
  static auto* session = new mac::Strong<NSDraggingSession>();
  return *session;
}

// The pixels of a cached display: the drawing itself, marked so that it
// can be told from other images.
struct CachedDisplay {
  NSDisplayList list;
};

}  // namespace

NSPasteboardItem::NSPasteboardItem() = default;
NSPasteboardItem::~NSPasteboardItem() = default;

bool NSPasteboardItem::setString(std::u16string value,
                                 const std::string& type) {
  for (auto& [own, string] : strings_) {
    if (own == type) {
      // Replacing in place keeps the type's position: setting A, B, then A again still lists A, B.
      string = std::move(value);
      return true;
    }
  }
  strings_.emplace_back(type, std::move(value));
  return true;
}

std::u16string NSPasteboardItem::stringForType(const std::string& type) const {
  for (const auto& [own, string] : strings_) {
    if (own == type) {
      return string;
    }
  }
  return std::u16string();
}

std::vector<std::string> NSPasteboardItem::types() const {
  std::vector<std::string> types;
  for (const auto& [own, string] : strings_) {
    types.push_back(own);
  }
  return types;
}

NSPasteboard::NSPasteboard() = default;
NSPasteboard::~NSPasteboard() = default;

void NSPasteboard::writeObjects(
    std::vector<mac::Strong<NSPasteboardItem>> items) {
  for (mac::Strong<NSPasteboardItem>& item : items) {
    // Null items are dropped here because the readers below dereference each entry unchecked.
    if (item) {
      items_.push_back(std::move(item));
    }
  }
}

std::vector<std::string> NSPasteboard::types() const {
  std::vector<std::string> types;
  for (const auto& item : items_) {
    for (std::string& type : item->types()) {
      // Items offering {a, b} and {b, c} give a, b, c.
      if (std::find(types.begin(), types.end(), type) == types.end()) {
        types.push_back(std::move(type));
      }
    }
  }
  return types;
}

std::u16string NSPasteboard::stringForType(const std::string& type) const {
  for (const auto& item : items_) {
    std::u16string value = item->stringForType(type);
    // An item holding an empty string is passed over like one without the type, and the search
    // goes on to later items.
    if (!value.empty()) {
      return value;
    }
  }
  return u"";
}

std::vector<mac::Strong<NSURL>> NSPasteboard::readURLs() const {
  std::vector<mac::Strong<NSURL>> urls;
  for (const auto& item : items_) {
    // The URL type is tried first and the file URL type only if that gives no URL; the break
    // limits each item to one result.
    for (const char* type : {NSPasteboardTypeURL, NSPasteboardTypeFileURL}) {
      if (mac::Strong<NSURL> url =
              NSURL::URLWithString(item->stringForType(type))) {
        urls.push_back(std::move(url));
        break;
      }
    }
  }
  return urls;
}

NSDraggingInfo::NSDraggingInfo(mac::Strong<NSPasteboard> pasteboard,
                               NSDragOperation source_mask,
                               NSWindow* window)
    : pasteboard_(std::move(pasteboard)), mask_(source_mask), window_(window) {}

NSDraggingInfo::~NSDraggingInfo() = default;

NSDraggingItem::NSDraggingItem(mac::Strong<NSPasteboardItem> writer)
    : writer_(std::move(writer)) {}

NSDraggingItem::~NSDraggingItem() = default;

void NSDraggingItem::setDraggingFrame(NSRect frame, NSImage contents) {
  frame_ = frame;
  image_ = std::move(contents);
}

// The cast gives null for a source that is not an NSObject. Only the plain pointer is then held,
// so such a source must outlive the drag by other means.
NSDraggingSession::NSDraggingSession(
    std::vector<mac::Strong<NSDraggingItem>> items,
    NSView* view,
    NSDraggingSource* source)
    : items_(std::move(items)),
      view_(view),
      source_(source),
      source_object_(dynamic_cast<NSObject*>(source)) {}

NSDraggingSession::~NSDraggingSession() = default;

// Each call makes a new pasteboard, but it refers to the same item objects as the session.
mac::Strong<NSPasteboard> NSDraggingSession::draggingPasteboard() const {
  mac::Strong<NSPasteboard> pasteboard = mac::Make<NSPasteboard>();
  std::vector<mac::Strong<NSPasteboardItem>> writers;
  for (const mac::Strong<NSDraggingItem>& item : items_) {
    writers.emplace_back(item->item());
  }
  pasteboard->writeObjects(std::move(writers));
  return pasteboard;
}

// static
NSDraggingSession* NSDraggingSession::current() {
  return CurrentSession().get();
}

NSDragOperation NSDraggingSession::SourceOperationMask(
    NSDraggingContext context) {
  // The ended check guards the source pointer, which may dangle once the session has released its
  // hold on the source.
  if (ended_ || !source_) {
    return NSDragOperationNone;
  }
  return source_->draggingSessionSourceOperationMask(this, context);
}

void NSDraggingSession::EndAt(NSPoint screen_point, NSDragOperation operation) {
  if (ended_) {
    return;
  }
  // Set before the source is called, so a source that calls EndAt again from its callback returns
  // at once and is told only once.
  ended_ = true;
  // The slot may hold the last reference, and clearing it would then destroy this object in the
  // middle of the method.
  mac::Strong<NSDraggingSession> self(this);
  // Cleared before the callback, so a source may begin a new drag from it. Ending a session that
  // is not current leaves the slot alone.
  if (CurrentSession().get() == this) {
    CurrentSession().reset();
  }
  if (source_) {
    source_->draggingSessionEnded(this, screen_point, operation);
  }
  // Released only now, since the callback above still needs the source.
  source_object_.reset();
}

namespace mac {

mac::Strong<NSDraggingSession> BeginDraggingSession(
    NSView* view,
    std::vector<mac::Strong<NSDraggingItem>> items,
    NSEvent* event,
    NSDraggingSource* source) {
  if (!view || items.empty()) {
    return nullptr;
  }
  // A strong copy, so the old session outlives the clearing of the slot. Its source hears of a
  // zero point and no operation.
  if (mac::Strong<NSDraggingSession> previous = CurrentSession()) {
    previous->EndAt(NSPoint{}, NSDragOperationNone);
  }
  mac::Strong<NSDraggingSession> session =
      mac::Make<NSDraggingSession>(std::move(items), view, source);
  CurrentSession() = session;
  return session;
}

// A null view gives an image of the requested size with an empty display list. The image shares
// ownership of the recording.
NSImage CacheDisplayOfView(NSView* view, NSRect rect) {
  auto cached = std::make_shared<CachedDisplay>();
  if (view) {
    NSGraphicsContext::BeginRecording(&cached->list);
    view->Record(&cached->list, 0);
    NSGraphicsContext::EndRecording();
  }
  return NSImage(rect.size, std::shared_ptr<const void>(cached),
                 "cached display");
}

const NSDisplayList* CachedDisplayOf(const NSImage& image) {
  // The pixels are an untyped pointer, so this name is what justifies the cast below; it must
  // match the one CacheDisplayOfView gives. The result points into storage the image holds and
  // must not be used after that is gone.
  if (image.IsNull() || image.name() != "cached display") {
    return nullptr;
  }
  return &static_cast<const CachedDisplay*>(image.pixels())->list;
}

namespace {

// A hidden view, or one that does not contain the point, rules out its whole subtree, so a subview
// reaching beyond its parent is not found out there.
NSView* DestinationIn(NSView* view,
                      NSPoint window_point,
                      const std::vector<std::string>& types) {
  if (view->isHidden() ||
      !NSPointInRect(view->convertPointFromView(window_point, nullptr),
                     view->bounds())) {
    return nullptr;
  }
  const auto& subviews = view->subviews();
  // Later subviews are in front, hence the reverse order. Children are asked before the view's own
  // types, so the deepest match wins.
  for (auto it = subviews.rbegin(); it != subviews.rend(); ++it) {
    if (NSView* found = DestinationIn(it->get(), window_point, types)) {
      return found;
    }
  }
  // Reached when no child accepts the types. Null from here lets the caller go on to the sibling
  // behind.
  for (const std::string& type : view->registeredDraggedTypes()) {
    if (std::find(types.begin(), types.end(), type) != types.end()) {
      return view;
    }
  }
  return nullptr;
}

}  // namespace

NSView* DraggingDestinationAt(NSWindow* window,
                              NSPoint point,
                              const NSPasteboard* pasteboard) {
  if (!window || !pasteboard || !window->contentView()) {
    return nullptr;
  }
  return DestinationIn(window->contentView(), point, pasteboard->types());
}

}  // namespace mac

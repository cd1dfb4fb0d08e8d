#include "mac/appkit/ns_dragging.h"

#include <memory>

#include "mac/appkit/ns_view.h"

namespace {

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

NSDraggingItem::NSDraggingItem(mac::Strong<NSPasteboardItem> writer)
    : writer_(std::move(writer)) {}

NSDraggingItem::~NSDraggingItem() = default;

void NSDraggingItem::setDraggingFrame(NSRect frame, NSImage contents) {
  frame_ = frame;
  image_ = std::move(contents);
}

NSDraggingSession::NSDraggingSession(
    std::vector<mac::Strong<NSDraggingItem>> items,
    NSView* view,
    NSDraggingSource* source)
    : items_(std::move(items)),
      view_(view),
      source_(source),
      source_object_(dynamic_cast<NSObject*>(source)) {}

NSDraggingSession::~NSDraggingSession() = default;

// static
NSDraggingSession* NSDraggingSession::current() {
  return CurrentSession().get();
}

NSDragOperation NSDraggingSession::SourceOperationMask(
    NSDraggingContext context) {
  if (ended_ || !source_) {
    return NSDragOperationNone;
  }
  return source_->draggingSessionSourceOperationMask(this, context);
}

void NSDraggingSession::EndAt(NSPoint screen_point, NSDragOperation operation) {
  if (ended_) {
    return;
  }
  ended_ = true;
  mac::Strong<NSDraggingSession> self(this);
  if (CurrentSession().get() == this) {
    CurrentSession().reset();
  }
  if (source_) {
    source_->draggingSessionEnded(this, screen_point, operation);
  }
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
  if (mac::Strong<NSDraggingSession> previous = CurrentSession()) {
    previous->EndAt(NSPoint{}, NSDragOperationNone);
  }
  mac::Strong<NSDraggingSession> session =
      mac::Make<NSDraggingSession>(std::move(items), view, source);
  CurrentSession() = session;
  return session;
}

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
  if (image.IsNull() || image.name() != "cached display") {
    return nullptr;
  }
  return &static_cast<const CachedDisplay*>(image.pixels())->list;
}

}  // namespace mac

// Pasteboard items and drags started from a view: a drag carries dragging
// items (a pasteboard item each, with an image and a frame) and asks its
// source which operations it allows inside and outside the application.
// Without a window server the drag is the current session until a test
// ends it at a point with an operation.
#ifndef MAC_APPKIT_NS_DRAGGING_H_
#define MAC_APPKIT_NS_DRAGGING_H_

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "mac/appkit/ns_graphics.h"
#include "mac/foundation/ns_geometry.h"
#include "mac/foundation/ns_object.h"

class NSEvent;
class NSView;

inline constexpr char NSPasteboardTypeString[] = "public.utf8-plain-text";
inline constexpr char NSPasteboardTypeURL[] = "public.url";
inline constexpr char NSPasteboardTypeFileURL[] = "public.file-url";

class NSURL;
class NSWindow;

// One item of a pasteboard: a string per type, in the order set.
class NSPasteboardItem : public NSObject {
 public:
  NSPasteboardItem();
  ~NSPasteboardItem() override;

  // Replaces the string of `type`; true.
  bool setString(std::u16string value, const std::string& type);
  // Empty when the item has no such type.
  std::u16string stringForType(const std::string& type) const;
  std::vector<std::string> types() const;

 private:
  std::vector<std::pair<std::string, std::u16string>> strings_;
};

// A pasteboard: the items written to it, in order.
class NSPasteboard : public NSObject {
 public:
  NSPasteboard();
  ~NSPasteboard() override;

  void writeObjects(std::vector<mac::Strong<NSPasteboardItem>> items);
  const std::vector<mac::Strong<NSPasteboardItem>>& pasteboardItems() const {
    return items_;
  }
  // Every type some item offers, first seen first.
  std::vector<std::string> types() const;
  // The first item's string of `type` that has one; empty when none does.
  std::u16string stringForType(const std::string& type) const;
  // readObjectsForClasses:@[NSURL]: the URL of each item that offers a URL
  // or file URL type whose text is a URL, in item order.
  std::vector<mac::Strong<NSURL>> readURLs() const;

 private:
  std::vector<mac::Strong<NSPasteboardItem>> items_;
};

class NSDraggingItem : public NSObject {
 public:
  explicit NSDraggingItem(mac::Strong<NSPasteboardItem> writer);
  ~NSDraggingItem() override;

  NSPasteboardItem* item() const { return writer_.get(); }
  NSRect draggingFrame() const { return frame_; }
  const NSImage& image() const { return image_; }
  // Where the dragged image starts (the source view's coordinates) and
  // what it shows.
  void setDraggingFrame(NSRect frame, NSImage contents);

 private:
  mac::Strong<NSPasteboardItem> writer_;
  NSRect frame_;
  NSImage image_;
};

using NSDragOperation = uint64_t;
inline constexpr NSDragOperation NSDragOperationNone = 0;
inline constexpr NSDragOperation NSDragOperationCopy = 1;
inline constexpr NSDragOperation NSDragOperationLink = 2;
inline constexpr NSDragOperation NSDragOperationGeneric = 4;
inline constexpr NSDragOperation NSDragOperationMove = 16;
inline constexpr NSDragOperation NSDragOperationDelete = 32;

enum class NSDraggingContext { kOutsideApplication, kWithinApplication };

// How the dragged images group under the pointer.
enum class NSDraggingFormation { kDefault = 0, kNone, kPile, kList, kStack };

class NSDraggingSession;

class NSDraggingSource {
 public:
  virtual NSDragOperation draggingSessionSourceOperationMask(
      NSDraggingSession* session,
      NSDraggingContext context) = 0;
  virtual void draggingSessionEnded(NSDraggingSession* session,
                                    NSPoint screen_point,
                                    NSDragOperation operation) {}

 protected:
  virtual ~NSDraggingSource() = default;
};

class NSDraggingSession : public NSObject {
 public:
  NSDraggingSession(std::vector<mac::Strong<NSDraggingItem>> items,
                    NSView* view,
                    NSDraggingSource* source);
  ~NSDraggingSession() override;

  // The drag under way, if any.
  static NSDraggingSession* current();

  const std::vector<mac::Strong<NSDraggingItem>>& items() const {
    return items_;
  }
  NSView* view() const { return view_.get(); }
  bool ended() const { return ended_; }
  // The dragged images slide back when the drag is cancelled or fails.
  NSDraggingFormation draggingFormation() const { return formation_; }
  void setDraggingFormation(NSDraggingFormation formation) {
    formation_ = formation;
  }
  // The pasteboard the drag carries: the items' writers, in order.
  mac::Strong<NSPasteboard> draggingPasteboard() const;
  bool animatesToStartingPositionsOnCancelOrFail() const { return slides_; }
  void setAnimatesToStartingPositionsOnCancelOrFail(bool on) { slides_ = on; }

  // What the source allows in `context`; none once the drag ended.
  NSDragOperation SourceOperationMask(NSDraggingContext context);
  // The drop (or a cancel with none): tells the source once, and the
  // session is no longer current. A source that is an object lives until
  // then, even when its owner lets it go mid-drag.
  void EndAt(NSPoint screen_point, NSDragOperation operation);

 private:
  std::vector<mac::Strong<NSDraggingItem>> items_;
  mac::Weak<NSView> view_;
  NSDraggingSource* source_;
  // A source that is an object is kept until the drag ends.
  mac::Strong<NSObject> source_object_;
  bool ended_ = false;
  bool slides_ = true;
  NSDraggingFormation formation_ = NSDraggingFormation::kDefault;
};

// What a drag destination is told about the drag over it.
class NSDraggingInfo : public NSObject {
 public:
  NSDraggingInfo(mac::Strong<NSPasteboard> pasteboard,
                 NSDragOperation source_mask,
                 NSWindow* window);
  ~NSDraggingInfo() override;

  NSPasteboard* draggingPasteboard() const { return pasteboard_.get(); }
  NSDragOperation draggingSourceOperationMask() const { return mask_; }
  NSWindow* draggingDestinationWindow() const { return window_.get(); }
  // In the destination window's coordinates.
  NSPoint draggingLocation() const { return location_; }
  void setDraggingLocation(NSPoint location) { location_ = location; }
  // The view the drag began in, when it began in this application; null
  // for drags from elsewhere.
  NSObject* draggingSource() const { return source_.get(); }
  void setDraggingSource(NSObject* source) { source_ = source; }

 private:
  mac::Strong<NSPasteboard> pasteboard_;
  const NSDragOperation mask_;
  mac::Weak<NSWindow> window_;
  NSPoint location_;
  mac::Weak<NSObject> source_;
};

namespace mac {

// The drop destination under `point` (window coordinates) of `window`: the
// frontmost, deepest visible view that contains the point and is
// registered for a type the pasteboard offers. Hit testing plays no part:
// a view that takes no clicks still takes drops. Null when none.
NSView* DraggingDestinationAt(NSWindow* window,
                              NSPoint point,
                              const NSPasteboard* pasteboard);

// beginDraggingSessionWithItems:event:source: of `view`: starts the drag
// and makes it current (ending one still current without a drop). Null
// for no items or no view.
mac::Strong<NSDraggingSession> BeginDraggingSession(
    NSView* view,
    std::vector<mac::Strong<NSDraggingItem>> items,
    NSEvent* event,
    NSDraggingSource* source);

// What `view` and its subviews show, drawn into an image of `rect`'s size
// (bitmapImageRepForCachingDisplayInRect: and cacheDisplayInRect:).
NSImage CacheDisplayOfView(NSView* view, NSRect rect);
// The drawing an image made by CacheDisplayOfView holds; null for others.
const NSDisplayList* CachedDisplayOf(const NSImage& image);

}  // namespace mac

#endif  // MAC_APPKIT_NS_DRAGGING_H_

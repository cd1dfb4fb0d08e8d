/*
 * Implements the titled window's frame view and its entries in the runtime method table.
 * Constructing a frame registers the methods, and the button layout then reads its metrics back
 * through the table, so an entry replaced there changes where the buttons go.
 */
#include "mac/appkit/ns_frame_view.h"

#include "base/functional/bind.h"
#include "mac/appkit/ns_control.h"
#include "mac/foundation/objc_runtime.h"

namespace {

constexpr char kClassName[] = "NSThemeFrame";
// Method type encodings: a double or void result, then self and the selector.
constexpr char kDoubleTypes[] = "d16@0:8";
constexpr char kVoidTypes[] = "v16@0:8";

void RegisterMethods() {
  // A static initializer, so the methods are added once however many frames are made; adding them
  // again could undo a replacement.
  static const bool registered = [] {
    mac::runtime::AddMethod(kClassName, SEL("_titlebarHeight"),
                            base::BindRepeating([](NSObject*) {
                              return NSThemeFrame::kTitlebarHeight;
                            }),
                            kDoubleTypes);
    mac::runtime::AddMethod(kClassName, SEL("_minXTitlebarWidgetInset"),
                            base::BindRepeating([](NSObject*) {
                              return NSThemeFrame::kMinXTitlebarWidgetInset;
                            }),
                            kDoubleTypes);
    mac::runtime::AddMethod(
        kClassName, SEL("_updateTitlebarContainerViewFrameIfNecessary"),
        base::BindRepeating([](NSObject* self) {
          static_cast<NSThemeFrame*>(self)
              ->updateTitlebarContainerViewFrameIfNecessary();
          // The callbacks share one signature returning a double, so a void method returns a dummy
          // 0.
          return 0.0;
        }),
        kVoidTypes);
    mac::runtime::AddMethod(
        kClassName, SEL("_updateButtonPositions"),
        base::BindRepeating([](NSObject* self) {
          static_cast<NSThemeFrame*>(self)->updateButtonPositions();
          return 0.0;
        }),
        kVoidTypes);
    return true;
  }();
  (void)registered;
}

}  // namespace

NSThemeFrame::NSThemeFrame(NSRect frame) : NSView(frame) {
  RegisterMethods();
}

void NSThemeFrame::updateButtonPositions() {
  const double height =
      mac::runtime::Send(this, className(), SEL("_titlebarHeight"));
  const double inset =
      mac::runtime::Send(this, className(), SEL("_minXTitlebarWidgetInset"));
  // Centred in the title bar, measured from the top of the frame.
  const double y = frame().size.height - height / 2 - kButtonHeight / 2;
  // Buttons take slots in subview order and other subviews use none. With the default metrics and
  // a frame 100 high, y is 100 - 14 - 8 = 78 and x runs 7, 27, 47.
  double x = inset;
  for (const auto& sub : subviews()) {
    if (dynamic_cast<NSButton*>(sub.get())) {
      sub->setFrameOrigin({x, y});
      x += kButtonSpacing;
    }
  }
}

namespace mac {

bool SendIfResponds(NSView* view, SEL name) {
  // The lookup comes first so that a view without the method, or no view, gives false and nothing
  // is sent.
  if (!view || !runtime::GetInstanceMethod(view->className(), name)) {
    return false;
  }
  runtime::Send(view, view->className(), name);
  return true;
}

}  // namespace mac

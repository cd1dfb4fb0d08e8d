// Input events: mouse, keys, scrolling and magnification, with the time
// they happened.
#ifndef MAC_APPKIT_NS_EVENT_H_
#define MAC_APPKIT_NS_EVENT_H_

#include <cstdint>
#include <string>

#include "base/time/time.h"
#include "mac/foundation/ns_geometry.h"
#include "mac/foundation/ns_object.h"

class NSTrackingArea;
class NSWindow;

// The values double as bit positions in NSEventMask, so each must be distinct and below 64.
enum NSEventType {
  NSEventTypeLeftMouseDown = 1,
  NSEventTypeLeftMouseUp = 2,
  NSEventTypeRightMouseDown = 3,
  NSEventTypeRightMouseUp = 4,
  NSEventTypeMouseMoved = 5,
  NSEventTypeLeftMouseDragged = 6,
  NSEventTypeRightMouseDragged = 7,
  NSEventTypeMouseEntered = 8,
  NSEventTypeMouseExited = 9,
  NSEventTypeKeyDown = 10,
  NSEventTypeKeyUp = 11,
  NSEventTypeFlagsChanged = 12,
  NSEventTypeScrollWheel = 22,
  NSEventTypeOtherMouseDown = 25,
  NSEventTypeOtherMouseUp = 26,
  NSEventTypeOtherMouseDragged = 27,
  NSEventTypeMagnify = 30,
};

using NSEventMask = uint64_t;
// Shifts a 64-bit one, as an int would be too narrow for types from 31 up. A scroll wheel event,
// type 22, gives 1 << 22, or 0x400000.
constexpr NSEventMask NSEventMaskFromType(NSEventType type) {
  return NSEventMask{1} << type;
}
inline constexpr NSEventMask NSEventMaskLeftMouseDown =
    NSEventMaskFromType(NSEventTypeLeftMouseDown);
inline constexpr NSEventMask NSEventMaskLeftMouseUp =
    NSEventMaskFromType(NSEventTypeLeftMouseUp);
inline constexpr NSEventMask NSEventMaskRightMouseDown =
    NSEventMaskFromType(NSEventTypeRightMouseDown);
inline constexpr NSEventMask NSEventMaskLeftMouseDragged =
    NSEventMaskFromType(NSEventTypeLeftMouseDragged);
inline constexpr NSEventMask NSEventMaskOtherMouseDown =
    NSEventMaskFromType(NSEventTypeOtherMouseDown);
inline constexpr NSEventMask NSEventMaskKeyDown =
    NSEventMaskFromType(NSEventTypeKeyDown);
inline constexpr NSEventMask NSEventMaskScrollWheel =
    NSEventMaskFromType(NSEventTypeScrollWheel);
inline constexpr NSEventMask NSEventMaskMagnify =
    NSEventMaskFromType(NSEventTypeMagnify);
// Sets all 64 bits, so it also matches the types that have no mask constant of their own here.
inline constexpr NSEventMask NSEventMaskAny = ~NSEventMask{0};

// One bit for each modifier, combined with | and tested with &. Shift and Command together are
// 0x20000 | 0x100000 = 0x120000. The underlying type matches what modifierFlags() returns.
enum NSEventModifierFlags : uint64_t {
  NSEventModifierFlagCapsLock = 1 << 16,
  NSEventModifierFlagShift = 1 << 17,
  NSEventModifierFlagControl = 1 << 18,
  NSEventModifierFlagOption = 1 << 19,
  NSEventModifierFlagCommand = 1 << 20,
  NSEventModifierFlagNumericPad = 1 << 21,
  NSEventModifierFlagHelp = 1 << 22,
  NSEventModifierFlagFunction = 1 << 23,
};

// Key codes of the keys the views look at.
enum : uint16_t {
  // A code stands for a key and not for the character it types, so Return (36) and the keypad's
  // Enter (76) have to be checked separately.
  kVK_Return = 36,
  kVK_Tab = 48,
  kVK_Space = 49,
  kVK_Delete = 51,
  kVK_Escape = 53,
  kVK_ANSI_KeypadEnter = 76,
  kVK_Home = 115,
  kVK_PageUp = 116,
  kVK_ForwardDelete = 117,
  kVK_End = 119,
  kVK_F2 = 120,
  kVK_PageDown = 121,
  kVK_LeftArrow = 123,
  kVK_RightArrow = 124,
  kVK_DownArrow = 125,
  kVK_UpArrow = 126,
};

// The characters the arrow keys give.
inline constexpr char16_t NSUpArrowFunctionKey = 0xF700;
inline constexpr char16_t NSDownArrowFunctionKey = 0xF701;
inline constexpr char16_t NSLeftArrowFunctionKey = 0xF702;
inline constexpr char16_t NSRightArrowFunctionKey = 0xF703;
// The characters of the other function keys.
inline constexpr char16_t NSF2FunctionKey = 0xF705;
inline constexpr char16_t NSDeleteFunctionKey = 0xF728;
inline constexpr char16_t NSHomeFunctionKey = 0xF729;
inline constexpr char16_t NSEndFunctionKey = 0xF72B;
inline constexpr char16_t NSPageUpFunctionKey = 0xF72C;
inline constexpr char16_t NSPageDownFunctionKey = 0xF72D;
// Function keys' characters lie in this range; they type nothing.
inline constexpr char16_t kFunctionKeyFirst = 0xF700;
// Inclusive: a test for function keys must accept both ends of the range.
inline constexpr char16_t kFunctionKeyLast = 0xF8FF;
// Delete, Enter and carriage return lie below the function key range, so a check against that
// range does not filter them out; code that inserts typed text has to handle them by themselves.
inline constexpr char16_t NSDeleteCharacter = 0x007F;
inline constexpr char16_t NSEnterCharacter = 0x0003;
inline constexpr char16_t NSCarriageReturnCharacter = 0x000D;

// One input event. Its type and time are fixed when it is made; the maker then fills in the rest
// through the setters, and whatever is not set keeps its default of zero, false or empty. Fields
// that do not apply to a type are not guarded: a mouse event simply reads key code 0 and empty
// characters.
class NSEvent : public NSObject {
 public:
  NSEvent(NSEventType type, base::TimeTicks timestamp);

  NSEventType type() const { return type_; }
  // The same moment as timestamp(), kept as ticks for arithmetic with other TimeTicks.
  base::TimeTicks timestampTicks() const { return timestamp_; }
  // Seconds, as the toolkit gives event times.
  double timestamp() const;

  // The window the event is for; null for events outside every window.
  NSWindow* window() const { return window_.get(); }
  // Taken when the window was set, so it can still be nonzero when window() has become null.
  long windowNumber() const { return window_number_; }
  // In the window's coordinates (origin bottom left); the screen point
  // when there is no window.
  NSPoint locationInWindow() const;
  // The stored point, which does not depend on a window; locationInWindow() is derived from it.
  NSPoint locationInScreen() const { return screen_location_; }
  uint64_t modifierFlags() const { return modifier_flags_; }
  uint16_t keyCode() const { return key_code_; }
  const std::u16string& characters() const { return characters_; }
  const std::u16string& charactersIgnoringModifiers() const {
    return characters_ignoring_modifiers_;
  }
  int clickCount() const { return click_count_; }
  double magnification() const { return magnification_; }
  double scrollingDeltaX() const { return delta_x_; }
  double scrollingDeltaY() const { return delta_y_; }
  bool hasPreciseScrollingDeltas() const { return precise_; }
  bool isDirectionInvertedFromDevice() const { return inverted_; }

  // Entered and exited events: the tracking area crossed; null for others
  // and once the area is gone.
  NSTrackingArea* trackingArea() const;
  // Keeps only a weak reference, so the event does not prolong the area's life.
  void SetTrackingArea(NSTrackingArea* area);

  // The pointer's place on the screen (NSEvent mouseLocation).
  static NSPoint mouseLocation();
  // Changes the process-wide pointer place alone; an event's own point comes from
  // set_screen_location().
  static void SetMouseLocation(NSPoint point);

  // Filled by whoever makes the event.
  void SetWindow(NSWindow* window);
  void set_screen_location(NSPoint point) { screen_location_ = point; }
  void set_modifier_flags(uint64_t flags) { modifier_flags_ = flags; }
  // Sets the code and both strings together so they cannot describe different keys. The strings
  // are taken by value and moved in, so a caller can hand over temporaries without a copy.
  void set_key(uint16_t code,
               std::u16string characters,
               std::u16string ignoring_modifiers) {
    key_code_ = code;
    characters_ = std::move(characters);
    characters_ignoring_modifiers_ = std::move(ignoring_modifiers);
  }
  void set_click_count(int count) { click_count_ = count; }
  void set_magnification(double magnification) {
    magnification_ = magnification;
  }
  // Sets the deltas with the two flags needed to read them, so no delta is left with the flags of
  // an earlier call.
  void set_scroll(double dx, double dy, bool precise, bool inverted) {
    delta_x_ = dx;
    delta_y_ = dy;
    precise_ = precise;
    inverted_ = inverted;
  }

 private:
  const NSEventType type_;
  const base::TimeTicks timestamp_;
  // Weak, as an event may be kept longer than the window or the tracking area it refers to.
  mac::Weak<NSWindow> window_;
  mac::Weak<NSTrackingArea> tracking_area_;
  long window_number_ = 0;
  // In screen coordinates, whether or not there is a window.
  NSPoint screen_location_;
  uint64_t modifier_flags_ = 0;
  uint16_t key_code_ = 0;
  std::u16string characters_;
  std::u16string characters_ignoring_modifiers_;
  int click_count_ = 0;
  double magnification_ = 0;
  double delta_x_ = 0;
  double delta_y_ = 0;
  bool precise_ = false;
  bool inverted_ = false;
};

bool IsMouseDownEvent(NSEventType type);

#endif  // MAC_APPKIT_NS_EVENT_H_

// An input event that reached a page: its type. Mouse events carry their
// button and position (WebMouseEvent).
#ifndef THIRD_PARTY_BLINK_PUBLIC_COMMON_INPUT_WEB_INPUT_EVENT_H_
#define THIRD_PARTY_BLINK_PUBLIC_COMMON_INPUT_WEB_INPUT_EVENT_H_

namespace blink {

class WebInputEvent {
 public:
  enum class Type {
    kUndefined,
    kMouseDown,
    kMouseUp,
    kMouseMove,
    kMouseWheel,
    kRawKeyDown,
    kKeyUp,
    kChar,
    kGestureTap,
    kTouchStart,
  };

  explicit WebInputEvent(Type type) : type_(type) {}
  virtual ~WebInputEvent() = default;

  Type GetType() const { return type_; }
  static bool IsMouseEventType(Type type) {
    return type == Type::kMouseDown || type == Type::kMouseUp ||
           type == Type::kMouseMove;
  }

 private:
  Type type_;
};

}  // namespace blink

#endif  // THIRD_PARTY_BLINK_PUBLIC_COMMON_INPUT_WEB_INPUT_EVENT_H_

/*
 * Adds a button and a screen position to an input event. The constructor takes the type as given,
 * without testing it with IsMouseEventType(). The button stays publicly writable, while the
 * position has just a getter.
 */
#ifndef THIRD_PARTY_BLINK_PUBLIC_COMMON_INPUT_WEB_MOUSE_EVENT_H_
#define THIRD_PARTY_BLINK_PUBLIC_COMMON_INPUT_WEB_MOUSE_EVENT_H_

#include "third_party/blink/public/common/input/web_input_event.h"
#include "ui/gfx/geometry/point_f.h"

namespace blink {

class WebMouseEvent : public WebInputEvent {
 public:
  enum class Button { kNoButton, kLeft, kMiddle, kRight };

  WebMouseEvent(Type type, Button button, const gfx::PointF& screen_position)
      : WebInputEvent(type),
        button(button),
        screen_position_(screen_position) {}

  gfx::PointF PositionInScreen() const { return screen_position_; }

  Button button;

 private:
  gfx::PointF screen_position_;
};

}  // namespace blink

#endif  // THIRD_PARTY_BLINK_PUBLIC_COMMON_INPUT_WEB_MOUSE_EVENT_H_

// Modifier and event flags carried by key and mouse events.
#ifndef UI_EVENTS_EVENT_CONSTANTS_H_
#define UI_EVENTS_EVENT_CONSTANTS_H_

namespace ui {

enum EventFlags {
  EF_NONE = 0,
  EF_IS_SYNTHESIZED = 1 << 0,
  EF_SHIFT_DOWN = 1 << 1,
  EF_CONTROL_DOWN = 1 << 2,
  EF_ALT_DOWN = 1 << 3,
  EF_COMMAND_DOWN = 1 << 4,
  EF_FUNCTION_DOWN = 1 << 5,
  EF_ALTGR_DOWN = 1 << 6,
  // A key held down repeats.
  EF_IS_REPEAT = 1 << 7,
};

}  // namespace ui

#endif  // UI_EVENTS_EVENT_CONSTANTS_H_

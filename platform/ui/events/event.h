// An input event as the browser layer sees it: its type and flags.
#ifndef UI_EVENTS_EVENT_H_
#define UI_EVENTS_EVENT_H_

#include "ui/events/event_constants.h"

namespace ui {

enum class EventType {
  kUnknown,
  kMousePressed,
  kMouseReleased,
  kMouseMoved,
  kMouseEntered,
  kMouseExited,
};

class Event {
 public:
  explicit Event(EventType type, int flags = EF_NONE)
      : type_(type), flags_(flags) {}

  EventType type() const { return type_; }
  int flags() const { return flags_; }

 private:
  EventType type_;
  int flags_;
};

}  // namespace ui

#endif  // UI_EVENTS_EVENT_H_

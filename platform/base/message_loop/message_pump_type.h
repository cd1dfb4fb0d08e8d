#ifndef BASE_MESSAGE_LOOP_MESSAGE_PUMP_TYPE_H_
#define BASE_MESSAGE_LOOP_MESSAGE_PUMP_TYPE_H_

namespace base {

// The kind of events a thread waits for besides its tasks. Every type
// behaves alike here: the thread waits for tasks only.
enum class MessagePumpType {
  DEFAULT,
  UI,
  IO,
};

}  // namespace base

#endif  // BASE_MESSAGE_LOOP_MESSAGE_PUMP_TYPE_H_

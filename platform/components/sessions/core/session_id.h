// The id of a tab or a window in the session files: unique within one run
// of the browser, positive when valid, -1 when absent.
#ifndef COMPONENTS_SESSIONS_CORE_SESSION_ID_H_
#define COMPONENTS_SESSIONS_CORE_SESSION_ID_H_

#include <cstdint>
#include <functional>
#include <ostream>

class SessionID {
 public:
  using id_type = int32_t;

  // A new id, never handed out before in this process.
  static SessionID NewUnique();
  static constexpr SessionID InvalidValue() { return SessionID(-1); }
  // An id read from a session file; any value is accepted (invalid ones
  // stay invalid).
  static constexpr SessionID FromSerializedValue(id_type value) {
    return SessionID(value > 0 ? value : -1);
  }

  constexpr bool is_valid() const { return id_ > 0; }
  constexpr id_type id() const { return id_; }

  friend constexpr bool operator==(SessionID a, SessionID b) = default;
  friend constexpr auto operator<=>(SessionID a, SessionID b) = default;

 private:
  explicit constexpr SessionID(id_type id) : id_(id) {}

  id_type id_;
};

std::ostream& operator<<(std::ostream& out, SessionID id);

template <>
struct std::hash<SessionID> {
  size_t operator()(SessionID id) const {
    return std::hash<SessionID::id_type>()(id.id());
  }
};

#endif  // COMPONENTS_SESSIONS_CORE_SESSION_ID_H_

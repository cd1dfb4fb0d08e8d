/*
 * Ids come from an atomic counter, so the first is 1 and concurrent callers get different ones.
 */
#include "components/sessions/core/session_id.h"

#include <atomic>

SessionID SessionID::NewUnique() {
  static std::atomic<id_type> last_id{0};
  return SessionID(++last_id);
}

std::ostream& operator<<(std::ostream& out, SessionID id) {
  return out << id.id();
}

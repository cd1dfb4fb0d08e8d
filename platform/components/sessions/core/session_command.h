// One command of a session file: an id naming what it does and a payload,
// a pickle of its arguments.
#ifndef COMPONENTS_SESSIONS_CORE_SESSION_COMMAND_H_
#define COMPONENTS_SESSIONS_CORE_SESSION_COMMAND_H_

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "base/pickle.h"

namespace sessions {

class SessionCommand {
 public:
  using id_type = uint8_t;

  SessionCommand(id_type id, const base::Pickle& pickle);
  // A command read from a file: the payload bytes as they were stored.
  SessionCommand(id_type id, std::string_view contents);
  SessionCommand(const SessionCommand&) = delete;
  SessionCommand& operator=(const SessionCommand&) = delete;
  ~SessionCommand();

  id_type id() const { return id_; }
  const std::string& contents() const { return contents_; }
  size_t size() const { return contents_.size(); }

  // The payload as a pickle to read the arguments from; a payload that is
  // not a pickle reads as empty, so every read from it fails.
  std::unique_ptr<base::Pickle> PayloadAsPickle() const;

 private:
  const id_type id_;
  const std::string contents_;
};

}  // namespace sessions

#endif  // COMPONENTS_SESSIONS_CORE_SESSION_COMMAND_H_

/*
 * Keeps a payload as the raw bytes of its pickle, header included, so that stored bytes can be
 * opened as a pickle again.
 */
#include "components/sessions/core/session_command.h"

namespace sessions {

SessionCommand::SessionCommand(id_type id, const base::Pickle& pickle)
    : id_(id), contents_(pickle.data(), pickle.size()) {}

SessionCommand::SessionCommand(id_type id, std::string_view contents)
    : id_(id), contents_(contents) {}

SessionCommand::~SessionCommand() = default;

std::unique_ptr<base::Pickle> SessionCommand::PayloadAsPickle() const {
  return std::make_unique<base::Pickle>(contents_.data(), contents_.size());
}

}  // namespace sessions

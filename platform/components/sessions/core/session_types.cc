/*
 * Defines the constructors and destructors of the restored tab and window structs.
 */
#include "components/sessions/core/session_types.h"

namespace sessions {

SessionTab::SessionTab() = default;
SessionTab::~SessionTab() = default;

SessionWindow::SessionWindow() = default;
SessionWindow::~SessionWindow() = default;

}  // namespace sessions

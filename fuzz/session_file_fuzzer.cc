// Reads arbitrary bytes as a session file and replays its commands.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "base/logging.h"
#include "components/sessions/core/command_storage_backend.h"
#include "components/sessions/core/session_service_commands.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Damaged input is logged on every run; keep the output readable.
  static const bool quiet = [] {
    logging::SetLogMessageHandler(
        [](logging::LogSeverity, const std::string&) {});
    return true;
  }();
  (void)quiet;
  sessions::ParsedSessionFile parsed = sessions::ParseSessionFile(
      std::string_view(reinterpret_cast<const char*>(data), size));
  std::vector<std::unique_ptr<sessions::SessionWindow>> windows;
  SessionID active_window = SessionID::InvalidValue();
  sessions::RestoreSessionFromCommands(parsed.commands, &windows,
                                       &active_window);
  // What the replay hands back must be usable as session restore uses it.
  for (const auto& window : windows) {
    if (window->tabs.empty() || window->selected_tab_index < 0 ||
        window->selected_tab_index >= static_cast<int>(window->tabs.size())) {
      __builtin_trap();
    }
    for (const auto& tab : window->tabs) {
      if (tab->navigations.empty() || tab->current_navigation_index < 0 ||
          tab->current_navigation_index >=
              static_cast<int>(tab->navigations.size())) {
        __builtin_trap();
      }
    }
  }
  return 0;
}

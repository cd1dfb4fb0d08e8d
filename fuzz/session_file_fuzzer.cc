// Reads arbitrary bytes as a session file, replays its commands and hands
// each restored window's extra data to the shell window's restoring state.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "base/logging.h"
#include "components/sessions/core/command_storage_backend.h"
#include "components/sessions/core/session_service_commands.h"
#include "halvex/browser/window/shell_session_restore.h"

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
    // The restoring state takes a key only of a plausible length, hides the
    // bar only for exactly "1", and is put back as it was.
    halvex::RestoringWindowData saved;
    halvex::SetRestoringWindowData(&saved, window->extra_data);
    if (halvex::RestoringWindowKey().size() >
        halvex::kMaxShellWindowKeyLength) {
      __builtin_trap();
    }
    auto bar = window->extra_data.find(halvex::kShellBarHiddenSessionKey);
    const bool hidden = bar != window->extra_data.end() && bar->second == "1";
    if (halvex::IsRestoringWindowBarHidden() != hidden) {
      __builtin_trap();
    }
    halvex::ResetRestoringWindowData(saved);
    if (!halvex::RestoringWindowKey().empty() ||
        halvex::IsRestoringWindowBarHidden()) {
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

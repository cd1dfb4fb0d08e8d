// The commands of the session files: their ids, the functions that make
// them and the replay that turns a file's commands back into windows and
// tabs.
//
// Payloads, each a base::Pickle (int = 4 bytes, time = 8-byte count of
// microseconds since the Unix epoch, string = UTF-8, string16 = UTF-16):
//   0  set tab window            int window id, int tab id
//   2  set tab index in window   int tab id, int index
//   6  update tab navigation     int tab id, then the navigation: int index,
//                                string address, string16 title, time
//   7  set selected navigation   int tab id, int navigation index
//   8  set selected tab          int window id, int tab index
//   9  set window type           int window id, int type
//   12 set pinned state          int tab id, bool pinned
//   14 set window bounds         int window id, int x, y, width, height,
//                                int show state
//   15 set window app name       int window id, string name
//   16 tab closed                int tab id, time
//   17 window closed             int window id, time
//   20 set active window         int window id
//   21 last active time          int tab id, time
//   23 set window workspace      int window id, string workspace
//   24 tab navigation pruned     int tab id, int index, int count
//   31 set window user title     int window id, string title
//   33 add tab extra data        int tab id, string key, string value
//   34 add window extra data     int window id, string key, string value
#ifndef COMPONENTS_SESSIONS_CORE_SESSION_SERVICE_COMMANDS_H_
#define COMPONENTS_SESSIONS_CORE_SESSION_SERVICE_COMMANDS_H_

#include <memory>
#include <string>
#include <vector>

#include "base/time/time.h"
#include "components/sessions/core/command_storage_backend.h"
#include "components/sessions/core/serialized_navigation_entry.h"
#include "components/sessions/core/session_command.h"
#include "components/sessions/core/session_id.h"
#include "components/sessions/core/session_types.h"
#include "ui/base/ui_base_types.h"
#include "ui/gfx/geometry/rect.h"

namespace sessions {

inline constexpr SessionCommand::id_type kCommandSetTabWindow = 0;
inline constexpr SessionCommand::id_type kCommandSetTabIndexInWindow = 2;
inline constexpr SessionCommand::id_type kCommandUpdateTabNavigation = 6;
inline constexpr SessionCommand::id_type kCommandSetSelectedNavigationIndex = 7;
inline constexpr SessionCommand::id_type kCommandSetSelectedTabInIndex = 8;
inline constexpr SessionCommand::id_type kCommandSetWindowType = 9;
inline constexpr SessionCommand::id_type kCommandSetPinnedState = 12;
inline constexpr SessionCommand::id_type kCommandSetWindowBounds3 = 14;
inline constexpr SessionCommand::id_type kCommandSetWindowAppName = 15;
inline constexpr SessionCommand::id_type kCommandTabClosed = 16;
inline constexpr SessionCommand::id_type kCommandWindowClosed = 17;
inline constexpr SessionCommand::id_type kCommandSetActiveWindow = 20;
inline constexpr SessionCommand::id_type kCommandLastActiveTime = 21;
inline constexpr SessionCommand::id_type kCommandSetWindowWorkspace2 = 23;
inline constexpr SessionCommand::id_type kCommandTabNavigationPathPruned = 24;
inline constexpr SessionCommand::id_type kCommandSetWindowUserTitle = 31;
inline constexpr SessionCommand::id_type kCommandAddTabExtraData = 33;
inline constexpr SessionCommand::id_type kCommandAddWindowExtraData = 34;

std::unique_ptr<SessionCommand> CreateSetTabWindowCommand(SessionID window_id,
                                                          SessionID tab_id);
std::unique_ptr<SessionCommand> CreateSetTabIndexInWindowCommand(
    SessionID tab_id,
    int new_index);
std::unique_ptr<SessionCommand> CreateUpdateTabNavigationCommand(
    SessionID tab_id,
    const SerializedNavigationEntry& navigation);
std::unique_ptr<SessionCommand> CreateSetSelectedNavigationIndexCommand(
    SessionID tab_id,
    int index);
std::unique_ptr<SessionCommand> CreateSetSelectedTabInWindowCommand(
    SessionID window_id,
    int index);
std::unique_ptr<SessionCommand> CreateSetWindowTypeCommand(
    SessionID window_id,
    SessionWindow::WindowType type);
std::unique_ptr<SessionCommand> CreatePinnedStateCommand(SessionID tab_id,
                                                         bool is_pinned);
std::unique_ptr<SessionCommand> CreateSetWindowBoundsCommand(
    SessionID window_id,
    const gfx::Rect& bounds,
    ui::WindowShowState show_state);
std::unique_ptr<SessionCommand> CreateSetWindowAppNameCommand(
    SessionID window_id,
    const std::string& app_name);
std::unique_ptr<SessionCommand> CreateTabClosedCommand(SessionID tab_id);
std::unique_ptr<SessionCommand> CreateWindowClosedCommand(SessionID window_id);
std::unique_ptr<SessionCommand> CreateSetActiveWindowCommand(
    SessionID window_id);
std::unique_ptr<SessionCommand> CreateLastActiveTimeCommand(
    SessionID tab_id,
    base::Time last_active_time);
std::unique_ptr<SessionCommand> CreateSetWindowWorkspaceCommand(
    SessionID window_id,
    const std::string& workspace);
std::unique_ptr<SessionCommand>
CreateTabNavigationPathPrunedCommand(SessionID tab_id, int index, int count);
std::unique_ptr<SessionCommand> CreateSetWindowUserTitleCommand(
    SessionID window_id,
    const std::string& user_title);
std::unique_ptr<SessionCommand> CreateAddTabExtraDataCommand(
    SessionID tab_id,
    const std::string& key,
    const std::string& data);
std::unique_ptr<SessionCommand> CreateAddWindowExtraDataCommand(
    SessionID window_id,
    const std::string& key,
    const std::string& data);

// What a replay skipped.
struct RestoreStats {
  // Commands whose id this replay does not know.
  int unknown_commands = 0;
  // Commands whose payload is too short or holds impossible values.
  int malformed_commands = 0;
};

// Replays |commands| in order and hands back the windows that are left
// open, in the order of their ids, each with its tabs in visual order;
// windows without tabs and tabs without navigations are dropped, and the
// selected indexes are brought into range. |active_window_id| receives the
// window last set active (invalid when none). A command that cannot be
// read is skipped and the replay goes on with the next one.
void RestoreSessionFromCommands(
    const SessionCommands& commands,
    std::vector<std::unique_ptr<SessionWindow>>* valid_windows,
    SessionID* active_window_id,
    RestoreStats* stats = nullptr);

}  // namespace sessions

#endif  // COMPONENTS_SESSIONS_CORE_SESSION_SERVICE_COMMANDS_H_

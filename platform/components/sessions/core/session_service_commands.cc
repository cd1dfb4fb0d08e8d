/*
 * Records changes to windows and tabs as small commands and rebuilds the windows by replaying
 * them. The makers and the replay are two halves of one format: each payload starts with the id of
 * a tab or window, and its fields are read back in the order they were written. The replay first
 * gathers tabs and windows in two separate maps, since commands may name them in any order, and
 * joins them only after the last command. Later commands override earlier ones, so the order of
 * the list matters.
 */
#include "components/sessions/core/session_service_commands.h"

#include <algorithm>
#include <map>
#include <utility>

#include "base/logging.h"
#include "base/pickle.h"

namespace sessions {

namespace {

// The most one navigation may take in a command.
constexpr size_t kMaxNavigationSize = 2 * 1024 * 1024;

// Inverse of ValueToTime; both must keep to microseconds since the Unix epoch, or times already
// stored would be read wrongly.
int64_t TimeToValue(base::Time time) {
  return time.ToDeltaSinceUnixEpoch().InMicroseconds();
}

base::Time ValueToTime(int64_t value) {
  return base::Time::FromDeltaSinceUnixEpoch(base::Microseconds(value));
}

// Nothing is checked here: an invalid id is written as -1, and the replay then counts the command
// as malformed.
std::unique_ptr<SessionCommand> IdAndIntCommand(SessionCommand::id_type id,
                                                SessionID session_id,
                                                int value) {
  base::Pickle pickle;
  pickle.WriteInt(session_id.id());
  pickle.WriteInt(value);
  return std::make_unique<SessionCommand>(id, pickle);
}

std::unique_ptr<SessionCommand> IdAndTimeCommand(SessionCommand::id_type id,
                                                 SessionID session_id,
                                                 base::Time time) {
  base::Pickle pickle;
  pickle.WriteInt(session_id.id());
  pickle.WriteInt64(TimeToValue(time));
  return std::make_unique<SessionCommand>(id, pickle);
}

std::unique_ptr<SessionCommand> IdAndStringCommand(SessionCommand::id_type id,
                                                   SessionID session_id,
                                                   const std::string& value) {
  base::Pickle pickle;
  pickle.WriteInt(session_id.id());
  pickle.WriteString(value);
  return std::make_unique<SessionCommand>(id, pickle);
}

// Key and data are both plain strings, so swapping them would still read without an error.
std::unique_ptr<SessionCommand> ExtraDataCommand(SessionCommand::id_type id,
                                                 SessionID session_id,
                                                 const std::string& key,
                                                 const std::string& data) {
  base::Pickle pickle;
  pickle.WriteInt(session_id.id());
  pickle.WriteString(key);
  pickle.WriteString(data);
  return std::make_unique<SessionCommand>(id, pickle);
}

// The replay's state: every tab and window named so far, by id.
class Replay {
 public:
  // The counters are only ever added to, and the pointer must outlive the replay.
  explicit Replay(RestoreStats* stats) : stats_(stats) {}

  // One bad command does not stop the rest. Apply reads all arguments of a command before it
  // touches any state, so a malformed one leaves tabs and windows as they were.
  void Run(const SessionCommands& commands) {
    for (const auto& command : commands) {
      if (!Apply(*command)) {
        ++stats_->malformed_commands;
      }
    }
  }

  // Ends the replay: tabs and windows are moved out and both maps are emptied, so it is called
  // once, after Run.
  void TakeWindows(std::vector<std::unique_ptr<SessionWindow>>* valid_windows,
                   SessionID* active_window_id) {
    for (auto& [tab_id, tab] : tabs_) {
      // A tab can get here with only part of its data, because any command naming it creates it.
      // Without a navigation there is nothing to show, and without a window there is nowhere to
      // put it.
      if (tab->navigations.empty() || !tab->window_id.is_valid()) {
        continue;
      }
      // Creates the window when no entry for it is left, so a tab is not lost merely because its
      // window has no other command.
      SessionWindow* window = GetWindow(tab->window_id);
      FixNavigationIndex(tab.get());
      window->tabs.push_back(std::move(tab));
    }
    // The entries of the moved tabs now hold null pointers, so the map must not be used again
    // before it is cleared.
    tabs_.clear();
    for (auto& [window_id, window] : windows_) {
      if (window->tabs.empty()) {
        continue;
      }
      // Tabs were added in the order of their ids, and the stable sort keeps that order for tabs
      // with equal visual indexes.
      std::stable_sort(window->tabs.begin(), window->tabs.end(),
                       [](const auto& a, const auto& b) {
                         return a->tab_visual_index < b->tab_visual_index;
                       });
      // The count is at least 1 here, which keeps the clamp range valid. With 3 tabs, a stored
      // index of 5 becomes 2 and -1 becomes 0.
      const int count = static_cast<int>(window->tabs.size());
      window->selected_tab_index =
          std::clamp(window->selected_tab_index, 0, count - 1);
      valid_windows->push_back(std::move(window));
    }
    windows_.clear();
    *active_window_id = active_window_id_;
  }

 private:
  // Finds or creates, so commands for a tab may come before the one that puts it in a window. It
  // also means that a command arriving after the tab was closed starts a new, blank tab under the
  // same id.
  SessionTab* GetTab(SessionID tab_id) {
    auto& tab = tabs_[tab_id];
    if (!tab) {
      tab = std::make_unique<SessionTab>();
      tab->tab_id = tab_id;
    }
    return tab.get();
  }

  // Finds or creates in the same way as GetTab; a window that never gets a tab is left out by
  // TakeWindows.
  SessionWindow* GetWindow(SessionID window_id) {
    auto& window = windows_[window_id];
    if (!window) {
      window = std::make_unique<SessionWindow>();
      window->window_id = window_id;
    }
    return window.get();
  }

  // Reads a leading id; false when it is missing or not a valid id.
  static bool ReadId(base::PickleIterator* it, SessionID* id) {
    int value = 0;
    if (!it->ReadInt(&value)) {
      return false;
    }
    *id = SessionID::FromSerializedValue(value);
    return id->is_valid();
  }

  // Applies one command; false when it could not be read.
  bool Apply(const SessionCommand& command) {
    std::unique_ptr<base::Pickle> pickle = command.PayloadAsPickle();
    // The iterator reads from the pickle, which therefore has to stay alive until the end of this
    // method.
    base::PickleIterator it(*pickle);
    SessionID id = SessionID::InvalidValue();
    switch (command.id()) {
      case kCommandSetTabWindow: {
        SessionID tab_id = SessionID::InvalidValue();
        if (!ReadId(&it, &id) || !ReadId(&it, &tab_id)) {
          return false;
        }
        GetWindow(id);
        // A tab that changes windows just gets the new id. Closing its former window later does
        // not remove it, since that goes by the id held at that moment.
        GetTab(tab_id)->window_id = id;
        return true;
      }
      case kCommandSetTabIndexInWindow: {
        int index = 0;
        if (!ReadId(&it, &id) || !it.ReadInt(&index)) {
          return false;
        }
        GetTab(id)->tab_visual_index = index;
        return true;
      }
      case kCommandUpdateTabNavigation: {
        SerializedNavigationEntry navigation;
        // An index below 0 is refused because it cannot be a position in a history; -1 is also
        // what an entry holds before it is given one.
        if (!ReadId(&it, &id) || !navigation.ReadFromPickle(&it) ||
            navigation.index() < 0) {
          return false;
        }
        std::vector<SerializedNavigationEntry>& navigations =
            GetTab(id)->navigations;
        // Keeps the navigations sorted by index without duplicates, which FixNavigationIndex
        // relies on. With entries 0, 1 and 3, an update for 1 replaces that entry and one for 2
        // goes in before 3.
        auto at = std::lower_bound(
            navigations.begin(), navigations.end(), navigation.index(),
            [](const SerializedNavigationEntry& entry, int index) {
              return entry.index() < index;
            });
        if (at != navigations.end() && at->index() == navigation.index()) {
          *at = std::move(navigation);
        } else {
          navigations.insert(at, std::move(navigation));
        }
        return true;
      }
      case kCommandSetSelectedNavigationIndex: {
        int index = 0;
        if (!ReadId(&it, &id) || !it.ReadInt(&index)) {
          return false;
        }
        // Stored as an index of the history, not a position in the vector; its navigation may not
        // have been read yet, so it is converted only in TakeWindows.
        GetTab(id)->current_navigation_index = index;
        return true;
      }
      case kCommandSetSelectedTabInIndex: {
        int index = 0;
        if (!ReadId(&it, &id) || !it.ReadInt(&index)) {
          return false;
        }
        // Not checked against the tabs here, as more of them may follow; TakeWindows brings it
        // into range.
        GetWindow(id)->selected_tab_index = index;
        return true;
      }
      case kCommandSetWindowType: {
        int type = 0;
        // The range is checked before the cast, so that no value outside the enum gets into the
        // window.
        if (!ReadId(&it, &id) || !it.ReadInt(&type) || type < 0 ||
            type > SessionWindow::TYPE_APP_POPUP) {
          return false;
        }
        GetWindow(id)->type = static_cast<SessionWindow::WindowType>(type);
        return true;
      }
      case kCommandSetPinnedState: {
        bool pinned = false;
        if (!ReadId(&it, &id) || !it.ReadBool(&pinned)) {
          return false;
        }
        GetTab(id)->pinned = pinned;
        return true;
      }
      case kCommandSetWindowBounds3: {
        int x = 0, y = 0, width = 0, height = 0, show_state = 0;
        if (!ReadId(&it, &id) || !it.ReadInt(&x) || !it.ReadInt(&y) ||
            !it.ReadInt(&width) || !it.ReadInt(&height) ||
            !it.ReadInt(&show_state)) {
          return false;
        }
        SessionWindow* window = GetWindow(id);
        window->bounds = gfx::Rect(x, y, width, height);
        // An unknown show state falls back to normal instead of failing the command, so the bounds
        // are still used.
        window->show_state = show_state >= 0 && show_state < ui::SHOW_STATE_END
                                 ? static_cast<ui::WindowShowState>(show_state)
                                 : ui::SHOW_STATE_NORMAL;
        return true;
      }
      case kCommandSetWindowAppName:
      case kCommandSetWindowWorkspace2:
      case kCommandSetWindowUserTitle: {
        // The three commands share one payload layout and differ only in the field that receives
        // the string.
        std::string value;
        if (!ReadId(&it, &id) || !it.ReadString(&value)) {
          return false;
        }
        SessionWindow* window = GetWindow(id);
        if (command.id() == kCommandSetWindowAppName) {
          window->app_name = std::move(value);
        } else if (command.id() == kCommandSetWindowWorkspace2) {
          window->workspace = std::move(value);
        } else {
          window->user_title = std::move(value);
        }
        return true;
      }
      case kCommandTabClosed: {
        // The closing time is read only to check that the payload is complete; its value is not
        // used. Closing an unknown tab does nothing.
        int64_t time = 0;
        if (!ReadId(&it, &id) || !it.ReadInt64(&time)) {
          return false;
        }
        tabs_.erase(id);
        return true;
      }
      case kCommandWindowClosed: {
        int64_t time = 0;
        if (!ReadId(&it, &id) || !it.ReadInt64(&time)) {
          return false;
        }
        windows_.erase(id);
        // Tabs that still name the window are dropped with it.
        std::erase_if(tabs_, [id](const auto& entry) {
          return entry.second->window_id == id;
        });
        // Otherwise the result would name a window that was closed.
        if (active_window_id_ == id) {
          active_window_id_ = SessionID::InvalidValue();
        }
        return true;
      }
      case kCommandSetActiveWindow: {
        if (!ReadId(&it, &id)) {
          return false;
        }
        active_window_id_ = id;
        return true;
      }
      case kCommandLastActiveTime: {
        int64_t time = 0;
        if (!ReadId(&it, &id) || !it.ReadInt64(&time)) {
          return false;
        }
        GetTab(id)->last_active_time = ValueToTime(time);
        return true;
      }
      // Removes count entries from index on and closes the gap. With entries 0 to 5, index 1 and
      // count 2, entries 1 and 2 go and 3, 4 and 5 become 1, 2 and 3.
      case kCommandTabNavigationPathPruned: {
        int index = 0, count = 0;
        if (!ReadId(&it, &id) || !it.ReadInt(&index) || !it.ReadInt(&count) ||
            index < 0 || count <= 0) {
          return false;
        }
        SessionTab* tab = GetTab(id);
        // Computed in 64 bits because the sum of two large int values read from a file could
        // overflow an int.
        const int64_t end = int64_t{index} + count;
        // Must come before the renumbering: in the example, entry 3 becomes 1 and would then be
        // removed as part of the pruned range.
        std::erase_if(tab->navigations,
                      [index, end](const SerializedNavigationEntry& entry) {
                        return entry.index() >= index && entry.index() < end;
                      });
        for (SerializedNavigationEntry& entry : tab->navigations) {
          if (entry.index() >= end) {
            // Cannot go below index, since the entry is at or past index + count. All later
            // entries move by the same amount, so the vector stays sorted.
            entry.set_index(static_cast<int>(entry.index() - count));
          }
        }
        // The selection follows its entry. In the example, 4 becomes 2, while a selected 2 was
        // removed and moves to 0, the entry before the gap. A selection before index stays, and
        // with index 0 a removed one becomes 0.
        if (tab->current_navigation_index >= end) {
          tab->current_navigation_index -= count;
        } else if (tab->current_navigation_index >= index) {
          tab->current_navigation_index = index > 0 ? index - 1 : 0;
        }
        return true;
      }
      case kCommandAddTabExtraData:
      case kCommandAddWindowExtraData: {
        std::string key, data;
        if (!ReadId(&it, &id) || !it.ReadString(&key) ||
            !it.ReadString(&data)) {
          return false;
        }
        // A later value for the same key replaces the earlier one.
        if (command.id() == kCommandAddTabExtraData) {
          GetTab(id)->extra_data[key] = std::move(data);
        } else {
          GetWindow(id)->extra_data[key] = std::move(data);
        }
        return true;
      }
      default:
        // Returns true so that the command is counted as unknown only, not as malformed as well.
        ++stats_->unknown_commands;
        VLOG(1) << "session: skipping unknown command " << int{command.id()};
        return true;
    }
  }

  // Turns the tab's selected navigation index (an index of its history)
  // into a position in |navigations|: the entry with that index, else the
  // last one before it, else the first.
  static void FixNavigationIndex(SessionTab* tab) {
    // Needs the navigations in ascending order. For entries 2, 3 and 5, a selected index of 4
    // gives position 1, and 0 gives position 0 because no entry matches. Running it twice would
    // treat a position as a history index.
    int position = 0;
    for (size_t i = 0; i < tab->navigations.size(); ++i) {
      if (tab->navigations[i].index() <= tab->current_navigation_index) {
        position = static_cast<int>(i);
      }
    }
    tab->current_navigation_index = position;
  }

  RestoreStats* stats_;
  // Ordered maps, so that tabs and windows are handed back in the order of their ids on each run.
  std::map<SessionID, std::unique_ptr<SessionTab>> tabs_;
  std::map<SessionID, std::unique_ptr<SessionWindow>> windows_;
  SessionID active_window_id_ = SessionID::InvalidValue();
};

}  // namespace

std::unique_ptr<SessionCommand> CreateSetTabWindowCommand(SessionID window_id,
                                                          SessionID tab_id) {
  // The window id leads and the tab id travels as the plain int value; the replay checks both as
  // ids.
  return IdAndIntCommand(kCommandSetTabWindow, window_id, tab_id.id());
}

std::unique_ptr<SessionCommand> CreateSetTabIndexInWindowCommand(
    SessionID tab_id,
    int new_index) {
  return IdAndIntCommand(kCommandSetTabIndexInWindow, tab_id, new_index);
}

std::unique_ptr<SessionCommand> CreateUpdateTabNavigationCommand(
    SessionID tab_id,
    const SerializedNavigationEntry& navigation) {
  base::Pickle pickle;
  pickle.WriteInt(tab_id.id());
  // The size limit applies to the navigation alone; the tab id before it is not counted.
  navigation.WriteToPickle(kMaxNavigationSize, &pickle);
  return std::make_unique<SessionCommand>(kCommandUpdateTabNavigation, pickle);
}

std::unique_ptr<SessionCommand> CreateSetSelectedNavigationIndexCommand(
    SessionID tab_id,
    int index) {
  return IdAndIntCommand(kCommandSetSelectedNavigationIndex, tab_id, index);
}

std::unique_ptr<SessionCommand> CreateSetSelectedTabInWindowCommand(
    SessionID window_id,
    int index) {
  return IdAndIntCommand(kCommandSetSelectedTabInIndex, window_id, index);
}

std::unique_ptr<SessionCommand> CreateSetWindowTypeCommand(
    SessionID window_id,
    SessionWindow::WindowType type) {
  // The enum is stored as its number, so renumbering its values would change the meaning of stored
  // commands.
  return IdAndIntCommand(kCommandSetWindowType, window_id, type);
}

std::unique_ptr<SessionCommand> CreatePinnedStateCommand(SessionID tab_id,
                                                         bool is_pinned) {
  base::Pickle pickle;
  pickle.WriteInt(tab_id.id());
  pickle.WriteBool(is_pinned);
  return std::make_unique<SessionCommand>(kCommandSetPinnedState, pickle);
}

std::unique_ptr<SessionCommand> CreateSetWindowBoundsCommand(
    SessionID window_id,
    const gfx::Rect& bounds,
    ui::WindowShowState show_state) {
  // Five ints in a row carry no names, so a changed order would go unnoticed when read back.
  base::Pickle pickle;
  pickle.WriteInt(window_id.id());
  pickle.WriteInt(bounds.x());
  pickle.WriteInt(bounds.y());
  pickle.WriteInt(bounds.width());
  pickle.WriteInt(bounds.height());
  pickle.WriteInt(show_state);
  return std::make_unique<SessionCommand>(kCommandSetWindowBounds3, pickle);
}

std::unique_ptr<SessionCommand> CreateSetWindowAppNameCommand(
    SessionID window_id,
    const std::string& app_name) {
  return IdAndStringCommand(kCommandSetWindowAppName, window_id, app_name);
}

std::unique_ptr<SessionCommand> CreateTabClosedCommand(SessionID tab_id) {
  // Stamped with the time of this call, so the command should be made when the tab closes.
  return IdAndTimeCommand(kCommandTabClosed, tab_id, base::Time::Now());
}

std::unique_ptr<SessionCommand> CreateWindowClosedCommand(SessionID window_id) {
  return IdAndTimeCommand(kCommandWindowClosed, window_id, base::Time::Now());
}

std::unique_ptr<SessionCommand> CreateSetActiveWindowCommand(
    SessionID window_id) {
  base::Pickle pickle;
  pickle.WriteInt(window_id.id());
  return std::make_unique<SessionCommand>(kCommandSetActiveWindow, pickle);
}

std::unique_ptr<SessionCommand> CreateLastActiveTimeCommand(
    SessionID tab_id,
    base::Time last_active_time) {
  return IdAndTimeCommand(kCommandLastActiveTime, tab_id, last_active_time);
}

std::unique_ptr<SessionCommand> CreateSetWindowWorkspaceCommand(
    SessionID window_id,
    const std::string& workspace) {
  return IdAndStringCommand(kCommandSetWindowWorkspace2, window_id, workspace);
}

// The replay refuses a negative index and a count below 1.
std::unique_ptr<SessionCommand>
CreateTabNavigationPathPrunedCommand(SessionID tab_id, int index, int count) {
  base::Pickle pickle;
  pickle.WriteInt(tab_id.id());
  pickle.WriteInt(index);
  pickle.WriteInt(count);
  return std::make_unique<SessionCommand>(kCommandTabNavigationPathPruned,
                                          pickle);
}

std::unique_ptr<SessionCommand> CreateSetWindowUserTitleCommand(
    SessionID window_id,
    const std::string& user_title) {
  return IdAndStringCommand(kCommandSetWindowUserTitle, window_id, user_title);
}

std::unique_ptr<SessionCommand> CreateAddTabExtraDataCommand(
    SessionID tab_id,
    const std::string& key,
    const std::string& data) {
  return ExtraDataCommand(kCommandAddTabExtraData, tab_id, key, data);
}

std::unique_ptr<SessionCommand> CreateAddWindowExtraDataCommand(
    SessionID window_id,
    const std::string& key,
    const std::string& data) {
  return ExtraDataCommand(kCommandAddWindowExtraData, window_id, key, data);
}

// Windows are appended to valid_windows, and whatever it already holds is kept.
void RestoreSessionFromCommands(
    const SessionCommands& commands,
    std::vector<std::unique_ptr<SessionWindow>>* valid_windows,
    SessionID* active_window_id,
    RestoreStats* stats) {
  // Stands in when the caller passes no stats, so the replay can count without testing for null.
  RestoreStats local_stats;
  if (!stats) {
    stats = &local_stats;
  }
  Replay replay(stats);
  replay.Run(commands);
  replay.TakeWindows(valid_windows, active_window_id);
  if (stats->malformed_commands > 0) {
    LOG(WARNING) << "session: skipped " << stats->malformed_commands
                 << " commands that could not be read";
  }
}

}  // namespace sessions

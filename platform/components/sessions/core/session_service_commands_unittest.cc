/*
 * Replays lists of session commands built in memory and checks the windows, tabs and counts that
 * come out. A test queues commands through Add, then calls Restore, which hands the whole queue to
 * RestoreSessionFromCommands and fills active_window_ and stats_ on the way. The order of the
 * queue matters, as later commands change what earlier ones set up.
 */
#include "components/sessions/core/session_service_commands.h"

#include <string>

#include "base/pickle.h"
#include "gtest/gtest.h"

namespace sessions {
namespace {

// The time depends on the index, so entries at different positions also differ there: index 1 gets
// 1001 ms. The title widens the URL one character at a time, which suits the ASCII URLs used here.
SerializedNavigationEntry Navigation(int index, const std::string& url) {
  SerializedNavigationEntry entry;
  entry.set_index(index);
  entry.set_virtual_url(GURL(url));
  entry.set_title(u"Title " + std::u16string(url.begin(), url.end()));
  entry.set_timestamp(base::Time::FromMillisecondsSinceUnixEpoch(1000 + index));
  return entry;
}

// Writes the payload by hand, first value first, so a test can store values that the typed Create
// functions are not meant for, such as a window type of 77.
std::unique_ptr<SessionCommand> IdAndInt(SessionCommand::id_type id,
                                         int first,
                                         int second) {
  base::Pickle pickle;
  pickle.WriteInt(first);
  pickle.WriteInt(second);
  return std::make_unique<SessionCommand>(id, pickle);
}

class SessionCommandsTest : public testing::Test {
 protected:
  // A window with two tabs, each with one navigation, in |commands_|.
  void AddWindowWithTabs(SessionID window, SessionID tab1, SessionID tab2) {
    Add(CreateSetWindowBoundsCommand(window, gfx::Rect(1, 2, 300, 400),
                                     ui::SHOW_STATE_MAXIMIZED));
    Add(CreateSetWindowTypeCommand(window, SessionWindow::TYPE_NORMAL));
    Add(CreateAddWindowExtraDataCommand(window, "halvex.window", "w1"));
    Add(CreateSetTabWindowCommand(window, tab1));
    Add(CreateUpdateTabNavigationCommand(tab1,
                                         Navigation(0, "https://a.test/")));
    Add(CreateSetSelectedNavigationIndexCommand(tab1, 0));
    // tab1 is queued first but placed second; tab2 gets index 0 below. The restored order
    // therefore shows whether the index or the queue order was followed.
    Add(CreateSetTabIndexInWindowCommand(tab1, 1));
    Add(CreateAddTabExtraDataCommand(tab1, "halvex.tab_uid",
                                     "tb_000000000001"));
    Add(CreateSetTabWindowCommand(window, tab2));
    Add(CreateUpdateTabNavigationCommand(tab2,
                                         Navigation(0, "https://b.test/")));
    Add(CreateSetSelectedNavigationIndexCommand(tab2, 0));
    Add(CreateSetTabIndexInWindowCommand(tab2, 0));
    Add(CreatePinnedStateCommand(tab2, true));
    // Position 1 is tab1, counted in the visual order.
    Add(CreateSetSelectedTabInWindowCommand(window, 1));
  }

  void Add(std::unique_ptr<SessionCommand> command) {
    commands_.push_back(std::move(command));
  }

  std::vector<std::unique_ptr<SessionWindow>> Restore() {
    std::vector<std::unique_ptr<SessionWindow>> windows;
    // Starts the counts at zero for this run. active_window_ is not reset, so a test that expects
    // no active window relies on its invalid initial value.
    stats_ = RestoreStats();
    RestoreSessionFromCommands(commands_, &windows, &active_window_, &stats_);
    return windows;
  }

  SessionCommands commands_;
  SessionID active_window_ = SessionID::InvalidValue();
  RestoreStats stats_;
  const SessionID window_ = SessionID::NewUnique();
  const SessionID tab1_ = SessionID::NewUnique();
  const SessionID tab2_ = SessionID::NewUnique();
};

TEST_F(SessionCommandsTest, RebuildsWindowsAndTabs) {
  AddWindowWithTabs(window_, tab1_, tab2_);
  Add(CreateSetActiveWindowCommand(window_));
  auto windows = Restore();
  // ASSERT ends the test on failure, since the next line indexes the vector.
  ASSERT_EQ(1u, windows.size());
  const SessionWindow& window = *windows[0];
  EXPECT_EQ(window_, window.window_id);
  EXPECT_EQ(gfx::Rect(1, 2, 300, 400), window.bounds);
  EXPECT_EQ(ui::SHOW_STATE_MAXIMIZED, window.show_state);
  EXPECT_EQ(1, window.selected_tab_index);
  EXPECT_EQ("w1", window.extra_data.at("halvex.window"));
  ASSERT_EQ(2u, window.tabs.size());
  // Visual order: tab2 is at index 0.
  EXPECT_EQ(tab2_, window.tabs[0]->tab_id);
  EXPECT_TRUE(window.tabs[0]->pinned);
  EXPECT_EQ(tab1_, window.tabs[1]->tab_id);
  EXPECT_FALSE(window.tabs[1]->pinned);
  EXPECT_EQ(GURL("https://a.test/"),
            window.tabs[1]->navigations[0].virtual_url());
  EXPECT_EQ(u"Title https://a.test/", window.tabs[1]->navigations[0].title());
  EXPECT_EQ("tb_000000000001", window.tabs[1]->extra_data.at("halvex.tab_uid"));
  EXPECT_EQ(window_, active_window_);
  EXPECT_EQ(0, stats_.unknown_commands);
  EXPECT_EQ(0, stats_.malformed_commands);
}

TEST_F(SessionCommandsTest, LaterCommandsWin) {
  AddWindowWithTabs(window_, tab1_, tab2_);
  Add(CreateAddTabExtraDataCommand(tab1_, "halvex.box", "1"));
  // An empty value is stored like any other: the key must remain, as at() below needs it.
  Add(CreateAddTabExtraDataCommand(tab1_, "halvex.box", ""));
  // Index 1 is new and extends the list, while the next command reuses index 0 and replaces a.test
  // with d.test. The result is d.test, c.test, ordered by index and not by arrival.
  Add(CreateUpdateTabNavigationCommand(tab1_,
                                       Navigation(1, "https://c.test/")));
  Add(CreateUpdateTabNavigationCommand(tab1_,
                                       Navigation(0, "https://d.test/")));
  Add(CreateSetSelectedNavigationIndexCommand(tab1_, 1));
  auto windows = Restore();
  ASSERT_EQ(1u, windows.size());
  const SessionTab& tab = *windows[0]->tabs[1];
  EXPECT_EQ("", tab.extra_data.at("halvex.box"));
  ASSERT_EQ(2u, tab.navigations.size());
  EXPECT_EQ(GURL("https://d.test/"), tab.navigations[0].virtual_url());
  EXPECT_EQ(GURL("https://c.test/"), tab.navigations[1].virtual_url());
  EXPECT_EQ(1, tab.current_navigation_index);
}

TEST_F(SessionCommandsTest, ClosedTabsAndWindowsAreDropped) {
  AddWindowWithTabs(window_, tab1_, tab2_);
  const SessionID other_window = SessionID::NewUnique();
  const SessionID other_tab1 = SessionID::NewUnique();
  const SessionID other_tab2 = SessionID::NewUnique();
  AddWindowWithTabs(other_window, other_tab1, other_tab2);
  // This window is closed two commands later, so no valid active id may remain.
  Add(CreateSetActiveWindowCommand(other_window));
  // tab2_ sits at position 0, so its removal leaves one tab while the recorded selection is still
  // 1.
  Add(CreateTabClosedCommand(tab2_));
  Add(CreateWindowClosedCommand(other_window));
  auto windows = Restore();
  ASSERT_EQ(1u, windows.size());
  ASSERT_EQ(1u, windows[0]->tabs.size());
  EXPECT_EQ(tab1_, windows[0]->tabs[0]->tab_id);
  // The selected index is brought into range.
  EXPECT_EQ(0, windows[0]->selected_tab_index);
  EXPECT_FALSE(active_window_.is_valid());
}

TEST_F(SessionCommandsTest, PrunedNavigationsAreRemoved) {
  // A tab with its window and navigations is enough here; no bounds or type command is queued for
  // the window.
  Add(CreateSetTabWindowCommand(window_, tab1_));
  for (int i = 0; i < 4; ++i) {
    Add(CreateUpdateTabNavigationCommand(
        tab1_, Navigation(i, "https://n" + std::to_string(i) + ".test/")));
  }
  Add(CreateSetSelectedNavigationIndexCommand(tab1_, 3));
  // Removes two navigations from index 1 on, n1 and n2. n3 moves from 3 to 1, and the selected
  // index follows it: 3 - 2 = 1.
  Add(CreateTabNavigationPathPrunedCommand(tab1_, 1, 2));
  auto windows = Restore();
  ASSERT_EQ(1u, windows.size());
  const SessionTab& tab = *windows[0]->tabs[0];
  ASSERT_EQ(2u, tab.navigations.size());
  EXPECT_EQ(GURL("https://n0.test/"), tab.navigations[0].virtual_url());
  EXPECT_EQ(GURL("https://n3.test/"), tab.navigations[1].virtual_url());
  // The entry's own index is renumbered too, to match its new place in the vector.
  EXPECT_EQ(1, tab.navigations[1].index());
  EXPECT_EQ(1, tab.current_navigation_index);
}

TEST_F(SessionCommandsTest, TabsWithoutNavigationsAreDropped) {
  Add(CreateSetTabWindowCommand(window_, tab1_));
  Add(CreateAddTabExtraDataCommand(tab1_, "halvex.entry_id", "en_1"));
  // The window goes as well, because its only tab has nothing to show.
  EXPECT_TRUE(Restore().empty());
}

// Damage inside the commands costs only the damaged commands.
TEST_F(SessionCommandsTest, UnreadableCommandsAreSkipped) {
  AddWindowWithTabs(window_, tab1_, tab2_);
  // Unknown ids.
  base::Pickle unknown;
  unknown.WriteInt(tab1_.id());
  Add(std::make_unique<SessionCommand>(200, unknown));
  Add(std::make_unique<SessionCommand>(1, unknown));
  // A payload that is not a pickle at all.
  Add(std::make_unique<SessionCommand>(kCommandAddTabExtraData,
                                       std::string_view("\x01\x02", 2)));
  // Payloads too short for their command.
  base::Pickle id_only;
  // The id itself is valid, so only the missing rest of the payload makes these commands
  // unreadable. Even kCommandTabClosed must not close tab1_ on the strength of the id alone.
  id_only.WriteInt(tab1_.id());
  for (SessionCommand::id_type id :
       {kCommandSetTabWindow, kCommandSetTabIndexInWindow,
        kCommandUpdateTabNavigation, kCommandSetSelectedNavigationIndex,
        kCommandSetPinnedState, kCommandSetWindowBounds3, kCommandTabClosed,
        kCommandLastActiveTime, kCommandTabNavigationPathPruned,
        kCommandAddTabExtraData, kCommandAddWindowExtraData}) {
    Add(std::make_unique<SessionCommand>(id, id_only));
  }
  // Impossible values: a window type out of range, an invalid id.
  Add(IdAndInt(kCommandSetWindowType, window_.id(), 77));
  Add(IdAndInt(kCommandSetSelectedTabInIndex, -5, 0));
  // A good command after the bad ones: its value must arrive, which shows that the replay goes on
  // past the damage.
  Add(CreateAddTabExtraDataCommand(tab1_, "halvex.space_id", "sp_1"));

  auto windows = Restore();
  EXPECT_EQ(2, stats_.unknown_commands);
  // One payload that is no pickle, eleven short ones and two impossible values: 1 + 11 + 2 = 14.
  EXPECT_EQ(14, stats_.malformed_commands);
  ASSERT_EQ(1u, windows.size());
  ASSERT_EQ(2u, windows[0]->tabs.size());
  EXPECT_EQ(SessionWindow::TYPE_NORMAL, windows[0]->type);
  EXPECT_EQ("sp_1", windows[0]->tabs[1]->extra_data.at("halvex.space_id"));
}

}  // namespace
}  // namespace sessions

/*
 * Tests session restore from the bytes of a session file up to the browsers that come back.
 * Helpers build the commands of a window, encode them behind a file header and leave the result in
 * a temporary profile directory; a browser environment started on that directory then plays the
 * next run. The file has to be written before the environment is made. The first fixture restores
 * directly, while the second goes through the startup code with a chosen preference and command
 * line.
 */
#include "chrome/browser/sessions/session_restore.h"

#include <memory>
#include <string>
#include <vector>

#include "base/command_line.h"
#include "base/files/file_util.h"
#include "base/files/scoped_temp_dir.h"
#include "base/pickle.h"
#include "base/test/task_environment.h"
#include "base/test/test_future.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/browser_window.h"
#include "chrome/browser/ui/startup/startup_browser_creator.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "chrome/common/pref_names.h"
#include "chrome/test/base/test_browser_environment.h"
#include "components/prefs/pref_service.h"
#include "components/sessions/core/command_storage_backend.h"
#include "components/sessions/core/session_service_commands.h"
#include "content/public/browser/web_contents.h"
#include "gtest/gtest.h"
#include "url/gurl.h"

namespace {

using sessions::SessionCommand;
using sessions::SessionCommands;
using sessions::SessionWindow;

// Index 0 suits the tabs made here, which have a single history entry each.
sessions::SerializedNavigationEntry Navigation(const std::string& url) {
  sessions::SerializedNavigationEntry entry;
  entry.set_index(0);
  entry.set_virtual_url(GURL(url));
  return entry;
}

// The commands of one window with one tab per address.
void AddWindow(SessionCommands* commands,
               const std::vector<std::string>& urls,
               SessionWindow::WindowType type = SessionWindow::TYPE_NORMAL,
               ui::WindowShowState show_state = ui::SHOW_STATE_NORMAL) {
  // Ids are handed out in rising order and windows are restored in the order of their ids, so the
  // tests can expect browsers in the order of their AddWindow calls.
  const SessionID window = SessionID::NewUnique();
  commands->push_back(sessions::CreateSetWindowBoundsCommand(
      window, gfx::Rect(10, 20, 800, 600), show_state));
  commands->push_back(sessions::CreateSetWindowTypeCommand(window, type));
  for (size_t i = 0; i < urls.size(); ++i) {
    const SessionID tab = SessionID::NewUnique();
    commands->push_back(sessions::CreateSetTabWindowCommand(window, tab));
    commands->push_back(
        sessions::CreateUpdateTabNavigationCommand(tab, Navigation(urls[i])));
    commands->push_back(
        sessions::CreateSetTabIndexInWindowCommand(tab, static_cast<int>(i)));
  }
  // Kept as the window's last command: the damage test cuts the end of the data and counts on
  // losing only the selection, not a tab.
  commands->push_back(sessions::CreateSetSelectedTabInWindowCommand(window, 0));
}

// Puts the header in front once, then the commands in order. The result can be joined with the
// commands of another encoded session only after that one's header is cut off. EXPECT is used
// since ASSERT needs a function that returns void.
std::string Encode(const SessionCommands& commands) {
  std::string data = sessions::EncodeSessionFileHeader();
  for (const auto& command : commands) {
    EXPECT_TRUE(sessions::AppendEncodedCommand(*command, &data));
  }
  return data;
}

// The tests make env_ themselves, after any session file is in place, because the environment
// stands for the run that follows the one that wrote the file.
class SessionRestoreTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(temp_dir_.CreateUniqueTempDir()); }

  base::FilePath profile_dir() const {
    return temp_dir_.GetPath().AppendASCII("Default");
  }

  // Leaves |data| as the session file of a previous run.
  void WritePreviousSession(const std::string& data) {
    // The directory name is the one SessionServiceBase gives its storage manager, so the service
    // finds this file as its own. A failed ASSERT leaves only this helper, not the calling test.
    const base::FilePath dir =
        profile_dir().AppendASCII(sessions::kSessionsDirectory);
    ASSERT_TRUE(base::CreateDirectory(dir));
    ASSERT_TRUE(base::WriteFile(
        dir.AppendASCII(sessions::kCurrentSessionFileName), data));
  }

  // Starts a new run on the profile directory, restores, and returns one list of addresses per
  // browser, both in order. An empty result means no browser was made.
  std::vector<std::vector<std::string>> RestoreUrls() {
    env_ = std::make_unique<TestBrowserEnvironment>(profile_dir());
    std::vector<std::vector<std::string>> urls;
    for (Browser* browser : env_->RestoreLastSession()) {
      urls.emplace_back();
      TabStripModel* tabs = browser->tab_strip_model();
      for (int i = 0; i < tabs->count(); ++i) {
        urls.back().push_back(
            tabs->GetWebContentsAt(i)->GetVisibleURL().spec());
      }
    }
    return urls;
  }

  // Declared before env_ so that it is destroyed after it: the environment is gone before the
  // directory under it is deleted.
  base::ScopedTempDir temp_dir_;
  std::unique_ptr<TestBrowserEnvironment> env_;
};

// Saves four windows of different kinds and checks what returns. The indexes below follow the
// order of the AddWindow calls; the application window is last, so skipping it shifts none of
// them.
TEST_F(SessionRestoreTest, WindowsComeBackWithTheirState) {
  SessionCommands commands;
  AddWindow(&commands, {"https://a.test/", "https://b.test/"});
  AddWindow(&commands, {"https://min.test/"}, SessionWindow::TYPE_NORMAL,
            ui::SHOW_STATE_MINIMIZED);
  AddWindow(&commands, {"https://popup.test/"}, SessionWindow::TYPE_POPUP);
  AddWindow(&commands, {"https://app.test/"}, SessionWindow::TYPE_APP);
  WritePreviousSession(Encode(commands));

  env_ = std::make_unique<TestBrowserEnvironment>(profile_dir());
  std::vector<Browser*> browsers = env_->RestoreLastSession();
  // Application windows are not the session service's.
  ASSERT_EQ(3u, browsers.size());
  EXPECT_EQ(gfx::Rect(10, 20, 800, 600), browsers[0]->window()->GetBounds());
  EXPECT_EQ(Browser::CreationSource::kSessionRestore,
            browsers[0]->create_params().creation_source);
  EXPECT_EQ(2, browsers[0]->tab_strip_model()->count());
  EXPECT_TRUE(browsers[1]->window()->IsMinimized());
  // Every tab of a minimised window comes back hidden.
  EXPECT_EQ(
      content::Visibility::HIDDEN,
      browsers[1]->tab_strip_model()->GetWebContentsAt(0)->GetVisibility());
  EXPECT_TRUE(browsers[2]->is_type_popup());
  // The minimised window counts as visible too, since it was shown like the others.
  for (Browser* browser : browsers) {
    EXPECT_TRUE(browser->window()->IsVisible());
  }
}

// No file is written, so the profile directory does not even hold a sessions directory.
TEST_F(SessionRestoreTest, NothingToRestore) {
  EXPECT_TRUE(RestoreUrls().empty());
}

// Damage costs only what it touches; nothing crashes.
TEST_F(SessionRestoreTest, DamagedFilesRestoreWhatTheyCan) {
  SessionCommands first;
  AddWindow(&first, {"https://first.test/"});
  const std::string first_data = Encode(first);
  SessionCommands second;
  AddWindow(&second, {"https://second.test/"});
  std::string second_commands =
      Encode(second).substr(sessions::kSessionFileHeaderSize);

  // The second window's commands are used without their header, as if appended to the first file.
  // What stands before a cut must survive: losing the last 3 bytes costs only the selected tab, so
  // both windows return, while a cut in the second window's first command leaves just the first.
  // Bytes in front of the header spoil the whole file, although intact data follows.
  struct Case {
    const char* name;
    std::string data;
    std::vector<std::vector<std::string>> expected;
  } cases[] = {
      {"cut inside the second window's first command",
       first_data + second_commands.substr(0, 20),
       {{"https://first.test/"}}},
      {"cut inside the last command (the selected tab)",
       first_data + second_commands.substr(0, second_commands.size() - 3),
       {{"https://first.test/"}, {"https://second.test/"}}},
      {"cut inside a size",
       first_data + second_commands.substr(0, 2),
       {{"https://first.test/"}}},
      {"not a session file", "GIF89a" + first_data, {}},
      {"header only", sessions::EncodeSessionFileHeader(), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The old environment has to go before its directory is deleted and filled again, or two runs
    // would share the files.
    env_.reset();
    ASSERT_TRUE(base::DeletePathRecursively(profile_dir()));
    WritePreviousSession(c.data);
    EXPECT_EQ(c.expected, RestoreUrls());
  }
}

TEST_F(SessionRestoreTest, UnknownAndShortCommandsAreSkipped) {
  SessionCommands commands;
  AddWindow(&commands, {"https://first.test/"});
  // One int is too little for a navigation, which needs more than the tab's id. The next two
  // commands are shorter still, with one byte and with none.
  base::Pickle id_only;
  id_only.WriteInt(1);
  commands.push_back(std::make_unique<SessionCommand>(250, id_only));
  commands.push_back(std::make_unique<SessionCommand>(
      sessions::kCommandUpdateTabNavigation, id_only));
  commands.push_back(std::make_unique<SessionCommand>(
      sessions::kCommandSetTabWindow, std::string_view("\x01", 1)));
  commands.push_back(std::make_unique<SessionCommand>(
      sessions::kCommandAddTabExtraData, std::string_view()));
  // A good window after the bad commands shows that the reader goes on past them and does not
  // merely keep what came before.
  AddWindow(&commands, {"https://second.test/"});
  WritePreviousSession(Encode(commands));
  EXPECT_EQ((std::vector<std::vector<std::string>>{{"https://first.test/"},
                                                   {"https://second.test/"}}),
            RestoreUrls());
}

// Goes through StartupBrowserCreator, so that the preference and the command line decide what
// opens.
class StartupTest : public SessionRestoreTest {
 protected:
  std::vector<Browser*> Launch(int restore_on_startup,
                               std::vector<std::string> args = {}) {
    env_ = std::make_unique<TestBrowserEnvironment>(profile_dir());
    // Has to be set before LaunchBrowser, which acts on it.
    env_->profile()->GetPrefs()->SetInteger(prefs::kRestoreOnStartup,
                                            restore_on_startup);
    base::CommandLine command_line(base::CommandLine::NO_PROGRAM);
    for (const std::string& arg : args) {
      command_line.AppendArg(arg);
    }
    base::test::TestFuture<std::vector<Browser*>> launched;
    // The small lambda only bridges two signatures: the launch reports a const reference, the
    // future takes a vector by value. Take() then waits for the report.
    StartupBrowserCreator::LaunchBrowser(
        command_line, env_->profile(),
        base::BindOnce(
            [](base::OnceCallback<void(std::vector<Browser*>)> done,
               const std::vector<Browser*>& browsers) {
              std::move(done).Run(browsers);
            },
            launched.GetCallback()));
    return launched.Take();
  }

  static std::vector<std::string> Urls(Browser* browser) {
    std::vector<std::string> urls;
    for (int i = 0; i < browser->tab_strip_model()->count(); ++i) {
      urls.push_back(browser->tab_strip_model()
                         ->GetWebContentsAt(i)
                         ->GetVisibleURL()
                         .spec());
    }
    return urls;
  }
};

TEST_F(StartupTest, RestoresWhenThePreferenceAsks) {
  SessionCommands commands;
  AddWindow(&commands, {"https://saved.test/"});
  // Both values restore. The address from the command line joins the saved window as its second
  // tab and opens no window of its own.
  for (int value : {1, 6}) {
    SCOPED_TRACE(value);
    env_.reset();
    ASSERT_TRUE(base::DeletePathRecursively(profile_dir()));
    WritePreviousSession(Encode(commands));
    std::vector<Browser*> browsers = Launch(value, {"https://arg.test/"});
    ASSERT_EQ(1u, browsers.size());
    EXPECT_EQ(
        (std::vector<std::string>{"https://saved.test/", "https://arg.test/"}),
        Urls(browsers[0]));
  }
}

TEST_F(StartupTest, OpensANewTabOtherwise) {
  SessionCommands commands;
  AddWindow(&commands, {"https://saved.test/"});
  WritePreviousSession(Encode(commands));
  // The saved session is there but must be left alone with this value, so the one browser holds
  // only the new tab page.
  std::vector<Browser*> browsers = Launch(5);
  ASSERT_EQ(1u, browsers.size());
  EXPECT_EQ(std::vector<std::string>{StartupBrowserCreator::kNewTabURL},
            Urls(browsers[0]));
  EXPECT_EQ(Browser::CreationSource::kStartupCreator,
            browsers[0]->create_params().creation_source);
  EXPECT_TRUE(browsers[0]->window()->IsActive());
}

// The preference asks for a restore but no session was saved, so the arguments open instead. The
// one that is no address is dropped, which leaves two tabs with the first active.
TEST_F(StartupTest, EmptySessionOpensTheGivenAddresses) {
  std::vector<Browser*> browsers =
      Launch(1, {"https://one.test/", "not an address", "https://two.test/"});
  ASSERT_EQ(1u, browsers.size());
  EXPECT_EQ(
      (std::vector<std::string>{"https://one.test/", "https://two.test/"}),
      Urls(browsers[0]));
  EXPECT_EQ(0, browsers[0]->tab_strip_model()->active_index());
}

}  // namespace

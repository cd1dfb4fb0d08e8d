// A fixture for the main menu tests: a browser process with local state
// and a profile manager over a temporary user-data folder, a library, the
// recording shell window registry, and helpers that describe menu entries
// as short texts.
#ifndef HALVEX_BROWSER_WINDOW_TEST_SHELL_MENU_TEST_UTIL_H_
#define HALVEX_BROWSER_WINDOW_TEST_SHELL_MENU_TEST_UTIL_H_

#include <memory>
#include <string>
#include <vector>

#include "base/files/scoped_temp_dir.h"
#include "base/test/task_environment.h"
#include "chrome/test/base/testing_browser_process.h"
#include "components/prefs/test/testing_pref_service.h"
#include "gtest/gtest.h"
#include "halvex/browser/core/shell_menu_entry.h"
#include "halvex/browser/library/library_model.h"
#include "halvex/browser/window/test/fake_shell_menu_windows.h"

class Browser;
class Profile;

namespace halvex {

// One line per entry: "-" for a separator, "# title" for a header, else
// the title, then " cmd=N" or " id=X", " arg=A" (line feeds as "|"),
// " key=<glyph text>", and the flags " off", " alt", " checked",
// " badge=B", " [n]" with the number of children.
std::vector<std::string> DescribeEntries(
    const std::vector<ShellMenuEntry>& entries);
std::string DescribeEntry(const ShellMenuEntry& entry);

// True when no list, at any depth, starts or ends with a separator or holds
// two in a row.
bool SeparatorsAreClean(const std::vector<ShellMenuEntry>& entries);

class ShellMenuTest : public testing::Test {
 protected:
  ShellMenuTest();
  ~ShellMenuTest() override;

  void SetUp() override;
  void TearDown() override;

  // The UI language of `locale` ("zh-CN" for Chinese) from now on.
  void UseUiLocale(const std::string& locale);
  base::FilePath user_data_dir() const;
  // The regular profile in <user-data>/<folder>, loaded.
  Profile* GetProfile(const std::string& folder);
  // A shown browser of the profile in <user-data>/<folder>.
  Browser* CreateBrowser(const std::string& folder = "Default");
  // A focused main window holding one browser of "Default".
  FakeShellMenuWindow* AddFocusedWindow();
  std::string AddSpace(const std::u16string& name,
                       const std::string& profile = "Default",
                       const std::string& color = std::string());

  base::test::TaskEnvironment task_environment_{
      base::test::TaskEnvironment::TimeSource::MOCK_TIME};
  base::ScopedTempDir temp_dir_;
  ScopedTestingBrowserProcess browser_process_;
  TestingPrefServiceSimple local_state_;
  std::unique_ptr<LibraryModel> library_;
  FakeShellMenuWindows windows_;
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_WINDOW_TEST_SHELL_MENU_TEST_UTIL_H_

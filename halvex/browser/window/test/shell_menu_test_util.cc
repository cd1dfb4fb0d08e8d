/*
 * Turns menu entries into short strings a test can compare, checks where separators sit, and
 * builds the surroundings of a main menu test. SetUp goes from the temporary folder to local
 * state, the profile manager, the library and last the window registry; TearDown detaches the
 * registry first, so it does not point at a library that is gone. Browsers come from profiles
 * found by folder name under the same user-data path.
 */
#include "halvex/browser/window/test/shell_menu_test_util.h"

#include <utility>

#include "base/strings/string_number_conversions.h"
#include "base/strings/utf_string_conversions.h"
#include "chrome/browser/lifetime/application_lifetime.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/profiles/profile_manager.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/browser_window.h"
#include "halvex/browser/core/halvex_prefs.h"
#include "halvex/browser/core/test/scoped_ui_locale.h"
#include "halvex/browser/window/shell_shortcuts.h"

namespace halvex {

// Parts are appended in a fixed order and left out when they hold their default, so expected
// strings stay short: a disabled "Close" with command 5 gives "Close cmd=5 off". Children are
// counted, not described; pass them to DescribeEntries to see them.
std::string DescribeEntry(const ShellMenuEntry& entry) {
  if (entry.kind == ShellMenuEntry::kSeparator) {
    return "-";
  }
  if (entry.kind == ShellMenuEntry::kSectionHeader) {
    return "# " + base::UTF16ToUTF8(entry.title);
  }
  std::string text = base::UTF16ToUTF8(entry.title);
  if (entry.command_id != 0) {
    text += " cmd=" + base::NumberToString(entry.command_id);
  }
  if (!entry.id.empty()) {
    text += " id=" + entry.id;
  }
  if (!entry.argument.empty()) {
    // Works on a copy, since the entry is const: an argument of two lines, a and b, reads
    // "arg=a|b".
    std::string argument = entry.argument;
    for (char& c : argument) {
      if (c == '\n') {
        c = '|';
      }
    }
    text += " arg=" + argument;
  }
  if (entry.accelerator.key_code() != ui::VKEY_UNKNOWN) {
    text += " key=" +
            base::UTF16ToUTF8(ShortcutAcceleratorText(entry.accelerator, true));
  }
  if (!entry.enabled) {
    text += " off";
  }
  if (entry.alternate) {
    text += " alt";
  }
  if (entry.checked) {
    text += " checked";
  }
  if (!entry.icon.empty()) {
    text += " badge=" + base::UTF16ToUTF8(entry.icon);
  }
  if (!entry.children.empty()) {
    text += " [" + base::NumberToString(entry.children.size()) + "]";
  }
  return text;
}

std::vector<std::string> DescribeEntries(
    const std::vector<ShellMenuEntry>& entries) {
  std::vector<std::string> lines;
  for (const ShellMenuEntry& entry : entries) {
    lines.push_back(DescribeEntry(entry));
  }
  return lines;
}

bool SeparatorsAreClean(const std::vector<ShellMenuEntry>& entries) {
  for (size_t i = 0; i < entries.size(); ++i) {
    const bool separator = entries[i].kind == ShellMenuEntry::kSeparator;
    // The test for i == 0 comes first, so entries[i - 1] is not read before the start of the list.
    if (separator && (i == 0 || i + 1 == entries.size() ||
                      entries[i - 1].kind == ShellMenuEntry::kSeparator)) {
      return false;
    }
    // An empty list passes, which ends the recursion at entries without children.
    if (!SeparatorsAreClean(entries[i].children)) {
      return false;
    }
  }
  return true;
}

ShellMenuTest::ShellMenuTest() = default;
ShellMenuTest::~ShellMenuTest() = default;

void ShellMenuTest::SetUp() {
  ASSERT_TRUE(temp_dir_.CreateUniqueTempDir());
  UseUiLocale("en-US");
  // Registered before local state reaches the browser process, so a reader of this preference
  // finds it with the default true.
  local_state_.registry()->RegisterBooleanPref(prefs::kDockSpaces, true);
  browser_process_->SetLocalState(&local_state_);
  browser_process_->SetProfileManager(
      std::make_unique<ProfileManager>(user_data_dir()));
  library_ = LibraryModel::CreateForTesting(user_data_dir());
  // Runs queued tasks first, so a load that finishes in a task is done when loaded() is checked.
  task_environment_.RunUntilIdle();
  ASSERT_TRUE(library_->loaded());
  windows_.set_library(library_.get());
}

void ShellMenuTest::TearDown() {
  windows_.set_library(nullptr);
  // Browsers close, and their pending tasks run, while the library, the profile manager and local
  // state still exist.
  chrome::CloseAllBrowsers();
  task_environment_.RunUntilIdle();
  library_.reset();
  browser_process_->SetProfileManager(nullptr);
  browser_process_->SetLocalState(nullptr);
  task_environment_.RunUntilIdle();
  // The locale belongs to the process, so a test that switched to "zh-CN" would otherwise pass it
  // on to the next one.
  UseUiLocale("en-US");
}

void ShellMenuTest::UseUiLocale(const std::string& locale) {
  test::ScopedUiLocale::UseOnCurrentProcess(locale);
}

base::FilePath ShellMenuTest::user_data_dir() const {
  return temp_dir_.GetPath().Append("User Data");
}

Profile* ShellMenuTest::GetProfile(const std::string& folder) {
  return browser_process_->profile_manager()->GetProfile(
      user_data_dir().Append(folder));
}

Browser* ShellMenuTest::CreateBrowser(const std::string& folder) {
  Browser* browser = Browser::Create(
      Browser::CreateParams(GetProfile(folder), /*user_gesture=*/true));
  browser->window()->Show();
  return browser;
}

FakeShellMenuWindow* ShellMenuTest::AddFocusedWindow() {
  FakeShellMenuWindow* window = windows_.AddWindow();
  Browser* browser = CreateBrowser();
  // The fake window is filled by hand: active_browser must also be in browsers, as it would be in
  // a real window. Both are plain pointers, and TearDown closes the browser.
  window->widget_active = true;
  window->browsers = {browser};
  window->active_browser = browser;
  return window;
}

std::string ShellMenuTest::AddSpace(const std::u16string& name,
                                    const std::string& profile,
                                    const std::string& color) {
  return library_->CreateSpace(name, profile, std::string(), color);
}

}  // namespace halvex

/*
 * Answers menu code's questions about windows from plain fields and turns the operations it runs
 * into lines of text. Each window passes its lines to the registry that owns it, which puts the
 * window's number in front, so one list keeps the order of operations across all windows.
 * Operations have no effect beyond their log line, except that SwitchToSpace also changes the
 * active space and perhaps the active browser. Queries leave no line.
 */
#include "halvex/browser/window/test/fake_shell_menu_windows.h"

#include <algorithm>
#include <utility>

#include "base/strings/string_number_conversions.h"
#include "base/strings/utf_string_conversions.h"
#include "chrome/browser/profiles/profile.h"

namespace halvex {

namespace {

// Keeps a logged argument on one line: a line break between "a" and "b" comes out as a backslash
// and an "n" between them. Other characters pass unchanged.
std::string Escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') {
      out += "\\n";
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

FakeShellMenuWindow::FakeShellMenuWindow(FakeShellMenuWindows* registry)
    : registry_(registry) {}

FakeShellMenuWindow::~FakeShellMenuWindow() = default;

bool FakeShellMenuWindow::IsPopup() const {
  return popup;
}

bool FakeShellMenuWindow::IsWidgetActive() const {
  return widget_active;
}

Browser* FakeShellMenuWindow::GetActiveBrowser() const {
  return active_browser;
}

std::vector<Browser*> FakeShellMenuWindow::GetBrowsers() const {
  return browsers;
}

base::TimeTicks FakeShellMenuWindow::GetLastActivationTime() const {
  return last_activation;
}

int FakeShellMenuWindow::GetBoxState() const {
  return box_state;
}

content::WebContents* FakeShellMenuWindow::ActiveWebContents() {
  return active_contents;
}

std::string FakeShellMenuWindow::GetActiveSpaceId() {
  return active_space_id;
}

bool FakeShellMenuWindow::IsPrivateMode() {
  return private_mode;
}

ShellCommandState FakeShellMenuWindow::BuildCommandState() {
  // Counts the builds, as this query is not logged, so a test can still tell how often the state
  // was asked for.
  ++build_state_count;
  return command_state;
}

bool FakeShellMenuWindow::IsCommandEnabled(int command_id) {
  return enabled_commands.count(command_id) > 0;
}

std::vector<ShellMenuEntry> FakeShellMenuWindow::BuildBoxMenu() {
  return box_menu;
}

int FakeShellMenuWindow::CommandTargetTabId() {
  return command_target_tab_id;
}

void FakeShellMenuWindow::Activate() {
  Log("Activate()");
}

void FakeShellMenuWindow::SwitchToSpace(const std::string& space_id) {
  // Logged whether or not the space is listed in space_browsers. For an unlisted space the active
  // space changes while active_browser stays as it was.
  Log("SwitchToSpace(" + space_id + ")");
  active_space_id = space_id;
  auto it = space_browsers.find(space_id);
  if (it != space_browsers.end()) {
    active_browser = it->second;
  }
}

void FakeShellMenuWindow::RunPlatformCommand(Browser* browser, int command_id) {
  // The browser is compared with active_browser at the moment of the call, so a SwitchToSpace just
  // before can turn "other" into "active". Command 7 on the active browser gives
  // "RunPlatformCommand(7, active)".
  Log("RunPlatformCommand(" + base::NumberToString(command_id) +
      (browser == active_browser ? ", active" : ", other") + ")");
}

bool FakeShellMenuWindow::RunShortcut(const std::string& action_id) {
  if (!shortcut_ids.count(action_id)) {
    // An id missing from shortcut_ids counts as not handled and is not logged, so a log line means
    // that the shortcut ran.
    return false;
  }
  Log("RunShortcut(" + action_id + ")");
  return true;
}

void FakeShellMenuWindow::RunShellCommand(const ShellCommandResult& result) {
  Log("RunShellCommand(kind=" + base::NumberToString(result.kind) +
      " command=" + result.command + " argument=" + Escaped(result.argument) +
      " tab=" + base::NumberToString(result.tab_id) + ")");
}

void FakeShellMenuWindow::GoToTab(int tab_id) {
  Log("GoToTab(" + base::NumberToString(tab_id) + ")");
}

void FakeShellMenuWindow::OpenInternalPage(const std::string& host,
                                           const std::string& path) {
  Log("OpenInternalPage(" + host + ", " + path + ")");
}

void FakeShellMenuWindow::ShowWelcome() {
  Log("ShowWelcome()");
}

void FakeShellMenuWindow::RunMenuCommand(const ShellMenuTarget& target,
                                         const std::string& command,
                                         const std::string& argument) {
  Log("RunMenuCommand(kind=" + base::NumberToString(target.kind) +
      " row.kind=" + base::NumberToString(target.row.kind) +
      " row.title=" + base::UTF16ToUTF8(target.row.title) +
      " row.entry=" + target.row.entry_id + " id=" + target.id + ", " +
      command + ", " + argument + ")");
}

void FakeShellMenuWindow::BoxPagesToFolder() {
  Log("BoxPagesToFolder()");
}

void FakeShellMenuWindow::ApplyRowAction(const ShellRow& row, int action) {
  Log("ApplyRowAction(row.kind=" + base::NumberToString(row.kind) +
      " row.tab=" + base::NumberToString(row.tab_id) + ", " +
      base::NumberToString(action) + ")");
}

void FakeShellMenuWindow::ToggleDeviceLayer() {
  Log("ToggleDeviceLayer()");
}

void FakeShellMenuWindow::ConfirmClearPrivateBrowsing() {
  Log("ConfirmClearPrivateBrowsing()");
}

void FakeShellMenuWindow::Log(const std::string& call) {
  // The registry owns this window through windows_, so registry_ stays valid for as long as the
  // window is registered.
  registry_->Log(this, call);
}

FakeShellMenuWindows::FakeShellMenuWindows() = default;
FakeShellMenuWindows::~FakeShellMenuWindows() = default;

FakeShellMenuWindow* FakeShellMenuWindows::AddWindow(bool popup) {
  windows_.push_back(std::make_unique<FakeShellMenuWindow>(this));
  FakeShellMenuWindow* window = windows_.back().get();
  window->popup = popup;
  // Numbers come from a counter and not from the position in windows_, so they are not reused:
  // with two windows added and the first closed, the next one is Window#3.
  numbers_[window] = next_number_++;
  return window;
}

void FakeShellMenuWindows::CloseWindow(FakeShellMenuWindow* window) {
  // The number is dropped while the window still exists, since the map is keyed by its address.
  // The caller's pointer dangles once this method returns.
  numbers_.erase(window);
  std::erase_if(windows_,
                [window](const auto& owned) { return owned.get() == window; });
}

void FakeShellMenuWindows::Log(const FakeShellMenuWindow* window,
                               const std::string& call) {
  // Relies on AddWindow having numbered the window before handing it out. GoToTab(4) on the first
  // window becomes "Window#1.GoToTab(4)".
  calls_.push_back("Window#" + base::NumberToString(numbers_[window]) + "." +
                   call);
}

// Follows creation order, not activation time, and includes main windows that have no browsers.
std::vector<ShellMenuWindow*> FakeShellMenuWindows::GetMainWindows() {
  std::vector<ShellMenuWindow*> main;
  for (const auto& window : windows_) {
    if (!window->popup) {
      main.push_back(window.get());
    }
  }
  return main;
}

std::vector<ShellMenuWindow*>
FakeShellMenuWindows::GetMainWindowsWithBrowsers() {
  std::vector<ShellMenuWindow*> main;
  for (const auto& window : windows_) {
    // Looks at the browsers list alone: a window with active_browser set but an empty list is left
    // out.
    if (!window->popup && !window->browsers.empty()) {
      main.push_back(window.get());
    }
  }
  return main;
}

void FakeShellMenuWindows::OpenNewWindow(Profile* profile,
                                         const std::string& space_id) {
  // Only logs the request; no window is added. The profile must not be null, and just the last
  // part of its path is logged, so the text does not depend on the directory that holds the
  // profile.
  calls_.push_back("OpenNewWindow(" + profile->GetPath().BaseName().value() +
                   ", " + space_id + ")");
}

LibraryModel* FakeShellMenuWindows::GetLibrary() {
  return library_;
}

}  // namespace halvex

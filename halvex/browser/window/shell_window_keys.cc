// What a key pressed in a shell window does: the browser's own shortcuts,
// picture-in-picture, stepping through spaces, the keys of a shown toast,
// a page recording a shortcut, and the window's table of platform
// commands.
#include <string_view>
#include <vector>

#include "chrome/app/chrome_command_ids.h"
#include "chrome/browser/ui/accelerator_table.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "content/public/browser/web_contents.h"
#include "halvex/browser/core/shell_main_menu_source.h"
#include "halvex/browser/library/library_model.h"
#include "halvex/browser/ui/mac/shell_mac_main_menu.h"
#include "halvex/browser/ui/mac/shell_page_overlay_bridge.h"
#include "halvex/browser/ui/mac/shell_sidebar_bridge.h"
#include "halvex/browser/window/shell_browser_window.h"
#include "halvex/browser/window/shell_shortcuts.h"
#include "halvex/browser/window/shell_window.h"
#include "halvex/browser/window/shell_window_neighbours.h"
#include "ui/events/keycodes/keyboard_codes.h"
#include "ui/views/controls/webview/web_view.h"

namespace halvex {

namespace {

// The platform commands two shortcuts run through the window's command
// handling: the split-view toggle and the command bar.
constexpr int kSplitViewCommand = 34057;
constexpr int kCommandBarCommand = 39002;

// Searches depth first. An entry that is not a plain item cannot match itself, but its children
// are still searched, which is how keys inside submenus are found. Entries without a key are
// skipped, so an accelerator with VKEY_UNKNOWN does not match them.
bool MenuHasKeyEquivalent(const std::vector<ShellMenuEntry>& entries,
                          const ui::Accelerator& accelerator) {
  for (const ShellMenuEntry& entry : entries) {
    if (entry.kind == ShellMenuEntry::kItem &&
        entry.accelerator.key_code() != ui::VKEY_UNKNOWN &&
        entry.accelerator == accelerator) {
      return true;
    }
    if (MenuHasKeyEquivalent(entry.children, accelerator)) {
      return true;
    }
  }
  return false;
}

// Whether the application answers the key as a key equivalent: an item of
// the main menu, closing the window, quitting, or the platform's table of
// browser shortcuts.
bool IsApplicationKeyEquivalent(const ui::Accelerator& accelerator) {
  if (ShellMainMenuSource* menu = GetInstalledMacMainMenuSource();
      menu && MenuHasKeyEquivalent(menu->AllMenus(), accelerator)) {
    return true;
  }
  if (accelerator == ui::Accelerator(ui::VKEY_W, ui::EF_COMMAND_DOWN) ||
      accelerator == ui::Accelerator(ui::VKEY_Q, ui::EF_COMMAND_DOWN)) {
    return true;
  }
  for (const AcceleratorMapping& mapping : GetAcceleratorList()) {
    if (ui::Accelerator(mapping.keycode, mapping.modifiers) == accelerator) {
      return true;
    }
  }
  return false;
}

}  // namespace

// The box page counts only while the box has the focus; otherwise the focused pane's page is the
// target. The result is null before there is a page view.
content::WebContents* ShellWindow::KeyboardTargetPage() const {
  content::WebContents* box_page = OpenBoxPage();
  if (box_page && box_focused_) {
    return box_page;
  }
  return left_page_view_ ? FocusedPaneView()->GetWebContents() : nullptr;
}

// Holds only for a key bound to a shell shortcut, and only while the recording page is the one
// receiving keys. A recording page in the background therefore does not hold back the shortcuts of
// the page in front.
bool ShellWindow::IsRecordingShortcutFor(
    const ui::Accelerator& accelerator) const {
  content::WebContents* recording = GetShellShortcutsSuspendedPage();
  return recording && active_browser_window_ &&
         !FindShellShortcut(accelerator).empty() &&
         recording == KeyboardTargetPage();
}

void ShellWindow::TogglePictureInPicture() {
  if (content::WebContents* page = ActivePage()) {
    TogglePictureInPictureOf(page);
  }
}

// Returns whether the id was taken, not whether anything changed: "page.pip" without a page,
// "space.next" in the last space and "bar.toggle" in full screen all return true. An id without a
// branch returns false, so the caller can try something else.
bool ShellWindow::RunShortcut(std::string_view id) {
  Browser* browser = GetActiveBrowser();
  if (!browser) {
    return false;
  }
  // Tested before the popup check, since this is the one shortcut a popup window also runs.
  if (id == "page.pip") {
    TogglePictureInPicture();
    return true;
  }
  if (is_popup()) {
    return false;
  }
  if (id == "split") {
    ExecuteBrowserCommand(browser, kSplitViewCommand);
  } else if (id == "overview") {
    ToggleOverview();
  } else if (id == "downloads") {
    ShowDownloadsList();
  } else if (id == "cycle.all") {
    StepCycle(/*all_spaces=*/true, 1);
  } else if (id == "cycle.all.back") {
    StepCycle(/*all_spaces=*/true, -1);
  } else if (id == "space.next") {
    SwitchSpaceBy(1);
  } else if (id == "space.previous") {
    SwitchSpaceBy(-1);
  } else if (id == "bar.toggle") {
    if (!fullscreen_) {
      SetBarHidden(!bar_hidden_);
    }
  } else if (id == "command_bar") {
    ExecuteBrowserCommand(browser, kCommandBarCommand);
  } else if (id == "open.settings") {
    OpenInternalPage("settings", "/");
  } else {
    return false;
  }
  return true;
}

// A bound shortcut is tried first. If it is not taken, Escape can still end a running cycle
// through the tabs, which also gives the focus back to the active page.
bool ShellWindow::HandleShortcutKey(const ui::Accelerator& accelerator) {
  if (!GetActiveBrowser()) {
    return false;
  }
  const std::string_view id = FindShellShortcut(accelerator);
  if (!id.empty() && RunShortcut(id)) {
    return true;
  }
  if (is_popup() || !cycling_ || accelerator.key_code() != ui::VKEY_ESCAPE) {
    return false;
  }
  EndCycleAndHideOverview();
  FocusContents(GetActiveBrowser()->tab_strip_model()->GetActiveWebContents());
  ShowCycleTip();
  return true;
}

void ShellWindow::SwitchSpaceBy(int step) {
  LibraryModel* library = ShellWindowNeighbours::Get()->GetLibrary();
  if (!library || library->spaces().empty()) {
    return;
  }
  const std::vector<LibrarySpace>& spaces = library->spaces();
  const std::string current = GetActiveSpaceId();
  // The starting value is used when the current space is not in the library. With three spaces, a
  // step of 1 then gives 0 and a step of -1 gives 2.
  int target = step > 0 ? 0 : static_cast<int>(spaces.size()) - 1;
  for (size_t i = 0; i < spaces.size(); ++i) {
    if (spaces[i].id == current) {
      target = static_cast<int>(i) + step;
      break;
    }
  }
  // There is no wrapping: with two spaces, stepping forward from index 1 gives 2 and the space
  // stays as it is.
  if (target < 0 || target >= static_cast<int>(spaces.size())) {
    return;
  }
  SwitchToSpace(spaces[target].id);
}

// The order decides who wins a key bound more than once: a shown toast, then the shell shortcuts,
// then extensions, then the browser's table. Returning false leaves the key unused by this window.
bool ShellWindow::AcceleratorPressed(const ui::Accelerator& accelerator) {
  // A page recording a shortcut gets the key, unless the application
  // itself answers it.
  if (IsRecordingShortcutFor(accelerator)) {
    // True takes the key although nothing is run here; false lets it go on to the recording page.
    return IsApplicationKeyEquivalent(accelerator);
  }
  const bool toast_key =
      !accelerator.IsRepeat() &&
      ((accelerator.key_code() == ui::VKEY_ESCAPE &&
        accelerator.modifiers() == ui::EF_NONE) ||
       (accelerator.key_code() == ui::VKEY_RETURN &&
        accelerator.modifiers() == (ui::EF_SHIFT_DOWN | ui::EF_COMMAND_DOWN)));
  // Comes before the shortcuts so that Escape dismisses a toast before it ends a cycle.
  if (toast_key && HandleToastKey(accelerator)) {
    return true;
  }
  if (HandleShortcutKey(accelerator)) {
    return true;
  }
  // An extension's answer is final: even when it returns false, the browser's table is not
  // consulted for that key.
  if (extension_accelerators_.count(accelerator)) {
    return RunExtensionShortcut(accelerator);
  }
  auto command = browser_accelerators_.find(accelerator);
  if (command != browser_accelerators_.end() && active_browser_window_) {
    RunAcceleratorCommand(active_browser_window_, command->second);
    return true;
  }
  return false;
}

}  // namespace halvex

// The answers only the system can give the internal pages' handlers: with
// the page helpers (platform name, accent colour, space-symbol pictures,
// version text) and the sync folder's two (how a folder is shown, the
// proposed sync folder), whether Halvex may become the default browser,
// the parts of a keyboard shortcut, the check of its modifiers, moving a
// file to the Trash and two capabilities of the settings page.
#ifndef HALVEX_BROWSER_UI_MAC_SHELL_SETTINGS_MAC_H_
#define HALVEX_BROWSER_UI_MAC_SHELL_SETTINGS_MAC_H_

#include <string>
#include <vector>

#include "base/files/file_path.h"
#include "halvex/browser/library/sync_folder.h"
#include "halvex/browser/ui/mac/shell_page_helpers_mac.h"

namespace ui {
class Accelerator;
}

namespace halvex {

// Always true on the Mac.
bool CanSetAsDefaultBrowser();
// The decorative window frame and the choice of application icon exist on
// the Mac.
bool IsWindowFrameAvailable();
bool CanChangeAppIcon();

// The keys of `accelerator` as the system writes them: one element per
// modifier glyph (⌃ ⌥ ⇧ ⌘), then at most one for the rest (the key); empty
// for an accelerator without a key.
std::vector<std::string> SplitShortcutText(const ui::Accelerator& accelerator);

// A shortcut needs Command, Control or Alt unless `modifier_required` is
// false. When acceptable, appends "Command", "Ctrl", "Alt", "Shift" for the
// modifiers held, in that order, to `names` and returns true; else sets
// `error` to "Include ⌘, ⌥ or ⌃" / "要包含 ⌘、⌥ 或 ⌃" and returns false.
bool CheckShortcutModifiers(bool command,
                            bool control,
                            bool alt,
                            bool shift,
                            bool modifier_required,
                            std::vector<std::string>* names,
                            std::string* error);

// Moves the file or folder at `path` to the Trash, under a numbered name
// when its own is taken there; never replaces anything. False when it
// cannot be moved (missing, relative, the Trash itself).
bool MoveFileToTrash(const base::FilePath& path);

}  // namespace halvex

#endif  // HALVEX_BROWSER_UI_MAC_SHELL_SETTINGS_MAC_H_

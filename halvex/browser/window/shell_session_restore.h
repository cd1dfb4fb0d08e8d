// The shell window's side of the session: the window data it keeps in the
// session files, the restoring window data that session restore sets
// around the creation of each restored browser, and the process-wide
// restore counter.
#ifndef HALVEX_BROWSER_WINDOW_SHELL_SESSION_RESTORE_H_
#define HALVEX_BROWSER_WINDOW_SHELL_SESSION_RESTORE_H_

#include <cstddef>
#include <map>
#include <string>

#include "base/functional/callback.h"

class Browser;

namespace halvex {

// Window extra-data keys. There are no legacy window keys.
inline constexpr char kShellWindowSessionKey[] = "halvex.window";
inline constexpr char kShellBarHiddenSessionKey[] = "halvex.bar_hidden";
// Window keys are a few dozen bytes; a longer "halvex.window" value is
// damage and is read as absent.
inline constexpr size_t kMaxShellWindowKeyLength = 256;

// The restoring window data saved by SetRestoringWindowData.
struct RestoringWindowData {
  std::string key;
  bool bar_hidden = false;
};

// The window data of |browser|'s shell window: empty when the browser is
// not held by a shell window or its shell window is a popup window; else
// { halvex.window: the window's key, halvex.bar_hidden: "1" only when the
// pane bar is hidden }.
std::map<std::string, std::string> GetShellWindowSessionData(Browser* browser);

// Stands in for the shell windows in tests: |provider| answers
// GetShellWindowSessionData while it is set (a null callback removes it).
void SetShellWindowSessionDataProviderForTesting(
    base::RepeatingCallback<std::map<std::string, std::string>(Browser*)>
        provider);

// Copies the current restoring window data into |saved|, then takes the
// restoring key from |extra_data|'s halvex.window (empty when absent or
// too long) and
// hides the bar only when halvex.bar_hidden is exactly "1".
void SetRestoringWindowData(
    RestoringWindowData* saved,
    const std::map<std::string, std::string>& extra_data);
// Puts |saved| back as the restoring window data.
void ResetRestoringWindowData(const RestoringWindowData& saved);
// The restoring window key; empty outside a restore.
const std::string& RestoringWindowKey();
// Whether the window being restored had its pane bar hidden.
bool IsRestoringWindowBarHidden();

// Raise and lower the restore counter. Restores may overlap; the restore
// ends when the counter falls back to 0.
void BeginShellSessionRestore();
void EndShellSessionRestore();
// Whether a session restore runs (the counter is above 0).
bool IsShellSessionRestoreRunning();

}  // namespace halvex

#endif  // HALVEX_BROWSER_WINDOW_SHELL_SESSION_RESTORE_H_

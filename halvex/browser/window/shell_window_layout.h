// The window layout remembered across runs in
// <user-data>/Halvex/window-layout.json: the sidebar's pin setting, its
// collapsed sections (the favorites section per space) and the Temporary Box
// card size. One file for every window of the process, read and written on
// one sequenced background runner.
#ifndef HALVEX_BROWSER_WINDOW_SHELL_WINDOW_LAYOUT_H_
#define HALVEX_BROWSER_WINDOW_SHELL_WINDOW_LAYOUT_H_

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "base/files/file_path.h"
#include "base/functional/callback.h"
#include "base/memory/scoped_refptr.h"

namespace base {
class SequencedTaskRunner;
}

namespace halvex {

struct ShellWindowLayout {
  ShellWindowLayout();
  ShellWindowLayout(const ShellWindowLayout&);
  ShellWindowLayout& operator=(const ShellWindowLayout&);
  ShellWindowLayout(ShellWindowLayout&&) noexcept;
  ShellWindowLayout& operator=(ShellWindowLayout&&) noexcept;
  ~ShellWindowLayout();

  bool pinned = true;
  bool library_collapsed = false;
  bool tabs_collapsed = false;
  // 0: not set.
  int32_t box_width = 0;
  int32_t box_height = 0;
  // Per space id, whether its favorites section is collapsed.
  std::map<std::string, bool> spaces;

  friend bool operator==(const ShellWindowLayout&,
                         const ShellWindowLayout&) = default;
};

// The layout state every window of the process shares once the file has
// been read: set by the first reply only.
struct ShellWindowLayoutState {
  bool loaded = false;
  bool library_collapsed = false;
  std::map<std::string, bool> spaces;
};
ShellWindowLayoutState& GetShellWindowLayoutState();

// Larger files are not read (the defaults stand).
inline constexpr size_t kMaxShellWindowLayoutFileSize = 32 * 1024 * 1024;

// Reads the file's text. Every key is read on its own; a key that is
// missing or of another type keeps its default, and text that is not a JSON
// object gives all defaults.
ShellWindowLayout ParseShellWindowLayout(std::string_view text);
// The file's pretty-printed text; empty when it cannot be written.
std::string SerializeShellWindowLayout(const ShellWindowLayout& layout);

// <user-data>/Halvex/window-layout.json, or empty without a user-data
// directory.
base::FilePath GetShellWindowLayoutPath();

// Reads the file at `path` (defaults when missing or unreadable), moving a
// former-name data folder into place first.
ShellWindowLayout ReadShellWindowLayoutFile(const base::FilePath& path);
// Creates the folder and replaces the file atomically; false on failure.
bool WriteShellWindowLayoutFile(const base::FilePath& path,
                                const ShellWindowLayout& layout);

// Reads on the layout runner and replies on the calling sequence.
void LoadShellWindowLayout(
    base::OnceCallback<void(ShellWindowLayout)> callback);
// Posts a write of a copy of `layout` to the layout runner.
void SaveShellWindowLayout(const ShellWindowLayout& layout);

// The process's one layout runner (may block, user visible, blocks
// shutdown), so reads and writes land in posting order.
scoped_refptr<base::SequencedTaskRunner> GetShellWindowLayoutTaskRunner();

// Forgets the shared state and the runner (each test brings its own thread
// pool).
void ResetShellWindowLayoutForTesting();

}  // namespace halvex

#endif  // HALVEX_BROWSER_WINDOW_SHELL_WINDOW_LAYOUT_H_

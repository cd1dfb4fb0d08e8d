// The vocabulary of commands of the browser window: one constant table of
// commands with their ids, titles, keywords, icons and availability tests,
// and the commands a window state offers now.
#ifndef HALVEX_BROWSER_WINDOW_SHELL_COMMAND_TABLE_H_
#define HALVEX_BROWSER_WINDOW_SHELL_COMMAND_TABLE_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace halvex {

// A library space other than the one the window shows.
struct ShellCommandSpace {
  std::string id;
  std::u16string name;
};

// The current page and window as far as command availability depends on
// them. Built by the shell window; default: every flag false, all empty.
struct ShellCommandState {
  ShellCommandState();
  ShellCommandState(const ShellCommandState&);
  ShellCommandState& operator=(const ShellCommandState&);
  ~ShellCommandState();

  // An active page that is not the empty placeholder tab.
  bool has_page = false;
  // The page has a valid address other than about:blank.
  bool has_address = false;
  // The page is the Temporary Box page.
  bool in_box = false;
  // The page belongs to a library entry that still exists.
  bool favorited = false;
  // The active tab is part of a split.
  bool split_open = false;
  bool private_space = false;
  bool full_screen = false;
  // Neither in full screen nor a popup window.
  bool toolbar_adjustable = false;
  bool toolbar_hidden = false;
  bool sidebar_pinned = false;
  // The window's profile has finished or unfinished downloads.
  bool has_downloads = false;
  // The page holds playing media.
  bool media = false;
  // The page shows a video or document in picture in picture.
  bool picture_in_picture = false;
  bool muted = false;
  // A picture-in-picture window is open anywhere.
  bool pip_window_open = false;
  // "translate" or "translate.revert"; empty when the page offers neither.
  std::string translate_action;
  std::u16string translate_title;
  std::u16string translate_hint;
  // The other spaces of the library, in library order.
  std::vector<ShellCommandSpace> spaces;
};

using ShellCommandAvailableFn = bool (*)(const ShellCommandState&);

// Where the shortcut text beside a command comes from.
enum ShellCommandShortcutKind : int32_t {
  kShortcutNone = 0,
  // The platform accelerator of `shortcut_command` (or `platform_command`).
  kShortcutPlatform = 1,
  kShortcutSplit = 2,
  kShortcutOverview = 3,
  kShortcutPictureInPicture = 4,
  kShortcutDownloads = 5,
};

// One row of the constant table.
struct ShellCommandTableRow {
  const char* id;
  const char16_t* zh_title;
  const char16_t* en_title;
  // Extra search words joined by "|"; null when none.
  const char16_t* keywords;
  const char* icon;
  // The platform browser command that carries the command out; 0 when the
  // shell window runs it itself.
  int32_t platform_command;
  int32_t shortcut_kind;
  ShellCommandAvailableFn available;
  const char16_t* zh_short_title;
  const char16_t* en_short_title;
  // Acts on the current page and is listed among its own commands.
  bool page_command;
  // Offered once per other space, the space's name appended to its titles.
  bool per_space;
  // With kShortcutPlatform: the command whose accelerator is shown; 0 means
  // `platform_command`.
  int32_t shortcut_command;
};

inline constexpr size_t kShellCommandCount = 43;
extern const std::array<ShellCommandTableRow, kShellCommandCount>
    kShellCommandTable;

// The run-time form of a table row; every pointer points into the table.
struct ShellCommandSpec {
  const char* id = nullptr;
  const char16_t* zh_title = nullptr;
  const char16_t* en_title = nullptr;
  const char16_t* zh_short_title = nullptr;
  const char16_t* en_short_title = nullptr;
  const char16_t* keywords = nullptr;
  const char* icon = nullptr;
  int32_t platform_command = 0;
  int32_t shortcut_kind = 0;
  int32_t shortcut_command = 0;
  ShellCommandAvailableFn available = nullptr;
  bool per_space = false;
  bool page_command = false;
};

// One command offered for a state, in the UI language.
struct ShellCommandItem {
  ShellCommandItem();
  ShellCommandItem(const ShellCommandItem&);
  ShellCommandItem& operator=(const ShellCommandItem&);
  ~ShellCommandItem();

  // Not owned; specs live for the whole process.
  const ShellCommandSpec* spec = nullptr;
  // Plus the space's name for a per-space command.
  std::u16string title;
  // The title when the row has no short title; plus the space's name.
  std::u16string short_title;
  // Both titles, then the row's keywords.
  std::vector<std::u16string> keywords;
  // Empty except for the translate command.
  std::u16string hint;
  // The target space of a per-space command.
  std::string space_id;
  // The id to run: the row's id, except for the translate command.
  std::string command;
};

// Availability tests of the table.
bool HasActivePage(const ShellCommandState& state);
bool HasPageWithAddress(const ShellCommandState& state);
bool CanFavoritePage(const ShellCommandState& state);
bool CanUnfavoritePage(const ShellCommandState& state);
bool CanMovePageToSpace(const ShellCommandState& state);
bool CanMovePageToBox(const ShellCommandState& state);
bool IsBoxPage(const ShellCommandState& state);
bool CanSplitPage(const ShellCommandState& state);
bool CanPictureInPicture(const ShellCommandState& state);
bool IsPictureInPictureOpen(const ShellCommandState& state);
bool CanMutePage(const ShellCommandState& state);
bool CanUnmutePage(const ShellCommandState& state);
bool CanTranslatePage(const ShellCommandState& state);
bool IsPageSplit(const ShellCommandState& state);
bool CanHideToolbar(const ShellCommandState& state);
bool CanShowToolbar(const ShellCommandState& state);
bool CanUnpinSidebar(const ShellCommandState& state);
bool CanPinSidebar(const ShellCommandState& state);
bool IsNotFullScreen(const ShellCommandState& state);
bool IsFullScreen(const ShellCommandState& state);
bool IsNotPrivateSpace(const ShellCommandState& state);
bool IsPrivateSpace(const ShellCommandState& state);
bool HasDownloads(const ShellCommandState& state);
bool AlwaysAvailable(const ShellCommandState& state);

// The process-wide list of all commands in table order, built on first use.
const std::vector<ShellCommandSpec>& GetShellCommandSpecs();

// The spec whose id equals `id` exactly; null when none.
const ShellCommandSpec* FindShellCommandSpec(std::string_view id);

// The commands available for `state`, in table order.
std::vector<ShellCommandItem> BuildShellCommandItems(
    const ShellCommandState& state);

// Platform browser commands the shell window does not offer.
bool IsUnsupportedBrowserCommand(int32_t command_id);

}  // namespace halvex

#endif  // HALVEX_BROWSER_WINDOW_SHELL_COMMAND_TABLE_H_

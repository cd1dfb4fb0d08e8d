// One row of the command bar as the bar view shows it and the shell window
// acts on it, the working record the row builders fill, and the favicons
// handed to the view beside the rows.
#ifndef HALVEX_BROWSER_WINDOW_SHELL_COMMAND_RESULT_H_
#define HALVEX_BROWSER_WINDOW_SHELL_COMMAND_RESULT_H_

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "halvex/browser/window/shell_text_match.h"
#include "ui/gfx/image/image.h"

namespace halvex {

// What a row stands for; the shell window acts on a chosen row by it.
enum ShellCommandResultKind : int32_t {
  kCommandResultAddress = 0,
  kCommandResultSearch = 1,
  kCommandResultTab = 2,
  kCommandResultFavorite = 3,
  kCommandResultCommand = 4,
  kCommandResultSiteSearchOffer = 5,
  kCommandResultSiteSearch = 6,
  kCommandResultHistory = 7,
  kCommandResultBoxPage = 8,
  kCommandResultDeviceTab = 9,
  kCommandResultClosedTab = 10,
};

struct ShellCommandResult {
  ShellCommandResult();
  ShellCommandResult(const ShellCommandResult&);
  ShellCommandResult(ShellCommandResult&&) noexcept;
  ShellCommandResult& operator=(const ShellCommandResult&);
  ShellCommandResult& operator=(ShellCommandResult&&) noexcept;
  ~ShellCommandResult();

  bool operator==(const ShellCommandResult&) const = default;

  int32_t kind = kCommandResultAddress;
  std::u16string title;
  // The shortened address shown under the title.
  std::u16string address;
  // What choosing the row does.
  std::u16string hint;
  std::u16string badge;
  // A key hint: a command's shortcut, "⇥" on the site search offer.
  std::u16string key;
  // The row's address in display form.
  std::u16string url;
  // The tab of an open tab, box page or open favorite, or the page a
  // command acts on; 0 for none.
  int32_t tab_id = 0;
  std::string entry_id;
  // The space of a row of another space, a command's argument, or the
  // target space of a "Move to Space" action.
  std::string argument;
  // "t:<tab id>" or "e:<entry id>"; the row's icon in the favicon map.
  std::string favicon_key;
  // The command id of a command or action row; the engine keyword of site
  // search rows.
  std::string command;
  std::string icon;
  std::u16string section;
};

// The working record of the row builders.
struct CommandBarRow {
  CommandBarRow();
  CommandBarRow(const CommandBarRow&);
  CommandBarRow(CommandBarRow&&) noexcept;
  CommandBarRow& operator=(const CommandBarRow&);
  CommandBarRow& operator=(CommandBarRow&&) noexcept;
  ~CommandBarRow();

  ShellCommandResult result;
  // Starts at group 3, preferred, everything else unknown.
  CommandBarCandidate rank;
  gfx::Image favicon;
};

using CommandBarFavicons = std::map<std::string, gfx::Image>;

// Stores the row's favicon under its key (a later row with the same key
// replaces it), then appends the row's result.
void AppendCandidateRow(CommandBarFavicons& favicons,
                        std::vector<ShellCommandResult>& results,
                        const CommandBarRow& row);
// The same, moving the row's result.
void AppendCandidateRow(CommandBarFavicons& favicons,
                        std::vector<ShellCommandResult>& results,
                        CommandBarRow&& row);

}  // namespace halvex

#endif  // HALVEX_BROWSER_WINDOW_SHELL_COMMAND_RESULT_H_

/*
 * Gives the command bar's row types their out-of-line special members and turns a finished working
 * row into what the view receives. Both append overloads split a row: its favicon goes into a map
 * shared by the rows, and its result goes to the end of the list, which keeps the favicon key as
 * the link between them.
 */
#include "halvex/browser/window/shell_command_result.h"

namespace halvex {

ShellCommandResult::ShellCommandResult() = default;
ShellCommandResult::ShellCommandResult(const ShellCommandResult&) = default;
ShellCommandResult::ShellCommandResult(ShellCommandResult&&) noexcept = default;
ShellCommandResult& ShellCommandResult::operator=(const ShellCommandResult&) =
    default;
ShellCommandResult& ShellCommandResult::operator=(
    ShellCommandResult&&) noexcept = default;
ShellCommandResult::~ShellCommandResult() = default;

CommandBarRow::CommandBarRow() {
  rank.group = 3;
}
CommandBarRow::CommandBarRow(const CommandBarRow&) = default;
CommandBarRow::CommandBarRow(CommandBarRow&&) noexcept = default;
CommandBarRow& CommandBarRow::operator=(const CommandBarRow&) = default;
CommandBarRow& CommandBarRow::operator=(CommandBarRow&&) noexcept = default;
CommandBarRow::~CommandBarRow() = default;

void AppendCandidateRow(CommandBarFavicons& favicons,
                        std::vector<ShellCommandResult>& results,
                        const CommandBarRow& row) {
  if (!row.favicon.IsEmpty() && !row.result.favicon_key.empty()) {
    favicons[row.result.favicon_key] = row.favicon;
  }
  results.push_back(row.result);
}

void AppendCandidateRow(CommandBarFavicons& favicons,
                        std::vector<ShellCommandResult>& results,
                        CommandBarRow&& row) {
  // An empty key is skipped because rows without one would overwrite each other's icon under the
  // same map entry.
  if (!row.favicon.IsEmpty() && !row.result.favicon_key.empty()) {
    favicons[row.result.favicon_key] = std::move(row.favicon);
  }
  // This move comes last: the favicon step above still reads the key inside the result.
  results.push_back(std::move(row.result));
}

}  // namespace halvex

// Control-Tab cycling over the cards of the cycle overlay: where one step
// moves the target, which platform commands step it, and the tip shown
// after a cycle.
#ifndef HALVEX_BROWSER_WINDOW_SHELL_TAB_CYCLING_H_
#define HALVEX_BROWSER_WINDOW_SHELL_TAB_CYCLING_H_

#include <functional>
#include <string>
#include <vector>

#include "base/time/time.h"
#include "halvex/browser/window/shell_view_records.h"

namespace halvex {

// While a cycle runs, the Control key is looked at this often.
inline constexpr base::TimeDelta kCycleControlPoll = base::Milliseconds(40);

// The step of a platform tab-selection command (+1 next, -1 previous);
// 0 for any other command.
int TabSelectionStep(int command_id);

// The index of the card one step (+1 or -1) moves the target to: from the
// target card, or with no target from the first current card, wrapping
// around; the two cards of one split count as one stop. With no card to
// start from, forwards begins at the first card and backwards at the last.
// -1 when there are no cards. `split_of` gives a tab's split id (0: none).
int StepCycleCard(const std::vector<ShellOverviewCard>& cards,
                  int target_tab_id,
                  int step,
                  const std::function<int(int tab_id)>& split_of);

// "|⌃⇥| stays in this space; |⌘↑| shows all its pages" in the UI language.
std::u16string CycleTipText(bool chinese);

}  // namespace halvex

#endif  // HALVEX_BROWSER_WINDOW_SHELL_TAB_CYCLING_H_

/*
 * Computes where one step of a tab cycle lands and words the tip about cycling. TabSelectionStep
 * turns a command into the +1 or -1 that StepCycleCard takes; no state is kept between calls, so
 * the caller passes the present target each time.
 */
#include "halvex/browser/window/shell_tab_cycling.h"

#include "halvex/browser/window/shell_shortcuts.h"

namespace halvex {

namespace {

// The platform's tab-selection commands.
constexpr int kSelectNextTab = 34016;
constexpr int kSelectPreviousTab = 34017;
constexpr int kSelectNextTabKey = 34062;
constexpr int kSelectPreviousTabKey = 34063;

}  // namespace

int TabSelectionStep(int command_id) {
  switch (command_id) {
    case kSelectNextTab:
    case kSelectNextTabKey:
      return 1;
    case kSelectPreviousTab:
    case kSelectPreviousTabKey:
      return -1;
    default:
      return 0;
  }
}

int StepCycleCard(const std::vector<ShellOverviewCard>& cards,
                  int target_tab_id,
                  int step,
                  const std::function<int(int tab_id)>& split_of) {
  const int n = static_cast<int>(cards.size());
  if (n == 0) {
    return -1;
  }
  // A nonzero target that has no card leaves this at -1; the current card is tried only when the
  // target is 0.
  int from = -1;
  for (int i = 0; i < n && from < 0; ++i) {
    if (target_tab_id != 0 && cards[i].tab_id == target_tab_id) {
      from = i;
    }
  }
  for (int i = 0; i < n && from < 0 && target_tab_id == 0; ++i) {
    if (cards[i].current) {
      from = i;
    }
  }
  const int split = from >= 0 ? split_of(cards[from].tab_id) : 0;
  // Adding 2 * n keeps the sum from going negative, where % would give a negative index. With 3
  // cards, back from card 0 is 5 % 3 = 2; forward without a start is 6 % 3 = 0.
  int l = step + (from >= 0 ? from : (step > 0 ? -1 : 0)) + 2 * n;
  int g = l % n;
  int tries = 0;
  // Steps past cards of the starting split. Coming back to the start ends the walk, so a split
  // alone stays where it is.
  while (g != from && split != 0 && split_of(cards[g].tab_id) == split) {
    l += step + n;
    g = l % n;
    if (++tries >= n) {
      g = from;
      break;
    }
  }
  return g;
}

std::u16string CycleTipText(bool chinese) {
  const std::u16string next = ShortcutLabelForCommand("tab.next");
  const std::u16string overview = ShortcutLabelForCommand("overview");
  if (chinese) {
    return u"|" + next + u"| 只在当前空间切换；按 |" + overview +
           u"| 看全部网页";
  }
  return u"|" + next + u"| stays in this space; |" + overview +
         u"| shows all its pages";
}

}  // namespace halvex

// One-time tips: which were shown per profile, at most one per run of the
// browser, the command bar use counter the command bar tip waits for, and
// the address of the product's help pages that tips link to.
#ifndef HALVEX_BROWSER_WINDOW_SHELL_TIPS_H_
#define HALVEX_BROWSER_WINDOW_SHELL_TIPS_H_

#include <string_view>

#include "url/gurl.h"

class Profile;

namespace halvex {

// The tips, by number; the numbers are stable (the shell window passes
// them), the names are the keys of the tips preference.
enum ShellTip : int {
  kTipUnpin = 0,
  kTipSpaces = 1,
  kTipCommandBar = 2,
  kTipBox = 3,
  kTipFavorite = 4,
  kTipCtrlTab = 5,
};

class ShellTips {
 public:
  ShellTips() = delete;

  // The tip was not shown yet to this (regular) profile and no tip was
  // shown in this run.
  static bool IsPending(Profile* profile, int tip);
  // Ends this run's tips and remembers the tip as shown for the profile.
  static void MarkShown(Profile* profile, int tip);
  // IsPending, then MarkShown: true when the caller shows the tip.
  static bool TakeTip(Profile* profile, int tip);
  // How many tips the profile was shown.
  static int CountShown(Profile* profile);
  // Forgets the profile's tips and the use counter; tips may show again in
  // this run.
  static void Reset(Profile* profile);
  // Counts one opening of the command bar to search or open a page and
  // returns the count, which stops growing past 3 (so 4 from then on).
  static int CountNewTabsUse(Profile* profile);

  // A new run of the browser begins: no tip shown yet.
  static void StartNewRunForTesting();
};

// The help page of `topic` on the product's web site in the UI language;
// the empty topic gives the help index.
GURL GetHelpPageUrl(std::string_view topic);
// `path` (beginning with "/") on the product's web site.
GURL GetProductSiteUrl(std::string_view path);

}  // namespace halvex

#endif  // HALVEX_BROWSER_WINDOW_SHELL_TIPS_H_

// The running program's views factory installed in place of a test
// fixture's fakes while it lives.
#ifndef HALVEX_BROWSER_UI_MAC_TEST_SCOPED_REAL_SHELL_MAC_VIEWS_H_
#define HALVEX_BROWSER_UI_MAC_TEST_SCOPED_REAL_SHELL_MAC_VIEWS_H_

#include "base/functional/bind.h"
#include "halvex/browser/ui/mac/shell_mac_views.h"

namespace halvex {

class ScopedRealShellMacViews : public ScopedShellMacViewsFactory {
 public:
  ScopedRealShellMacViews()
      : ScopedShellMacViewsFactory(
            base::BindRepeating([](const ShellMacViewsDelegates& delegates) {
              return MakeShellMacViews(delegates, DefaultShellMacViewsMakers());
            })) {}
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_UI_MAC_TEST_SCOPED_REAL_SHELL_MAC_VIEWS_H_

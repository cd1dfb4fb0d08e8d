// Show, dismiss and fill the native command bar.
#ifndef HALVEX_BROWSER_UI_MAC_SHELL_COMMAND_BAR_BRIDGE_H_
#define HALVEX_BROWSER_UI_MAC_SHELL_COMMAND_BAR_BRIDGE_H_

#include <map>
#include <string>
#include <vector>

#include "ui/gfx/image/image.h"

namespace views {
class View;
}

namespace halvex {

struct ShellCommandResult;

class ShellCommandBarBridge {
 public:
  virtual ~ShellCommandBarBridge() = default;

  virtual views::View* CreateHostView() = 0;
  virtual void SetResults(
      const std::vector<ShellCommandResult>& results,
      const std::map<std::string, gfx::Image>& favicons) = 0;
  virtual void SetCompletion(const std::u16string& typed_text,
                             const std::u16string& completion) = 0;
  virtual void SetState(int state, const std::u16string& chip) = 0;
  virtual bool IsShown() = 0;
  virtual void Dismiss() = 0;
  // The bar keeps this much room free on its leading and trailing side of
  // the page area, so that it sits over the focused pane.
  virtual void SetLeadingInset(int inset) = 0;
  virtual void SetTrailingInset(int inset) = 0;
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_UI_MAC_SHELL_COMMAND_BAR_BRIDGE_H_

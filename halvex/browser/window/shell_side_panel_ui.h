// The side-panel controller of a browser in a shell window: the shell
// window shows no platform side panel, so every request is accepted and
// does nothing, and every query answers that nothing is shown.
#ifndef HALVEX_BROWSER_WINDOW_SHELL_SIDE_PANEL_UI_H_
#define HALVEX_BROWSER_WINDOW_SHELL_SIDE_PANEL_UI_H_

#include "chrome/browser/ui/side_panel/side_panel_ui_base.h"

namespace halvex {

class ShellSidePanelUI : public SidePanelUIBase {
 public:
  explicit ShellSidePanelUI(Browser* browser);
  ~ShellSidePanelUI() override;

  // SidePanelUI:
  void Show(SidePanelEntryId entry) override;
  void Close() override;
  void Toggle(SidePanelEntryId entry) override;
  bool IsSidePanelShowing() const override;
  std::optional<SidePanelEntryId> GetCurrentEntryId() const override;
  bool IsSidePanelEntryShowing(SidePanelEntryId entry) const override;
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_WINDOW_SHELL_SIDE_PANEL_UI_H_

/*
 * Answers the side-panel interface with fixed values and keeps no state of its own; handing the
 * browser to the base constructor is what lets SidePanelUIBase::GetForBrowser find the object.
 */
#include "halvex/browser/window/shell_side_panel_ui.h"

namespace halvex {

ShellSidePanelUI::ShellSidePanelUI(Browser* browser)
    : SidePanelUIBase(browser) {}

ShellSidePanelUI::~ShellSidePanelUI() = default;

void ShellSidePanelUI::Show(SidePanelEntryId) {}

void ShellSidePanelUI::Close() {}

void ShellSidePanelUI::Toggle(SidePanelEntryId) {}

bool ShellSidePanelUI::IsSidePanelShowing() const {
  return false;
}

std::optional<SidePanelEntryId> ShellSidePanelUI::GetCurrentEntryId() const {
  return std::nullopt;
}

bool ShellSidePanelUI::IsSidePanelEntryShowing(SidePanelEntryId) const {
  return false;
}

}  // namespace halvex

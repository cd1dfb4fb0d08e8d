/*
 * Tracks which DevTools are docked to which page and tells the page's browser when that changes. A
 * docked window enters a shared list, and each change is first recorded and then announced through
 * NotifyDockChanged, so a layout run during the announcement can read the new state with
 * GetInTabWebContents. Openings on other targets are only recorded in a second list.
 */
#include "chrome/browser/devtools/devtools_window.h"

#include <utility>
#include <vector>

#include "chrome/browser/devtools/devtools_ui_controller.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/browser_list.h"
#include "chrome/browser/ui/browser_window.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
// Halvex: the feature switch.
#include "halvex/browser/core/halvex_features.h"
// Halvex: a Temporary Box page is no tab to activate.
#include "halvex/browser/core/tab_identity_data.h"

namespace {

// Holds plain pointers without owning them; the destructor of each window takes its entry out. The
// vector is never deleted, so it stays usable during process exit.
std::vector<DevToolsWindow*>& DockedWindows() {
  static std::vector<DevToolsWindow*>* const windows =
      new std::vector<DevToolsWindow*>();
  return *windows;
}

std::vector<DevToolsWindow::OpenedTarget>& OpenedTargets() {
  static std::vector<DevToolsWindow::OpenedTarget>* const targets =
      new std::vector<DevToolsWindow::OpenedTarget>();
  return *targets;
}

}  // namespace

// static
void DevToolsWindow::OpenDevToolsWindowForTarget(
    Profile* profile,
    const DevToolsTarget& target,
    DevToolsOpenedByAction opened_by) {
  OpenedTargets().push_back({profile, target, opened_by});
}

// static
const std::vector<DevToolsWindow::OpenedTarget>&
DevToolsWindow::GetOpenedTargets() {
  return OpenedTargets();
}

// static
void DevToolsWindow::ClearOpenedTargetsForTesting() {
  OpenedTargets().clear();
}

// Not entered in the docked list, so GetInTabWebContents does not find it and its destruction
// announces nothing.
DevToolsWindow::DevToolsWindow(content::WebContents* inspected_web_contents)
    : content::WebContentsObserver(inspected_web_contents) {}

DevToolsWindow::DevToolsWindow(
    content::WebContents* inspected_web_contents,
    std::unique_ptr<content::WebContents> devtools_contents)
    : content::WebContentsObserver(inspected_web_contents),
      devtools_contents_(std::move(devtools_contents)) {
  // Listed before the notification, or the layout it triggers would find no docked DevTools.
  DockedWindows().push_back(this);
  NotifyDockChanged();
}

DevToolsWindow::~DevToolsWindow() {
  // Removed before the notification, so that the new layout no longer picks up this window's page.
  // The erase count tells docked windows from undocked ones.
  const bool docked = std::erase(DockedWindows(), this) > 0;
  if (docked) {
    NotifyDockChanged();
  }
}

void DevToolsWindow::SetContentsResizingStrategy(
    const DevToolsContentsResizingStrategy& strategy) {
  // An undocked window keeps the strategy but has no dock to lay out again.
  strategy_ = strategy;
  if (devtools_contents_) {
    NotifyDockChanged();
  }
}

void DevToolsWindow::NotifyDockChanged() {
  content::WebContents* inspected = inspected_web_contents();
  if (!inspected) {
    return;
  }
  // The search ends at the first browser whose tab strip holds the page, even if that browser has
  // no controller.
  for (Browser* browser : *BrowserList::GetInstance()) {
    if (browser->tab_strip_model()->GetIndexOfWebContents(inspected) ==
        TabStripModel::kNoTab) {
      continue;
    }
    if (DevtoolsUIController* controller =
            DevtoolsUIController::FromBrowser(browser)) {
      controller->OnDockedDevtoolsChanged(inspected);
    }
    return;
  }
}

// static
content::WebContents* DevToolsWindow::GetInTabWebContents(
    content::WebContents* inspected,
    DevToolsContentsResizingStrategy* out_strategy) {
  // A window whose inspected page is gone also reports null, so without this check a null argument
  // could match it.
  if (inspected) {
    for (DevToolsWindow* window : DockedWindows()) {
      if (window->inspected_web_contents() == inspected) {
        if (out_strategy) {
          *out_strategy = window->strategy_;
        }
        // The window keeps ownership; the pointer is valid only while that window lives.
        return window->devtools_contents_.get();
      }
    }
  }
  // Resets the caller's strategy so that no rectangle from an earlier lookup remains.
  if (out_strategy) {
    *out_strategy = DevToolsContentsResizingStrategy();
  }
  return nullptr;
}

void DevToolsWindow::ActivateInspectedTab() {
  content::WebContents* inspected = inspected_web_contents();
  if (!inspected) {
    return;
  }
  for (Browser* browser : *BrowserList::GetInstance()) {
    TabStripModel* tab_strip = browser->tab_strip_model();
    const int index = tab_strip->GetIndexOfWebContents(inspected);
    if (index == TabStripModel::kNoTab) {
      continue;
    }
    // Halvex: the box page stays in its box.
    if (!(halvex::IsOneWindowEnabled() && halvex::IsTabInBox(inspected))) {
      tab_strip->ActivateTabAt(index);
    }
    // The window comes forward even when the tab activation above was skipped.
    browser->window()->Activate();
    return;
  }
}

// The shell window as page dialogs and save prompts see it: the pages of
// its panes, who may take the keys, its widget and toolbar, and the
// process-wide registry that tells which window shows a page's tab.
#include <algorithm>

#include "base/functional/bind.h"
#include "base/no_destructor.h"
#include "chrome/browser/ui/browser_list.h"
#include "chrome/browser/ui/tabs/tab_interface.h"
#include "content/public/browser/web_contents.h"
#include "halvex/browser/ui/mac/shell_command_bar_bridge.h"
#include "halvex/browser/ui/mac/shell_sidebar_bridge.h"
#include "halvex/browser/ui/mac/shell_toolbar_bridge.h"
#include "halvex/browser/window/shell_before_unload_dialog.h"
#include "halvex/browser/window/shell_browser_window.h"
#include "halvex/browser/window/shell_window.h"
#include "halvex/browser/window/shell_window_views.h"
#include "ui/views/controls/webview/web_view.h"
#include "ui/views/focus/focus_manager.h"

namespace halvex {

namespace {

// The shell window that holds `browser`'s adapter, or null.
ShellWindow* WindowOfBrowser(const Browser* browser) {
  ShellBrowserWindow* adapter =
      browser ? ShellBrowserWindow::FromBrowser(browser) : nullptr;
  if (!adapter) {
    return nullptr;
  }
  for (const std::vector<ShellWindow*>& windows :
       {ShellWindow::GetMainWindows(), ShellWindow::GetPopupWindows()}) {
    for (ShellWindow* window : windows) {
      const std::vector<ShellBrowserWindow*>& adapters =
          window->browser_windows();
      // The match is on the adapter pointer in each window's own list, so a browser whose adapter
      // no window lists gives null, just like a browser without an adapter.
      if (std::find(adapters.begin(), adapters.end(), adapter) !=
          adapters.end()) {
        return window;
      }
    }
  }
  return nullptr;
}

// Answers on two levels: an empty optional means there is no tab or no browser to speak of, while
// a null window inside a filled one means the browser exists but no shell window holds it. Callers
// must test both.
class ShellWindowRegistry : public ShellPageDialogWindows {
 public:
  std::optional<ShellPageDialogTab> FindTab(
      content::WebContents* contents) override {
    const tabs::TabInterface* tab =
        tabs::TabInterface::MaybeGetFromContents(contents);
    if (!tab) {
      return std::nullopt;
    }
    return ShellPageDialogTab{tab->GetHandle().raw_value(),
                              WindowOfBrowser(tab->GetBrowser())};
  }

  std::optional<ShellPageDialogWindow*> GetLastActiveWindow() override {
    Browser* last = BrowserList::GetInstance()->GetLastActive();
    if (!last) {
      return std::nullopt;
    }
    // The pointer is wrapped even when null. With a last active browser outside the shell the
    // result is a filled optional holding null, which a caller can tell apart from the empty one
    // for no browser at all.
    return WindowOfBrowser(last);
  }
};

// The registry serves while no other one (a test's) is installed.
void InstallShellWindowRegistry() {
  // Set() is handed a raw pointer, so the object must stay alive for the whole process. Later
  // windows find a registry installed and skip the step.
  static base::NoDestructor<ShellWindowRegistry> registry;
  if (!ShellPageDialogWindows::Get()) {
    ShellPageDialogWindows::Set(registry.get());
  }
}

// 0 stands for no tab here, for a null page as well as for one outside any tab. ShowTabModalUI and
// MayPageDialogTakeKeys turn it away.
int TabIdOfPage(const content::WebContents* contents) {
  const tabs::TabInterface* tab =
      contents ? tabs::TabInterface::MaybeGetFromContents(contents) : nullptr;
  return tab ? tab->GetHandle().raw_value() : 0;
}

}  // namespace

void ShellWindow::CreatePageDialogHost() {
  InstallShellWindowRegistry();
  page_dialog_host_ = std::make_unique<ShellPageDialogHost>(this);
  InstallShellBeforeUnloadDialogFactory();
}

void ShellWindow::UpdatePageDialogs() {
  if (page_dialog_host_) {
    page_dialog_host_->Update();
  }
}

void ShellWindow::UpdateSavePrompts() {
  for (ShellBrowserWindow* adapter : browser_windows_) {
    if (ShellAutofillBubbles* bubbles =
            ShellAutofillBubbles::FromBrowser(adapter->browser())) {
      bubbles->Update();
    }
  }
}

void ShellWindow::OnSavePromptAnswered(int tab_id, int answer, int row) {
  // Each handler takes only its own tab's answer.
  for (ShellBrowserWindow* adapter : browser_windows_) {
    if (ShellAutofillBubbles* bubbles =
            ShellAutofillBubbles::FromBrowser(adapter->browser())) {
      bubbles->OnAnswered(tab_id, answer, row);
    }
  }
}

std::vector<content::WebContents*> ShellWindow::GetVisiblePageContents() {
  std::vector<content::WebContents*> pages;
  if (!left_page_view_) {
    return pages;
  }
  if (content::WebContents* left = left_page_view_->GetWebContents()) {
    pages.push_back(left);
  }
  // The split flag decides, not the view: the right view can still hold a page after the split
  // ended, and that page must not count as visible.
  if (page_area_ && page_area_->split()) {
    if (content::WebContents* right = right_page_view_->GetWebContents()) {
      pages.push_back(right);
    }
  }
  return pages;
}

bool ShellWindow::MayPageDialogTakeKeys(content::WebContents* contents) {
  const int tab_id = TabIdOfPage(contents);
  // Id 0 is turned away before the comparison, so a page without a tab can't pass as the active
  // one.
  if (!tab_id || !widget_ || tab_id != ActiveTabId()) {
    return false;
  }
  // The sidebar and the command bar's field keep the keys they hold.
  const bool sidebar_keys = mac_views_.sidebar && mac_views_.sidebar->HasKeys();
  const bool field_keys =
      mac_views_.command_bar && mac_views_.command_bar->IsShown();
  if (sidebar_keys || field_keys) {
    return false;
  }
  // With something focused, only the page view of the pane the user works
  // in lets the dialog take the keys.
  views::FocusManager* focus_manager = widget_->GetFocusManager();
  views::View* focused =
      focus_manager ? focus_manager->GetFocusedView() : nullptr;
  // No focused view counts as permission; a focused view elsewhere in the window, such as a text
  // field, refuses the dialog.
  return !focused || focused == FocusedPaneView();
}

bool ShellWindow::IsWidgetActive() {
  return widget_ && widget_->IsActive();
}

bool ShellWindow::IsWidgetVisible() {
  return widget_ && widget_->IsVisible();
}

gfx::NativeWindow ShellWindow::GetNativeWindow() {
  return widget_ ? widget_->GetNativeWindow() : nullptr;
}

ShellPageDialogHost* ShellWindow::GetPageDialogHost() {
  return page_dialog_host_.get();
}

// Counts the open modal UIs per tab. Two calls for one tab bring the count to 2; the first runner
// to finish leaves 1 and the tab still counts as modal, the second reaches 0 and erases the entry.
// Dropping the returned runner ends the claim, so the caller must hold it for as long as the UI
// shows.
base::ScopedClosureRunner ShellWindow::ShowTabModalUI(
    content::WebContents* contents) {
  const int tab_id = TabIdOfPage(contents);
  if (!tab_id) {
    return base::ScopedClosureRunner();
  }
  ++tab_modal_ui_[tab_id];
  // The runner can outlive both the window and the page: the weak pointer makes a late run do
  // nothing, and the id is bound in place of the page pointer.
  return base::ScopedClosureRunner(base::BindOnce(
      [](base::WeakPtr<ShellWindow> window, int tab_id) {
        if (!window) {
          return;
        }
        auto it = window->tab_modal_ui_.find(tab_id);
        if (it != window->tab_modal_ui_.end() && --it->second <= 0) {
          window->tab_modal_ui_.erase(it);
        }
      },
      weak_factory_.GetWeakPtr(), tab_id));
}

bool ShellWindow::IsShowingTabModalUI(content::WebContents* contents) const {
  // Presence of the key is enough, because entries are erased at 0 and ShowTabModalUI stores none
  // under id 0.
  return tab_modal_ui_.contains(TabIdOfPage(contents));
}

std::optional<gfx::Rect> ShellWindow::GetBubbleAnchor(
    content::WebContents* contents) {
  if (!contents || fullscreen_ || !mac_views_.toolbar) {
    return std::nullopt;
  }
  const std::vector<content::WebContents*> panes = GetVisiblePageContents();
  // A page in no pane gets no anchor, even when its tab belongs to this window.
  if (std::find(panes.begin(), panes.end(), contents) == panes.end()) {
    return std::nullopt;
  }
  return GetActionAnchor(TabIdOfPage(contents), 0);
}

bool ShellWindow::HasToolbarBridge() {
  return mac_views_.toolbar != nullptr;
}

void ShellWindow::ShowSavePrompt(const ShellSavePrompt& prompt,
                                 const gfx::Rect& anchor) {
  if (mac_views_.toolbar) {
    mac_views_.toolbar->ShowSavePrompt(prompt, anchor);
  }
}

void ShellWindow::CloseSavePrompt(int tab_id) {
  if (mac_views_.toolbar) {
    mac_views_.toolbar->CloseSavePrompt(tab_id);
  }
}

std::optional<int> ShellWindow::GetShownSavePromptTab() {
  return mac_views_.toolbar ? mac_views_.toolbar->GetShownSavePromptTab()
                            : std::nullopt;
}

}  // namespace halvex

#include "halvex/browser/window/shell_browser_window.h"

#include <map>
#include <utility>

#include "base/logging.h"
#include "base/no_destructor.h"
#include "chrome/browser/ui/browser.h"
#include "halvex/browser/core/halvex_features.h"
#include "halvex/browser/window/shell_private_space.h"
#include "halvex/browser/window/shell_session_restore.h"
#include "halvex/browser/window/shell_window.h"
#include "halvex/browser/window/shell_window_placement.h"

namespace halvex {

namespace {

std::map<const Browser*, ShellBrowserWindow*>& Adapters() {
  static base::NoDestructor<std::map<const Browser*, ShellBrowserWindow*>>
      adapters;
  return *adapters;
}

ShellBrowserWindowFactory& FactoryForTesting() {
  static base::NoDestructor<ShellBrowserWindowFactory> factory;
  return *factory;
}

ShellBrowserKind ClassifyShellBrowser(const Browser& browser) {
  switch (browser.type()) {
    case Browser::TYPE_NORMAL:
      return ShellBrowserKind::kMain;
    case Browser::TYPE_POPUP:
    // The stand-in has no web-app controllers: every app popup qualifies.
    case Browser::TYPE_APP_POPUP:
      return ShellBrowserKind::kPopup;
    default:
      return ShellBrowserKind::kNotHosted;
  }
}

// The facts of the shell windows open now, and, for a main browser, the
// pending target, which it consumes.
ShellPlacementFacts GatherPlacementFacts(const Browser& browser) {
  ShellPlacementFacts facts;
  facts.kind = ClassifyShellBrowser(browser);
  if (facts.kind != ShellBrowserKind::kMain) {
    return facts;
  }
  PendingBrowserTarget pending = TakePendingBrowserTarget();
  facts.pending_window = pending.window.get();
  facts.new_window_wanted = pending.new_window;
  facts.pending_space_id = std::move(pending.space_id);
  facts.is_private = IsPrivateBrowser(&browser);
  facts.restoring_key = RestoringWindowKey();
  if (!facts.restoring_key.empty()) {
    facts.restoring_window = ShellWindow::FindByKey(facts.restoring_key);
  }
  facts.last_active = ShellWindow::GetLastActive();
  return facts;
}

}  // namespace

// static
ShellBrowserWindow* ShellBrowserWindow::FromBrowser(const Browser* browser) {
  if (!browser) {
    return nullptr;
  }
  auto it = Adapters().find(browser);
  return it == Adapters().end() ? nullptr : it->second;
}

ShellBrowserWindow::ShellBrowserWindow(Browser* browser) : browser_(browser) {
  CHECK(browser_);
  CHECK(Adapters().emplace(browser_, this).second)
      << "a browser has one shell window adapter";
}

ShellWindow* ShellBrowserWindow::GetShellWindow() const {
  return nullptr;
}

ShellToastHook* ShellBrowserWindow::GetToastHook() {
  return nullptr;
}

ShellBrowserWindow::~ShellBrowserWindow() {
  Unregister();
}

bool ShellBrowserWindow::CanShowSiteInfo() const {
  // The site information panel lives in the shell window, which tells.
  return false;
}

void ShellBrowserWindow::Unregister() {
  if (registered_) {
    Adapters().erase(browser_);
    registered_ = false;
  }
}

bool IsInMainShellWindow(const Browser* browser) {
  ShellBrowserWindow* adapter = ShellBrowserWindow::FromBrowser(browser);
  return adapter && !adapter->IsInPopupWindow();
}

ShellBrowserWindow* CreateShellBrowserWindow(
    std::unique_ptr<Browser>& browser) {
  if (!IsOneWindowEnabled() || !browser) {
    return nullptr;
  }
  const ShellPlacement placement =
      ChooseShellPlacement(GatherPlacementFacts(*browser));
  if (placement.rule == ShellPlacementRule::kNotHosted) {
    return nullptr;
  }
  const ShellBrowserWindowFactory& factory = FactoryForTesting();
  // No shell window is made in the running program yet: the platform
  // builds its own window.
  return factory ? factory.Run(browser, placement) : nullptr;
}

void SetShellBrowserWindowFactoryForTesting(ShellBrowserWindowFactory factory) {
  FactoryForTesting() = std::move(factory);
}

}  // namespace halvex

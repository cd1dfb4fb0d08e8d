/*
 * Maps each browser to the hook of the window that shows it, and routes the platform's show and
 * close requests through that map. With no entry for the browser both requests answer false and
 * nothing is called. The map holds plain pointers and owns neither side, so an entry has to be
 * removed with a null hook before its browser or hook goes.
 */
#include "halvex/browser/window/shell_platform_toasts.h"

#include <map>

#include "base/no_destructor.h"
#include "halvex/browser/core/halvex_features.h"

namespace halvex {

namespace {

std::map<Browser*, ShellPlatformToastHook*>& Hooks() {
  static base::NoDestructor<std::map<Browser*, ShellPlatformToastHook*>> hooks;
  return *hooks;
}

}  // namespace

void SetShellPlatformToastHook(Browser* browser, ShellPlatformToastHook* hook) {
  if (hook) {
    Hooks()[browser] = hook;
  } else {
    Hooks().erase(browser);
  }
}

ShellPlatformToastHook* GetShellPlatformToastHook(Browser* browser) {
  auto it = Hooks().find(browser);
  return it == Hooks().end() ? nullptr : it->second;
}

bool HandlePlatformToastShow(Browser* browser,
                             const ToastParams& params,
                             const ToastSpecification* spec) {
  if (!IsOneWindowEnabled() || !spec) {
    return false;
  }
  ShellPlatformToastHook* hook = GetShellPlatformToastHook(browser);
  if (!hook) {
    return false;
  }
  hook->ShowPlatformToast(params, *spec);
  return true;
}

bool HandlePlatformToastClose(Browser* browser,
                              toasts::ToastCloseReason reason) {
  if (!IsOneWindowEnabled()) {
    return false;
  }
  ShellPlatformToastHook* hook = GetShellPlatformToastHook(browser);
  if (!hook) {
    return false;
  }
  // Read before the close, which may end the very state that the answer reports.
  const bool showing = hook->IsPlatformToastShowing();
  hook->ClosePlatformToast(reason);
  return showing;
}

}  // namespace halvex

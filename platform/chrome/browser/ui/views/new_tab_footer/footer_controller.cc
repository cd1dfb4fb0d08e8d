/*
 * Maps each browser to its footer controller and passes changes of the footer's visibility to
 * observers. The map is shared by the whole process and owns neither side, so whoever registers a
 * controller must also unregister it, by setting null, before it is destroyed.
 */
#include "chrome/browser/ui/views/new_tab_footer/footer_controller.h"

#include <map>

#include "base/no_destructor.h"

namespace new_tab_footer {

namespace {

std::map<Browser*, NewTabFooterController*>& Controllers() {
  static base::NoDestructor<std::map<Browser*, NewTabFooterController*>> map;
  return *map;
}

}  // namespace

// static
NewTabFooterController* NewTabFooterController::FromBrowser(Browser* browser) {
  // Uses find, because operator[] would add a null entry for an unknown browser.
  auto it = Controllers().find(browser);
  return it == Controllers().end() ? nullptr : it->second;
}

// static
void NewTabFooterController::SetForBrowser(Browser* browser,
                                           NewTabFooterController* controller) {
  if (controller) {
    Controllers()[browser] = controller;
  } else {
    Controllers().erase(browser);
  }
}

NewTabFooterController::NewTabFooterController() = default;
NewTabFooterController::~NewTabFooterController() = default;

void NewTabFooterController::SetFooterVisible(bool visible) {
  // Stored first, so an observer that reads footer_visible() while being told sees the new value.
  // Observers are told on every call, even when the value stays the same.
  footer_visible_ = visible;
  for (Observer& observer : observers_) {
    observer.OnFooterVisibilityUpdated(visible);
  }
}

}  // namespace new_tab_footer

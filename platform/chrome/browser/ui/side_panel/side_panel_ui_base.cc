/*
 * Registers a side panel under its browser at construction and removes it at destruction, through
 * a process-wide map that GetForBrowser searches.
 */
#include "chrome/browser/ui/side_panel/side_panel_ui_base.h"

#include <map>

#include "base/no_destructor.h"

namespace {

std::map<const Browser*, SidePanelUI*>& Registered() {
  static base::NoDestructor<std::map<const Browser*, SidePanelUI*>> map;
  return *map;
}

}  // namespace

SidePanelUIBase::SidePanelUIBase(Browser* browser) : browser_(browser) {
  Registered()[browser] = this;
}

SidePanelUIBase::~SidePanelUIBase() {
  auto it = Registered().find(browser_);
  // A second panel for the same browser replaces the entry, so the older one must not erase its
  // successor's.
  if (it != Registered().end() && it->second == this) {
    Registered().erase(it);
  }
}

// static
SidePanelUI* SidePanelUIBase::GetForBrowser(const Browser* browser) {
  auto it = Registered().find(browser);
  return it == Registered().end() ? nullptr : it->second;
}

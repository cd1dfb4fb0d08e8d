/*
 * Keeps one process-wide list of screens, filled with a default screen on first use and replaced
 * as a whole by tests.
 */
#include "mac/appkit/ns_screen.h"

namespace {

std::vector<mac::Strong<NSScreen>>& Screens() {
  // The list is allocated once and not deleted, so no destructor runs for it at exit.
  static auto* screens = [] {
    auto* made = new std::vector<mac::Strong<NSScreen>>;
    made->push_back(mac::Make<NSScreen>(NSMakeRect(0, 0, 1440, 900),
                                        NSMakeRect(0, 0, 1440, 875)));
    return made;
  }();
  return *screens;
}

}  // namespace

std::vector<NSScreen*> NSScreen::screens() {
  std::vector<NSScreen*> result;
  for (const auto& screen : Screens()) {
    result.push_back(screen.get());
  }
  return result;
}

NSScreen* NSScreen::mainScreen() {
  return Screens().empty() ? nullptr : Screens().front().get();
}

void NSScreen::SetScreensForTesting(
    const std::vector<std::pair<NSRect, NSRect>>& screens) {
  // Pointers from screens() do not own their screens, which the list lets go here.
  Screens().clear();
  for (const auto& [frame, visible] : screens) {
    Screens().push_back(mac::Make<NSScreen>(frame, visible));
  }
}

void NSScreen::ResetForTesting() {
  SetScreensForTesting(
      {{NSMakeRect(0, 0, 1440, 900), NSMakeRect(0, 0, 1440, 875)}});
}

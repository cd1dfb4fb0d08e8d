/*
 * Reaches a window's attached sheet to look up its alert or to end it, and treats a null window
 * like one without a sheet.
 */
#include "mac/test/sheet_answerer.h"

namespace mac::test {

NSAlert* AttachedAlert(NSWindow* window) {
  return window ? NSAlert::AlertOfWindow(window->attachedSheet()) : nullptr;
}

bool AnswerSheet(NSWindow* window, NSModalResponse code) {
  if (!window || !window->attachedSheet()) {
    return false;
  }
  window->endSheet(window->attachedSheet(), code);
  return true;
}

}  // namespace mac::test

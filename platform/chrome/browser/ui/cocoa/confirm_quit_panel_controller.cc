/*
 * Keeps whether the quit panel is showing and how often it was cancelled, in one shared instance
 * that is never destroyed.
 */
#include "chrome/browser/ui/cocoa/confirm_quit_panel_controller.h"

// static
ConfirmQuitPanelController* ConfirmQuitPanelController::sharedController() {
  static ConfirmQuitPanelController* const controller =
      new ConfirmQuitPanelController();
  return controller;
}

void ConfirmQuitPanelController::cancel() {
  showing_ = false;
  // Counts every call, even when no panel was showing.
  ++cancel_count_;
}

void ConfirmQuitPanelController::ResetForTesting() {
  showing_ = false;
  cancel_count_ = 0;
}

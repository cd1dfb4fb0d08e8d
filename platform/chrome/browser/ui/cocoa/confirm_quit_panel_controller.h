// The panel that asks the user to hold the quit keys to quit.
#ifndef CHROME_BROWSER_UI_COCOA_CONFIRM_QUIT_PANEL_CONTROLLER_H_
#define CHROME_BROWSER_UI_COCOA_CONFIRM_QUIT_PANEL_CONTROLLER_H_

class ConfirmQuitPanelController {
 public:
  static ConfirmQuitPanelController* sharedController();

  ConfirmQuitPanelController(const ConfirmQuitPanelController&) = delete;
  ConfirmQuitPanelController& operator=(const ConfirmQuitPanelController&) =
      delete;

  void showWindow() { showing_ = true; }
  bool showing() const { return showing_; }
  // The quit it asks about will not happen: the panel goes.
  void cancel();
  int cancel_count() const { return cancel_count_; }

  void ResetForTesting();

 private:
  ConfirmQuitPanelController() = default;
  ~ConfirmQuitPanelController() = default;

  bool showing_ = false;
  int cancel_count_ = 0;
};

#endif  // CHROME_BROWSER_UI_COCOA_CONFIRM_QUIT_PANEL_CONTROLLER_H_

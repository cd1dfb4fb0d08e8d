// The stand-in's own browser window: no screen, only the state a window
// has (shown, active, minimised or maximised, bounds). It owns its browser.
#ifndef CHROME_BROWSER_UI_PLAIN_BROWSER_WINDOW_H_
#define CHROME_BROWSER_UI_PLAIN_BROWSER_WINDOW_H_

#include <memory>
#include <string>

#include "chrome/browser/ui/browser_window.h"
#include "chrome/browser/ui/status_bubble.h"

class PlainBrowserWindow : public BrowserWindow {
 public:
  // The size of a window made without bounds.
  static constexpr gfx::Rect kDefaultBounds{0, 0, 1280, 800};

  explicit PlainBrowserWindow(std::unique_ptr<Browser> browser);
  PlainBrowserWindow(const PlainBrowserWindow&) = delete;
  PlainBrowserWindow& operator=(const PlainBrowserWindow&) = delete;
  ~PlainBrowserWindow() override;

  // BrowserWindow:
  void Show() override;
  void ShowInactive() override;
  void Close() override;
  void Activate() override;
  void Deactivate() override;
  bool IsActive() const override;
  bool IsVisible() const override;
  void Minimize() override;
  void Maximize() override;
  void Restore() override;
  bool IsMinimized() const override;
  bool IsMaximized() const override;
  gfx::Rect GetBounds() const override;
  void SetBounds(const gfx::Rect& bounds) override;
  gfx::Rect GetRestoredBounds() const override;
  ui::WindowShowState GetRestoredState() const override;
  std::string GetWorkspace() const override;
  std::vector<StatusBubble*> GetStatusBubbles() override;
  void FocusLocationBar() override;

  // The bubbles of the main page view and of the split's second view.
  PlainStatusBubble& main_status_bubble() { return status_bubbles_[0]; }
  PlainStatusBubble& split_status_bubble() { return status_bubbles_[1]; }
  // How often the address field got the focus.
  int location_bar_focus_count() const { return location_bar_focus_count_; }

 private:
  // Tells the session where the window is and how it is shown.
  void SaveWindowPlacement();

  std::unique_ptr<Browser> browser_;
  bool visible_ = false;
  bool active_ = false;
  bool closing_ = false;
  bool minimized_ = false;
  bool maximized_ = false;
  gfx::Rect bounds_;
  std::string workspace_;
  PlainStatusBubble status_bubbles_[2];
  int location_bar_focus_count_ = 0;
};

#endif  // CHROME_BROWSER_UI_PLAIN_BROWSER_WINDOW_H_

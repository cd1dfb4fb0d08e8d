// Holds a page's web view and a second web view for DevTools docked to that
// page. Without docked DevTools the page fills the dock. The dock can round
// its lower-left corner.
#ifndef HALVEX_BROWSER_WINDOW_SHELL_DEVTOOLS_DOCK_H_
#define HALVEX_BROWSER_WINDOW_SHELL_DEVTOOLS_DOCK_H_

#include <memory>

#include "chrome/browser/devtools/devtools_contents_resizing_strategy.h"
#include "ui/views/view.h"

class Profile;

namespace views {
class ExternalFocusTracker;
class WebView;
}  // namespace views

namespace halvex {

class ShellDevtoolsDock : public views::View {
 public:
  // Adds `page_view` as the first child and a hidden DevTools web view for
  // `profile` as the second.
  ShellDevtoolsDock(std::unique_ptr<views::WebView> page_view,
                    Profile* profile);
  ~ShellDevtoolsDock() override;
  const char* GetClassName() const override;

  // Follows the DevTools docked to the page view's page; true when the
  // dock's layout changed. Without `update_contents` the DevTools view keeps
  // the page it shows.
  bool UpdateDevtools(bool update_contents);
  void SetCornerRadius(float radius);
  float corner_radius() const { return corner_radius_; }
  // Where the page lies in the dock's coordinates.
  gfx::Rect GetPageBounds() const;

  views::WebView* page_view() const { return page_view_; }
  views::WebView* devtools_view() const { return devtools_view_; }

  void Layout() override;

 private:
  views::WebView* page_view_;
  views::WebView* devtools_view_;
  DevToolsContentsResizingStrategy strategy_;
  std::unique_ptr<views::ExternalFocusTracker> focus_tracker_;
  float corner_radius_ = 0;
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_WINDOW_SHELL_DEVTOOLS_DOCK_H_

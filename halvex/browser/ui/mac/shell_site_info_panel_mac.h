// The site information panel, anchored under a pane bar or centred over
// the page as the page-request card. Until it is built it never shows, so
// the window falls back to the platform's bubble.
#ifndef HALVEX_BROWSER_UI_MAC_SHELL_SITE_INFO_PANEL_MAC_H_
#define HALVEX_BROWSER_UI_MAC_SHELL_SITE_INFO_PANEL_MAC_H_

#include <string>

#include "base/functional/callback.h"
#include "mac/foundation/ns_geometry.h"
#include "mac/foundation/ns_object.h"

class NSWindow;

namespace halvex {

struct ShellSiteInfo;

class HalvexSiteInfoPanel : public NSObject {
 public:
  // A row's control: (row id, action, value, index).
  using Action = base::RepeatingCallback<
      void(const std::string& row_id, int action, int value, int index)>;

  HalvexSiteInfoPanel();
  ~HalvexSiteInfoPanel() override;

  void setAction(Action action) { action_ = std::move(action); }
  // Runs whenever the panel closes.
  void setClosed(base::RepeatingClosure closed) { closed_ = std::move(closed); }

  virtual void showUnderRect(NSRect screen_anchor,
                             NSWindow* window,
                             const ShellSiteInfo& info);
  virtual void showCenteredInRect(NSRect screen_area,
                                  NSWindow* window,
                                  const ShellSiteInfo& info);
  virtual void moveCenteredToRect(NSRect screen_area);
  virtual void setInfo(const ShellSiteInfo& info);
  virtual bool isShown() const;
  // The tab of the record shown.
  virtual int tabId() const;
  virtual void close();

 protected:
  const Action& action() const { return action_; }
  const base::RepeatingClosure& closed() const { return closed_; }

 private:
  Action action_;
  base::RepeatingClosure closed_;
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_UI_MAC_SHELL_SITE_INFO_PANEL_MAC_H_

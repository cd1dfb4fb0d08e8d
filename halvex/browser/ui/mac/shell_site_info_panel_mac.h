// The site information panel: a header with the site's title and sections
// of rows in a scroll view inside an anchored popup, shown under a pane's
// address or centred over the page for a permission request. It lays its
// rows out itself, folds rows open and shut (folds stay across refreshes
// of the same show), and reports every other action through `action`.
#ifndef HALVEX_BROWSER_UI_MAC_SHELL_SITE_INFO_PANEL_MAC_H_
#define HALVEX_BROWSER_UI_MAC_SHELL_SITE_INFO_PANEL_MAC_H_

#include <set>
#include <string>

#include "base/functional/callback.h"
#include "halvex/browser/ui/mac/shell_bar_popup_mac.h"
#include "halvex/browser/window/shell_site_info.h"
#include "mac/appkit/ns_scroll_view.h"
#include "mac/foundation/ns_geometry.h"
#include "mac/foundation/ns_object.h"

class NSWindow;

namespace halvex {

class HalvexSiteInfoRowView;

class HalvexSiteInfoFlippedView : public NSView {
 public:
  using NSView::NSView;
  bool isFlipped() const override { return true; }
};

// A line in the label colour at 12 %.
class HalvexSiteInfoSeparator : public NSView {
 public:
  using NSView::NSView;
  void drawRect(NSRect dirty) override;
};

class HalvexSiteInfoPanel : public NSObject {
 public:
  // A row's control: (row id, action, value, index).
  using Action = base::RepeatingCallback<
      void(const std::string& row_id, int action, int value, int index)>;

  // The panel's width and its tallest height without a window.
  static constexpr double kWidth = 340;
  static constexpr double kMaxHeightWithoutWindow = 600;
  // The id of the fold that hides the rest of a request.
  static constexpr char kMoreId[] = "more";

  HalvexSiteInfoPanel();
  ~HalvexSiteInfoPanel() override;

  void setAction(Action action) { action_ = std::move(action); }
  // Runs when the shown panel closes, never on destruction.
  void setClosed(base::RepeatingClosure closed) { closed_ = std::move(closed); }

  virtual void showUnderRect(NSRect screen_anchor,
                             NSWindow* window,
                             const ShellSiteInfo& info);
  virtual void showCenteredInRect(NSRect screen_area,
                                  NSWindow* window,
                                  const ShellSiteInfo& info);
  virtual void moveCenteredToRect(NSRect screen_area);
  // Refreshes a shown panel in place; the folds stay.
  virtual void setInfo(const ShellSiteInfo& info);
  virtual bool isShown() const;
  // The tab of the record shown.
  virtual int tabId() const;
  virtual void close();
  // The header's close button.
  void closePressed();

  // The steps of a show and a refresh.
  double maxHeight() const;
  double layout();
  void fitScroll(double height);
  void applyMode();

  HalvexBarPopup* popup() const { return popup_.get(); }
  NSScrollView* scroll() const { return scroll_.get(); }
  HalvexSiteInfoFlippedView* doc() const { return doc_.get(); }
  const std::set<std::string>& unfoldedIds() const { return unfolded_; }
  const ShellSiteInfo& info() const { return info_; }
  bool centered() const { return centered_; }

  // NSObject:
  bool performAction(SEL action, NSObject* sender) override;

 protected:
  const Action& action() const { return action_; }
  const base::RepeatingClosure& closed() const { return closed_; }

 private:
  void Show(NSRect rect,
            NSWindow* window,
            const ShellSiteInfo& info,
            bool centered);
  void PopupClosed();
  void Report(const std::string& row_id, int action, int value, int index);
  void FoldChanged(const std::string& row_id, bool unfolded);
  void Relayout();
  // Lays out the header; returns the y below it.
  double LayoutHeader(double y);
  // Lays out a section's title and button; returns the y below them.
  double LayoutSectionTitle(const ShellSiteInfoSection& section, double y);
  // Places a top-level row (and its open children); returns the y below.
  double PlaceRow(const ShellSiteInfoRow& row, bool fold, double y);
  void AddSeparator(double y);

  mac::Strong<HalvexBarPopup> popup_;
  mac::Strong<NSScrollView> scroll_;
  mac::Strong<HalvexSiteInfoFlippedView> doc_;
  ShellSiteInfo info_;
  std::set<std::string> unfolded_;
  mac::Weak<NSWindow> parent_;
  NSRect anchor_in_screen_;
  bool shown_ = false;
  bool centered_ = false;
  Action action_;
  base::RepeatingClosure closed_;
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_UI_MAC_SHELL_SITE_INFO_PANEL_MAC_H_

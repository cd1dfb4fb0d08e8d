// The view the shell window embeds for its sidebar: a pinned full-height
// column, or an unpinned panel that slides in from the left edge while the
// pointer is at the edge or over the panel. It keeps the window's standard
// buttons in step with the panel and decides which clicks are the
// sidebar's. Flipped: the origin is at the top left.
#ifndef HALVEX_BROWSER_UI_MAC_SHELL_SIDEBAR_CONTAINER_MAC_H_
#define HALVEX_BROWSER_UI_MAC_SHELL_SIDEBAR_CONTAINER_MAC_H_

#include "mac/appkit/ns_view.h"
#include "mac/foundation/ns_object.h"

class NSBox;
class NSVisualEffectView;

namespace halvex {

class HalvexSidebarContent;

class HalvexSidebarContainer : public NSView {
 public:
  // Geometry and timings of the unpinned panel.
  static constexpr double kPanelInset = 6;
  static constexpr double kPanelWidth = 280;
  static constexpr double kPanelTravel = 292;
  static constexpr double kPanelCornerRadius = 16;
  static constexpr double kEdgeWidth = 6;
  // Where the standard buttons' centre sits (x and y alike).
  static constexpr double kPinnedLightsCentre = 16;
  static constexpr double kUnpinnedLightsCentre = 22;
  static constexpr double kSlideOutSeconds = 0.3;
  static constexpr double kSlideBackSeconds = 0.2;
  static constexpr double kSlideBackDelay = 0.3;
  static constexpr double kRevealDelay = 0.6;
  // The first system whose panel is a glass view.
  static constexpr int kGlassMajorVersion = 26;

  // initWithContent:
  explicit HalvexSidebarContainer(HalvexSidebarContent* content);
  ~HalvexSidebarContainer() override;

  void setPinned(bool pinned);
  void setHeldOut(bool held_out);
  // Slides the unpinned panel out for a moment.
  void reveal();
  // Drops every scheduled slide back.
  void cancelSlideBacks();

  // The panel's frame when out or in, in the container's coordinates.
  NSRect panelFrame(bool out) const;
  bool isOwnTrackingEvent(NSEvent* event) const;
  void slideBack();
  void slide(bool out);
  void updateLights();
  // The sidebar takes a click at `point` (the container's coordinates).
  bool takesPoint(NSPoint point);

  bool isPinned() const { return pinned_; }
  bool isOut() const { return out_; }
  bool isHeldOut() const { return held_out_; }
  HalvexSidebarContent* content() const { return content_.get(); }
  NSVisualEffectView* material() const { return material_.get(); }
  NSBox* hairline() const { return hairline_.get(); }
  NSView* panel() const { return panel_.get(); }
  NSTrackingArea* edgeTracking() const { return edge_tracking_.get(); }
  NSTrackingArea* panelTracking() const { return panel_tracking_.get(); }

  // NSView:
  bool isFlipped() const override { return true; }
  void setFrame(NSRect frame) override;
  void viewDidMoveToWindow() override;
  void updateTrackingAreas() override;
  void mouseEntered(NSEvent* event) override;
  void mouseExited(NSEvent* event) override;
  NSView* hitTest(NSPoint point) override;
  // NSObject: the delayed slide back.
  bool performAction(SEL action, NSObject* sender) override;

 private:
  void placeContent();
  void layoutParts();
  void ScheduleSlideBack(double delay);
  // The slide's end: a panel that did not come out again goes in.
  void FinishSlide();

  mac::Strong<HalvexSidebarContent> content_;
  mac::Strong<NSVisualEffectView> material_;
  mac::Strong<NSBox> hairline_;
  mac::Strong<NSView> panel_;
  mac::Strong<NSTrackingArea> edge_tracking_;
  mac::Strong<NSTrackingArea> panel_tracking_;
  bool pinned_ = true;
  bool out_ = false;
  bool held_out_ = false;
  // The panel is a glass view (decided once, at creation).
  const bool glass_;
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_UI_MAC_SHELL_SIDEBAR_CONTAINER_MAC_H_

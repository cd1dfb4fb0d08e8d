// The window's close, minimise and zoom buttons, placed where the shell
// window's own chrome wants them and revealed for a while even when their
// owner hides them; and the keyboard ring the panels draw.
#ifndef HALVEX_BROWSER_UI_MAC_SHELL_TRAFFIC_LIGHTS_MAC_H_
#define HALVEX_BROWSER_UI_MAC_SHELL_TRAFFIC_LIGHTS_MAC_H_

#include <string_view>
#include <vector>

#include "mac/foundation/ns_geometry.h"
#include "mac/foundation/ns_object.h"

class NSButton;
class NSWindow;

namespace halvex {

// Moves the buttons so that their vertical centre is `centre.y` and the
// first one's centre is `centre.x` from the left, by replacing the window
// frame class's title bar metrics (once per class) for windows that carry
// a centre. A frame class without the metrics is left alone.
void PlaceTrafficLights(NSWindow* window, NSPoint centre);

// Shows the buttons (revealed) or gives them back to their owner's choice.
void SetLightsRevealed(NSWindow* window, bool revealed, NSPoint centre);

// Strokes the keyboard ring: `rect` inset by 1, corner radius
// max(radius - 1, 0), 2 points wide, in the keyboard focus colour.
void DrawKeyFocusRing(NSRect rect, double radius);

// The window's centre stored by PlaceTrafficLights, if any.
bool GetTrafficLightsCentre(const NSWindow* window, NSPoint* centre);

// Shows a window's buttons while revealing and records, without obeying,
// what their owner asks meanwhile; restores the owner's latest wish when it
// stops or goes.
class HalvexLightsReveal : public NSObject {
 public:
  HalvexLightsReveal();
  ~HalvexLightsReveal() override;

  // The window's reveal, null when it never revealed.
  static HalvexLightsReveal* Of(const NSWindow* window);

  void setRevealed(bool revealed, NSWindow* window, NSPoint centre);
  void stop();
  void setLightsHidden(bool hidden);
  bool isRevealing() const { return !lights_.empty(); }
  bool ownerHidden() const { return owner_hidden_; }

  // NSObject:
  void observeValueForKeyPath(std::string_view key_path,
                              NSObject* object) override;

 private:
  std::vector<mac::Strong<NSButton>> lights_;
  bool owner_hidden_ = false;
  bool setting_ = false;
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_UI_MAC_SHELL_TRAFFIC_LIGHTS_MAC_H_

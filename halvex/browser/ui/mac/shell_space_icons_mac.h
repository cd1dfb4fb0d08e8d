// The images and colours of a space (its icon spec and colour key) for the
// native views, and the colour disc the new-space form offers colours with.
//
// An icon spec is "symbol:<name>" (a system symbol; "sun" stands for
// "sun.max"), "emoji:<text>" (drawn as a title by the views) or anything
// else (the views show the name's first character). A colour key is one of
// the keys of kSpaceColors; any other value means the accent colour.
#ifndef HALVEX_BROWSER_UI_MAC_SHELL_SPACE_ICONS_MAC_H_
#define HALVEX_BROWSER_UI_MAC_SHELL_SPACE_ICONS_MAC_H_

#include <string>

#include "base/functional/callback.h"
#include "mac/appkit/ns_control.h"
#include "mac/appkit/ns_graphics.h"

namespace halvex {

// The text a space's icon shows when it has no symbol: an "emoji:" spec's
// text (when it has any), else the first composed character of `name`,
// "?" for no name.
std::u16string SpaceIconText(const std::string& icon,
                             const std::u16string& name);

// The symbol image of a "symbol:" spec at `point_size` and medium weight;
// a null image for other specs and for names the system has no symbol for.
NSImage SpaceSymbolImage(const std::string& icon, double point_size);

// The colour of `key` under `appearance`; a null colour for the default.
NSColor SpaceColor(const std::string& key, const NSAppearance& appearance);

// SpaceColor, or the accent colour for the default; at alpha 0.16 unless
// `full` (views use the full colour for what is selected or current).
NSColor SpaceTintColor(const std::string& key,
                       bool full,
                       const NSAppearance& appearance);

// The spec of the form's icon cell `index`: "symbol:" and the index-th
// space symbol for 1 to 23; empty for the name's initial (0) and for any
// index outside 1 to 23.
std::string SpaceIconSpecAt(int index);

// A colour disc: the colour of `color` (an outlined accent dot for the
// default), ringed, and for a colour checked, when chosen. Arrow keys ask
// to move the choice.
class HalvexColorSwatch : public NSButton {
 public:
  using SteppedBlock = base::RepeatingCallback<void(NSInteger step)>;

  explicit HalvexColorSwatch(NSRect frame = NSRect{});
  ~HalvexColorSwatch() override;

  const std::string& color() const { return color_; }
  void setColor(const std::string& color);
  bool chosen() const { return chosen_; }
  // The accessibility value becomes 1 or 0.
  void setChosen(bool chosen);
  const SteppedBlock& stepped() const { return stepped_; }
  void setStepped(SteppedBlock stepped) { stepped_ = std::move(stepped); }

  // An 18 x 18 rect centred in the bounds, its origin on whole points.
  NSRect discRect() const;

  // NSView:
  bool isFlipped() const override { return true; }
  bool acceptsFirstResponder() const override { return true; }
  void drawRect(NSRect dirty) override;
  void drawFocusRingMask() override;
  NSRect focusRingMaskBounds() const override { return bounds(); }
  // Up and Left step by -1, Down and Right by +1, consumed even without a
  // block; other keys, and keys without characters (dead keys), go on.
  void keyDown(NSEvent* event) override;

 private:
  std::string color_;
  bool chosen_ = false;
  SteppedBlock stepped_;
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_UI_MAC_SHELL_SPACE_ICONS_MAC_H_

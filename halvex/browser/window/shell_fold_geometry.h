// Geometry the native views ask for every frame or drag movement: where a
// drop over the page area would open what it carries, and the travelling
// outline and content fade of a card folding into (or out of) a target.
#ifndef HALVEX_BROWSER_WINDOW_SHELL_FOLD_GEOMETRY_H_
#define HALVEX_BROWSER_WINDOW_SHELL_FOLD_GEOMETRY_H_

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ui/gfx/geometry/rect.h"
#include "ui/gfx/geometry/rect_f.h"

namespace halvex {

struct ShellPageDropZone {
  // 1 split on the left, 2 split on the right, 3 replace the left pane,
  // 4 replace the right pane.
  int32_t kind = 0;
  gfx::Rect area;
  gfx::Rect hint;
  std::u16string label;

  friend bool operator==(const ShellPageDropZone&,
                         const ShellPageDropZone&) = default;
};

// Corner radii: top-left, top-right, bottom-right, bottom-left.
using ShellCornerRadii = std::array<float, 4>;

struct ShellFold {
  bool away = true;
  bool outline = true;
  gfx::RectF from;
  ShellCornerRadii from_radii = {0, 0, 0, 0};
  gfx::RectF to;
  ShellCornerRadii to_radii = {0, 0, 0, 0};
  // Seconds at the end of the outline's travel during which it fades.
  double outline_fade = 0;
};

struct ShellFoldOutline {
  gfx::RectF rect;
  ShellCornerRadii radii = {0, 0, 0, 0};
  float alpha = 1;

  friend bool operator==(const ShellFoldOutline&,
                         const ShellFoldOutline&) = default;
};

struct ShellFoldFrame {
  ShellFoldFrame();
  ShellFoldFrame(const ShellFoldFrame&);
  ShellFoldFrame& operator=(const ShellFoldFrame&);
  ~ShellFoldFrame();

  float content = 1;
  // Empty or one.
  std::vector<ShellFoldOutline> outlines;
  bool done = false;
};

// `left` and `right` are the panes of a split, both empty when the page is
// not split; all in the overlay's coordinates.
std::vector<ShellPageDropZone> ComputePageDropZones(const gfx::Rect& page,
                                                    const gfx::Rect& left,
                                                    const gfx::Rect& right);
// The same into `zones`, reusing its storage.
void ComputePageDropZonesInto(const gfx::Rect& page,
                              const gfx::Rect& left,
                              const gfx::Rect& right,
                              std::vector<ShellPageDropZone>* zones);

// A card folding away into a target, outlined, with the outline fading in
// its last 0.06 s.
ShellFold MakeShellFold(const gfx::RectF& from,
                        const gfx::RectF& to,
                        float from_radius,
                        float to_radius);
// The Temporary Box card (rounded on its left side) folding into or out of
// its restore button.
ShellFold MakeShellBoxFold(bool away,
                           bool outline,
                           const gfx::RectF& card,
                           const gfx::RectF& target,
                           float card_radius,
                           float target_radius);

// What to draw `t` seconds after the fold started.
ShellFoldFrame ComputeShellFoldFrame(const ShellFold& fold, double t);
// The same into `frame`, reusing its storage.
void ComputeShellFoldFrameInto(const ShellFold& fold,
                               double t,
                               ShellFoldFrame* frame);

}  // namespace halvex

#endif  // HALVEX_BROWSER_WINDOW_SHELL_FOLD_GEOMETRY_H_

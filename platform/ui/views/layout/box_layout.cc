/*
 * Arranges children along a main axis, horizontal or vertical, and aligns them on the cross axis.
 * MainOf and CrossOf hide the orientation, so one calculation serves rows and columns, and widths
 * and heights are swapped back only when a rectangle or size is built. Layout and GetPreferredSize
 * must treat hidden children and spacing alike, or a host given its preferred size would not fit
 * its children.
 */
#include "ui/views/layout/box_layout.h"

#include <algorithm>

#include "ui/gfx/geometry/rect.h"
#include "ui/views/view.h"

namespace views {

BoxLayout::BoxLayout(Orientation orientation,
                     const gfx::Insets& inside_border_insets,
                     int between_child_spacing)
    : orientation_(orientation),
      insets_(inside_border_insets),
      spacing_(between_child_spacing) {}

BoxLayout::~BoxLayout() = default;

int BoxLayout::MainOf(const gfx::Size& size) const {
  return orientation_ == Orientation::kHorizontal ? size.width()
                                                  : size.height();
}

int BoxLayout::CrossOf(const gfx::Size& size) const {
  return orientation_ == Orientation::kHorizontal ? size.height()
                                                  : size.width();
}

void BoxLayout::Layout(View* host) {
  const bool horizontal = orientation_ == Orientation::kHorizontal;
  const gfx::Size host_size = host->size();
  // The area inside the insets, as main-axis start and cross-axis start and
  // extent.
  int main = horizontal ? insets_.left() : insets_.top();
  const int cross_start = horizontal ? insets_.top() : insets_.left();
  // A host smaller than its insets would give a negative extent, so it stops at 0.
  const int cross_extent =
      std::max(0, CrossOf(host_size) -
                      (horizontal ? insets_.height() : insets_.width()));
  bool first = true;
  for (View* child : host->children()) {
    if (!child->GetVisible()) {
      continue;
    }
    // Spacing goes before every visible child but the first, so hidden children leave no gap.
    if (!first) {
      main += spacing_;
    }
    first = false;
    const gfx::Size preferred = child->GetPreferredSize();
    const int child_main = MainOf(preferred);
    // Only the cross size is limited to the room; the main size stays as preferred, even past the
    // host's end.
    int child_cross = std::min(CrossOf(preferred), cross_extent);
    int cross = cross_start;
    switch (cross_axis_alignment_) {
      case CrossAxisAlignment::kStretch:
        child_cross = cross_extent;
        break;
      case CrossAxisAlignment::kStart:
        break;
      case CrossAxisAlignment::kCenter:
        // With a top inset of 1 and an extent of 56, a 10 high child in a row lands at 1 + (56 -
        // 10) / 2 = 24.
        cross += (cross_extent - child_cross) / 2;
        break;
      case CrossAxisAlignment::kEnd:
        cross += cross_extent - child_cross;
        break;
    }
    child->SetBoundsRect(horizontal
                             ? gfx::Rect(main, cross, child_main, child_cross)
                             : gfx::Rect(cross, main, child_cross, child_main));
    main += child_main;
  }
}

gfx::Size BoxLayout::GetPreferredSize(const View* host) const {
  int main = 0;
  int cross = 0;
  bool first = true;
  for (const View* child : host->children()) {
    if (!child->GetVisible()) {
      continue;
    }
    if (!first) {
      main += spacing_;
    }
    first = false;
    const gfx::Size preferred = child->GetPreferredSize();
    main += MainOf(preferred);
    cross = std::max(cross, CrossOf(preferred));
  }
  // With no visible child both sums are 0 and the result is just the insets.
  return orientation_ == Orientation::kHorizontal
             ? gfx::Size(main + insets_.width(), cross + insets_.height())
             : gfx::Size(cross + insets_.width(), main + insets_.height());
}

}  // namespace views

// Lays the visible children of its host out in one row or one column: the
// host's insets around them and a fixed spacing between them. Along the
// main axis every child gets its preferred size; across it the children are
// stretched or aligned to the start, the centre or the end.
#ifndef UI_VIEWS_LAYOUT_BOX_LAYOUT_H_
#define UI_VIEWS_LAYOUT_BOX_LAYOUT_H_

#include "ui/gfx/geometry/insets.h"
#include "ui/views/layout/layout_manager.h"

namespace views {

class BoxLayout : public LayoutManager {
 public:
  enum class Orientation { kHorizontal, kVertical };
  enum class CrossAxisAlignment { kStretch, kStart, kCenter, kEnd };

  explicit BoxLayout(Orientation orientation = Orientation::kHorizontal,
                     const gfx::Insets& inside_border_insets = gfx::Insets(),
                     int between_child_spacing = 0);
  ~BoxLayout() override;

  Orientation GetOrientation() const { return orientation_; }
  const gfx::Insets& inside_border_insets() const { return insets_; }
  int between_child_spacing() const { return spacing_; }
  void set_cross_axis_alignment(CrossAxisAlignment alignment) {
    cross_axis_alignment_ = alignment;
  }
  CrossAxisAlignment cross_axis_alignment() const {
    return cross_axis_alignment_;
  }

  // LayoutManager:
  void Layout(View* host) override;
  gfx::Size GetPreferredSize(const View* host) const override;

 private:
  // Main-axis and cross-axis extents of a size.
  int MainOf(const gfx::Size& size) const;
  int CrossOf(const gfx::Size& size) const;

  const Orientation orientation_;
  const gfx::Insets insets_;
  const int spacing_;
  CrossAxisAlignment cross_axis_alignment_ = CrossAxisAlignment::kStretch;
};

}  // namespace views

#endif  // UI_VIEWS_LAYOUT_BOX_LAYOUT_H_

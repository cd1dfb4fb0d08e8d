/*
 * Checks BoxLayout through a real host view: its preferred size, the child rectangles for
 * orientations and alignments, a child shown later, and a host too small across. Use builds a
 * fresh host each time with unequal insets and a spacing of 5, so a mixed-up side or axis changes
 * the expected numbers.
 */
#include "ui/views/layout/box_layout.h"

#include <memory>
#include <vector>

#include "gtest/gtest.h"
#include "ui/gfx/geometry/rect.h"
#include "ui/views/view.h"

namespace views {
namespace {

using Orientation = BoxLayout::Orientation;
using CrossAxisAlignment = BoxLayout::CrossAxisAlignment;

// A host with children of 20x10 and 40x30, and a hidden one between them.
class BoxLayoutTest : public testing::Test {
 protected:
  BoxLayout* Use(Orientation orientation,
                 CrossAxisAlignment alignment = CrossAxisAlignment::kStretch) {
    // Replacing the host destroys the former one with its children, so small_ and large_ must be
    // set again below.
    host_ = std::make_unique<View>();
    auto* layout = host_->SetLayoutManager(std::make_unique<BoxLayout>(
        orientation, gfx::Insets::TLBR(1, 2, 3, 4), 5));
    layout->set_cross_axis_alignment(alignment);
    small_ = AddChild(gfx::Size(20, 10));
    // Larger than both visible children, so counting it by mistake would show in every size and
    // position.
    AddChild(gfx::Size(100, 100))->SetVisible(false);
    large_ = AddChild(gfx::Size(40, 30));
    return layout;
  }

  View* AddChild(const gfx::Size& size) {
    View* child = host_->AddChildView(std::make_unique<View>());
    child->SetPreferredSize(size);
    return child;
  }

  std::unique_ptr<View> host_;
  View* small_ = nullptr;
  View* large_ = nullptr;
};

TEST_F(BoxLayoutTest, PreferredSizeSumsTheMainAxisOfVisibleChildren) {
  Use(Orientation::kHorizontal);
  // 2 + 20 + 5 + 40 + 4 wide; 1 + 30 + 3 high.
  EXPECT_EQ(gfx::Size(71, 34), host_->GetPreferredSize());
  Use(Orientation::kVertical);
  // Width is 2 + 40 + 4 and height is 1 + 10 + 5 + 30 + 3.
  EXPECT_EQ(gfx::Size(46, 49), host_->GetPreferredSize());
  host_ = std::make_unique<View>();
  host_->SetLayoutManager(std::make_unique<BoxLayout>(
      Orientation::kVertical, gfx::Insets::TLBR(1, 2, 3, 4), 5));
  // Without children only the insets remain: 2 + 4 wide and 1 + 3 high.
  EXPECT_EQ(gfx::Size(6, 4), host_->GetPreferredSize());
}

// In a row the large child starts at x 2 + 20 + 5 = 27, in a column at y 1 + 10 + 5 = 16. Across a
// row, centring gives y 1 + (56 - 30) / 2 = 14 for it and the end gives 1 + 56 - 30 = 27. Centred
// in a column, the small child has x 2 + (94 - 20) / 2 = 39.
TEST_F(BoxLayoutTest, ChildrenArePlacedByOrientationAndAlignment) {
  struct Case {
    Orientation orientation;
    CrossAxisAlignment alignment;
    gfx::Rect small;
    gfx::Rect large;
  };
  // The host is 100x60: inside the insets 94x56 from (2, 1).
  const Case cases[] = {
      {Orientation::kHorizontal, CrossAxisAlignment::kStretch,
       gfx::Rect(2, 1, 20, 56), gfx::Rect(27, 1, 40, 56)},
      {Orientation::kHorizontal, CrossAxisAlignment::kStart,
       gfx::Rect(2, 1, 20, 10), gfx::Rect(27, 1, 40, 30)},
      {Orientation::kHorizontal, CrossAxisAlignment::kCenter,
       gfx::Rect(2, 24, 20, 10), gfx::Rect(27, 14, 40, 30)},
      {Orientation::kHorizontal, CrossAxisAlignment::kEnd,
       gfx::Rect(2, 47, 20, 10), gfx::Rect(27, 27, 40, 30)},
      {Orientation::kVertical, CrossAxisAlignment::kStretch,
       gfx::Rect(2, 1, 94, 10), gfx::Rect(2, 16, 94, 30)},
      {Orientation::kVertical, CrossAxisAlignment::kCenter,
       gfx::Rect(39, 1, 20, 10), gfx::Rect(29, 16, 40, 30)},
  };
  for (const Case& c : cases) {
    // Names the orientation and alignment in a failure, since all cases share the same two checks.
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.orientation) << " "
                                    << static_cast<int>(c.alignment));
    Use(c.orientation, c.alignment);
    host_->SetBounds(0, 0, 100, 60);
    EXPECT_EQ(c.small, small_->bounds());
    EXPECT_EQ(c.large, large_->bounds());
  }
}

TEST_F(BoxLayoutTest, ShowingAChildLaysTheHostOutAgain) {
  Use(Orientation::kVertical);
  host_->SetBounds(0, 0, 100, 200);
  View* hidden = host_->children()[1];
  hidden->SetVisible(true);
  // SetVisible only marks the host as needing layout, so the test runs the layout itself.
  host_->DeprecatedLayoutImmediately();
  // The shown child takes the large child's former place at y 16, and the large one moves to 16 +
  // 100 + 5 = 121.
  EXPECT_EQ(gfx::Rect(2, 16, 94, 100), hidden->bounds());
  EXPECT_EQ(121, large_->y());
}

TEST_F(BoxLayoutTest, ChildTallerThanTheHostIsClippedAcross) {
  Use(Orientation::kHorizontal, CrossAxisAlignment::kCenter);
  host_->SetBounds(0, 0, 100, 20);
  // 16 high inside the insets: the 30 high child gets 16.
  EXPECT_EQ(gfx::Rect(27, 1, 40, 16), large_->bounds());
}

}  // namespace
}  // namespace views

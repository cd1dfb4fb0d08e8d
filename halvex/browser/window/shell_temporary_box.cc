/*
 * Computes the box card's size, place and input region from a saved size and the container, in
 * plain integer geometry without state. A saved dimension of 0 stands for the default, and each
 * card size passes through ClampBoxSize, so the other functions can rely on it fitting the largest
 * size. The drag and double-click functions return a new saved size, which gives the next card
 * when passed back to BoxCardRect.
 */
#include "halvex/browser/window/shell_temporary_box.h"

#include <algorithm>
#include <cstdint>

namespace halvex {

namespace {

int NonNegative(int value) {
  return std::max(value, 0);
}

// a - b without overflow, at least 0.
int MarginLess(int a, int b) {
  // 30 less 50 gives 0, not -20. The subtraction is done in 64 bits because a very negative `a`
  // would overflow an int.
  return static_cast<int>(
      std::max<int64_t>(static_cast<int64_t>(a) - b, int64_t{0}));
}

// The part of `a` inside `b`; empty when they do not meet.
gfx::Rect Intersection(const gfx::Rect& a, const gfx::Rect& b) {
  const int left = std::max(a.x(), b.x());
  const int top = std::max(a.y(), b.y());
  const int right = std::min(a.right(), b.right());
  const int bottom = std::min(a.bottom(), b.bottom());
  // Rectangles that only share an edge count as not meeting.
  if (right <= left || bottom <= top) {
    return gfx::Rect();
  }
  return gfx::Rect(left, top, right - left, bottom - top);
}

}  // namespace

ShellTemporaryBox::ShellTemporaryBox() = default;
ShellTemporaryBox::ShellTemporaryBox(const ShellTemporaryBox&) = default;
ShellTemporaryBox& ShellTemporaryBox::operator=(const ShellTemporaryBox&) =
    default;
ShellTemporaryBox::~ShellTemporaryBox() = default;

gfx::Size BoxLargestSize(const gfx::Size& container) {
  return gfx::Size(MarginLess(container.width(), kBoxMargin),
                   MarginLess(container.height(), kBoxMargin));
}

gfx::Size BoxDefaultSize(const gfx::Size& container) {
  // Not yet clamped: a container 600 wide gives 300, which BoxCardSize raises to 360.
  return gfx::Size(NonNegative(container.width()) / 2,
                   MarginLess(container.height(), kBoxMargin));
}

gfx::Size ClampBoxSize(const gfx::Size& wanted, const gfx::Size& container) {
  const gfx::Size largest = BoxLargestSize(container);
  // The upper limit is applied last because it can be below the minimum: a 300 by 200 container
  // allows 250 by 150 at most. std::clamp requires ordered limits and would not do here.
  return gfx::Size(
      std::min(std::max(wanted.width(), kBoxMinWidth), largest.width()),
      std::min(std::max(wanted.height(), kBoxMinHeight), largest.height()));
}

gfx::Size BoxCardSize(const gfx::Size& saved, const gfx::Size& container) {
  const gfx::Size fallback = BoxDefaultSize(container);
  // Each dimension falls back by itself: in a 1000 by 800 container, a saved 0 by 500 gives 500 by
  // 500.
  const int width = saved.width() == 0 ? fallback.width() : saved.width();
  const int height = saved.height() == 0 ? fallback.height() : saved.height();
  return ClampBoxSize(gfx::Size(NonNegative(width), NonNegative(height)),
                      container);
}

gfx::Rect BoxCardRect(const gfx::Size& saved, const gfx::Size& container) {
  const gfx::Size size = BoxCardSize(saved, container);
  const int width = NonNegative(container.width());
  const int height = NonNegative(container.height());
  // With nothing saved, a 1000 by 800 container gives a 500 by 750 card at (500, 40).
  return gfx::Rect(width - size.width(), height - size.height() - kBoxBottomGap,
                   size.width(), size.height());
}

gfx::Rect BoxInputRegion(int state,
                         const gfx::Rect& card,
                         const gfx::Size& container) {
  const gfx::Rect bounds(NonNegative(container.width()),
                         NonNegative(container.height()));
  gfx::Rect region;
  if (state == kBoxOpen && !card.IsEmpty()) {
    // Moving the origin out by 6 and growing the size by 6 keeps the right and bottom edges in
    // place, so only the top and left gain a grip.
    region = gfx::Rect(card.x() - kBoxGripOutset, card.y() - kBoxGripOutset,
                       card.width() + kBoxGripOutset,
                       card.height() + kBoxGripOutset);
  } else if (state == kBoxFolded) {
    // In a 1000 by 800 container the handle starts at (973, 773) and ends 5 pixels short of both
    // edges.
    region = gfx::Rect(bounds.width() - kBoxHandleInset,
                       bounds.height() - kBoxHandleInset, kBoxHandleSize,
                       kBoxHandleSize);
  }
  return Intersection(region, bounds);
}

gfx::Size ResizedBoxSize(const gfx::Size& saved,
                         const gfx::Size& wanted,
                         const gfx::Size& container) {
  const gfx::Size clamped = ClampBoxSize(wanted, container);
  const gfx::Size present = BoxCardSize(saved, container);
  // With nothing saved in a 1000 by 800 container, a drag to 620 by 750 saves 620 by 0, so the
  // height keeps following the container.
  return gfx::Size(
      clamped.width() == present.width() ? saved.width() : clamped.width(),
      clamped.height() == present.height() ? saved.height() : clamped.height());
}

gfx::Size ToggledBoxSize(const gfx::Size& saved, const gfx::Size& container) {
  const gfx::Size largest = BoxLargestSize(container);
  const gfx::Size present = BoxCardSize(saved, container);
  // The present size is clamped and cannot exceed the largest, so failing both tests means that
  // they are equal.
  if (present.width() < largest.width() ||
      present.height() < largest.height()) {
    return largest;
  }
  return gfx::Size();
}

}  // namespace halvex

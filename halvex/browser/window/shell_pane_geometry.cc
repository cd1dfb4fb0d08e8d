/*
 * Places a bar strip at the top of a pane and trims a pane that overlaps a card. Both functions
 * work from their arguments alone. Edge sums and differences are taken in 64 bits and clamped to
 * the int range, so extreme coordinates cannot wrap round and upset the comparisons.
 */
#include "halvex/browser/window/shell_pane_geometry.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace halvex {

namespace {

int SaturatedAdd(int a, int b) {
  const int64_t sum = static_cast<int64_t>(a) + b;
  return static_cast<int>(std::clamp<int64_t>(
      sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

int SaturatedSub(int a, int b) {
  const int64_t difference = static_cast<int64_t>(a) - b;
  return static_cast<int>(std::clamp<int64_t>(difference,
                                              std::numeric_limits<int>::min(),
                                              std::numeric_limits<int>::max()));
}

// Above 40 pixels below the strip's top, the card covers the strip.
constexpr int kCardReach = 40;

}  // namespace

gfx::Rect PaneBarStrip(const gfx::Rect& pane,
                       int strip_height,
                       bool floating,
                       const std::optional<gfx::Rect>& box_card) {
  const int height = std::max(strip_height, 0);
  const int width = std::max(pane.width(), 0);
  if (!floating) {
    return gfx::Rect(pane.x(), SaturatedSub(pane.y(), height), width, height);
  }
  int cut_width = width;
  const int right = SaturatedAdd(pane.x(), width);
  if (box_card) {
    const int card_right = SaturatedAdd(box_card->x(), box_card->width());
    // A card that stops short of the right edge, or starts at or beyond it, cuts nothing. With a
    // pane at x 300, y 100 and width 800, a card at x 900, y 90 and width 400 ends at 1300, past
    // 1100, so the strip keeps 900 - 300 = 600.
    if (card_right >= right && box_card->x() < right &&
        box_card->y() < SaturatedAdd(pane.y(), kCardReach)) {
      // A card starting left of the pane gives a negative difference, which becomes a strip of
      // width 0.
      cut_width = std::clamp(SaturatedSub(box_card->x(), pane.x()), 0, width);
    }
  }
  return gfx::Rect(pane.x(), pane.y(), cut_width, height);
}

gfx::Rect CutPaneByBoxCard(const gfx::Rect& other, const gfx::Rect& box_card) {
  // Intersects is false when either rectangle is empty, so the sizes of `other` are positive
  // below.
  if (!other.Intersects(box_card)) {
    return other;
  }
  // Held in 64 bits so that the area products below cannot overflow.
  const int64_t left_width = std::clamp(SaturatedSub(box_card.x(), other.x()),
                                        0, std::max(other.width(), 0));
  const int64_t top_height = std::clamp(SaturatedSub(box_card.y(), other.y()),
                                        0, std::max(other.height(), 0));
  const int64_t left_area = left_width * other.height();
  const int64_t top_area = top_height * other.width();
  if (left_area >= top_area) {
    return gfx::Rect(other.x(), other.y(), static_cast<int>(left_width),
                     other.height());
  }
  return gfx::Rect(other.x(), other.y(), other.width(),
                   static_cast<int>(top_height));
}

}  // namespace halvex

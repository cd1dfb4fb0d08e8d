/*
 * Computes where a drop over the page would open its content and how a folding card looks at a
 * given moment. A fold is described once by one of the Make functions and then sampled at a time
 * in seconds; nothing is remembered between samples, so frames may be skipped or repeated. The
 * versions that return a value wrap the Into versions, which refill the caller's object and keep
 * its storage.
 */
#include "halvex/browser/window/shell_fold_geometry.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "halvex/browser/core/halvex_ui_util.h"
#include "ui/gfx/geometry/cubic_bezier.h"

namespace halvex {

namespace {

// Both durations are in seconds. The end times in ComputeShellFoldFrameInto() are written out as
// numbers that depend on them, so change them together.
constexpr double kContentFade = 0.08;
constexpr double kOutlineTravel = 0.28;

// Edges are summed in 64 bits and cut to the int range here, so a page near the largest int gives
// an edge at that limit instead of wrapping to a negative one.
int Saturate(int64_t value) {
  return static_cast<int>(std::clamp<int64_t>(
      value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

gfx::Rect MakeRect(int64_t x, int64_t y, int64_t width, int64_t height) {
  return gfx::Rect(Saturate(x), Saturate(y),
                   Saturate(std::max<int64_t>(width, 0)),
                   Saturate(std::max<int64_t>(height, 0)));
}

// The kind must be 1 to 4, as it indexes the tables at kind - 1. The order of the labels is
// therefore the order of the kinds.
const std::u16string& ZoneLabel(int kind) {
  static const std::u16string kEnglish[] = {
      u"Open in a Split on the Left", u"Open in a Split on the Right",
      u"Replace Left Pane", u"Replace Right Pane"};
  static const std::u16string kChinese[] = {
      u"在左侧分屏打开", u"在右侧分屏打开", u"替换左格", u"替换右格"};
  return IsUiLanguageChinese() ? kChinese[kind - 1] : kEnglish[kind - 1];
}

void SetZone(ShellPageDropZone& zone,
             int kind,
             const gfx::Rect& area,
             const gfx::Rect& hint) {
  zone.kind = kind;
  zone.area = area;
  zone.hint = hint;
  zone.label = ZoneLabel(kind);
}

const gfx::CubicBezier& FoldEasing() {
  static const gfx::CubicBezier easing(0.3, 0, 0.2, 1);
  return easing;
}

// At e = 0 this gives exactly `from`, so an outline that has not started matches the fold's first
// rect bit for bit.
float Lerp(float from, float to, double e) {
  return static_cast<float>(from + (double{to} - from) * e);
}

// The limit is about 9.5e-7: a size of 5e-7 becomes 0 and 1e-6 is kept. Negative sizes become 0
// too.
float SizeOrZero(float size) {
  return size <= 8 * std::numeric_limits<float>::epsilon() ? 0 : size;
}

}  // namespace

ShellFoldFrame::ShellFoldFrame() = default;
ShellFoldFrame::ShellFoldFrame(const ShellFoldFrame&) = default;
ShellFoldFrame& ShellFoldFrame::operator=(const ShellFoldFrame&) = default;
ShellFoldFrame::~ShellFoldFrame() = default;

void ComputePageDropZonesInto(const gfx::Rect& page,
                              const gfx::Rect& left,
                              const gfx::Rect& right,
                              std::vector<ShellPageDropZone>* zones) {
  if (page.width() == 0 || page.height() == 0) {
    zones->clear();
    return;
  }
  // Elements already in the vector keep their old values here, so SetZone() has to write every
  // field of a zone.
  zones->resize(2);
  if (!left.IsEmpty() && !right.IsEmpty()) {
    SetZone((*zones)[0], 3, left, left);
    SetZone((*zones)[1], 4, right, right);
    return;
  }
  const int64_t x = page.x();
  const int64_t y = page.y();
  const int64_t width = page.width();
  const int64_t height = page.height();
  // A fifth of the width, held between 60 and 160: 1000 gives 200 and is cut to 160, 500 gives
  // 100, and 200 gives 40 and is raised to 60. On pages narrower than 120 the two areas overlap.
  const int64_t zone = std::clamp<int64_t>(
      static_cast<int64_t>(static_cast<double>(width) * 0.2), 60, 160);
  // Rounded down, with the rest going to the right hint, so an odd width leaves no gap: 999 splits
  // into 499 and 500.
  const int64_t half = width / 2;
  SetZone((*zones)[0], 1, MakeRect(x, y, zone, height),
          MakeRect(x, y, half, height));
  SetZone((*zones)[1], 2, MakeRect(x + width - zone, y, zone, height),
          MakeRect(x + half, y, width - half, height));
}

std::vector<ShellPageDropZone> ComputePageDropZones(const gfx::Rect& page,
                                                    const gfx::Rect& left,
                                                    const gfx::Rect& right) {
  std::vector<ShellPageDropZone> zones;
  ComputePageDropZonesInto(page, left, right, &zones);
  return zones;
}

ShellFold MakeShellFold(const gfx::RectF& from,
                        const gfx::RectF& to,
                        float from_radius,
                        float to_radius) {
  ShellFold fold;
  fold.away = true;
  fold.outline = true;
  fold.from = from;
  fold.from_radii = {from_radius, from_radius, from_radius, from_radius};
  fold.to = to;
  fold.to_radii = {to_radius, to_radius, to_radius, to_radius};
  fold.outline_fade = 0.06;
  return fold;
}

ShellFold MakeShellBoxFold(bool away,
                           bool outline,
                           const gfx::RectF& card,
                           const gfx::RectF& target,
                           float card_radius,
                           float target_radius) {
  // The order is top-left, top-right, bottom-right, bottom-left, so the first and last entries
  // round the left side.
  const ShellCornerRadii card_radii = {card_radius, 0, 0, card_radius};
  const ShellCornerRadii target_radii = {target_radius, target_radius,
                                         target_radius, target_radius};
  ShellFold fold;
  fold.away = away;
  fold.outline = outline;
  // The caller passes card and target in the same order for both directions; the swap happens
  // here.
  fold.from = away ? card : target;
  fold.from_radii = away ? card_radii : target_radii;
  fold.to = away ? target : card;
  fold.to_radii = away ? target_radii : card_radii;
  fold.outline_fade = 0;
  return fold;
}

void ComputeShellFoldFrameInto(const ShellFold& fold,
                               double t,
                               ShellFoldFrame* frame) {
  // Folding away with an outline fades the content from 0 to 0.08 while the outline travels from
  // 0.04 to 0.32. Unfolding moves the outline from 0 to 0.28 and then fades the content in until
  // 0.36. Without an outline there is just the fade, over at 0.08.
  double content_start = 0;
  double outline_start = 0;
  double end = kContentFade;
  if (fold.outline && fold.away) {
    outline_start = 0.04;
    end = 0.32;
  } else if (fold.outline) {
    content_start = kOutlineTravel;
    end = 0.36;
  }
  // Cleared before the early returns, or a reused frame would keep the outline of its previous
  // sample.
  frame->outlines.clear();
  if (t >= end) {
    frame->done = true;
    frame->content = fold.away ? 0 : 1;
    return;
  }
  frame->done = false;
  const double p = std::clamp((t - content_start) / kContentFade, 0.0, 1.0);
  frame->content = static_cast<float>(fold.away ? 1 - p : p);
  if (!fold.outline) {
    return;
  }
  const double u = (t - outline_start) / kOutlineTravel;
  // Reached when unfolding from 0.28 on: the outline has arrived and the content is still fading
  // in.
  if (u >= 1) {
    return;
  }
  // A time before the outline's start gives a negative u; raising it to 0 holds the outline at
  // `from`.
  const double e = FoldEasing().Solve(std::max(u, 0.0));
  ShellFoldOutline outline;
  outline.rect = gfx::RectF(
      Lerp(fold.from.x(), fold.to.x(), e), Lerp(fold.from.y(), fold.to.y(), e),
      SizeOrZero(Lerp(fold.from.width(), fold.to.width(), e)),
      SizeOrZero(Lerp(fold.from.height(), fold.to.height(), e)));
  for (size_t i = 0; i < outline.radii.size(); ++i) {
    outline.radii[i] = Lerp(fold.from_radii[i], fold.to_radii[i], e);
  }
  outline.alpha = 1;
  // (1 - u) * kOutlineTravel is the time left. Folding away with a fade of 0.06, t = 0.30 leaves
  // 0.02, so alpha is 1/3. A fade of 0 skips the division and keeps the outline solid.
  if (fold.outline_fade > 0) {
    outline.alpha = static_cast<float>(
        std::clamp((1 - u) * kOutlineTravel / fold.outline_fade, 0.0, 1.0));
  }
  frame->outlines.push_back(outline);
}

ShellFoldFrame ComputeShellFoldFrame(const ShellFold& fold, double t) {
  ShellFoldFrame frame;
  ComputeShellFoldFrameInto(fold, t, &frame);
  return frame;
}

}  // namespace halvex

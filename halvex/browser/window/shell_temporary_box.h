// The Temporary Box's record for the page overlay and the card geometry the
// window computes for it: the card's size from the saved size and the
// container, its place at the container's right edge, the input region of
// each box state, and how a drag or a double click changes the saved size.
// Pure functions; every size is clamped, so saved sizes that are negative or
// larger than the container, and an empty container, give sound cards.
#ifndef HALVEX_BROWSER_WINDOW_SHELL_TEMPORARY_BOX_H_
#define HALVEX_BROWSER_WINDOW_SHELL_TEMPORARY_BOX_H_

#include <cstdint>
#include <string>
#include <vector>

#include "ui/gfx/geometry/rect.h"
#include "ui/gfx/geometry/size.h"

namespace halvex {

// One page of the box.
struct ShellBoxPage {
  int32_t tab_id = 0;
  std::u16string title;
  // The visible URL in display form, as its full spec.
  std::u16string url;

  friend bool operator==(const ShellBoxPage&, const ShellBoxPage&) = default;
};

// What the page overlay's card view shows.
struct ShellTemporaryBox {
  ShellTemporaryBox();
  ShellTemporaryBox(const ShellTemporaryBox&);
  ShellTemporaryBox& operator=(const ShellTemporaryBox&);
  ~ShellTemporaryBox();

  // 0 no box (also in full screen), 1 open, 2 folded.
  int32_t state = 0;
  // In the box container's coordinates.
  gfx::Rect card;
  int32_t bar_height = 0;
  std::vector<ShellBoxPage> pages;
  int32_t current = 0;
  std::u16string address;
  bool secure = false;
  bool can_back = false;
  bool can_forward = false;
  bool loading = false;
  bool focused = false;
  // False only while the current page loads before its first paint.
  bool page_painted = true;

  friend bool operator==(const ShellTemporaryBox&,
                         const ShellTemporaryBox&) = default;
};

// The box states.
inline constexpr int kBoxClosed = 0;
inline constexpr int kBoxOpen = 1;
inline constexpr int kBoxFolded = 2;

// The actions the card view sends.
enum ShellBoxAction : int {
  kBoxBack = 0,
  kBoxForward = 1,
  kBoxStopOrReload = 2,
  kBoxEditAddress = 3,
  kBoxToTab = 4,
  kBoxToSplit = 5,
  kBoxSiteInfo = 7,
  kBoxToggleSize = 8,
  kBoxFold = 9,
  kBoxRestore = 10,
  kBoxSelect = 11,
  kBoxClose = 12,
  kBoxAllToTabs = 13,
  kBoxSaveToFolder = 14,
  kBoxCloseAll = 15,
};

// The smallest card the user may make, unless the container is smaller.
inline constexpr int kBoxMinWidth = 360;
inline constexpr int kBoxMinHeight = 240;
// What the largest card leaves of the container in each dimension.
inline constexpr int kBoxMargin = 50;
// The card's gap above the container's bottom edge.
inline constexpr int kBoxBottomGap = 10;
// The resize grips reach this far out of the card's top and left edges.
inline constexpr int kBoxGripOutset = 6;
// The fold handle: a square this large, its near corner this far in from
// the container's right and bottom edges.
inline constexpr int kBoxHandleSize = 22;
inline constexpr int kBoxHandleInset = 27;

// (W - 50, H - 50), each at least 0.
gfx::Size BoxLargestSize(const gfx::Size& container);
// (W / 2, H - 50), each at least 0.
gfx::Size BoxDefaultSize(const gfx::Size& container);
// At least 360 by 240 and at most the largest size, the largest winning.
gfx::Size ClampBoxSize(const gfx::Size& wanted, const gfx::Size& container);
// The card's size: the saved size, a 0 dimension replaced by the default,
// then clamped.
gfx::Size BoxCardSize(const gfx::Size& saved, const gfx::Size& container);
// The card at the container's right edge, 10 pixels above its bottom.
gfx::Rect BoxCardRect(const gfx::Size& saved, const gfx::Size& container);
// Where the container takes events: nothing when closed (or for an empty
// open card), the card with its grips when open, the fold handle when
// folded; always within the container.
gfx::Rect BoxInputRegion(int state,
                         const gfx::Rect& card,
                         const gfx::Size& container);
// The saved size after a drag asked for `wanted`: a dimension whose clamped
// value is the card's present size keeps its saved value (a default stays
// default); the other takes the clamped value.
gfx::Size ResizedBoxSize(const gfx::Size& saved,
                         const gfx::Size& wanted,
                         const gfx::Size& container);
// The saved size after a double click on an edge: the largest size unless
// the card has it already, then the default (0 by 0).
gfx::Size ToggledBoxSize(const gfx::Size& saved, const gfx::Size& container);

}  // namespace halvex

#endif  // HALVEX_BROWSER_WINDOW_SHELL_TEMPORARY_BOX_H_

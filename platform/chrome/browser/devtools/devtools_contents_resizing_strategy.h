// Where docked DevTools put the inspected page inside the area they share:
// a rectangle for the page, or the page hidden behind DevTools.
#ifndef CHROME_BROWSER_DEVTOOLS_DEVTOOLS_CONTENTS_RESIZING_STRATEGY_H_
#define CHROME_BROWSER_DEVTOOLS_DEVTOOLS_CONTENTS_RESIZING_STRATEGY_H_

#include "ui/gfx/geometry/rect.h"
#include "ui/gfx/geometry/size.h"

class DevToolsContentsResizingStrategy {
 public:
  DevToolsContentsResizingStrategy() = default;
  explicit DevToolsContentsResizingStrategy(const gfx::Rect& bounds,
                                            bool hide_inspected = false)
      : bounds_(bounds), hide_inspected_contents_(hide_inspected) {}

  // Empty: the page fills the area.
  const gfx::Rect& bounds() const { return bounds_; }
  bool hide_inspected_contents() const { return hide_inspected_contents_; }

  friend bool operator==(const DevToolsContentsResizingStrategy&,
                         const DevToolsContentsResizingStrategy&) = default;

 private:
  gfx::Rect bounds_;
  bool hide_inspected_contents_ = false;
};

// DevTools fill the container; the page takes the strategy's rectangle,
// kept inside the container, or the whole container when it has none.
void ApplyDevToolsContentsResizingStrategy(
    const DevToolsContentsResizingStrategy& strategy,
    const gfx::Size& container_size,
    gfx::Rect* new_devtools_bounds,
    gfx::Rect* new_contents_bounds);

#endif  // CHROME_BROWSER_DEVTOOLS_DEVTOOLS_CONTENTS_RESIZING_STRATEGY_H_

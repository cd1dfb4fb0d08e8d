// Places the children of the view it is set on (its host) and says how large
// the host would like to be.
#ifndef UI_VIEWS_LAYOUT_LAYOUT_MANAGER_H_
#define UI_VIEWS_LAYOUT_LAYOUT_MANAGER_H_

#include "ui/gfx/geometry/size.h"

namespace views {

class View;

class LayoutManager {
 public:
  virtual ~LayoutManager() = default;

  // Sets the bounds of the host's children within the host's local bounds.
  virtual void Layout(View* host) = 0;
  virtual gfx::Size GetPreferredSize(const View* host) const = 0;
};

}  // namespace views

#endif  // UI_VIEWS_LAYOUT_LAYOUT_MANAGER_H_

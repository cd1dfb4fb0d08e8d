// A thin line between groups of views: as wide as its host lays it out and
// one line thick.
#ifndef UI_VIEWS_CONTROLS_SEPARATOR_H_
#define UI_VIEWS_CONTROLS_SEPARATOR_H_

#include "ui/views/view.h"

namespace views {

class Separator : public View {
  METADATA_HEADER(Separator, View)

 public:
  static constexpr int kThickness = 1;

  Separator();
  ~Separator() override;

 protected:
  gfx::Size CalculatePreferredSize() const override;
};

}  // namespace views

#endif  // UI_VIEWS_CONTROLS_SEPARATOR_H_

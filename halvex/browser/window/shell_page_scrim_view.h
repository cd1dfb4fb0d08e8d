// The contents of the translucent layer that dims a page while its
// permission request waits for an answer.
#ifndef HALVEX_BROWSER_WINDOW_SHELL_PAGE_SCRIM_VIEW_H_
#define HALVEX_BROWSER_WINDOW_SHELL_PAGE_SCRIM_VIEW_H_

#include <cstdint>

#include "ui/views/view.h"

namespace halvex {

class ShellPageScrimView : public views::View {
 public:
  // Black at alpha 0x52 (ARGB), over the whole view.
  static constexpr uint32_t kFillColor = 0x52000000;

  // The widget holding the scrim is named so.
  static constexpr char kWidgetName[] = "HalvexPageScrim";

  const char* GetClassName() const override;
  uint32_t fill_color() const { return kFillColor; }
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_WINDOW_SHELL_PAGE_SCRIM_VIEW_H_

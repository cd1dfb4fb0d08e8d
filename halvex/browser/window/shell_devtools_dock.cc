#include "halvex/browser/window/shell_devtools_dock.h"

#include <array>
#include <utility>

#include "chrome/browser/profiles/profile.h"
#include "ui/views/controls/webview/web_view.h"

namespace halvex {

ShellDevtoolsDock::ShellDevtoolsDock(std::unique_ptr<views::WebView> page_view,
                                     Profile* profile)
    : page_view_(AddChildView(std::move(page_view))),
      devtools_view_(AddChildView(std::make_unique<views::WebView>(profile))) {
  devtools_view_->SetVisible(false);
}

ShellDevtoolsDock::~ShellDevtoolsDock() = default;

const char* ShellDevtoolsDock::GetClassName() const {
  return "ShellDevtoolsDock";
}

void ShellDevtoolsDock::SetCornerRadius(float radius) {
  corner_radius_ = radius;
  InvalidateLayout();
}

gfx::Rect ShellDevtoolsDock::GetPageBounds() const {
  return GetLocalBounds();
}

void ShellDevtoolsDock::Layout() {
  const gfx::Rect local = GetLocalBounds();
  devtools_view_->SetBoundsRect(GetMirroredRect(local));
  page_view_->SetBoundsRect(GetPageBounds());
  if (corner_radius_ != 0) {
    for (views::WebView* view : {page_view_, devtools_view_}) {
      const gfx::Rect& b = view->bounds();
      const bool touches_corner = view->GetVisible() && b.x() == local.x() &&
                                  b.bottom() == local.bottom();
      view->holder()->SetCornerRadii(
          {0, 0, 0, touches_corner ? corner_radius_ : 0});
    }
  }
  View::Layout();
}

}  // namespace halvex

#include "ui/views/window/client_view.h"

#include <utility>

#include "ui/base/hit_test.h"

namespace views {

ClientView::ClientView(Widget* widget, std::unique_ptr<View> contents_view) {
  if (contents_view) {
    contents_view_ = AddChildView(std::move(contents_view));
  }
}

ClientView::CloseRequestResult ClientView::OnWindowCloseRequested() {
  return CloseRequestResult::kCanClose;
}

int ClientView::NonClientHitTest(const gfx::Point& point) {
  return HTCLIENT;
}

const char* ClientView::GetClassName() const {
  return "ClientView";
}

void ClientView::Layout() {
  if (contents_view_) {
    contents_view_->SetBoundsRect(GetLocalBounds());
  }
  View::Layout();
}

}  // namespace views

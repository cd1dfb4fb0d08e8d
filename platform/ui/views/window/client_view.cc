#include "ui/views/window/client_view.h"

#include <utility>

namespace views {

ClientView::ClientView(Widget* widget, std::unique_ptr<View> contents_view) {
  if (contents_view) {
    contents_view_ = AddChildView(std::move(contents_view));
  }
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

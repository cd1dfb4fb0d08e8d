/*
 * Keeps a window's contents for its owner until a client view takes them; the owning pointer moves
 * on while a plain pointer stays behind for lookups.
 */
#include "ui/views/widget/widget_delegate.h"

#include "ui/views/view.h"
#include "ui/views/window/client_view.h"

namespace views {

WidgetDelegate::WidgetDelegate() = default;
WidgetDelegate::~WidgetDelegate() = default;

void WidgetDelegate::SetContentsViewImpl(std::unique_ptr<View> view) {
  contents_view_ = view.get();
  owned_contents_view_ = std::move(view);
}

std::unique_ptr<View> WidgetDelegate::TransferOwnershipOfContentsView() {
  // Leaves the owner empty, so a further call returns null until SetContentsView is called again.
  return std::move(owned_contents_view_);
}

std::u16string WidgetDelegate::GetWindowTitle() const {
  return std::u16string();
}

bool WidgetDelegate::ShouldSaveWindowPlacement() const {
  return false;
}

std::unique_ptr<ClientView> WidgetDelegate::CreateClientView(Widget* widget) {
  return std::make_unique<ClientView>(widget,
                                      TransferOwnershipOfContentsView());
}

}  // namespace views

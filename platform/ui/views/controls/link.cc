#include "ui/views/controls/link.h"

#include <utility>

namespace views {

Link::Link(const std::u16string& text, int text_context, int text_style)
    : Label(text), text_context_(text_context), text_style_(text_style) {}

Link::~Link() = default;

void Link::SetCallback(ClickedCallback callback) {
  callback_ = std::move(callback);
}

void Link::NotifyClick() {
  if (!GetEnabled() || !callback_) {
    return;
  }
  // A copy: the callback may delete the link with its members.
  ClickedCallback callback = callback_;
  callback.Run();
}

}  // namespace views

// The window's tip toasts.
#include <string>
#include <string_view>

#include "base/functional/bind.h"
#include "halvex/browser/core/halvex_ui_util.h"
#include "halvex/browser/window/shell_tips.h"
#include "halvex/browser/window/shell_toasts.h"
#include "halvex/browser/window/shell_window.h"
#include "url/gurl.h"

namespace halvex {

namespace {

constexpr int32_t kTipIcon = 4;
constexpr base::TimeDelta kTipDuration = base::Seconds(9);

// Bound with a weak pointer because the toast's button can be pressed after the window is gone;
// the press then does nothing.
void OpenHelpInBox(base::WeakPtr<ShellWindow> window, const GURL& help) {
  if (window) {
    window->OpenInBox({help});
  }
}

}  // namespace

// The button is offered only when the topic gives a valid help address; otherwise the toast is
// text alone.
void ShellWindow::ShowTip(const std::u16string& text,
                          std::string_view topic,
                          int tab_id) {
  ShellToastRequest request;
  request.tab_id = tab_id;
  request.icon = kTipIcon;
  request.text = SplitToastText(text);
  request.duration = kTipDuration;
  const GURL help = GetHelpPageUrl(topic);
  if (help.is_valid()) {
    request.action_text = Localized(u"Learn More", u"了解更多");
    request.action =
        base::BindOnce(&OpenHelpInBox, weak_factory_.GetWeakPtr(), help);
  }
  // The request is moved because its one-time callback cannot be copied.
  toasts_.Show(std::move(request));
}

}  // namespace halvex

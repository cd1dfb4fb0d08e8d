#include "halvex/browser/window/shell_status_bubble.h"

#include <utility>

#include "components/url_formatter/url_formatter.h"

namespace halvex {

ShellStatusBubble::ShellStatusBubble(
    base::RepeatingCallback<void(const std::u16string&)> on_text)
    : on_text_(std::move(on_text)) {}

ShellStatusBubble::~ShellStatusBubble() = default;

void ShellStatusBubble::SetStatus(const std::u16string& status) {
  status_ = status;
  Changed();
}

void ShellStatusBubble::SetURL(const GURL& url) {
  url_ = url;
  Changed();
}

void ShellStatusBubble::Hide() {
  status_.clear();
  url_ = GURL();
  Changed();
}

void ShellStatusBubble::MouseMoved(bool) {}

std::u16string ShellStatusBubble::GetText() const {
  if (url_.is_empty()) {
    return status_;
  }
  return url_formatter::FormatUrl(
      url_,
      url_formatter::kFormatUrlOmitUsernamePassword |
          url_formatter::kFormatUrlOmitHTTP |
          url_formatter::kFormatUrlOmitTrailingSlashOnBareHostname,
      /*unescape_spaces=*/true);
}

void ShellStatusBubble::Changed() {
  if (on_text_) {
    on_text_.Run(GetText());
  }
}

}  // namespace halvex

/*
 * Records the last status and address and counts pointer moves and exits; hiding clears both texts
 * but keeps the counts.
 */
#include "chrome/browser/ui/status_bubble.h"

void PlainStatusBubble::SetStatus(const std::u16string& status) {
  status_ = status;
}

void PlainStatusBubble::SetURL(const GURL& url) {
  url_ = url;
}

void PlainStatusBubble::MouseMoved(bool left_content) {
  if (left_content) {
    ++mouse_exits_;
  } else {
    ++mouse_moves_;
  }
}

void PlainStatusBubble::Hide() {
  url_ = GURL();
  status_.clear();
}

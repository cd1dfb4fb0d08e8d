#include "chrome/browser/ui/status_bubble.h"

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
}

// The small bubble at the bottom of a page view that shows the address of
// the hovered link.
#ifndef CHROME_BROWSER_UI_STATUS_BUBBLE_H_
#define CHROME_BROWSER_UI_STATUS_BUBBLE_H_

#include "url/gurl.h"

class StatusBubble {
 public:
  virtual ~StatusBubble() = default;

  // Shows a status text (a page's loading state) while no address is shown.
  virtual void SetStatus(const std::u16string& status) = 0;
  // Shows |url|; an empty address clears the bubble.
  virtual void SetURL(const GURL& url) = 0;
  // The pointer moved over the page, or left it (|left_content|).
  virtual void MouseMoved(bool left_content) = 0;
  virtual void Hide() = 0;
};

// The stand-in's bubble: no screen, only what it would show.
class PlainStatusBubble : public StatusBubble {
 public:
  // StatusBubble:
  void SetStatus(const std::u16string& status) override;
  void SetURL(const GURL& url) override;
  void MouseMoved(bool left_content) override;
  void Hide() override;

  const GURL& url() const { return url_; }
  const std::u16string& status() const { return status_; }
  int mouse_moves() const { return mouse_moves_; }
  int mouse_exits() const { return mouse_exits_; }

 private:
  GURL url_;
  std::u16string status_;
  int mouse_moves_ = 0;
  int mouse_exits_ = 0;
};

#endif  // CHROME_BROWSER_UI_STATUS_BUBBLE_H_

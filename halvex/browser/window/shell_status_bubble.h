// The status bubble of a browser in a shell window: it keeps the status
// text and the hovered address and hands the text to show (the address as
// people read it, else the status) to a callback; the shell window shows it
// in the page overlay for the active browser.
#ifndef HALVEX_BROWSER_WINDOW_SHELL_STATUS_BUBBLE_H_
#define HALVEX_BROWSER_WINDOW_SHELL_STATUS_BUBBLE_H_

#include <string>

#include "base/functional/callback.h"
#include "chrome/browser/ui/status_bubble.h"
#include "url/gurl.h"

namespace halvex {

class ShellStatusBubble : public StatusBubble {
 public:
  explicit ShellStatusBubble(
      base::RepeatingCallback<void(const std::u16string&)> on_text);
  ShellStatusBubble(const ShellStatusBubble&) = delete;
  ShellStatusBubble& operator=(const ShellStatusBubble&) = delete;
  ~ShellStatusBubble() override;

  // StatusBubble:
  void SetStatus(const std::u16string& status) override;
  void SetURL(const GURL& url) override;
  void Hide() override;
  void MouseMoved(bool left_content) override;

  // The text shown now.
  std::u16string GetText() const;

 private:
  void Changed();

  std::u16string status_;
  GURL url_;
  base::RepeatingCallback<void(const std::u16string&)> on_text_;
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_WINDOW_SHELL_STATUS_BUBBLE_H_

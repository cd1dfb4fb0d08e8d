// A text the user clicks, drawn as a link: a click runs the link's callback,
// unless the link is disabled. The text context and style numbers choose
// the link's font and colour from the typography of the toolkit's user.
#ifndef UI_VIEWS_CONTROLS_LINK_H_
#define UI_VIEWS_CONTROLS_LINK_H_

#include <string>

#include "base/functional/callback.h"
#include "ui/views/controls/label.h"

namespace views {

class Link : public Label {
  METADATA_HEADER(Link, Label)

 public:
  using ClickedCallback = base::RepeatingClosure;

  // Context and style 0 are the toolkit's plain ones.
  explicit Link(const std::u16string& text,
                int text_context = 0,
                int text_style = 0);
  ~Link() override;

  int GetTextContext() const { return text_context_; }
  int GetTextStyle() const { return text_style_; }

  void SetCallback(ClickedCallback callback);

  // The user clicked the link. The callback may delete the link.
  void NotifyClick();

 private:
  const int text_context_;
  const int text_style_;
  ClickedCallback callback_;
};

}  // namespace views

#endif  // UI_VIEWS_CONTROLS_LINK_H_

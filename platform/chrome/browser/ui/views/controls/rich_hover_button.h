// A row of the browser's bubbles that the user presses as a whole: an icon,
// a title with an optional subtitle under it, and optionally a state icon
// and an action icon at its end. Pressing it runs its callback unless it is
// disabled.
#ifndef CHROME_BROWSER_UI_VIEWS_CONTROLS_RICH_HOVER_BUTTON_H_
#define CHROME_BROWSER_UI_VIEWS_CONTROLS_RICH_HOVER_BUTTON_H_

#include <optional>
#include <string>

#include "ui/base/models/image_model.h"
#include "ui/views/controls/button/button.h"

namespace views {
class ImageView;
class Label;
}  // namespace views

class RichHoverButton : public views::Button {
  METADATA_HEADER(RichHoverButton, views::Button)

 public:
  // An empty subtitle is not shown.
  RichHoverButton(
      PressedCallback callback,
      const ui::ImageModel& main_image_icon,
      const std::u16string& title_text,
      const std::u16string& subtitle_text,
      std::optional<ui::ImageModel> action_image_icon = std::nullopt,
      std::optional<ui::ImageModel> state_icon = std::nullopt);
  ~RichHoverButton() override;

  const ui::ImageModel& GetMainImage() const;
  const std::u16string& GetTitleText() const;
  const std::u16string& GetSubTitleText() const;
  bool HasActionIcon() const { return action_icon_ != nullptr; }
  bool HasStateIcon() const { return state_icon_ != nullptr; }

  // The title's view, where the row's text starts.
  const views::Label* title() const { return title_; }

 private:
  views::ImageView* icon_ = nullptr;
  views::Label* title_ = nullptr;
  views::Label* subtitle_ = nullptr;
  views::ImageView* state_icon_ = nullptr;
  views::ImageView* action_icon_ = nullptr;
};

#endif  // CHROME_BROWSER_UI_VIEWS_CONTROLS_RICH_HOVER_BUTTON_H_

// The shared pieces of the page information bubble's pages: icons in the
// bubble's style, separators and the ids of its views.
#ifndef CHROME_BROWSER_UI_VIEWS_PAGE_INFO_PAGE_INFO_VIEW_FACTORY_H_
#define CHROME_BROWSER_UI_VIEWS_PAGE_INFO_PAGE_INFO_VIEW_FACTORY_H_

#include <cstdint>
#include <memory>

#include "ui/base/models/image_model.h"
#include "ui/gfx/vector_icon_types.h"

namespace views {
class View;
}

class PageInfoViewFactory {
 public:
  // Ids of views of the bubble's pages.
  enum PageInfoViewId {
    // The back button at the top of every subpage.
    VIEW_ID_PAGE_INFO_BACK_BUTTON = 28,
  };

  static constexpr int kIconSize = 20;
  static constexpr uint32_t kIconColor = 0xFF5F6368;

  PageInfoViewFactory() = delete;

  // `icon` as an image model of the bubble's icon size and colour.
  static ui::ImageModel GetImageModel(const gfx::VectorIcon& icon);

  // A separator between sections of a page, `horizontal_inset` clear of the
  // left and right edges.
  static std::unique_ptr<views::View> CreateSeparator(int horizontal_inset = 0);
};

#endif  // CHROME_BROWSER_UI_VIEWS_PAGE_INFO_PAGE_INFO_VIEW_FACTORY_H_

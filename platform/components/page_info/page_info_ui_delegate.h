// What the page info's texts ask of the browser: whether the system
// withholds a permission that the site was given.
#ifndef COMPONENTS_PAGE_INFO_PAGE_INFO_UI_DELEGATE_H_
#define COMPONENTS_PAGE_INFO_PAGE_INFO_UI_DELEGATE_H_

#include "components/content_settings/core/common/content_settings_types.h"

class PageInfoUiDelegate {
 public:
  virtual ~PageInfoUiDelegate() = default;
  virtual bool IsBlockedBySystem(ContentSettingsType type) = 0;
};

#endif  // COMPONENTS_PAGE_INFO_PAGE_INFO_UI_DELEGATE_H_

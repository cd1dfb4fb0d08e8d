// What was right-clicked in a page.
#ifndef CONTENT_PUBLIC_BROWSER_CONTEXT_MENU_PARAMS_H_
#define CONTENT_PUBLIC_BROWSER_CONTEXT_MENU_PARAMS_H_

#include <string>

#include "url/gurl.h"

namespace content {

struct ContextMenuParams {
  enum class MediaType { kNone, kImage, kVideo, kAudio };

  GURL page_url;
  GURL frame_url;
  // The link clicked, empty when none.
  GURL link_url;
  std::u16string link_text;
  std::u16string title_text;
  std::u16string alt_text;
  std::u16string selection_text;
  MediaType media_type = MediaType::kNone;
  GURL src_url;
  bool is_editable = false;
};

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_CONTEXT_MENU_PARAMS_H_

// What a screen-share request shares: a screen, a window or a tab, and
// whether its audio comes along.
#ifndef CONTENT_PUBLIC_BROWSER_DESKTOP_MEDIA_ID_H_
#define CONTENT_PUBLIC_BROWSER_DESKTOP_MEDIA_ID_H_

#include <cstdint>

#include "content/public/browser/render_frame_host.h"

namespace content {

struct DesktopMediaID {
  enum Type { TYPE_NONE, TYPE_SCREEN, TYPE_WINDOW, TYPE_WEB_CONTENTS };
  using Id = int64_t;

  DesktopMediaID() = default;
  DesktopMediaID(Type type, Id id) : type(type), id(id) {}
  DesktopMediaID(Type type, Id id, GlobalRenderFrameHostId web_contents_id)
      : type(type), id(id), web_contents_id(web_contents_id) {}

  // The source, the audio flag aside.
  bool SameSourceAs(const DesktopMediaID& other) const {
    return type == other.type && id == other.id &&
           web_contents_id == other.web_contents_id;
  }
  friend bool operator==(const DesktopMediaID&,
                         const DesktopMediaID&) = default;

  Type type = TYPE_NONE;
  Id id = 0;
  // For tabs: the tab's main frame.
  GlobalRenderFrameHostId web_contents_id;
  bool audio_share = false;
};

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_DESKTOP_MEDIA_ID_H_

// How a page is reloaded. The values are the platform's.
#ifndef CONTENT_PUBLIC_BROWSER_RELOAD_TYPE_H_
#define CONTENT_PUBLIC_BROWSER_RELOAD_TYPE_H_

namespace content {

enum class ReloadType {
  // Not a reload.
  NONE = 0,
  NORMAL = 1,
  // The cache is bypassed.
  BYPASSING_CACHE = 2,
};

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_RELOAD_TYPE_H_

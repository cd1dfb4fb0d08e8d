// The icons of a profile's pages, by page URL. Lookups answer later on the
// caller's sequence, through the caller's task tracker, so that a caller
// that goes away first hears nothing.
#ifndef COMPONENTS_FAVICON_CORE_FAVICON_SERVICE_H_
#define COMPONENTS_FAVICON_CORE_FAVICON_SERVICE_H_

#include <map>
#include <string>

#include "base/task/cancelable_task_tracker.h"
#include "components/favicon_base/favicon_types.h"
#include "ui/gfx/image/image.h"
#include "url/gurl.h"

namespace favicon {

class FaviconService {
 public:
  FaviconService();
  FaviconService(const FaviconService&) = delete;
  FaviconService& operator=(const FaviconService&) = delete;
  ~FaviconService();

  // Answers with the icon stored for `page_url` (an empty image when there
  // is none), in a task of its own.
  base::CancelableTaskTracker::TaskId GetFaviconImageForPageURL(
      const GURL& page_url,
      favicon_base::FaviconImageCallback callback,
      base::CancelableTaskTracker* tracker);

  // The icon stored for `page_url` right now (an empty image when there is
  // none), for callers that must answer at once.
  favicon_base::FaviconImageResult GetStoredFavicon(const GURL& page_url) const;

  // Stores `image`, found at `icon_url`, as the icon of `page_url`.
  void SetFavicons(const GURL& page_url,
                   const GURL& icon_url,
                   const gfx::Image& image);

  // How many lookups asked for `page_url` so far.
  int lookup_count_for_testing(const GURL& page_url) const;

 private:
  std::map<std::string, favicon_base::FaviconImageResult> icons_;
  std::map<std::string, int> lookups_;
};

}  // namespace favicon

#endif  // COMPONENTS_FAVICON_CORE_FAVICON_SERVICE_H_

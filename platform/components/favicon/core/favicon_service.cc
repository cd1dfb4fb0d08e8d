/*
 * Keeps page icons in memory, keyed by the page URL's spec, and answers from that map either at
 * once or in a posted task. Only the asynchronous lookup is counted.
 */
#include "components/favicon/core/favicon_service.h"

#include <utility>

#include "base/functional/bind.h"
#include "base/task/sequenced_task_runner.h"

namespace favicon {

FaviconService::FaviconService() = default;
FaviconService::~FaviconService() = default;

base::CancelableTaskTracker::TaskId FaviconService::GetFaviconImageForPageURL(
    const GURL& page_url,
    favicon_base::FaviconImageCallback callback,
    base::CancelableTaskTracker* tracker) {
  // Counted before the search, so misses and lookups cancelled later count as well.
  ++lookups_[page_url.spec()];
  favicon_base::FaviconImageResult result;
  auto it = icons_.find(page_url.spec());
  if (it != icons_.end()) {
    result = it->second;
  }
  // The result was copied above, so a SetFavicons call made before the task runs does not alter
  // this answer. The callback never runs inside this call, even on a miss.
  return tracker->PostTask(
      base::SequencedTaskRunner::GetCurrentDefault().get(), FROM_HERE,
      base::BindOnce(std::move(callback), std::move(result)));
}

favicon_base::FaviconImageResult FaviconService::GetStoredFavicon(
    const GURL& page_url) const {
  auto it = icons_.find(page_url.spec());
  return it == icons_.end() ? favicon_base::FaviconImageResult() : it->second;
}

void FaviconService::SetFavicons(const GURL& page_url,
                                 const GURL& icon_url,
                                 const gfx::Image& image) {
  icons_[page_url.spec()] = {image, icon_url};
}

int FaviconService::lookup_count_for_testing(const GURL& page_url) const {
  auto it = lookups_.find(page_url.spec());
  return it == lookups_.end() ? 0 : it->second;
}

}  // namespace favicon

/*
 * Tracks a process's pages through weak pointers, so a page may be destroyed without telling its
 * host; dead or dying ones are skipped on reading.
 */
#include "content/public/browser/render_process_host.h"

#include "content/public/browser/web_contents.h"

namespace content {

void RenderProcessHost::AddWebContents(WebContents* contents) {
  pages_.push_back(contents->GetWeakPtr());
}

std::vector<WebContents*> RenderProcessHost::GetWebContents() const {
  std::vector<WebContents*> pages;
  for (const base::WeakPtr<WebContents>& page : pages_) {
    if (page && !page->IsBeingDestroyed()) {
      pages.push_back(page.get());
    }
  }
  return pages;
}

}  // namespace content

/*
 * Declares the back/forward history of one WebContentsImpl: a vector that owns the entries, and an
 * index that marks the committed one. List and index describe one state and have to change
 * together. If index 3 is committed and two entries are pruned from the front, the same entry then
 * sits at index 1.
 */
#ifndef CONTENT_BROWSER_RENDERER_HOST_NAVIGATION_CONTROLLER_IMPL_H_
#define CONTENT_BROWSER_RENDERER_HOST_NAVIGATION_CONTROLLER_IMPL_H_

#include <memory>
#include <vector>

#include "content/browser/renderer_host/navigation_entry_impl.h"
#include "content/public/browser/navigation_controller.h"

namespace content {

class WebContentsImpl;

class NavigationControllerImpl : public NavigationController {
 public:
  explicit NavigationControllerImpl(WebContentsImpl* web_contents);
  NavigationControllerImpl(const NavigationControllerImpl&) = delete;
  NavigationControllerImpl& operator=(const NavigationControllerImpl&) = delete;
  ~NavigationControllerImpl() override;

  WebContents* DeprecatedGetWebContents() override;
  int GetEntryCount() override;
  NavigationEntry* GetEntryAtIndex(int index) override;
  int GetLastCommittedEntryIndex() override;
  NavigationEntry* GetLastCommittedEntry() override;
  NavigationEntry* GetVisibleEntry() override;
  bool LoadURLWithParams(const LoadURLParams& params) override;
  void LoadPostCommitErrorPage(RenderFrameHost* render_frame_host,
                               const GURL& url,
                               const std::string& error_page_html) override;
  bool CanGoBack() override;
  bool CanGoForward() override;
  void GoBack() override;
  void GoForward() override;
  void GoToIndex(int index) override;
  void Reload(ReloadType reload_type, bool check_for_repost) override;
  void Restore(int selected_navigation,
               RestoreType type,
               std::vector<std::unique_ptr<NavigationEntry>>* entries) override;

 private:
  // Removes |count| entries from |index| and tells the observers.
  void PruneEntries(int index, int count);

  // Not owned. The const pointer ties the controller to one contents for its whole life.
  WebContentsImpl* const web_contents_;
  // Erasing an element destroys its entry and leaves raw pointers to it dangling. Growth moves
  // just the unique_ptrs, so such pointers survive an append.
  std::vector<std::unique_ptr<NavigationEntry>> entries_;
  // -1 means nothing has committed; check for it before indexing entries_.
  int last_committed_entry_index_ = -1;
};

}  // namespace content

#endif  // CONTENT_BROWSER_RENDERER_HOST_NAVIGATION_CONTROLLER_IMPL_H_

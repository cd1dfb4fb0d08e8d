// The history of one tab. Without a web engine, a navigation commits at
// once: the address given becomes the new current entry, and the entries
// after the previous current one are dropped.
#ifndef CONTENT_PUBLIC_BROWSER_NAVIGATION_CONTROLLER_H_
#define CONTENT_PUBLIC_BROWSER_NAVIGATION_CONTROLLER_H_

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/public/browser/reload_type.h"
#include "ui/base/page_transition_types.h"
#include "url/gurl.h"
#include "url/origin.h"

namespace content {

class BrowserContext;
class RenderFrameHost;
class NavigationEntry;
class WebContents;
struct OpenURLParams;

class NavigationController {
 public:
  // How restored entries came to be.
  enum class RestoreType { kRestored, kNotRestored };

  struct LoadURLParams {
    explicit LoadURLParams(const GURL& url) : url(url) {}
    // The address and the initiator of a request to open it.
    explicit LoadURLParams(const OpenURLParams& open_url_params);
    GURL url;
    // Set for a navigation that a page started, with the origin of the
    // document that started it.
    bool is_renderer_initiated = false;
    std::optional<url::Origin> initiator_origin;
    // Kept with the committed entry.
    ui::PageTransition transition_type = ui::PAGE_TRANSITION_LINK;
    // The new entry takes the current entry's place in the history.
    bool should_replace_current_entry = false;
  };

  // A new entry for `url`: the URL handler's forward pass gives the
  // address loaded, its reverse pass the address shown.
  static std::unique_ptr<NavigationEntry> CreateNavigationEntry(
      const GURL& url,
      BrowserContext* browser_context);

  // Whether the navigation |params| describe may go ahead: a page may not
  // reach an internal (WebUI) page unless it is one itself. Logs a refusal.
  // LoadURLWithParams asks it; so do callers that would make a tab or a
  // window for the navigation first.
  static bool IsAllowedFromInitiator(const LoadURLParams& params,
                                     BrowserContext* browser_context);

  // The most entries a tab keeps; the oldest go first.
  static constexpr int kMaxEntryCount = 50;

  virtual ~NavigationController() = default;

  virtual WebContents* DeprecatedGetWebContents() = 0;

  virtual int GetEntryCount() = 0;
  // Null for an index out of range.
  virtual NavigationEntry* GetEntryAtIndex(int index) = 0;
  // -1 while nothing has been committed.
  virtual int GetLastCommittedEntryIndex() = 0;
  virtual NavigationEntry* GetLastCommittedEntry() = 0;
  // The entry shown: the committed one (navigations commit at once).
  virtual NavigationEntry* GetVisibleEntry() = 0;

  // Commits a navigation to |params.url| as the URL handler rewrites it.
  // A navigation IsAllowedFromInitiator refuses commits nothing and
  // returns false.
  virtual bool LoadURLWithParams(const LoadURLParams& params) = 0;

  // Shows `error_page_html` in place of the document of `render_frame_host`
  // (the main frame) at `url`, keeping the history as it is. Nothing when
  // the frame is not the main frame of this tab.
  virtual void LoadPostCommitErrorPage(RenderFrameHost* render_frame_host,
                                       const GURL& url,
                                       const std::string& error_page_html) = 0;

  virtual bool CanGoBack() = 0;
  virtual bool CanGoForward() = 0;
  virtual void GoBack() = 0;
  virtual void GoForward() = 0;
  // Loads the current entry again; nothing while there is none.
  virtual void Reload(ReloadType reload_type, bool check_for_repost) = 0;
  // Makes the entry at |index| current; ignored when out of range.
  virtual void GoToIndex(int index) = 0;

  // Takes |entries| (left empty) as the history of a tab that has none yet
  // and makes |selected_navigation| current.
  virtual void Restore(
      int selected_navigation,
      RestoreType type,
      std::vector<std::unique_ptr<NavigationEntry>>* entries) = 0;
};

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_NAVIGATION_CONTROLLER_H_

#ifndef CONTENT_BROWSER_WEB_CONTENTS_WEB_CONTENTS_IMPL_H_
#define CONTENT_BROWSER_WEB_CONTENTS_WEB_CONTENTS_IMPL_H_

#include <string>

#include "base/memory/weak_ptr.h"
#include "base/observer_list.h"
#include "content/browser/renderer_host/navigation_controller_impl.h"
#include "content/public/browser/web_contents.h"
#include "content/public/browser/web_contents_observer.h"

namespace content {

class WebContentsImpl : public WebContents {
 public:
  explicit WebContentsImpl(BrowserContext* browser_context);
  explicit WebContentsImpl(const CreateParams& params);
  WebContentsImpl(const WebContentsImpl&) = delete;
  WebContentsImpl& operator=(const WebContentsImpl&) = delete;
  ~WebContentsImpl() override;

  BrowserContext* GetBrowserContext() const override;
  NavigationController& GetController() override;
  WebContentsDelegate* GetDelegate() override;
  void SetDelegate(WebContentsDelegate* delegate) override;
  base::ScopedClosureRunner ForSecurityDropFullscreen(
      int64_t display_id) override;
  bool IsFullscreenBlocked() const override;
  const GURL& GetVisibleURL() override;
  const GURL& GetLastCommittedURL() override;
  const std::u16string& GetTitle() override;
  void UpdateTitleForEntry(NavigationEntry* entry,
                           const std::u16string& title) override;
  Visibility GetVisibility() override;
  void WasShown() override;
  void WasHidden() override;
  base::Time GetLastActiveTime() override;

  void AddObserver(WebContentsObserver* observer);
  void RemoveObserver(WebContentsObserver* observer);

  // Called by the navigation controller.
  void DidCommitNavigation(const GURL& url,
                           bool did_replace_entry,
                           ReloadType reload_type = ReloadType::NONE);
  void DidRestoreNavigation();
  void DidPruneNavigations(const PrunedDetails& details);
  // What the page's renderer and widget report.
  void DidFirstVisuallyNonEmptyPaint();
  void DidReceiveInputEvent(const blink::WebInputEvent& event);
  void NotifyWebContentsFocused(RenderWidgetHost* render_widget_host);

 private:
  void SetVisibility(Visibility visibility);
  void NotifyNavigationStateChanged(int changed_flags);

  BrowserContext* const browser_context_;
  NavigationControllerImpl controller_;
  WebContentsDelegate* delegate_ = nullptr;
  base::ObserverList<WebContentsObserver> observers_;
  Visibility visibility_;
  base::Time last_active_time_;
  int fullscreen_blocks_ = 0;
  base::WeakPtrFactory<WebContentsImpl> weak_factory_{this};
};

}  // namespace content

#endif  // CONTENT_BROWSER_WEB_CONTENTS_WEB_CONTENTS_IMPL_H_

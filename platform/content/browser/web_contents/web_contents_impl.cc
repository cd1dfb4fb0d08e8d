#include "content/browser/web_contents/web_contents_impl.h"

#include "base/functional/bind.h"
#include "base/no_destructor.h"
#include "content/browser/renderer_host/navigation_request.h"
#include "content/public/browser/navigation_entry.h"
#include "content/public/browser/web_contents_delegate.h"

namespace content {

// static
std::unique_ptr<WebContents> WebContents::Create(const CreateParams& params) {
  return std::make_unique<WebContentsImpl>(params);
}

WebContentsImpl::WebContentsImpl(BrowserContext* browser_context)
    : WebContentsImpl(CreateParams(browser_context)) {}

WebContentsImpl::WebContentsImpl(const CreateParams& params)
    : browser_context_(params.browser_context),
      controller_(this),
      visibility_(params.initially_hidden ? Visibility::HIDDEN
                                          : Visibility::VISIBLE),
      last_active_time_(params.last_active_time.is_null()
                            ? base::Time::Now()
                            : params.last_active_time) {}

WebContentsImpl::~WebContentsImpl() {
  for (WebContentsObserver& observer : observers_) {
    observer.WebContentsDestroyed();
  }
  for (WebContentsObserver& observer : observers_) {
    observer.ResetWebContents();
  }
  observers_.Clear();
  // Tab helpers may look at the contents while they go.
  ClearAllUserData();
}

BrowserContext* WebContentsImpl::GetBrowserContext() const {
  return browser_context_;
}

NavigationController& WebContentsImpl::GetController() {
  return controller_;
}

WebContentsDelegate* WebContentsImpl::GetDelegate() {
  return delegate_;
}

void WebContentsImpl::SetDelegate(WebContentsDelegate* delegate) {
  delegate_ = delegate;
}

base::ScopedClosureRunner WebContentsImpl::ForSecurityDropFullscreen(
    int64_t /*display_id*/) {
  // No page is in fullscreen here; the block is still counted so that the
  // page could not enter it meanwhile.
  ++fullscreen_blocks_;
  return base::ScopedClosureRunner(base::BindOnce(
      [](base::WeakPtr<WebContentsImpl> contents) {
        if (contents) {
          --contents->fullscreen_blocks_;
        }
      },
      weak_factory_.GetWeakPtr()));
}

bool WebContentsImpl::IsFullscreenBlocked() const {
  return fullscreen_blocks_ > 0;
}

const GURL& WebContentsImpl::GetVisibleURL() {
  NavigationEntry* entry = controller_.GetVisibleEntry();
  return entry ? entry->GetVirtualURL() : GURL::EmptyGURL();
}

const GURL& WebContentsImpl::GetLastCommittedURL() {
  NavigationEntry* entry = controller_.GetLastCommittedEntry();
  return entry ? entry->GetURL() : GURL::EmptyGURL();
}

const std::u16string& WebContentsImpl::GetTitle() {
  static const base::NoDestructor<std::u16string> kEmpty;
  NavigationEntry* entry = controller_.GetVisibleEntry();
  return entry ? entry->GetTitle() : *kEmpty;
}

void WebContentsImpl::UpdateTitleForEntry(NavigationEntry* entry,
                                          const std::u16string& title) {
  if (!entry) {
    entry = controller_.GetVisibleEntry();
  }
  if (!entry || entry->GetTitle() == title) {
    return;
  }
  entry->SetTitle(title);
  for (WebContentsObserver& observer : observers_) {
    observer.TitleWasSet(entry);
  }
  if (entry == controller_.GetVisibleEntry()) {
    NotifyNavigationStateChanged(INVALIDATE_TYPE_TITLE);
  }
}

Visibility WebContentsImpl::GetVisibility() {
  return visibility_;
}

void WebContentsImpl::WasShown() {
  last_active_time_ = base::Time::Now();
  SetVisibility(Visibility::VISIBLE);
}

void WebContentsImpl::WasHidden() {
  SetVisibility(Visibility::HIDDEN);
}

base::Time WebContentsImpl::GetLastActiveTime() {
  return last_active_time_;
}

void WebContentsImpl::AddObserver(WebContentsObserver* observer) {
  observers_.AddObserver(observer);
}

void WebContentsImpl::RemoveObserver(WebContentsObserver* observer) {
  observers_.RemoveObserver(observer);
}

void WebContentsImpl::DidCommitNavigation(const GURL& url,
                                          bool did_replace_entry,
                                          ReloadType reload_type) {
  NavigationRequest request(this, url, did_replace_entry, reload_type);
  for (WebContentsObserver& observer : observers_) {
    observer.DidFinishNavigation(&request);
  }
  for (WebContentsObserver& observer : observers_) {
    observer.NavigationEntryCommitted();
  }
  NotifyNavigationStateChanged(INVALIDATE_TYPE_URL | INVALIDATE_TYPE_TITLE);
}

void WebContentsImpl::DidRestoreNavigation() {
  for (WebContentsObserver& observer : observers_) {
    observer.NavigationEntryCommitted();
  }
  NotifyNavigationStateChanged(INVALIDATE_TYPE_URL | INVALIDATE_TYPE_TITLE);
}

void WebContentsImpl::DidPruneNavigations(const PrunedDetails& details) {
  for (WebContentsObserver& observer : observers_) {
    observer.NavigationListPruned(details);
  }
}

void WebContentsImpl::SetVisibility(Visibility visibility) {
  if (visibility_ == visibility) {
    return;
  }
  visibility_ = visibility;
  for (WebContentsObserver& observer : observers_) {
    observer.OnVisibilityChanged(visibility);
  }
}

void WebContentsImpl::DidFirstVisuallyNonEmptyPaint() {
  for (WebContentsObserver& observer : observers_) {
    observer.DidFirstVisuallyNonEmptyPaint();
  }
}

void WebContentsImpl::DidReceiveInputEvent(const blink::WebInputEvent& event) {
  for (WebContentsObserver& observer : observers_) {
    observer.DidGetUserInteraction(event);
  }
}

void WebContentsImpl::NotifyWebContentsFocused(
    RenderWidgetHost* render_widget_host) {
  for (WebContentsObserver& observer : observers_) {
    observer.OnWebContentsFocused(render_widget_host);
  }
}

void WebContentsImpl::NotifyNavigationStateChanged(int changed_flags) {
  if (delegate_) {
    delegate_->NavigationStateChanged(
        this, static_cast<InvalidateTypes>(changed_flags));
  }
}

}  // namespace content

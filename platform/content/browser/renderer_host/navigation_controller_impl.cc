/*
 * Keeps a tab's history as a list of entries plus the index of the current one, and tells the
 * WebContentsImpl after each change. A load has its address rewritten by the URL handlers, is
 * checked against its initiator, and is then committed at once, so there is no pending entry.
 * Going back or forward and reloading reuse the stored entry without rewriting it again. The index
 * has to be right before the contents is notified, because the notified code may read the current
 * entry.
 */
#include "content/browser/renderer_host/navigation_controller_impl.h"

#include <algorithm>
#include <utility>

#include "base/logging.h"
#include "content/browser/browser_url_handler_impl.h"
#include "content/browser/web_contents/web_contents_impl.h"
#include "content/public/browser/page_navigator.h"
#include "content/public/browser/web_contents_delegate.h"
#include "content/public/common/url_utils.h"

namespace content {

namespace {

// The browser's own check beside the renderer's origin rule: a document
// may start a navigation to a WebUI page only from a page of that scheme.
// The address is checked as asked for and as it loads, so a display-scheme
// address that the handlers turn into a chrome:// one is refused too.
bool IsAllowedToLoad(const NavigationController::LoadURLParams& params,
                     const GURL& loaded) {
  if (!params.is_renderer_initiated) {
    return true;
  }
  const std::optional<url::Origin>& initiator = params.initiator_origin;
  for (const GURL* url : {&params.url, &loaded}) {
    if (!HasWebUIScheme(*url)) {
      continue;
    }
    if (!initiator || initiator->opaque() ||
        initiator->scheme() != url->scheme()) {
      LOG(WARNING) << "A page may not open " << params.url;
      return false;
    }
  }
  return true;
}

}  // namespace

NavigationController::LoadURLParams::LoadURLParams(
    const OpenURLParams& open_url_params)
    : url(open_url_params.url),
      is_renderer_initiated(open_url_params.is_renderer_initiated),
      initiator_origin(open_url_params.initiator_origin),
      transition_type(open_url_params.transition) {}

// static
bool NavigationController::IsAllowedFromInitiator(
    const LoadURLParams& params,
    BrowserContext* browser_context) {
  if (!params.is_renderer_initiated) {
    return true;
  }
  // Builds a throwaway entry to learn which address would load, so this answer follows the same
  // rewriting as LoadURLWithParams() without touching any history.
  return IsAllowedToLoad(
      params, CreateNavigationEntry(params.url, browser_context)->GetURL());
}

// static
std::unique_ptr<NavigationEntry> NavigationController::CreateNavigationEntry(
    const GURL& url,
    BrowserContext* browser_context) {
  BrowserURLHandlerImpl* handler = BrowserURLHandlerImpl::GetInstance();
  GURL loaded(url);
  bool reverse_on_redirect = false;
  handler->RewriteURLIfNecessary(&loaded, browser_context,
                                 &reverse_on_redirect);
  auto entry = NavigationEntry::Create();
  entry->SetURL(loaded);
  GURL shown(loaded);
  // Starts from the loaded URL, while the original `url` decides which handler pair may answer.
  // For view-source of a.com the entry loads a.com and shows the view-source form. If no handler
  // answers, no virtual URL is set.
  if (handler->ReverseURLRewrite(&shown, url, browser_context)) {
    entry->SetVirtualURL(shown);
  }
  return entry;
}

NavigationControllerImpl::NavigationControllerImpl(
    WebContentsImpl* web_contents)
    : web_contents_(web_contents) {}

NavigationControllerImpl::~NavigationControllerImpl() = default;

WebContents* NavigationControllerImpl::DeprecatedGetWebContents() {
  return web_contents_;
}

int NavigationControllerImpl::GetEntryCount() {
  return static_cast<int>(entries_.size());
}

NavigationEntry* NavigationControllerImpl::GetEntryAtIndex(int index) {
  if (index < 0 || index >= GetEntryCount()) {
    return nullptr;
  }
  return entries_[index].get();
}

int NavigationControllerImpl::GetLastCommittedEntryIndex() {
  return last_committed_entry_index_;
}

NavigationEntry* NavigationControllerImpl::GetLastCommittedEntry() {
  return GetEntryAtIndex(last_committed_entry_index_);
}

// Loads commit immediately, so the visible entry and the committed one are the same.
NavigationEntry* NavigationControllerImpl::GetVisibleEntry() {
  return GetLastCommittedEntry();
}

bool NavigationControllerImpl::LoadURLWithParams(const LoadURLParams& params) {
  std::unique_ptr<NavigationEntry> entry =
      CreateNavigationEntry(params.url, web_contents_->GetBrowserContext());
  // Checked before anything is pruned, so a refused load leaves the history as it was.
  if (!IsAllowedToLoad(params, entry->GetURL())) {
    return false;
  }
  // A new navigation drops the entries after the current one.
  const int forward_count = GetEntryCount() - last_committed_entry_index_ - 1;
  // With 5 entries and index 2 the count is 5 - 2 - 1 = 2, and entries 3 and 4 go. With no entries
  // and index -1 it is 0. A replacing load drops them too.
  if (forward_count > 0) {
    PruneEntries(last_committed_entry_index_ + 1, forward_count);
  }
  // Copied because the entry is moved into the list before the URL is needed again.
  const GURL loaded = entry->GetURL();
  entry->SetTimestamp(base::Time::Now());
  entry->SetTransitionType(params.transition_type);
  // With no current entry there is nothing to replace, so the load is appended and reported as not
  // replacing.
  const bool replace =
      params.should_replace_current_entry && last_committed_entry_index_ >= 0;
  if (replace) {
    entries_[last_committed_entry_index_] = std::move(entry);
  } else {
    entries_.push_back(std::move(entry));
    last_committed_entry_index_ = GetEntryCount() - 1;
  }
  // Drops the oldest entries; PruneEntries() moves the index down by the same number, so the new
  // entry stays current.
  if (GetEntryCount() > kMaxEntryCount) {
    PruneEntries(0, GetEntryCount() - kMaxEntryCount);
  }
  web_contents_->DidCommitNavigation(loaded, replace, ReloadType::NONE,
                                     params.transition_type);
  return true;
}

void NavigationControllerImpl::LoadPostCommitErrorPage(
    RenderFrameHost* render_frame_host,
    const GURL& url,
    const std::string& error_page_html) {
  // A null frame, or one other than the primary main frame, is ignored.
  if (!render_frame_host ||
      render_frame_host != web_contents_->GetPrimaryMainFrame()) {
    return;
  }
  web_contents_->ShowPostCommitErrorPage(error_page_html);
}

bool NavigationControllerImpl::CanGoBack() {
  return last_committed_entry_index_ > 0;
}

bool NavigationControllerImpl::CanGoForward() {
  return last_committed_entry_index_ >= 0 &&
         last_committed_entry_index_ < GetEntryCount() - 1;
}

void NavigationControllerImpl::GoBack() {
  if (CanGoBack()) {
    GoToIndex(last_committed_entry_index_ - 1);
  }
}

void NavigationControllerImpl::GoForward() {
  if (CanGoForward()) {
    GoToIndex(last_committed_entry_index_ + 1);
  }
}

void NavigationControllerImpl::GoToIndex(int index) {
  if (index < 0 || index >= GetEntryCount()) {
    return;
  }
  last_committed_entry_index_ = index;
  NavigationEntry* entry = entries_[index].get();
  entry->SetTimestamp(base::Time::Now());
  // The entry's own transition is kept, with the back/forward qualifier added.
  web_contents_->DidCommitNavigation(
      entry->GetURL(),
      /*did_replace_entry=*/false, ReloadType::NONE,
      ui::PageTransitionWithQualifier(entry->GetTransitionType(),
                                      ui::PAGE_TRANSITION_FORWARD_BACK));
}

void NavigationControllerImpl::Reload(ReloadType reload_type,
                                      bool check_for_repost) {
  NavigationEntry* entry = GetLastCommittedEntry();
  if (!entry) {
    return;
  }
  // A form is posted again only once the user agreed.
  if (check_for_repost && entry->GetHasPostData()) {
    // The reload stops here even without a delegate to show the dialog. A call with
    // `check_for_repost` false gets past this check.
    if (WebContentsDelegate* delegate = web_contents_->GetDelegate()) {
      delegate->ShowRepostFormWarningDialog(web_contents_);
    }
    return;
  }
  entry->SetTimestamp(base::Time::Now());
  web_contents_->DidCommitNavigation(entry->GetURL(),
                                     /*did_replace_entry=*/true, reload_type,
                                     ui::PAGE_TRANSITION_RELOAD);
}

void NavigationControllerImpl::Restore(
    int selected_navigation,
    RestoreType type,
    std::vector<std::unique_ptr<NavigationEntry>>* entries) {
  CHECK(entries_.empty()) << "Restore needs a tab without history";
  // Nothing to restore: the index stays as it is and the contents is not told.
  if (entries->empty()) {
    return;
  }
  for (auto& entry : *entries) {
    entries_.push_back(std::move(entry));
  }
  // The entries were moved from, so the caller's vector would otherwise be left holding null
  // pointers.
  entries->clear();
  if (GetEntryCount() > kMaxEntryCount) {
    const int extra = GetEntryCount() - kMaxEntryCount;
    // Erased directly and not through PruneEntries(): the index is not set yet, and no pruning
    // should be reported for a history nobody has seen.
    entries_.erase(entries_.begin(), entries_.begin() + extra);
    selected_navigation -= extra;
  }
  // The selection may be out of range or among the erased entries: selecting 1 with 3 erased gives
  // -2, which becomes 0.
  last_committed_entry_index_ =
      std::clamp(selected_navigation, 0, GetEntryCount() - 1);
  web_contents_->DidRestoreNavigation();
}

// The range must lie inside the list; it is not checked here. A current entry before the range
// keeps its index.
void NavigationControllerImpl::PruneEntries(int index, int count) {
  entries_.erase(entries_.begin() + index, entries_.begin() + index + count);
  // The current entry lies after the range and shifts down: index 4 with entries 0 and 1 removed
  // becomes 2.
  if (last_committed_entry_index_ >= index + count) {
    last_committed_entry_index_ -= count;
  } else if (last_committed_entry_index_ >= index) {
    // The current entry itself was removed, so the one now at `index` takes over, or the last one
    // left. Removing 2 to 4 of 5 entries gives min(2, 1) = 1; removing everything gives -1.
    last_committed_entry_index_ = std::min(index, GetEntryCount() - 1);
  }
  web_contents_->DidPruneNavigations(PrunedDetails{index, count});
}

}  // namespace content

/*
 * Keeps the state of one web page for the browser side, with no real renderer behind it: callers
 * report loads, paints, sound and input through methods that store the fact and pass it on.
 * Commits come from the navigation controller, which already holds the new entry when it calls in;
 * the main frame then refreshes its URL, origin and WebUI before observers hear of it. Observers
 * get page events, and the delegate gets flags that say which part of the display is stale. Main
 * frames are also entered in a process-wide map, so that an id leads to a frame and from there to
 * its contents.
 */
#include "content/browser/web_contents/web_contents_impl.h"

#include <map>
#include <utility>

#include "base/functional/bind.h"
#include "base/no_destructor.h"
#include "content/browser/renderer_host/navigation_request.h"
#include "content/public/browser/navigation_entry.h"
#include "content/public/browser/web_contents_delegate.h"

namespace content {

namespace {

// The live main frames by id. Every frame runs in one renderer here.
constexpr int kRendererId = 1;

// The pointers are not owned: each MainFrame adds itself when built and erases itself when
// destroyed. NoDestructor keeps the map alive to the end of the process, so a frame that goes late
// can still erase its entry.
std::map<int, WebContentsImpl::MainFrame*>& LiveFrames() {
  static base::NoDestructor<std::map<int, WebContentsImpl::MainFrame*>> frames;
  return *frames;
}

// Ids start at 1 and are not handed out again, so the id of a destroyed frame finds nothing rather
// than a newer frame.
int NextFrameRoutingId() {
  static int next = 1;
  return next++;
}

}  // namespace

// static
RenderFrameHost* RenderFrameHost::FromID(const GlobalRenderFrameHostId& id) {
  if (id.child_id != kRendererId) {
    return nullptr;
  }
  auto it = LiveFrames().find(id.frame_routing_id);
  return it == LiveFrames().end() ? nullptr : it->second;
}

// static
WebContents* WebContents::FromRenderFrameHost(RenderFrameHost* frame) {
  // The WebContentsImpl constructor relies on this check: it passes its opener on even when there
  // is none.
  if (!frame) {
    return nullptr;
  }
  // Frames of internal pages are not main frames of a contents: each frame
  // knows its own.
  return frame->GetWebContents();
}

// Runs while the contents is still being constructed, so it only stores the pointer and must not
// call into it.
WebContentsImpl::MainFrame::MainFrame(WebContentsImpl* contents)
    : contents_(contents), id_{kRendererId, NextFrameRoutingId()} {
  LiveFrames()[id_.frame_routing_id] = this;
}

WebContentsImpl::MainFrame::~MainFrame() {
  LiveFrames().erase(id_.frame_routing_id);
}

// static
std::unique_ptr<WebContents> WebContents::Create(const CreateParams& params) {
  return std::make_unique<WebContentsImpl>(params);
}

WebContentsImpl::WebContentsImpl(BrowserContext* browser_context)
    : WebContentsImpl(CreateParams(browser_context)) {}

// controller_ is initialized before main_frame_ and view_, so its constructor must not reach them
// through the pointer it gets. A null last_active_time counts as active now.
WebContentsImpl::WebContentsImpl(const CreateParams& params)
    : browser_context_(params.browser_context),
      controller_(this),
      visibility_(params.initially_hidden ? Visibility::HIDDEN
                                          : Visibility::VISIBLE),
      last_active_time_(params.last_active_time.is_null()
                            ? base::Time::Now()
                            : params.last_active_time) {
  // The flag records that there was an opener and stays true for good, while opener_ is weak.
  // After the opener closes, HasOpener() still returns true and GetOpener() returns null.
  has_opener_ = params.opener != nullptr;
  if (WebContents* opener = WebContents::FromRenderFrameHost(params.opener)) {
    opener_ = opener->GetWeakPtr();
  }
}

WebContentsImpl::~WebContentsImpl() {
  // Set first, so that observers and helpers called below get true from IsBeingDestroyed().
  being_destroyed_ = true;
  // Two passes: every observer hears of the destruction before the first one loses its pointer to
  // the contents.
  for (WebContentsObserver& observer : observers_) {
    observer.WebContentsDestroyed();
  }
  for (WebContentsObserver& observer : observers_) {
    observer.ResetWebContents();
  }
  observers_.Clear();
  // Done here in the body, while the controller, the view and the other members still exist.
  main_frame_.ResetWebUI();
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

// The delegate is not owned, and null is allowed: NotifyNavigationStateChanged then tells nobody.
void WebContentsImpl::SetDelegate(WebContentsDelegate* delegate) {
  delegate_ = delegate;
}

base::ScopedClosureRunner WebContentsImpl::ForSecurityDropFullscreen(
    int64_t /*display_id*/) {
  // No page is in fullscreen here; the block is still counted so that the
  // page could not enter it meanwhile.
  ++fullscreen_blocks_;
  // The returned runner takes its block back when it runs or is destroyed. It may outlive the
  // contents, in which case the weak pointer makes it do nothing. Blocks add up: with two held,
  // dropping one leaves the count at 1 and fullscreen still blocked.
  return base::ScopedClosureRunner(base::BindOnce(
      [](base::WeakPtr<WebContentsImpl> contents) {
        if (contents) {
          --contents->fullscreen_blocks_;
        }
      },
      fullscreen_weak_factory_.GetWeakPtr()));
}

bool WebContentsImpl::IsFullscreenBlocked() const {
  return fullscreen_blocks_ > 0;
}

const GURL& WebContentsImpl::GetVisibleURL() {
  NavigationEntry* entry = controller_.GetVisibleEntry();
  // This is the virtual URL of the visible entry, while GetLastCommittedURL takes the plain URL of
  // the committed one, so the two can differ.
  return entry ? entry->GetVirtualURL() : GURL::EmptyGURL();
}

const GURL& WebContentsImpl::GetLastCommittedURL() {
  NavigationEntry* entry = controller_.GetLastCommittedEntry();
  return entry ? entry->GetURL() : GURL::EmptyGURL();
}

const std::u16string& WebContentsImpl::GetTitle() {
  // The function returns a reference, so the empty title needs an object that lasts.
  static const base::NoDestructor<std::u16string> kEmpty;
  NavigationEntry* entry = controller_.GetVisibleEntry();
  return entry ? entry->GetTitle() : *kEmpty;
}

void WebContentsImpl::UpdateTitleForEntry(NavigationEntry* entry,
                                          const std::u16string& title) {
  // A null entry stands for the visible one. If there is none either, or the title is unchanged,
  // nobody is notified.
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
  // Observers hear about any entry, but the delegate only about the visible one, as no other title
  // is on display.
  if (entry == controller_.GetVisibleEntry()) {
    NotifyNavigationStateChanged(INVALIDATE_TYPE_TITLE);
  }
}

bool WebContentsImpl::IsCurrentlyAudible() {
  return audible_;
}

bool WebContentsImpl::IsAudioMuted() {
  return audio_muted_;
}

// Muting is kept apart from audible_: a page that plays sound while muted still counts as audible.
void WebContentsImpl::SetAudioMuted(bool mute) {
  if (audio_muted_ == mute) {
    return;
  }
  audio_muted_ = mute;
  NotifyNavigationStateChanged(INVALIDATE_TYPE_TAB);
}

bool WebContentsImpl::WasEverAudible() {
  return was_ever_audible_;
}

bool WebContentsImpl::HasPictureInPictureVideo() {
  return picture_in_picture_video_;
}

bool WebContentsImpl::HasPictureInPictureDocument() {
  return picture_in_picture_document_;
}

void WebContentsImpl::OnAudioStateChanged(bool audible) {
  if (audible_ == audible) {
    return;
  }
  audible_ = audible;
  // Only ever turned on here; going silent leaves it true until the next commit resets it.
  was_ever_audible_ |= audible;
  NotifyNavigationStateChanged(INVALIDATE_TYPE_TAB);
}

int WebContentsImpl::GetCurrentlyPlayingVideoCount() {
  return playing_videos_;
}

bool WebContentsImpl::WasDiscarded() {
  return discarded_;
}

void WebContentsImpl::SetWasDiscarded(bool discarded) {
  discarded_ = discarded;
}

void WebContentsImpl::MediaStartedPlaying() {
  ++playing_videos_;
}

void WebContentsImpl::MediaStoppedPlaying() {
  // A stop without a matching start is ignored, so the count cannot go below zero.
  if (playing_videos_ > 0) {
    --playing_videos_;
  }
}

// Replaces both flags at once: a call with (true, false) also ends a document's
// picture-in-picture.
void WebContentsImpl::SetPictureInPicture(bool video, bool document) {
  picture_in_picture_video_ = video;
  picture_in_picture_document_ = document;
}

bool WebContentsImpl::NeedToFireBeforeUnloadOrUnloadEvents() {
  return has_before_unload_handler_;
}

void WebContentsImpl::SetHasBeforeUnloadHandler(bool has) {
  has_before_unload_handler_ = has;
}

Visibility WebContentsImpl::GetVisibility() {
  return visibility_;
}

void WebContentsImpl::WasShown() {
  // Updated before the visibility, so an observer that reads the time during the change sees the
  // new one. It is updated even if the page was already visible; hiding leaves it alone.
  last_active_time_ = base::Time::Now();
  SetVisibility(Visibility::VISIBLE);
}

void WebContentsImpl::WasHidden() {
  SetVisibility(Visibility::HIDDEN);
}

base::Time WebContentsImpl::GetLastActiveTime() {
  return last_active_time_;
}

void WebContentsImpl::Undo() {
  edit_commands_.push_back("undo");
}

void WebContentsImpl::Redo() {
  edit_commands_.push_back("redo");
}

void WebContentsImpl::Cut() {
  edit_commands_.push_back("cut");
}

void WebContentsImpl::Copy() {
  edit_commands_.push_back("copy");
}

void WebContentsImpl::Paste() {
  edit_commands_.push_back("paste");
}

void WebContentsImpl::SelectAll() {
  edit_commands_.push_back("select_all");
}

// Never null, and the same frame across all navigations. To hold on to one document, use the
// frame's GetWeakDocumentPtr().
RenderFrameHost* WebContentsImpl::GetPrimaryMainFrame() {
  return &main_frame_;
}

RenderWidgetHostView* WebContentsImpl::GetRenderWidgetHostView() {
  return &view_;
}

void WebContentsImpl::Focus() {
  view_.Focus();
}

gfx::Rect WebContentsImpl::GetContainerBounds() {
  return container_bounds_;
}

bool WebContentsImpl::HasOpener() const {
  return has_opener_;
}

RenderFrameHost* WebContentsImpl::GetOpener() {
  return opener_ ? opener_->GetPrimaryMainFrame() : nullptr;
}

// Writes the same rectangle as SetContainerBounds; the view has no bounds of its own and reads
// this one.
void WebContentsImpl::Resize(const gfx::Rect& new_bounds) {
  container_bounds_ = new_bounds;
}

void WebContentsImpl::SetContainerBounds(const gfx::Rect& bounds) {
  container_bounds_ = bounds;
}

// Move-only, because the reply is a OnceCallback.
WebContentsImpl::SurfaceCopyRequest::SurfaceCopyRequest() = default;
WebContentsImpl::SurfaceCopyRequest::SurfaceCopyRequest(SurfaceCopyRequest&&) =
    default;
WebContentsImpl::SurfaceCopyRequest&
WebContentsImpl::SurfaceCopyRequest::operator=(SurfaceCopyRequest&&) = default;
WebContentsImpl::SurfaceCopyRequest::~SurfaceCopyRequest() = default;

std::vector<WebContentsImpl::SurfaceCopyRequest>
WebContentsImpl::TakeSurfaceCopiesForTesting() {
  // Leaves the queue empty, so each request is handed out once and its taker becomes responsible
  // for the reply.
  return std::exchange(view_.copies_, {});
}

gfx::Rect WebContentsImpl::View::GetViewBounds() {
  return contents_->container_bounds_;
}

// Only queues the request. The reply runs when whoever takes the request runs it, never within
// this call.
void WebContentsImpl::View::CopyFromSurface(
    const gfx::Rect& src_rect,
    const gfx::Size& output_size,
    base::OnceCallback<void(const SkBitmap&)> callback) {
  SurfaceCopyRequest request;
  request.src_rect = src_rect;
  request.output_size = output_size;
  request.reply = std::move(callback);
  copies_.push_back(std::move(request));
}

WebContents::ScopedIgnoreInputEvents WebContentsImpl::IgnoreInputEvents(
    std::optional<base::RepeatingClosure> audit_callback) {
  // Scopes are counted, so input stays ignored until the last one ends. A scope that outlives the
  // contents finds a null weak pointer and changes nothing.
  ++ignore_input_scopes_;
  return ScopedIgnoreInputEvents(base::BindOnce(
      [](base::WeakPtr<WebContentsImpl> contents) {
        if (contents) {
          --contents->ignore_input_scopes_;
        }
      },
      ignore_input_weak_factory_.GetWeakPtr()));
}

bool WebContentsImpl::ShouldIgnoreInputEvents() {
  return ignore_input_scopes_ > 0;
}

bool WebContentsImpl::IsBeingDestroyed() {
  return being_destroyed_;
}

base::WeakPtr<WebContents> WebContentsImpl::GetWeakPtr() {
  // These pointers still resolve while the destructor's body runs, since the factory is a member
  // and goes afterwards; IsBeingDestroyed() tells that phase apart.
  return weak_factory_.GetWeakPtr();
}

const GURL& WebContentsImpl::MainFrame::GetLastCommittedURL() {
  // Asks the controller each time, unlike last_committed_url_, which is a copy made at the last
  // DidCommit.
  return contents_->GetLastCommittedURL();
}

const url::Origin& WebContentsImpl::MainFrame::GetLastCommittedOrigin() {
  // Opaque until the first commit, as a default url::Origin is.
  return origin_;
}

base::WeakPtr<RenderFrameHost>
WebContentsImpl::MainFrame::GetWeakDocumentPtr() {
  return document_weak_factory_.GetWeakPtr();
}

void WebContentsImpl::MainFrame::ExecuteJavaScriptInIsolatedWorld(
    const std::u16string& javascript,
    JavaScriptResultCallback callback,
    int32_t world_id) {
  executed_scripts_.Run(this, javascript, std::move(callback), world_id);
}

void WebContentsImpl::MainFrame::DidCommit() {
  // Cuts off pointers to the previous document before anything below can react to the new one.
  // Pointers taken from now on stand for the new document, though the frame object is the same.
  document_weak_factory_.InvalidateWeakPtrs();
  // Read from the controller, which must therefore have made the new entry current before it
  // reports the commit. The origin is derived from this copy, so the order matters.
  last_committed_url_ = contents_->GetLastCommittedURL();
  origin_ = url::Origin::Create(last_committed_url_);
  web_ui_.DidCommit(contents_, last_committed_url_);
}

bool WebContentsImpl::MainFrame::BindInterface(
    mojo::GenericPendingReceiver receiver) {
  return web_ui_.BindInterface(std::move(receiver));
}

void WebContentsImpl::MainFrame::ReportBadMessage(const std::string& reason) {
  web_ui_.ReportBadMessage(reason);
}

WebContents::ScopedIgnoreInputEvents::ScopedIgnoreInputEvents(
    base::OnceClosure on_destruction)
    : on_destruction_(std::move(on_destruction)) {}

WebContents::ScopedIgnoreInputEvents::ScopedIgnoreInputEvents(
    ScopedIgnoreInputEvents&& other) = default;

WebContents::ScopedIgnoreInputEvents&
WebContents::ScopedIgnoreInputEvents::operator=(
    ScopedIgnoreInputEvents&& other) {
  // Ends the scope held so far before taking over the other. With two scopes a and b the count is
  // 2; a = std::move(b) brings it to 1, and destroying a brings it to 0. Without the check, a
  // self-move would end the scope early.
  if (this != &other) {
    if (on_destruction_) {
      std::move(on_destruction_).Run();
    }
    on_destruction_ = std::move(other.on_destruction_);
  }
  return *this;
}

WebContents::ScopedIgnoreInputEvents::~ScopedIgnoreInputEvents() {
  // Empty after a move, so a moved-from scope does not lower the count a second time.
  if (on_destruction_) {
    std::move(on_destruction_).Run();
  }
}

void WebContentsImpl::AddObserver(WebContentsObserver* observer) {
  observers_.AddObserver(observer);
}

void WebContentsImpl::RemoveObserver(WebContentsObserver* observer) {
  observers_.RemoveObserver(observer);
}

void WebContentsImpl::DidCommitNavigation(const GURL& url,
                                          bool did_replace_entry,
                                          ReloadType reload_type,
                                          ui::PageTransition transition) {
  // Copied, not referenced: DidCommit on the next line overwrites the frame's stored URL.
  const GURL previous_url = main_frame_.last_committed_url();
  main_frame_.DidCommit();
  // A new document: a live renderer and no error page over it.
  crashed_ = false;
  error_page_html_.clear();
  // A new page has played nothing yet, unless its sound goes on.
  was_ever_audible_ = audible_;
  // Lives on the stack, so observers must not keep the pointer after DidFinishNavigation returns.
  NavigationRequest request(this, url, did_replace_entry, reload_type,
                            previous_url, transition);
  // Separate loops keep the order for all observers alike: each has seen the page change before
  // any hears that the navigation finished, and the entry is announced last.
  for (WebContentsObserver& observer : observers_) {
    observer.PrimaryPageChanged(main_frame_);
  }
  for (WebContentsObserver& observer : observers_) {
    observer.DidFinishNavigation(&request);
  }
  for (WebContentsObserver& observer : observers_) {
    observer.NavigationEntryCommitted();
  }
  NotifyNavigationStateChanged(INVALIDATE_TYPE_URL | INVALIDATE_TYPE_TITLE);
  // There is no parser: a new document's DOM exists as soon as it commits.
  DOMContentLoaded();
}

void WebContentsImpl::DOMContentLoaded() {
  for (WebContentsObserver& observer : observers_) {
    observer.DOMContentLoaded(&main_frame_);
  }
}

// A shorter path than DidCommitNavigation: the frame takes the restored URL, but observers hear
// only of the entry, with no finished navigation and no loaded DOM.
void WebContentsImpl::DidRestoreNavigation() {
  main_frame_.DidCommit();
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
  // Stored before the loop, so GetVisibility() agrees with the value observers are given.
  visibility_ = visibility;
  for (WebContentsObserver& observer : observers_) {
    observer.OnVisibilityChanged(visibility);
  }
}

bool WebContentsImpl::IsLoading() {
  return loading_;
}

void WebContentsImpl::Stop() {
  // Takes the common path, so the delegate is told only if a load was in progress.
  SetIsLoading(false);
}

void WebContentsImpl::SetIsLoading(bool loading) {
  // Loads are a flag, not a count: after two starts a single stop ends the loading state, and the
  // delegate hears one change each way.
  if (loading_ == loading) {
    return;
  }
  loading_ = loading;
  NotifyNavigationStateChanged(INVALIDATE_TYPE_LOAD);
}

bool WebContentsImpl::CompletedFirstVisuallyNonEmptyPaint() {
  return painted_;
}

void WebContentsImpl::DidFirstVisuallyNonEmptyPaint() {
  // Set first, so an observer that asks during the notification already gets true.
  painted_ = true;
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
    // The flags arrive as an int because combining enum values with | yields one, and the
    // delegate's parameter needs the cast back.
    delegate_->NavigationStateChanged(
        this, static_cast<InvalidateTypes>(changed_flags));
  }
}

WebContents* WebContentsImpl::MainFrame::GetWebContents() {
  return contents_;
}

}  // namespace content

#ifndef CONTENT_BROWSER_WEB_CONTENTS_WEB_CONTENTS_IMPL_H_
#define CONTENT_BROWSER_WEB_CONTENTS_WEB_CONTENTS_IMPL_H_

#include <string>
#include <vector>

#include "base/memory/weak_ptr.h"
#include "base/observer_list.h"
#include "content/browser/renderer_host/frame_web_ui.h"
#include "content/browser/renderer_host/isolated_world_scripts.h"
#include "content/browser/renderer_host/navigation_controller_impl.h"
#include "content/public/browser/page.h"
#include "content/public/browser/render_frame_host.h"
#include "content/public/browser/render_widget_host_view.h"
#include "content/public/browser/web_contents.h"
#include "content/public/browser/web_contents_observer.h"
#include "ui/base/page_transition_types.h"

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
  bool IsLoading() override;
  bool IsCrashed() override { return crashed_; }
  void RenderProcessGone() override { crashed_ = true; }
  const std::string& GetPostCommitErrorPageHtml() override {
    return error_page_html_;
  }
  // The controller's post-commit error page.
  void ShowPostCommitErrorPage(const std::string& html) {
    error_page_html_ = html;
  }
  void Stop() override;
  bool IsCurrentlyAudible() override;
  bool IsAudioMuted() override;
  void SetAudioMuted(bool mute) override;
  bool WasEverAudible() override;
  int GetCurrentlyPlayingVideoCount() override;
  bool WasDiscarded() override;
  void SetWasDiscarded(bool discarded);
  bool HasPictureInPictureVideo() override;
  bool HasPictureInPictureDocument() override;
  bool NeedToFireBeforeUnloadOrUnloadEvents() override;
  Visibility GetVisibility() override;
  void WasShown() override;
  void WasHidden() override;
  base::Time GetLastActiveTime() override;
  void Undo() override;
  void Redo() override;
  void Cut() override;
  void Copy() override;
  void Paste() override;
  void SelectAll() override;

  // There is no page to edit: the editing commands sent so far, by name
  // ("undo", "redo", "cut", "copy", "paste", "select_all"), in order.
  const std::vector<std::string>& edit_commands() const {
    return edit_commands_;
  }

  RenderFrameHost* GetPrimaryMainFrame() override;
  RenderWidgetHostView* GetRenderWidgetHostView() override;
  void Focus() override;
  gfx::Rect GetContainerBounds() override;
  bool HasOpener() const override;
  void Resize(const gfx::Rect& new_bounds) override;
  ScopedIgnoreInputEvents IgnoreInputEvents(
      std::optional<base::RepeatingClosure> audit_callback) override;
  bool ShouldIgnoreInputEvents() override;
  bool IsBeingDestroyed() override;
  base::WeakPtr<WebContents> GetWeakPtr() override;

  // Where the page's view sits on screen (the window places it).
  void SetContainerBounds(const gfx::Rect& bounds);

  // A copy of the page's surface asked for and not answered yet; the test
  // runs `reply` (or drops it, as a lost copy).
  struct SurfaceCopyRequest {
    SurfaceCopyRequest();
    SurfaceCopyRequest(SurfaceCopyRequest&&);
    SurfaceCopyRequest& operator=(SurfaceCopyRequest&&);
    ~SurfaceCopyRequest();

    gfx::Rect src_rect;
    gfx::Size output_size;
    base::OnceCallback<void(const SkBitmap&)> reply;
  };
  std::vector<SurfaceCopyRequest> TakeSurfaceCopiesForTesting();
  void SetSurfaceAvailableForCopyForTesting(bool available) {
    view_.surface_available_ = available;
  }

  void AddObserver(WebContentsObserver* observer);
  void RemoveObserver(WebContentsObserver* observer);

  // Called by the navigation controller.
  void DidCommitNavigation(
      const GURL& url,
      bool did_replace_entry,
      ReloadType reload_type = ReloadType::NONE,
      ui::PageTransition transition = ui::PAGE_TRANSITION_LINK);
  void DidRestoreNavigation();
  // The main frame's document was parsed.
  void DOMContentLoaded();
  void DidPruneNavigations(const PrunedDetails& details);
  // What the page's renderer and widget report.
  // The page painted for the first time (the stand-in has no renderer:
  // callers report it).
  void DidFirstVisuallyNonEmptyPaint();
  bool CompletedFirstVisuallyNonEmptyPaint() override;
  // The page starts or ends a load (navigations commit at once here:
  // callers report loads that take time).
  void SetIsLoading(bool loading);
  // The page starts or stops playing sound.
  void OnAudioStateChanged(bool audible);
  // The page's document starts or ends loading (SetIsLoading).
  void DidStartLoading() { SetIsLoading(true); }
  void DidStopLoading() { SetIsLoading(false); }
  // The page enters or leaves picture-in-picture with a video or a
  // document.
  void SetPictureInPicture(bool video, bool document);
  // A video of the page starts or stops playing.
  void MediaStartedPlaying();
  void MediaStoppedPlaying();
  // The page installs or removes its before-unload handler.
  void SetHasBeforeUnloadHandler(bool has);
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
  bool painted_ = false;
  base::Time last_active_time_;
  std::vector<std::string> edit_commands_;
  bool loading_ = false;
  bool audible_ = false;
  bool audio_muted_ = false;
  bool was_ever_audible_ = false;
  int playing_videos_ = 0;
  bool discarded_ = false;
  bool picture_in_picture_video_ = false;
  bool picture_in_picture_document_ = false;
  bool has_before_unload_handler_ = false;

  // The main frame, found by its id across the process.
 public:
  class MainFrame : public RenderFrameHost, public Page {
   public:
    RenderFrameHost& GetMainDocument() override { return *this; }
    explicit MainFrame(WebContentsImpl* contents);
    ~MainFrame() override;
    GlobalRenderFrameHostId GetGlobalId() const override { return id_; }
    WebContentsImpl* contents() const { return contents_; }
    const GURL& GetLastCommittedURL() override;
    const url::Origin& GetLastCommittedOrigin() override;
    base::WeakPtr<RenderFrameHost> GetWeakDocumentPtr() override;
    WebContents* GetWebContents() override;
    bool IsInPrimaryMainFrame() override { return true; }
    // The WebUI of the internal page the main frame last committed.
    WebUI* GetWebUI() override { return web_ui_.web_ui(); }
    bool BindInterface(mojo::GenericPendingReceiver receiver) override;
    void ReportBadMessage(const std::string& reason) override;
    const std::vector<std::string>& bad_messages() const {
      return web_ui_.bad_messages();
    }
    // The contents goes: its page's WebUI goes first.
    void ResetWebUI() { web_ui_.Reset(); }
    bool IsRenderFrameLive() override { return render_frame_live_; }
    void ExecuteJavaScriptInIsolatedWorld(const std::u16string& javascript,
                                          JavaScriptResultCallback callback,
                                          int32_t world_id) override;
    const std::vector<IsolatedWorldScript>& executed_scripts() const {
      return executed_scripts_.scripts();
    }
    void set_render_frame_live(bool live) { render_frame_live_ = live; }
    // A new document committed.
    void DidCommit();
    const GURL& last_committed_url() const { return last_committed_url_; }

   private:
    WebContentsImpl* const contents_;
    const GlobalRenderFrameHostId id_;
    url::Origin origin_;
    GURL last_committed_url_;
    bool render_frame_live_ = true;
    IsolatedWorldScripts executed_scripts_;
    FrameWebUI web_ui_{this};
    base::WeakPtrFactory<RenderFrameHost> document_weak_factory_{this};
  };

 private:
  class View : public RenderWidgetHostView {
   public:
    explicit View(WebContentsImpl* contents) : contents_(contents) {}
    bool HasFocus() override { return focused_; }
    void Focus() override { focused_ = true; }
    void Blur() override { focused_ = false; }
    void SetBackgroundColor(SkColor color) override {
      background_color_ = color;
    }
    std::optional<SkColor> GetBackgroundColor() override {
      return background_color_;
    }
    gfx::Rect GetViewBounds() override;
    bool IsSurfaceAvailableForCopy() override { return surface_available_; }
    void CopyFromSurface(
        const gfx::Rect& src_rect,
        const gfx::Size& output_size,
        base::OnceCallback<void(const SkBitmap&)> callback) override;

    bool surface_available_ = true;
    std::vector<SurfaceCopyRequest> copies_;

   private:
    WebContentsImpl* const contents_;
    bool focused_ = false;
    std::optional<SkColor> background_color_;
  };

  bool crashed_ = false;
  std::string error_page_html_;
  MainFrame main_frame_{this};
  View view_{this};
  gfx::Rect container_bounds_;
  bool has_opener_ = false;
  int ignore_input_scopes_ = 0;
  bool being_destroyed_ = false;
  base::WeakPtrFactory<WebContentsImpl> ignore_input_weak_factory_{this};
  base::WeakPtrFactory<WebContents> weak_factory_{this};
  int fullscreen_blocks_ = 0;
  base::WeakPtrFactory<WebContentsImpl> fullscreen_weak_factory_{this};
};

}  // namespace content

#endif  // CONTENT_BROWSER_WEB_CONTENTS_WEB_CONTENTS_IMPL_H_

// The contents of one tab: its history (NavigationController), the address
// and title shown, its visibility and the data other code attaches to it.
// No engine renders the pages; a navigation commits the address it was
// given and the title is what the page (or a test) sets.
#ifndef CONTENT_PUBLIC_BROWSER_WEB_CONTENTS_H_
#define CONTENT_PUBLIC_BROWSER_WEB_CONTENTS_H_

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "base/functional/callback.h"
#include "base/functional/callback_helpers.h"
#include "base/memory/weak_ptr.h"
#include "base/supports_user_data.h"
#include "base/time/time.h"
#include "content/public/browser/visibility.h"
#include "ui/gfx/geometry/rect.h"
#include "url/gurl.h"

namespace content {

class BrowserContext;
class NavigationController;
class NavigationEntry;
class RenderFrameHost;
class RenderWidgetHostView;
class WebContentsDelegate;

class WebContents : public base::SupportsUserData {
 public:
  struct CreateParams {
    explicit CreateParams(BrowserContext* context) : browser_context(context) {}
    BrowserContext* browser_context;
    // The new contents starts hidden.
    bool initially_hidden = false;
    // The last time the tab was active (a restored tab brings its own);
    // null means now.
    base::Time last_active_time;
    // The frame whose page opened this one (a link with a target or a
    // script's window.open); null for a page the user opened.
    RenderFrameHost* opener = nullptr;
  };

  static std::unique_ptr<WebContents> Create(const CreateParams& params);
  // The contents that holds `frame`, or null.
  static WebContents* FromRenderFrameHost(RenderFrameHost* frame);

  ~WebContents() override = default;

  virtual BrowserContext* GetBrowserContext() const = 0;
  virtual NavigationController& GetController() = 0;

  virtual WebContentsDelegate* GetDelegate() = 0;
  virtual void SetDelegate(WebContentsDelegate* delegate) = 0;

  // Leaves fullscreen (on the display |display_id|, or wherever it is for
  // -1) and keeps the page out of it until the returned runner runs.
  virtual base::ScopedClosureRunner ForSecurityDropFullscreen(
      int64_t display_id) = 0;
  // Whether a runner returned above is still alive.
  virtual bool IsFullscreenBlocked() const = 0;

  // The address of the entry shown; empty before the first navigation.
  virtual const GURL& GetVisibleURL() = 0;
  virtual const GURL& GetLastCommittedURL() = 0;
  // The title of the entry shown; empty when the page gave none.
  virtual const std::u16string& GetTitle() = 0;
  // The page set |entry|'s title (null: the entry shown). Observers and
  // the delegate hear of it.
  virtual void UpdateTitleForEntry(NavigationEntry* entry,
                                   const std::u16string& title) = 0;
  // Whether the page is loading, and stopping that load.
  virtual bool IsLoading() = 0;
  virtual void Stop() = 0;

  // Whether the page's renderer has gone since its last commit; the next
  // committed navigation clears it.
  virtual bool IsCrashed() = 0;
  // The renderer of the page ends (a crash or a kill).
  virtual void RenderProcessGone() = 0;
  // The HTML of the error page shown in place of the committed document
  // (NavigationController::LoadPostCommitErrorPage), or empty.
  virtual const std::string& GetPostCommitErrorPageHtml() = 0;

  // Sound: whether the page plays sound now, whether its sound is muted,
  // and whether it has played sound since its last navigation.
  virtual bool IsCurrentlyAudible() = 0;
  virtual bool IsAudioMuted() = 0;
  virtual void SetAudioMuted(bool mute) = 0;
  virtual bool WasEverAudible() = 0;
  // Whether the page shows a picture-in-picture video or document.
  virtual bool HasPictureInPictureVideo() = 0;
  virtual bool HasPictureInPictureDocument() = 0;
  // How many videos of the page are playing now.
  virtual int GetCurrentlyPlayingVideoCount() = 0;
  // The platform discarded the page to save memory; it reloads when shown.
  virtual bool WasDiscarded() = 0;

  // Whether the page has a before-unload or unload handler to run before
  // it closes.
  virtual bool NeedToFireBeforeUnloadOrUnloadEvents() = 0;

  virtual Visibility GetVisibility() = 0;
  // The tab is now shown (it becomes the active tab as of now) or hidden.
  virtual void WasShown() = 0;
  // Whether the page has painted something since it was made.
  virtual bool CompletedFirstVisuallyNonEmptyPaint() = 0;
  virtual void WasHidden() = 0;
  virtual base::Time GetLastActiveTime() = 0;

  // Editing commands sent to the focused frame of the page.
  virtual void Undo() = 0;
  virtual void Redo() = 0;
  virtual void Cut() = 0;
  virtual void Copy() = 0;
  virtual void Paste() = 0;
  virtual void SelectAll() = 0;

  // The frame of the page's main document.
  virtual RenderFrameHost* GetPrimaryMainFrame() = 0;
  // The page's view; it holds the keyboard focus or not.
  virtual RenderWidgetHostView* GetRenderWidgetHostView() = 0;
  // Gives the page's view the keyboard focus.
  virtual void Focus() = 0;
  // The bounds of the page's view in screen coordinates (origin at the top
  // left of the primary screen).
  virtual gfx::Rect GetContainerBounds() = 0;
  // Whether another page opened this one.
  virtual bool HasOpener() const = 0;
  // The main frame of the contents that opened this one, while that
  // contents lives; null for a page the user opened.
  virtual RenderFrameHost* GetOpener() = 0;
  // Sizes the page's view (a tab never shown has an empty size).
  virtual void Resize(const gfx::Rect& new_bounds) = 0;

  // While a scope lives the page drops the input events sent to it.
  class ScopedIgnoreInputEvents {
   public:
    ScopedIgnoreInputEvents(ScopedIgnoreInputEvents&& other);
    ScopedIgnoreInputEvents& operator=(ScopedIgnoreInputEvents&& other);
    ~ScopedIgnoreInputEvents();

   private:
    friend class WebContentsImpl;
    explicit ScopedIgnoreInputEvents(base::OnceClosure on_destruction);
    base::OnceClosure on_destruction_;
  };
  // `audit_callback`, when given, hears of every event dropped.
  virtual ScopedIgnoreInputEvents IgnoreInputEvents(
      std::optional<base::RepeatingClosure> audit_callback) = 0;
  virtual bool ShouldIgnoreInputEvents() = 0;

  // True from the start of the destructor on.
  virtual bool IsBeingDestroyed() = 0;
  virtual base::WeakPtr<WebContents> GetWeakPtr() = 0;
};

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_WEB_CONTENTS_H_

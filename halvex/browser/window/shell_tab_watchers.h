// Two page signals that the shell window shows instead of the platform's
// cookie icon and infobars: a page that may not work because its
// cross-site cookies are blocked, and the page's reload-to-apply infobar.
// Each watcher is the page's user data and reports every change of its
// signal to the page's shell window.
#ifndef HALVEX_BROWSER_WINDOW_SHELL_TAB_WATCHERS_H_
#define HALVEX_BROWSER_WINDOW_SHELL_TAB_WATCHERS_H_

#include <memory>
#include <string>

#include "base/scoped_observation.h"
#include "base/supports_user_data.h"
#include "base/time/time.h"
#include "components/content_settings/browser/ui/cookie_controls_controller.h"
#include "components/infobars/core/infobar_manager.h"
#include "components/permissions/permission_request_manager.h"
#include "content/public/browser/web_contents_observer.h"
#include "url/gurl.h"

namespace content {
class WebContents;
}

namespace halvex {

class ShellThirdPartyCookieWatcher
    : public base::SupportsUserData::Data,
      public content::WebContentsObserver,
      public content_settings::CookieControlsController::Observer {
 public:
  // Attaches a watcher to |page| unless it has one.
  static void AttachTo(content::WebContents* page);
  static ShellThirdPartyCookieWatcher* FromWebContents(
      content::WebContents* page);
  // The page's watcher has flagged it.
  static bool MayBreakSite(content::WebContents* page);
  // Flagged and the user has not seen the flag yet.
  static bool ShouldShowAttention(content::WebContents* page);

  explicit ShellThirdPartyCookieWatcher(content::WebContents* page);
  ~ShellThirdPartyCookieWatcher() override;

  void MarkSeen();
  // The user allowed the site's cross-site cookies (the caller changes the
  // setting itself).
  void AllowThirdPartyCookies();

  content_settings::CookieControlsController* controller() {
    return controller_.get();
  }

  // content::WebContentsObserver:
  void PrimaryPageChanged(content::Page& page) override;
  void DidFinishNavigation(content::NavigationHandle* navigation) override;

  // content_settings::CookieControlsController::Observer:
  void OnStatusChanged(
      content_settings::CookieControlsState state,
      content_settings::CookieControlsEnforcement enforcement) override;
  void OnBreakageChanged(int level) override;

 private:
  void Reevaluate();

  content::WebContents* const page_;
  std::unique_ptr<content_settings::CookieControlsController> controller_;
  base::ScopedObservation<content_settings::CookieControlsController,
                          content_settings::CookieControlsController::Observer>
      observation_{this};
  int32_t state_ = 0;
  bool breakage_signal_ = false;
  int32_t enforcement_ = 0;
  GURL last_url_;
  int32_t reload_count_ = 0;
  base::TimeTicks window_start_;
  bool reload_signal_ = false;
  bool flagged_ = false;
  bool seen_ = false;
};

class ShellReloadInfoBarWatcher : public base::SupportsUserData::Data,
                                  public content::WebContentsObserver,
                                  public infobars::InfoBarManager::Observer {
 public:
  static void AttachTo(content::WebContents* page);
  static ShellReloadInfoBarWatcher* FromWebContents(content::WebContents* page);
  static bool HasInfoBar(content::WebContents* page);

  explicit ShellReloadInfoBarWatcher(content::WebContents* page);
  ~ShellReloadInfoBarWatcher() override;

  bool has_infobar() const { return infobar_ != nullptr; }
  std::u16string GetMessage() const;
  std::u16string GetButtonLabel() const;
  // The user pressed the row's button.
  void Accept();

  // infobars::InfoBarManager::Observer:
  void OnInfoBarAdded(infobars::InfoBar* infobar) override;
  void OnInfoBarRemoved(infobars::InfoBar* infobar, bool animate) override;
  void OnManagerShuttingDown(infobars::InfoBarManager* manager) override;

 private:
  void Report();

  content::WebContents* const page_;
  base::ScopedObservation<infobars::InfoBarManager,
                          infobars::InfoBarManager::Observer>
      observation_{this};
  infobars::InfoBar* infobar_ = nullptr;
};

// Asks the page's shell window to refresh whenever an infobar of the page
// comes, goes or is replaced.
class ShellInfoBarWatcher : public base::SupportsUserData::Data,
                            public content::WebContentsObserver,
                            public infobars::InfoBarManager::Observer {
 public:
  static void AttachTo(content::WebContents* page);
  static ShellInfoBarWatcher* FromWebContents(content::WebContents* page);

  explicit ShellInfoBarWatcher(content::WebContents* page);
  ~ShellInfoBarWatcher() override;

  bool observing() const { return observation_.IsObserving(); }

  // infobars::InfoBarManager::Observer:
  void OnInfoBarAdded(infobars::InfoBar* infobar) override;
  void OnInfoBarRemoved(infobars::InfoBar* infobar, bool animate) override;
  void OnInfoBarReplaced(infobars::InfoBar* old_infobar,
                         infobars::InfoBar* new_infobar) override;
  void OnManagerShuttingDown(infobars::InfoBarManager* manager) override;

  // content::WebContentsObserver:
  void WebContentsDestroyed() override;

 private:
  content::WebContents* const page_;
  base::ScopedObservation<infobars::InfoBarManager,
                          infobars::InfoBarManager::Observer>
      observation_{this};
};

// Asks the page's shell window to refresh whenever the page's permission
// prompt is shown or goes.
class ShellPermissionWatcher
    : public base::SupportsUserData::Data,
      public content::WebContentsObserver,
      public permissions::PermissionRequestManager::Observer {
 public:
  static void AttachTo(content::WebContents* page);
  static ShellPermissionWatcher* FromWebContents(content::WebContents* page);

  explicit ShellPermissionWatcher(content::WebContents* page);
  ~ShellPermissionWatcher() override;

  bool observing() const { return observation_.IsObserving(); }

  // permissions::PermissionRequestManager::Observer:
  void OnPromptAdded() override;
  void OnPromptRemoved() override;

  // content::WebContentsObserver:
  void WebContentsDestroyed() override;

 private:
  content::WebContents* const page_;
  base::ScopedObservation<permissions::PermissionRequestManager,
                          permissions::PermissionRequestManager::Observer>
      observation_{this};
};

// Gives `page` each per-page watcher of a shell window it lacks: the
// store page rewriter and the infobar watcher always, and in a main window
// also the permission, cross-site cookie and reload-infobar watchers.
void AttachShellPageWatchers(content::WebContents* page, bool main_window);

}  // namespace halvex

#endif  // HALVEX_BROWSER_WINDOW_SHELL_TAB_WATCHERS_H_

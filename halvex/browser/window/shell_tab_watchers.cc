/*
 * Attaches watchers to a page as its user data and turns the page's cookie, infobar and permission
 * events into calls on the shell window that holds the tab. The cookie watcher combines reload
 * timing with the cookie controller's status and breakage reports into one flag, and the reload
 * watcher keeps a single reload-to-apply infobar whose text and button the window can show. The
 * other two keep no signal and just ask for a refresh. Infobar and permission managers are looked
 * up once, in the constructors, so they must exist before a watcher is attached.
 */
#include "halvex/browser/window/shell_tab_watchers.h"

#include <memory>

#include "chrome/browser/content_settings/cookie_settings_factory.h"
#include "chrome/browser/profiles/profile.h"
#include "components/infobars/content/content_infobar_manager.h"
#include "components/infobars/core/confirm_infobar_delegate.h"
#include "components/infobars/core/infobar.h"
#include "content/public/browser/navigation_handle.h"
#include "content/public/browser/web_contents.h"
#include "halvex/browser/window/shell_browser_window.h"
#include "halvex/browser/window/shell_prompt_support.h"
#include "halvex/browser/window/shell_store_page_rewriter.h"
#include "halvex/browser/window/shell_window.h"

namespace halvex {
namespace {

// SupportsUserData finds an entry by the key's address, so each watcher class needs an array of
// its own for both storing and looking up. A shared key would make the static_cast in
// FromWebContents yield the wrong type.
const char kCookieWatcherKey[] = "halvex.ShellThirdPartyCookieWatcher";
const char kReloadWatcherKey[] = "halvex.ShellReloadInfoBarWatcher";
const char kInfoBarWatcherKey[] = "halvex.ShellInfoBarWatcher";
const char kPermissionWatcherKey[] = "halvex.ShellPermissionWatcher";

// Two reloads this close together are a sign that the page does not work.
constexpr base::TimeDelta kReloadWindow = base::Seconds(30);

ShellWindow* ShellWindowOfPage(content::WebContents* page) {
  ShellBrowserWindow* adapter = ShellWindowOfTab(page);
  return adapter ? adapter->GetShellWindow() : nullptr;
}

void AskWindowToRefresh(content::WebContents* page) {
  if (ShellWindow* window = ShellWindowOfPage(page)) {
    window->OnPageSignalsChanged(page);
  }
}

// The confirm-delegate test matters as much as the identifier, because ShellReloadInfoBarWatcher
// later uses AsConfirmInfoBarDelegate() of the infobar it keeps without a null check.
bool IsReloadToApplyInfoBar(infobars::InfoBar* infobar) {
  infobars::InfoBarDelegate* delegate = infobar->delegate();
  const int id = delegate->GetIdentifier();
  return (id == infobars::InfoBarDelegate::
                    RELOAD_TO_APPLY_SETTINGS_INFOBAR_DELEGATE ||
          id == infobars::InfoBarDelegate::PAGE_INFO_INFOBAR_DELEGATE) &&
         delegate->AsConfirmInfoBarDelegate();
}

}  // namespace

// ShellThirdPartyCookieWatcher.

// static
void ShellThirdPartyCookieWatcher::AttachTo(content::WebContents* page) {
  // Storing a second watcher under the same key would destroy the first and lose its reload count
  // and flag.
  if (page && !FromWebContents(page)) {
    page->SetUserData(kCookieWatcherKey,
                      std::make_unique<ShellThirdPartyCookieWatcher>(page));
  }
}

// static
ShellThirdPartyCookieWatcher* ShellThirdPartyCookieWatcher::FromWebContents(
    content::WebContents* page) {
  return page ? static_cast<ShellThirdPartyCookieWatcher*>(
                    page->GetUserData(kCookieWatcherKey))
              : nullptr;
}

// static
bool ShellThirdPartyCookieWatcher::MayBreakSite(content::WebContents* page) {
  ShellThirdPartyCookieWatcher* watcher = FromWebContents(page);
  return watcher && watcher->flagged_;
}

// static
bool ShellThirdPartyCookieWatcher::ShouldShowAttention(
    content::WebContents* page) {
  ShellThirdPartyCookieWatcher* watcher = FromWebContents(page);
  return watcher && watcher->flagged_ && !watcher->seen_;
}

ShellThirdPartyCookieWatcher::ShellThirdPartyCookieWatcher(
    content::WebContents* page)
    : content::WebContentsObserver(page), page_(page) {
  Profile* profile = Profile::FromBrowserContext(page->GetBrowserContext());
  // An off-the-record profile also hands the controller the cookie settings of its original
  // profile; a regular profile passes null.
  content_settings::CookieSettings* original =
      profile && profile->IsOffTheRecord()
          ? CookieSettingsFactory::GetForProfile(profile->GetOriginalProfile())
          : nullptr;
  controller_ = std::make_unique<content_settings::CookieControlsController>(
      CookieSettingsFactory::GetForProfile(profile), original);
  // Observing comes before Update so that a status sent by Update reaches OnStatusChanged. The
  // flag cannot rise here, as reload_signal_ is still false until PrimaryPageChanged sets it.
  observation_.Observe(controller_.get());
  // The URL already loaded is the baseline, so committing it again counts as the first reload.
  last_url_ = page->GetLastCommittedURL();
  controller_->Update(page);
}

// observation_ is declared after controller_ and so is destroyed first, which unregisters this
// observer while the controller still exists.
ShellThirdPartyCookieWatcher::~ShellThirdPartyCookieWatcher() = default;

// Ignored on an unflagged page, so seen_ is never true without a flag; Reevaluate clears it when
// the flag drops.
void ShellThirdPartyCookieWatcher::MarkSeen() {
  if (flagged_) {
    seen_ = true;
  }
}

void ShellThirdPartyCookieWatcher::AllowThirdPartyCookies() {
  controller_->SetUserChangedCookieBlockingForSite(true);
  // One failing condition is enough to drop the flag, so it clears at once, without waiting for a
  // reload or a new status from the controller.
  reload_signal_ = false;
  Reevaluate();
}

void ShellThirdPartyCookieWatcher::PrimaryPageChanged(content::Page&) {
  const GURL url = page_->GetLastCommittedURL();
  const base::TimeTicks now = base::TimeTicks::Now();
  // The window runs from the first reload, not from the latest. Reloads at 0 s and 20 s reach a
  // count of 2 and set the signal; reloads at 0 s and 31 s open a new window at 31 s with a count
  // of 1. Once set, the signal outlasts the window until the URL changes or the user allows the
  // cookies.
  if (url == last_url_) {
    if (!window_start_.is_null() && now - window_start_ < kReloadWindow) {
      if (++reload_count_ >= 2) {
        reload_signal_ = true;
      }
    } else {
      window_start_ = now;
      reload_count_ = 1;
    }
  } else {
    // Another URL is a fresh start: the null window_start_ makes the next reload open a new
    // window, and breakage reported for the previous URL is dropped.
    reload_count_ = 0;
    window_start_ = base::TimeTicks();
    reload_signal_ = false;
    breakage_signal_ = false;
  }
  last_url_ = url;
  Reevaluate();
}

void ShellThirdPartyCookieWatcher::DidFinishNavigation(
    content::NavigationHandle* navigation) {
  if (navigation->IsInPrimaryMainFrame() && navigation->HasCommitted() &&
      !navigation->IsSameDocument()) {
    controller_->Update(page_);
  }
}

void ShellThirdPartyCookieWatcher::OnStatusChanged(
    content_settings::CookieControlsState state,
    content_settings::CookieControlsEnforcement enforcement) {
  state_ = static_cast<int32_t>(state);
  enforcement_ = static_cast<int32_t>(enforcement);
  // Breakage reported earlier must not carry over: when the state returns to 1, a new
  // kBreakageLikely report is needed before the page can be flagged.
  if (state_ != 1) {
    breakage_signal_ = false;
  }
  Reevaluate();
}

void ShellThirdPartyCookieWatcher::OnBreakageChanged(int level) {
  // Levels other than these two leave the earlier verdict standing.
  if (level == content_settings::CookieControlsController::kBreakageLikely) {
    breakage_signal_ = true;
  } else if (level ==
             content_settings::CookieControlsController::kBreakageUnlikely) {
    breakage_signal_ = false;
  }
  Reevaluate();
}

void ShellThirdPartyCookieWatcher::Reevaluate() {
  const bool was_flagged = flagged_;
  // All four conditions must hold together, so each method that changes one of them ends by
  // calling this one.
  flagged_ =
      reload_signal_ && breakage_signal_ && state_ == 1 && enforcement_ == 0;
  if (!flagged_) {
    seen_ = false;
  }
  // flagged_ and seen_ are both final before the window is told, so a call back into
  // ShouldShowAttention reads the new values. A change of seen_ alone is not reported.
  if (flagged_ != was_flagged) {
    if (ShellWindow* window = ShellWindowOfPage(page_)) {
      window->OnCookieFlagChanged(page_);
    }
  }
}

// ShellReloadInfoBarWatcher.

// static
void ShellReloadInfoBarWatcher::AttachTo(content::WebContents* page) {
  if (page && !FromWebContents(page)) {
    page->SetUserData(kReloadWatcherKey,
                      std::make_unique<ShellReloadInfoBarWatcher>(page));
  }
}

// static
ShellReloadInfoBarWatcher* ShellReloadInfoBarWatcher::FromWebContents(
    content::WebContents* page) {
  return page ? static_cast<ShellReloadInfoBarWatcher*>(
                    page->GetUserData(kReloadWatcherKey))
              : nullptr;
}

// static
bool ShellReloadInfoBarWatcher::HasInfoBar(content::WebContents* page) {
  ShellReloadInfoBarWatcher* watcher = FromWebContents(page);
  return watcher && watcher->infobar_;
}

ShellReloadInfoBarWatcher::ShellReloadInfoBarWatcher(content::WebContents* page)
    : content::WebContentsObserver(page), page_(page) {
  // Without a manager nothing is observed, infobar_ stays null and the getters return empty text.
  // A later AttachTo does not try again, because the watcher then exists.
  if (infobars::ContentInfoBarManager* manager =
          infobars::ContentInfoBarManager::FromWebContents(page)) {
    observation_.Observe(manager);
  }
}

ShellReloadInfoBarWatcher::~ShellReloadInfoBarWatcher() = default;

std::u16string ShellReloadInfoBarWatcher::GetMessage() const {
  return infobar_ ? infobar_->delegate()
                        ->AsConfirmInfoBarDelegate()
                        ->GetMessageText()
                  : std::u16string();
}

std::u16string ShellReloadInfoBarWatcher::GetButtonLabel() const {
  return infobar_
             ? infobar_->delegate()->AsConfirmInfoBarDelegate()->GetButtonLabel(
                   ConfirmInfoBarDelegate::BUTTON_OK)
             : std::u16string();
}

void ShellReloadInfoBarWatcher::Accept() {
  if (!infobar_) {
    return;
  }
  // infobar_ is cleared before the delegate runs, so a removal during Accept() or RemoveSelf()
  // does not match in OnInfoBarRemoved and causes no extra report. The weak pointer covers an
  // infobar that is destroyed while its delegate accepts. When the delegate returns false, the
  // infobar is not removed here but is no longer kept.
  infobars::InfoBar* infobar = infobar_;
  base::WeakPtr<infobars::InfoBar> alive = infobar->GetWeakPtr();
  infobar_ = nullptr;
  if (infobar->delegate()->AsConfirmInfoBarDelegate()->Accept() && alive) {
    alive->RemoveSelf();
  }
  Report();
}

void ShellReloadInfoBarWatcher::OnInfoBarAdded(infobars::InfoBar* infobar) {
  if (!IsReloadToApplyInfoBar(infobar)) {
    return;
  }
  // A newer infobar pushes the older one off the page. Clearing infobar_ first stops
  // OnInfoBarRemoved from reporting a moment without an infobar.
  if (infobar_ && infobar_ != infobar) {
    infobars::InfoBar* previous = infobar_;
    infobar_ = nullptr;
    previous->RemoveSelf();
  }
  infobar_ = infobar;
  Report();
}

void ShellReloadInfoBarWatcher::OnInfoBarRemoved(infobars::InfoBar* infobar,
                                                 bool) {
  if (infobar == infobar_) {
    infobar_ = nullptr;
    Report();
  }
}

void ShellReloadInfoBarWatcher::OnManagerShuttingDown(
    infobars::InfoBarManager*) {
  // The manager owns the infobars, so the kept pointer must not outlast it.
  infobar_ = nullptr;
  observation_.Reset();
}

void ShellReloadInfoBarWatcher::Report() {
  if (ShellWindow* window = ShellWindowOfPage(page_)) {
    window->OnReloadInfoBarChanged(page_);
  }
}

// ShellInfoBarWatcher.

// static
void ShellInfoBarWatcher::AttachTo(content::WebContents* page) {
  if (page && !FromWebContents(page)) {
    page->SetUserData(kInfoBarWatcherKey,
                      std::make_unique<ShellInfoBarWatcher>(page));
  }
}

// static
ShellInfoBarWatcher* ShellInfoBarWatcher::FromWebContents(
    content::WebContents* page) {
  return page ? static_cast<ShellInfoBarWatcher*>(
                    page->GetUserData(kInfoBarWatcherKey))
              : nullptr;
}

ShellInfoBarWatcher::ShellInfoBarWatcher(content::WebContents* page)
    : content::WebContentsObserver(page), page_(page) {
  if (infobars::ContentInfoBarManager* manager =
          infobars::ContentInfoBarManager::FromWebContents(page)) {
    observation_.Observe(manager);
  }
}

ShellInfoBarWatcher::~ShellInfoBarWatcher() = default;

// A reload-to-apply infobar is the reload watcher's, which reports it.
void ShellInfoBarWatcher::OnInfoBarAdded(infobars::InfoBar* infobar) {
  if (!IsReloadToApplyInfoBar(infobar)) {
    AskWindowToRefresh(page_);
  }
}

void ShellInfoBarWatcher::OnInfoBarRemoved(infobars::InfoBar* infobar, bool) {
  if (!IsReloadToApplyInfoBar(infobar)) {
    AskWindowToRefresh(page_);
  }
}

// Skipped only when both are reload-to-apply infobars. If an ordinary one gives way to a
// reload-to-apply one, or the reverse, the ordinary infobars have changed and the window must
// refresh.
void ShellInfoBarWatcher::OnInfoBarReplaced(infobars::InfoBar* old_infobar,
                                            infobars::InfoBar* new_infobar) {
  if (!IsReloadToApplyInfoBar(old_infobar) ||
      !IsReloadToApplyInfoBar(new_infobar)) {
    AskWindowToRefresh(page_);
  }
}

void ShellInfoBarWatcher::OnManagerShuttingDown(infobars::InfoBarManager*) {
  observation_.Reset();
}

// Without the reset, the observation's destructor would unregister from a manager that is already
// destroyed.
void ShellInfoBarWatcher::WebContentsDestroyed() {
  // The manager is page data too and may go first.
  observation_.Reset();
}

// ShellPermissionWatcher.

// static
void ShellPermissionWatcher::AttachTo(content::WebContents* page) {
  if (page && !FromWebContents(page)) {
    page->SetUserData(kPermissionWatcherKey,
                      std::make_unique<ShellPermissionWatcher>(page));
  }
}

// static
ShellPermissionWatcher* ShellPermissionWatcher::FromWebContents(
    content::WebContents* page) {
  return page ? static_cast<ShellPermissionWatcher*>(
                    page->GetUserData(kPermissionWatcherKey))
              : nullptr;
}

ShellPermissionWatcher::ShellPermissionWatcher(content::WebContents* page)
    : content::WebContentsObserver(page), page_(page) {
  if (permissions::PermissionRequestManager* manager =
          permissions::PermissionRequestManager::FromWebContents(page)) {
    observation_.Observe(manager);
  }
}

ShellPermissionWatcher::~ShellPermissionWatcher() = default;

void ShellPermissionWatcher::OnPromptAdded() {
  AskWindowToRefresh(page_);
}

void ShellPermissionWatcher::OnPromptRemoved() {
  AskWindowToRefresh(page_);
}

void ShellPermissionWatcher::WebContentsDestroyed() {
  // The request manager is page data too and may go first.
  observation_.Reset();
}

// May be called again for the same page: AttachTo skips watchers that exist. A later call with
// `main_window` true adds the three further watchers, while one with false removes nothing.
void AttachShellPageWatchers(content::WebContents* page, bool main_window) {
  ShellStorePageRewriter::CreateForWebContents(page);
  ShellInfoBarWatcher::AttachTo(page);
  if (!main_window) {
    return;
  }
  ShellPermissionWatcher::AttachTo(page);
  ShellThirdPartyCookieWatcher::AttachTo(page);
  ShellReloadInfoBarWatcher::AttachTo(page);
}

}  // namespace halvex

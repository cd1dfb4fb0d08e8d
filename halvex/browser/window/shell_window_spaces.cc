// Spaces in a shell window: which browser shows which space, switching and
// opening spaces, keeping each tab's stored space consistent with the
// library, and the space bar and private-space records of the sidebar.
#include <map>
#include <utility>
#include <vector>

#include "base/auto_reset.h"
#include "base/functional/bind.h"
#include "base/functional/callback_helpers.h"
#include "base/logging.h"
#include "base/path_service.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/utf_string_conversions.h"
#include "chrome/browser/browser_process.h"
#include "chrome/browser/lifetime/browser_shutdown.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/profiles/profile_manager.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/browser_tabstrip.h"
#include "chrome/browser/ui/tabs/tab_interface.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "chrome/browser/ui/unload_controller.h"
#include "chrome/common/chrome_paths.h"
#include "content/public/browser/web_contents.h"
#include "halvex/browser/core/halvex_ui_util.h"
#include "halvex/browser/core/tab_identity_data.h"
#include "halvex/browser/library/library_model.h"
#include "halvex/browser/ui/mac/shell_sidebar_bridge.h"
#include "halvex/browser/window/shell_browser_window.h"
#include "halvex/browser/window/shell_empty_tab.h"
#include "halvex/browser/window/shell_session_restore.h"
#include "halvex/browser/window/shell_window.h"
#include "halvex/browser/window/shell_window_layout.h"
#include "halvex/browser/window/shell_window_neighbours.h"
#include "halvex/browser/window/shell_window_placement.h"
#include "url/gurl.h"

namespace halvex {

namespace {

// The loaded library, or null.
LibraryModel* LoadedLibrary() {
  // No library and a library still loading both come back as null, so callers need one null check
  // for the two.
  LibraryModel* library = ShellWindowNeighbours::Get()->GetLibrary();
  return library && library->loaded() ? library : nullptr;
}

// Null means either an unknown id or a library that is not loaded. Code that must treat a deleted
// space differently checks LoadedLibrary() first, as RelocateTabs does.
const LibrarySpace* FindLibrarySpace(const std::string& space_id) {
  LibraryModel* library = LoadedLibrary();
  return library ? library->FindSpace(space_id) : nullptr;
}

// A space takes the browsers of any profile when it is bound to none.
bool Accepts(const LibrarySpace* space, const std::string& profile_name) {
  // A null space accepts nothing, so the result of a failed lookup can be passed straight in and
  // counts as a mismatch. A space bound to "Profile 1" refuses a browser of "Default"; an unbound
  // one takes both.
  return space && (space->profile.empty() || space->profile == profile_name);
}

// Placeholders and tabs in the box do not count as pages of a space. Null gives false, so lookups
// can be tested without a check of their own.
bool IsRealTab(content::WebContents* contents) {
  return contents && !IsShellEmptyTab(contents) && !IsTabInBox(contents);
}

// Stored tab ids can outlive their tabs. The handle then resolves to null, and id 0 stands for no
// tab, so callers must expect a null result.
content::WebContents* ContentsOfTabId(int tab_id) {
  const tabs::TabInterface* tab =
      tab_id ? tabs::TabHandle(tab_id).Get() : nullptr;
  return tab ? tab->GetContents() : nullptr;
}

std::u16string Text(const char16_t* english, const char16_t* chinese) {
  return IsUiLanguageChinese() ? chinese : english;
}

}  // namespace

// static
std::string ShellWindow::ProfileNameOf(const Browser* browser) {
  // The last part of the profile path, such as "Default", is what gets compared with the profile
  // stored in a library space.
  return browser->profile()->GetPath().BaseName().AsUTF8Unsafe();
}

// The match depends on the kind of space: private by the space a browser shows, a bound space by
// the browser's profile, an unbound one by the space shown. Browsers that are leaving are passed
// over, so null means that one has to be opened.
ShellBrowserWindow* ShellWindow::FindBrowserForSpace(
    const std::string& space_id) const {
  if (space_id == kPrivateSpaceId) {
    for (ShellBrowserWindow* adapter : browser_windows_) {
      if (!IsLeavingBrowserWindow(adapter) &&
          adapter->space_id() == kPrivateSpaceId) {
        return adapter;
      }
    }
    return nullptr;
  }
  const LibrarySpace* space = FindLibrarySpace(space_id);
  // An id the library does not know counts as unbound, so it can still match a browser that shows
  // it.
  const bool bound = space && !space->profile.empty();
  ShellBrowserWindow* showing = nullptr;
  for (ShellBrowserWindow* adapter : browser_windows_) {
    if (IsLeavingBrowserWindow(adapter) ||
        adapter->space_id() == kPrivateSpaceId) {
      continue;
    }
    // The browser may be showing another space at this moment: for a space B bound to "Profile 1",
    // a "Profile 1" browser showing A is returned. Callers that want B on screen must set it, as
    // SwitchToSpace does.
    if (bound && ProfileNameOf(adapter->browser()) == space->profile) {
      return adapter;
    }
    if (adapter->space_id() == space_id) {
      showing = adapter;
    }
  }
  // A bound space gives null even if a browser of another profile shows it, because that browser
  // cannot hold its pages.
  return bound ? nullptr : showing;
}

std::string ShellWindow::GetActiveSpaceId() {
  return active_browser_window_ ? active_browser_window_->space_id()
                                : std::string();
}

// A browser that can show the space is reused before a new one is opened. With no such browser and
// no library record for the id, the call does nothing.
void ShellWindow::SwitchToSpace(const std::string& space_id) {
  if (ShellBrowserWindow* adapter = FindBrowserForSpace(space_id)) {
    // A window that is visible but not active is switched without asking for focus; a hidden or
    // already active one is shown active.
    SetBrowserSpace(adapter, space_id,
                    !widget_->IsVisible() || widget_->IsActive());
    return;
  }
  const LibrarySpace* space = FindLibrarySpace(space_id);
  if (!space) {
    return;
  }
  std::string profile_name = space->profile;
  // An unbound space has no profile of its own, so a new browser for it uses the profile of the
  // active one.
  if (profile_name.empty() && active_browser_window_) {
    profile_name = ProfileNameOf(active_browser_window_->browser());
  }
  OpenSpaceInProfile(space_id, profile_name, {}, 0, /*show=*/true,
                     base::DoNothing());
}

void ShellWindow::SetBrowserSpace(ShellBrowserWindow* adapter,
                                  const std::string& space_id,
                                  bool show_active) {
  // This cleanup belongs to leaving a space within the active browser. It must come before
  // SetSpaceId, since RememberActiveTabOfSpace is handed just the adapter, whose space_id() is
  // still the old one here.
  if (adapter == active_browser_window_ && space_id != adapter->space_id()) {
    toasts_.DismissHeld();
    RememberActiveTabOfSpace(adapter);
    EndCycleAndHideOverview();
    // The first click of the two-click clearing of private pages does not survive a change of
    // space, so its timer is stopped along with the flag.
    private_reset_armed_ = false;
    private_reset_timer_.Stop();
  }
  adapter->SetSpaceId(space_id);
  ActivateBrowser(adapter, show_active);
}

// The work finishes at once for a profile already loaded and later for one that must be created.
// The callback runs after a browser has been created; on the early returns it is dropped unrun, so
// callers must not wait for it.
void ShellWindow::OpenSpaceInProfile(const std::string& space_id,
                                     const std::string& profile_name,
                                     std::vector<GURL> urls,
                                     int index,
                                     bool show,
                                     ShellSpaceOpenedCallback callback) {
  ProfileManager* manager =
      g_browser_process ? g_browser_process->profile_manager() : nullptr;
  base::FilePath user_data;
  if (!manager || !base::PathService::Get(chrome::DIR_USER_DATA, &user_data)) {
    LOG(WARNING) << "halvex: no profile to open space " << space_id << " in";
    return;
  }
  const base::FilePath path =
      profile_name.empty() ? user_data : user_data.Append(profile_name);
  if (Profile* profile = manager->GetProfileByPath(path)) {
    // The direct call takes the same weak pointer as the asynchronous path, so one function with
    // one set of checks serves both.
    OpenBrowserForSpace(weak_factory_.GetWeakPtr(), space_id, std::move(urls),
                        index, show, std::move(callback), profile);
    return;
  }
  // Because the bound function is static, the weak pointer is an ordinary argument and a dead
  // window does not cancel the call. OpenBrowserForSpace has to test the pointer itself, and the
  // profile too, which is null when creation fails.
  manager->CreateProfileAsync(
      path, base::BindOnce(&ShellWindow::OpenBrowserForSpace,
                           weak_factory_.GetWeakPtr(), space_id,
                           std::move(urls), index, show, std::move(callback)));
}

// static
void ShellWindow::OpenBrowserForSpace(base::WeakPtr<ShellWindow> window,
                                      const std::string& space_id,
                                      std::vector<GURL> urls,
                                      int index,
                                      bool show,
                                      ShellSpaceOpenedCallback callback,
                                      Profile* profile) {
  // Time may have passed since the request. The window may be closing, or an earlier request may
  // have opened a browser for this space, and a second one would leave two browsers for it.
  if (!window || !profile || window->closing_ ||
      window->FindBrowserForSpace(space_id)) {
    return;
  }
  // The browser's window is built inside Browser::Create, so the target has to be in place before
  // the call. It is cleared before the null check, so a failed creation leaves nothing behind for
  // the next browser.
  SetPendingBrowserTarget(window.get(), /*new_window=*/false, space_id);
  Browser* browser = Browser::Create(Browser::CreateParams(
      Browser::TYPE_NORMAL, profile, /*user_gesture=*/true));
  ClearPendingBrowserTarget();
  if (!browser) {
    return;
  }
  // The pages are the space's from the start, so that showing the new
  // browser keeps them in front.
  for (size_t i = 0; i < urls.size(); ++i) {
    // Each page is appended, and index counts within urls: with three urls and index 1, the second
    // opens in the foreground.
    SetTabSpaceId(chrome::AddTabAt(browser, urls[i], -1,
                                   /*foreground=*/static_cast<int>(i) == index),
                  space_id);
  }
  // With no pages to open, a placeholder keeps the new browser from starting with an empty tab
  // strip.
  if (urls.empty()) {
    EnsureShellEmptyTab(browser, /*activate=*/true);
  }
  ShellBrowserWindow* adapter = ShellBrowserWindow::FromBrowser(browser);
  // The window is tested again because creating a browser and adding tabs run other code, which
  // may have ended it.
  if (adapter && show && window) {
    views::Widget* widget = window->widget();
    if (!widget->IsVisible() || widget->IsActive()) {
      adapter->Show();
    } else {
      adapter->ShowInactive();
    }
  }
  // The adapter can be null here, so callbacks must accept null.
  std::move(callback).Run(adapter);
}

// The browser follows its active page by taking over that page's space. EnsureActiveTabInSpace
// works the other way round and picks a tab to suit the browser's space.
void ShellWindow::AdoptSpaceOfActiveTab(ShellBrowserWindow* adapter,
                                        content::WebContents* page) {
  if (is_popup() || !IsRealTab(page) ||
      adapter->space_id() == kPrivateSpaceId ||
      IsShellSessionRestoreRunning() || !IsAdoptedAndStaying(adapter)) {
    return;
  }
  // A page with no stored space changes nothing here; ResolveSharedSpaces gives it the space of
  // its browser.
  const std::string page_space = GetTabSpaceIdOrEmpty(page);
  // A tab of a space bound to another profile is relocated, not adopted.
  if (page_space.empty() || !Accepts(FindLibrarySpace(page_space),
                                     ProfileNameOf(adapter->browser()))) {
    return;
  }
  if (adapter == active_browser_window_) {
    // The space is already right, so it is enough to note the page as the one
    // EnsureActiveTabInSpace should return to.
    if (page_space == adapter->space_id()) {
      last_tab_per_space_[page_space] = TabIdOf(page);
      return;
    }
    adapter->SetSpaceId(page_space);
    EndCycleAndHideOverview();
  } else {
    // A browser that is not the active one follows the page only if the page belongs to a tab and
    // the strip already holds an empty tab.
    if (!tabs::TabInterface::MaybeGetFromContents(page) ||
        FindShellEmptyTab(adapter->browser()->tab_strip_model()) ==
            TabStripModel::kNoTab) {
      return;
    }
    adapter->SetSpaceId(page_space);
  }
  // Activation waits for a task of its own, so it runs after the current call has unwound. The
  // adapter is a raw pointer and may be stale by then, which is why IsAdoptedAndStaying is asked
  // before it is dereferenced.
  base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
      base::Location("AdoptSpaceOfActiveTab", __FILE__, __LINE__),
      base::BindOnce(
          [](base::WeakPtr<ShellWindow> window, ShellBrowserWindow* adapter) {
            if (!window || window->closing_ ||
                !window->IsAdoptedAndStaying(adapter) ||
                adapter->browser()->unload_controller()->is_asking_to_close()) {
              return;
            }
            window->ActivateBrowser(adapter, /*show_active=*/false);
          },
          weak_factory_.GetWeakPtr(), adapter));
}

// Candidates are tried in order: the tab remembered for the space, the one most recently active in
// it, then a placeholder.
void ShellWindow::EnsureActiveTabInSpace(ShellBrowserWindow* adapter) {
  const std::string& space_id = adapter->space_id();
  TabStripModel* tab_strip = adapter->browser()->tab_strip_model();
  if (is_popup() || tab_strip->empty() || IsShellSessionRestoreRunning() ||
      space_id.empty()) {
    return;
  }
  content::WebContents* active = tab_strip->GetActiveWebContents();
  // An active placeholder or box tab does not end the search, so a page of the space is preferred
  // over it.
  if (IsRealTab(active) && IsTabInSpace(active, space_id)) {
    return;
  }
  // The index test matters for the remembered tab, which may still exist but sit in another
  // browser's strip by now.
  auto is_space_tab = [&](content::WebContents* contents) {
    return IsRealTab(contents) && IsTabInSpace(contents, space_id) &&
           tab_strip->GetIndexOfWebContents(contents) != TabStripModel::kNoTab;
  };
  int target = TabStripModel::kNoTab;
  auto last = last_tab_per_space_.find(space_id);
  content::WebContents* last_tab = last == last_tab_per_space_.end()
                                       ? nullptr
                                       : ContentsOfTabId(last->second);
  if (is_space_tab(last_tab)) {
    target = tab_strip->GetIndexOfWebContents(last_tab);
  } else if (content::WebContents* recent =
                 FindLastActiveSpaceTab(tab_strip, space_id)) {
    target = tab_strip->GetIndexOfWebContents(recent);
  } else {
    target = GetOrAddShellEmptyTab(adapter->browser());
  }
  if (target == TabStripModel::kNoTab || target == tab_strip->active_index()) {
    return;
  }
  // The flag is raised just for this activation, and AutoReset puts back its earlier value on
  // return, so nested calls do not clear it too soon.
  base::AutoReset<bool> keep(&keep_tab_spaces_, true);
  tab_strip->ActivateTabAt(target);
}

// Spaces already stored on the tabs come first, then the library's active space, then others that
// fit, and finally a new one. The library is used without a null check, so callers must have found
// it loaded, as ResolveSharedSpaces does.
std::string ShellWindow::ChooseSpaceForBrowser(
    ShellBrowserWindow* adapter,
    const std::string& profile_name) {
  LibraryModel* library = LoadedLibrary();
  TabStripModel* tab_strip = adapter->browser()->tab_strip_model();
  auto stored_space_of = [&](content::WebContents* contents) {
    if (!contents || IsShellEmptyTab(contents)) {
      return std::string();
    }
    const std::string space_id = GetTabSpaceIdOrEmpty(contents);
    return Accepts(library->FindSpace(space_id), profile_name) ? space_id
                                                               : std::string();
  };
  // The active tab has the first say, then the others from left to right. If it has no stored
  // space, the next tab belongs to another profile and the third to B, which fits, B is chosen.
  std::string chosen = stored_space_of(tab_strip->GetActiveWebContents());
  for (int i = 0; chosen.empty() && i < tab_strip->count(); ++i) {
    chosen = stored_space_of(tab_strip->GetWebContentsAt(i));
  }
  if (!chosen.empty()) {
    return chosen;
  }
  const LibrarySpace* active = library->FindSpace(library->active_space());
  // This asks for an exact binding, stricter than Accepts: an unbound active space is not taken
  // here because another browser may be showing it.
  if (active && active->profile == profile_name) {
    return active->id;
  }
  for (const LibrarySpace& space : library->spaces()) {
    if (space.profile == profile_name) {
      return space.id;
    }
  }
  for (const LibrarySpace& space : library->spaces()) {
    // An unbound space is taken when no browser shows it, which keeps two browsers from sharing
    // one.
    if (space.profile.empty() && !FindBrowserForSpace(space.id)) {
      return space.id;
    }
  }
  const std::u16string number =
      base::NumberToString16(library->spaces().size() + 1);
  // Binding the new space to this profile makes it pass Accepts for this browser at once. With
  // three spaces in the library it is named "Space 4".
  return library->CreateSpace(Text(u"Space ", u"空间 ") + number, profile_name,
                              "", "");
}

// Each browser gets a fitting space first, because its untagged tabs then take that space. Tabs
// that belong to another profile are left where they are, and RelocateTabs is posted to deal with
// them.
void ShellWindow::ResolveSharedSpaces() {
  LibraryModel* library = LoadedLibrary();
  // While a session restores, its browsers and tabs are still arriving: the
  // end of the restore settles their spaces.
  if (!library || IsShellSessionRestoreRunning()) {
    return;
  }
  bool relocate = false;
  // The loop runs over a copy, so a change to browser_windows_ during the calls below cannot
  // invalidate it.
  const std::vector<ShellBrowserWindow*> adapters = browser_windows_;
  for (ShellBrowserWindow* adapter : adapters) {
    if (IsLeavingBrowserWindow(adapter)) {
      continue;
    }
    TabStripModel* tab_strip = adapter->browser()->tab_strip_model();
    // Tabs of a private browser are marked private whatever they had stored, and they take no part
    // in relocation.
    if (adapter->space_id() == kPrivateSpaceId) {
      for (int i = 0; i < tab_strip->count(); ++i) {
        content::WebContents* contents = tab_strip->GetWebContentsAt(i);
        if (GetTabSpaceIdOrEmpty(contents) != kPrivateSpaceId) {
          SetTabSpaceId(contents, kPrivateSpaceId);
        }
      }
      continue;
    }
    const std::string profile_name = ProfileNameOf(adapter->browser());
    if (!Accepts(library->FindSpace(adapter->space_id()), profile_name)) {
      // This must be read before SetSpaceId overwrites it. An active browser that lost its space
      // needs RelocateTabs, which ends by activating a browser; one that had none yet does not.
      const bool had_space = !adapter->space_id().empty();
      const std::string chosen = ChooseSpaceForBrowser(adapter, profile_name);
      adapter->SetSpaceId(chosen);
      if (adapter == active_browser_window_) {
        library->SetActiveSpace(chosen);
        relocate |= had_space;
      }
    }
    for (int i = 0; i < tab_strip->count(); ++i) {
      content::WebContents* contents = tab_strip->GetWebContentsAt(i);
      // A lone placeholder belongs to no space. One that is half of a split is handled like its
      // partner, so the pair stays together.
      if (IsShellEmptyTab(contents) && !tab_strip->GetSplitPartner(i)) {
        continue;
      }
      const std::string stored = GetTabSpaceIdOrEmpty(contents);
      const bool belongs = Accepts(library->FindSpace(stored), profile_name);
      // In a "Default" browser showing A, a tab with nothing stored becomes A's, and so does a box
      // tab whose space does not fit. A page stored for B of "Profile 1" asks for relocation
      // instead, and one stored for an unbound space stays as it is.
      if (stored.empty() || (IsTabInBox(contents) && !belongs)) {
        SetTabSpaceId(contents, adapter->space_id());
      } else if (!belongs) {
        relocate = true;
      }
    }
  }
  // The flag folds repeated requests into one waiting task.
  if (relocate && !relocation_posted_) {
    relocation_posted_ = true;
    base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
        base::Location("ResolveSharedSpaces", __FILE__, __LINE__),
        base::BindOnce(&ShellWindow::RelocateTabs, weak_factory_.GetWeakPtr()));
  }
}

// Pages are reopened by address in a browser of the right profile and then closed here, since a
// page cannot change profile. The flag is cleared first, so that the ResolveSharedSpaces call at
// the end can post another round.
void ShellWindow::RelocateTabs() {
  relocation_posted_ = false;
  LibraryModel* library = LoadedLibrary();
  if (!library || closing_ || browser_shutdown::IsTryingToQuit()) {
    return;
  }
  std::string show_after;
  const std::vector<ShellBrowserWindow*> adapters = browser_windows_;
  for (ShellBrowserWindow* adapter : adapters) {
    if (IsLeavingBrowserWindow(adapter) ||
        adapter->space_id() == kPrivateSpaceId) {
      continue;
    }
    const std::string profile_name = ProfileNameOf(adapter->browser());
    TabStripModel* tab_strip = adapter->browser()->tab_strip_model();
    std::map<std::string, std::vector<GURL>> moving;
    // Tabs are remembered by id because closing shifts positions: once the tab at 2 is closed, the
    // one at 3 becomes 2.
    std::vector<int> moved_away;
    std::vector<int> orphaned;
    for (int i = 0; i < tab_strip->count(); ++i) {
      content::WebContents* contents = tab_strip->GetWebContentsAt(i);
      const bool placeholder = IsShellEmptyTab(contents);
      if ((placeholder && !tab_strip->GetSplitPartner(i)) ||
          IsTabInBox(contents)) {
        continue;
      }
      const std::string stored = GetTabSpaceIdOrEmpty(contents);
      const LibrarySpace* space = library->FindSpace(stored);
      // A tab with nothing stored is no mismatch; ResolveSharedSpaces below gives it a space.
      if (stored.empty() || Accepts(space, profile_name)) {
        continue;
      }
      // The library is known to be loaded here, so a failed lookup means that the space is not in
      // it.
      if (!space) {
        orphaned.push_back(TabIdOf(contents));
        continue;
      }
      moved_away.push_back(TabIdOf(contents));
      // A placeholder from a split closes along with its space's tabs but has no page to reopen.
      if (placeholder) {
        continue;
      }
      // The visible address covers a page still loading; the committed one is the fallback when it
      // is not valid.
      const GURL& visible = contents->GetVisibleURL();
      moving[stored].push_back(
          visible.is_valid() ? visible : contents->GetLastCommittedURL());
      // If the page in front is moving, its space is shown afterwards, so the user stays with that
      // page.
      if (adapter == active_browser_window_ && i == tab_strip->active_index()) {
        show_after = stored;
      }
    }
    for (auto& [space_id, urls] : moving) {
      // A running browser takes the pages in the background and the switch at the end brings the
      // space up. Where a browser must be opened, it shows itself, so show_after is cleared to
      // avoid a second switch.
      if (ShellBrowserWindow* target = FindBrowserForSpace(space_id)) {
        for (const GURL& url : urls) {
          SetTabSpaceId(chrome::AddTabAt(target->browser(), url, -1,
                                         /*foreground=*/false),
                        space_id);
        }
      } else if (const LibrarySpace* space = library->FindSpace(space_id)) {
        const bool show = space_id == show_after;
        OpenSpaceInProfile(space_id, space->profile, urls, 0, show,
                           base::DoNothing());
        if (show) {
          show_after.clear();
        }
      }
    }
    if (moved_away.empty() && orphaned.empty()) {
      continue;
    }
    // A browser closes when its strip runs empty, so a placeholder must exist before the tabs go.
    GetOrAddShellEmptyTab(adapter->browser());
    auto close = [tab_strip](int tab_id, uint32_t close_types) {
      const int index =
          tab_strip->GetIndexOfWebContents(ContentsOfTabId(tab_id));
      // The tab may have gone in the meantime; its id then leads to no index and nothing is
      // closed.
      if (index != TabStripModel::kNoTab) {
        tab_strip->CloseWebContentsAt(index, close_types);
      }
    };
    for (int tab_id : moved_away) {
      // These pages have been sent to another browser, so they leave no entry among the recently
      // closed tabs.
      close(tab_id, TabStripModel::CLOSE_NONE);
    }
    // Their space is gone from the library: they close the ordinary way,
    // so each one can be reopened from the recently closed tabs.
    for (int tab_id : orphaned) {
      close(tab_id, TabStripModel::CLOSE_CREATE_HISTORICAL_TAB);
    }
    if (!orphaned.empty()) {
      LOG(WARNING) << "halvex: closed " << orphaned.size()
                   << " tabs of deleted spaces";
    }
  }
  ResolveSharedSpaces();
  // The space is looked up again because the steps above may have changed the library.
  if (!show_after.empty() && library->FindSpace(show_after)) {
    SwitchToSpace(show_after);
  } else if (active_browser_window_) {
    ActivateBrowser(active_browser_window_, /*show_active=*/false);
  }
}

ShellPrivateMode ShellWindow::BuildPrivateMode() const {
  ShellPrivateMode mode;
  mode.active =
      private_mode_ || (active_browser_window_ &&
                        active_browser_window_->space_id() == kPrivateSpaceId);
  mode.confirming = private_reset_armed_;
  LibraryModel* library = LoadedLibrary();
  const std::vector<LibrarySpace> no_spaces;
  // The named empty vector gives the reference something to bind to when there is no library.
  const std::vector<LibrarySpace>& spaces =
      library ? library->spaces() : no_spaces;
  for (size_t i = 0; i < spaces.size(); ++i) {
    if (spaces[i].id == last_space_id_) {
      mode.back_index = static_cast<int32_t>(i);
    }
  }
  // If the last space is no longer in the library, the way back leads to the first. With no spaces
  // the index stays negative and the general label below is used.
  if (mode.back_index < 0 && !spaces.empty()) {
    mode.back_index = 0;
  }
  mode.title = Text(u"Private Browsing", u"隐私模式");
  mode.note = Text(
      u"No history, no favorites. Clearing it or quitting removes its pages "
      u"and sign-ins.",
      u"不记浏览历史，不能收藏。清空或退出浏览器后，这里的网页与登录都会消失"
      u"。");
  mode.reset = Text(u"Clear Private Browsing", u"清空隐私模式");
  mode.confirm = Text(u"Click Again to Clear All", u"再点一次，全部清空");
  if (mode.back_index >= 0) {
    const std::u16string& name = spaces[mode.back_index].name;
    mode.back = IsUiLanguageChinese() ? u"回到“" + name + u"”"
                                      : u"Back to “" + name + u"”";
  } else {
    mode.back = Text(u"Back to Spaces", u"回到空间");
  }
  mode.pull =
      Text(u"Keep Pulling for Private Browsing", u"继续拉，进入隐私模式");
  mode.release = Text(u"Release for Private", u"松开进入隐私模式");
  return mode;
}

// Rows keep the order of the library's spaces, which OnSpaceChosen and BuildSpacePeek rely on when
// they take an index.
std::vector<ShellSpaceRow> ShellWindow::BuildSpaceRows() const {
  std::vector<ShellSpaceRow> rows;
  LibraryModel* library = LoadedLibrary();
  if (!library) {
    return rows;
  }
  const std::string active =
      active_browser_window_ ? active_browser_window_->space_id() : "";
  for (const LibrarySpace& space : library->spaces()) {
    ShellSpaceRow row;
    row.id = space.id;
    row.name = space.name;
    row.icon = space.icon;
    row.active = space.id == active;
    row.profile = space.profile;
    row.profile_name = library->GetProfileName(space.profile_ref);
    // A profile without a name in the library is shown by its folder name.
    if (row.profile_name.empty()) {
      row.profile_name = base::UTF8ToUTF16(space.profile);
    }
    row.color = space.color;
    rows.push_back(std::move(row));
  }
  return rows;
}

void ShellWindow::UpdateSpaceRows() {
  if (is_popup()) {
    return;
  }
  mac_views_.sidebar->SetSpaceRows(BuildSpaceRows());
  mac_views_.sidebar->SetPrivateMode(BuildPrivateMode());
  UpdateSidebarRows();
  UpdateTitleAndFrame();
  if (ShellDeviceTabsLayer* layer = device_tabs_layer()) {
    layer->Refresh();
  }
}

void ShellWindow::OnSpaceChosen(size_t space_index) {
  LibraryModel* library = LoadedLibrary();
  // The index comes from rows built earlier, and the library may have shrunk since. With three
  // spaces, 0 to 2 are accepted and others are ignored.
  if (library && space_index < library->spaces().size()) {
    SwitchToSpace(library->spaces()[space_index].id);
  }
}

// The rows of a space are built without switching to it. A bad index, no library or no active
// browser gives an empty peek.
ShellSpacePeek ShellWindow::BuildSpacePeek(size_t space_index) {
  ShellSpacePeek peek;
  LibraryModel* library = LoadedLibrary();
  if (!library || space_index >= library->spaces().size() ||
      !active_browser_window_) {
    return peek;
  }
  const LibrarySpace& space = library->spaces()[space_index];
  ShellBrowserWindow* adapter = FindBrowserForSpace(space.id);
  // When no browser holds the space, the active one lends its profile for the icons, but its tab
  // strip is withheld so that its tabs are not shown as the space's.
  Browser* browser = adapter ? adapter->browser() : GetActiveBrowser();
  ShellSidebarRows rows = BuildShellSidebarRows(
      *library, space.id, adapter ? browser->tab_strip_model() : nullptr,
      GetFaviconLookup(browser->profile()), mac_views_.sidebar->CanPin());
  peek.library_collapsed = IsLibraryCollapsedInSpace(space);
  peek.entries = std::move(rows.entries);
  peek.tabs = std::move(rows.tabs);
  peek.favicons = std::move(rows.favicons);
  return peek;
}

bool ShellWindow::IsPrivateMode() const {
  // The same test sets the active field in BuildPrivateMode, so the two must change together.
  return private_mode_ ||
         (active_browser_window_ &&
          active_browser_window_->space_id() == kPrivateSpaceId);
}

// static
bool ShellWindow::IsLibraryCollapsedInSpace(const LibrarySpace& space) {
  const ShellWindowLayoutState& state = GetShellWindowLayoutState();
  auto it = state.spaces.find(space.id);
  // A space without an entry of its own follows the general collapsed setting.
  return it == state.spaces.end() ? state.library_collapsed : it->second;
}

}  // namespace halvex

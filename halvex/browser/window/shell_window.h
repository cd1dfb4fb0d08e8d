// The one kind of browser window of the product: a views widget whose
// contents are the native sidebar, pane bars, page overlay, command bar and
// overview, driven through the bridges of ShellMacViews and answering the
// views through the delegate interfaces. It adopts the platform's browsers
// through their window adapters and keeps the per-window models. A
// process-wide registry lists the live windows in creation order.
#ifndef HALVEX_BROWSER_WINDOW_SHELL_WINDOW_H_
#define HALVEX_BROWSER_WINDOW_SHELL_WINDOW_H_

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/callback_list.h"
#include "base/files/file_path.h"
#include "base/functional/callback.h"
#include "base/memory/weak_ptr.h"
#include "base/scoped_observation.h"
#include "base/task/cancelable_task_tracker.h"
#include "base/time/time.h"
#include "base/timer/timer.h"
#include "chrome/browser/picture_in_picture/picture_in_picture_window_manager.h"
#include "chrome/browser/ui/tabs/tab_strip_model_observer.h"
#include "components/prefs/pref_change_registrar.h"
#include "components/sessions/core/session_id.h"
#include "content/public/browser/keyboard_event_processing_result.h"
#include "halvex/browser/core/shell_menu_entry.h"
#include "halvex/browser/library/library_model.h"
#include "halvex/browser/ui/mac/shell_mac_views.h"
#include "halvex/browser/update/shell_update.h"
#include "halvex/browser/window/shell_autofill_bubbles.h"
#include "halvex/browser/window/shell_context_menu_additions.h"
#include "halvex/browser/window/shell_devices_layer.h"
#include "halvex/browser/window/shell_downloads.h"
#include "halvex/browser/window/shell_downloads_pulse.h"
#include "halvex/browser/window/shell_extensions_window.h"
#include "halvex/browser/window/shell_navigation_watcher.h"
#include "halvex/browser/window/shell_now_playing.h"
#include "halvex/browser/window/shell_page_dialogs.h"
#include "halvex/browser/window/shell_sidebar_rows.h"
#include "halvex/browser/window/shell_toasts.h"
#include "halvex/browser/window/shell_view_delegates.h"
#include "halvex/browser/window/shell_view_records.h"
#include "halvex/browser/window/shell_window_favorites.h"
#include "halvex/browser/window/shell_window_layout.h"
#include "halvex/browser/window/shell_zoom_watcher.h"
#include "ui/base/accelerators/accelerator.h"
#include "ui/base/page_transition_types.h"
#include "ui/views/view_observer.h"
#include "ui/views/widget/widget.h"
#include "ui/views/widget/widget_delegate.h"
#include "ui/views/widget/widget_observer.h"

class BackForwardMenuModel;
class Browser;
class GURL;
class Profile;

namespace content {
class WebContents;
}

namespace favicon_base {
struct FaviconImageResult;
}

namespace input {
struct NativeWebKeyboardEvent;
}

namespace tabs {
class TabInterface;
}

namespace views {
class ClientView;
class WebView;
}  // namespace views

namespace web_modal {
class WebContentsModalDialogHost;
}

namespace halvex {

class ShellActionAnchorView;
class ShellBoxContainerView;
class ShellBrowserWindow;
class ShellCommandBarModel;
class ShellDevtoolsDock;
class ShellFindBar;
class ShellNoticesModel;
class ShellOverview;
class ShellPageCard;
class ShellSiteInfoModel;
class ShellPageAnchorView;
class ShellPageAreaView;
class ShellPageColumnView;
class ShellRootView;
class ShellWindowPart;
struct ShellCommandBarContext;
struct ShellCommandResult;
struct ShellCommandState;
struct ShellCycleSection;
struct ShellContextMenuState;
struct ShellDownloadOrigin;
struct ShellDownloads;
struct ShellImportResult;
struct ShellSiteInfo;

class ShellWindow : public views::WidgetDelegate,
                    public views::WidgetObserver,
                    public ShellSidebarDelegate,
                    public ShellContextMenuSource,
                    public ShellToolbarDelegate,
                    public ShellCommandBarDelegate,
                    public ShellPageOverlayDelegate,
                    public views::ViewObserver,
                    public ui::AcceleratorTarget,
                    public TabStripModelObserver,
                    public LibraryModel::Observer,
                    public ShellDownloadsDelegate,
                    public ShellNoticesDelegate,
                    public ShellPageDialogWindow,
                    public ShellAutofillBubblesWindow,
                    public ShellExtensionsWindow,
                    public PictureInPictureWindowManager::Observer,
                    public ShellDeviceTabsLayer::Delegate,
                    public ShellDownloadsModel::Observer,
                    public ShellUpdateObserver {
 public:
  enum Kind { kMain = 0, kPopup = 1 };

  static constexpr char kNativeWindowProperty[] = "__HALVEX_SHELL_WINDOW__";
  static constexpr char kMainWidgetName[] = "HalvexShellWindow";
  static constexpr char kPopupWidgetName[] = "HalvexPopupWindow";
  static constexpr char kPrivateSpaceId[] = "halvex-private";
  // Width of the empty state an unpinned sidebar covers.
  static constexpr int kEmptyStateCover = 292;

  // Creates the window for `browser`, which the caller's adapter adopts
  // right after. `key` is a key to reuse (from session data) or empty.
  ShellWindow(Browser* browser, const std::string& key, int kind);
  // The same for a window that owns itself: it deletes itself soon after
  // its last browser left (a window made with the constructor is only
  // hidden then, and its caller deletes it).
  static ShellWindow* Create(Browser* browser,
                             const std::string& key,
                             int kind);
  ShellWindow(const ShellWindow&) = delete;
  ShellWindow& operator=(const ShellWindow&) = delete;
  ~ShellWindow() override;

  // The tab id of the page's tab; 0 when no tab strip holds it.
  static int TabIdOf(const content::WebContents* contents);

  // Registry.
  static ShellWindow* ForNativeWindow(views::Widget* widget);
  static ShellWindow* GetLastActive();
  static ShellWindow* FindByKey(const std::string& key);
  static std::vector<ShellWindow*> GetMainWindowsWithBrowsers();
  static std::vector<ShellWindow*> GetMainWindows();
  static std::vector<ShellWindow*> GetPopupWindows();
  // Every open window, in creation order.
  static std::vector<ShellWindow*> GetAllWindows();

  // The end of a session restore: each window's browsers take the spaces
  // of their restored tabs, the ones behind park, the held-back merge runs
  // and restored tabs off screen are told they are hidden.
  static void OnSessionRestoreDone();

  // Accessors.
  int kind() const { return kind_; }
  bool is_popup() const { return kind_ == kPopup; }
  const std::string& window_key() const { return window_key_; }
  base::Time created() const { return created_; }
  base::TimeTicks last_activated() const { return last_activated_; }
  views::Widget* widget() const { return widget_.get(); }
  const ShellMacViews& mac_views() const { return mac_views_; }
  const std::vector<ShellBrowserWindow*>& browser_windows() const {
    return browser_windows_;
  }
  ShellBrowserWindow* active_browser_window() const {
    return active_browser_window_;
  }
  // Whether a merge moved |adapter|'s tabs away and it is closing.
  bool IsLeavingBrowserWindow(const ShellBrowserWindow* adapter) const;
  ShellRootView* root_view() const { return root_view_; }
  ShellPageColumnView* page_column() const { return page_column_; }
  ShellPageAreaView* page_area() const { return page_area_; }
  ShellBoxContainerView* box_container() const { return box_container_; }
  ShellPageAnchorView* page_anchor() const { return page_anchor_; }
  ShellActionAnchorView* action_anchor() const { return action_anchor_; }
  views::WebView* left_page_view() const { return left_page_view_; }
  views::WebView* right_page_view() const { return right_page_view_; }
  views::View* sidebar_host() const { return sidebar_host_; }
  views::View* toolbar_host() const { return toolbar_host_; }
  views::View* overlay_host() const { return overlay_host_; }
  ShellToasts& toasts() { return toasts_; }
  Profile* welcome_profile() const { return welcome_profile_; }
  bool sidebar_pinned() const { return sidebar_pinned_; }
  bool library_collapsed() const { return library_collapsed_; }
  bool tabs_collapsed() const { return tabs_collapsed_; }
  bool bar_hidden() const { return bar_hidden_; }
  const gfx::Size& box_size() const { return box_size_; }
  const std::map<ui::Accelerator, int>& browser_accelerators() const {
    return browser_accelerators_;
  }
  base::WeakPtr<ShellWindow> GetWeakPtr() { return weak_factory_.GetWeakPtr(); }
  // Whether a page dialog holds `contents`'s tab modal.
  bool IsShowingTabModalUI(content::WebContents* contents) const;

  // The tab id of the page the user works in; 0 when none.
  int ActiveTabId();
  void SetBoxFocused(bool focused);

  // Frame, title and shortcuts.
  void UpdateTitleAndFrame();
  void RegisterShortcutAccelerators();

  // Refreshes and state (each coalesced where it says so).
  void ScheduleSidebarRows();
  void ScheduleNowPlaying();
  void UpdateSidebarPinned();
  void SaveLayout();
  void SetStatusText(ShellBrowserWindow* adapter, const std::u16string& text);
  void UpdateNotices();
  void UpdateFindBar(ShellBrowserWindow* adapter);
  // The page the find bar works on: the Temporary Box page while the box
  // holds the keys, else the active page.
  content::WebContents* FindTargetPage();
  // The active browser's find bar when it works on the find target page
  // (none on the placeholder page), else null.
  ShellFindBar* GetActiveFindBar();
  void ClearFindBarFolded() { find_bar_folded_ = false; }
  bool find_bar_folded() const { return find_bar_folded_; }
  gfx::Rect FocusedPaneBounds();
  // A page's key event of |adapter|'s browser before the page sees it, and
  // after the page did not use it.
  content::KeyboardEventProcessingResult PreHandleKeyboardEvent(
      ShellBrowserWindow* adapter,
      const input::NativeWebKeyboardEvent& event);
  bool HandleKeyboardEvent(ShellBrowserWindow* adapter,
                           const input::NativeWebKeyboardEvent& event);
  base::TimeTicks last_tab_key_time() const { return tab_key_focus_time_; }
  // Runs the platform command for the adapter's browser now; whether it ran.
  bool RunAcceleratorCommand(ShellBrowserWindow* adapter, int command_id);

  // Adoption: takes |adapter| in (its constructor calls it).
  void AddBrowserWindow(ShellBrowserWindow* adapter);
  // Lets |adapter| go (its destructor calls it); another adopted browser
  // becomes the active one, and a window left empty is hidden.
  void RemoveBrowserWindow(ShellBrowserWindow* adapter);
  // Makes |adapter| the active browser and shows its page; the browser it
  // replaces remembers its space's tab and parks on its placeholder.
  void ActivateBrowser(ShellBrowserWindow* adapter, bool show_active);
  // Shows the widget fully transparent and reveals it once the window is
  // ready (checked every 16 ms) or after 2 s.
  void WaitForFirstShow(bool show_active);
  // Whether the window may be revealed now.
  bool IsReadyForFirstShow() const;
  bool first_show_done() const { return revealed_; }
  // Opens the welcome card of the active browser's profile (or of the
  // welcome profile) over the window, once.
  void ShowWelcome();
  // Closes the welcome card in a posted task, then opens the command bar
  // when asked.
  void CloseWelcome(bool open_command_bar = false);
  views::Widget* welcome_widget() const { return welcome_widget_.get(); }
  bool welcome_shown() const { return !!welcome_widget_; }

  // Notices and cards: the update notices, the import card and its result
  // notice.
  void ShowImport();
  void CloseImport();
  views::Widget* import_widget() const { return import_widget_.get(); }
  bool import_shown() const { return !!import_card_; }
  // The notices the views show now.
  const std::vector<ShellNotice>& notices() const { return notices_; }
  void OnImportFinished(const ShellImportResult& result);
  void BuildUpdateNotices();
  // Any page of the window's browsers plays sound.
  bool HasAudibleTab() const;
  // ShellUpdateObserver:
  void OnShellUpdateChanged() override;
  bool waiting_for_first_show() const { return first_show_timer_.IsRunning(); }
  static constexpr base::TimeDelta kFirstShowTick = base::Microseconds(16000);
  static constexpr base::TimeDelta kFirstShowLimit = base::Seconds(2);
  // Puts |page| (may be null), or its split pair, into the two panes.
  void ShowActiveContents(content::WebContents* page);
  // The DevTools dock that shows |page| (left pane, right pane or the
  // Temporary Box card) follows the page's docked DevTools; false when no
  // dock shows it or its layout did not change.
  bool UpdateDockForContents(content::WebContents* page, bool update_contents);
  // The tab last active in each space, for returning to it.
  const std::map<std::string, int>& last_tab_per_space() const {
    return last_tab_per_space_;
  }
  // Posts one clean-up of surplus placeholder tabs, however often called
  // before it runs.
  void ScheduleEmptyTabCleanup();

  // Session data: the window's extra data for each of its browsers'
  // session windows (none for a popup window), written for the browser with
  // |session_id| after its adoption and for every browser when the bar
  // changes.
  std::map<std::string, std::string> GetSessionData() const;
  void WriteSessionData(SessionID session_id);
  void WriteBarHiddenSessionData();

  // Operations whose bodies belong to the sidebar actions, the panes, the
  // Temporary Box, the command bar and the other parts of the window.
  void UpdatePanes();
  void UpdatePaneBars();
  void UpdateSidebarRows();
  void UpdateNowPlaying();
  void UpdateTemporaryBox();
  void SyncFindBarTarget();
  void ToggleSiteInfo(int tab_id);
  // The site information panel: whether the toolbar can show it, its
  // record (with the page's notice rows), and its refresh and closing.
  bool CanShowSiteInfo();
  ShellSiteInfo BuildSiteInfo();
  void RefreshSiteInfo();
  void CloseSiteInfo();
  // Shows, moves or removes the page request card over a pane's page and
  // the scrim that covers the page while it waits.
  void UpdatePageScrim();
  // Keeps an open panel in step with its page's notices, and opens the
  // panel of a pane by itself for notices the user has not seen.
  void SyncSiteInfoWithNotices();
  void AutoOpenSiteInfoForNotices();
  // The page's per-tab watchers report a change of their signal.
  void OnCookieFlagChanged(content::WebContents* page);
  void OnReloadInfoBarChanged(content::WebContents* page);
  // Page and link context menus: the shell entries a page of the window may
  // offer, and the window's side of their actions. OpenLinkInSpace adds the
  // link as a background tab of the space's browser, opening the space
  // here first when no browser shows it (`adapter` null: look it up).
  ShellPageMenuAvailability ComputePageMenuAvailability(
      content::WebContents* contents);
  ShellContextMenuHost* GetContextMenuHost();
  // The layer over a page whose request card is shown; null when none.
  views::Widget* page_scrim() const { return page_scrim_.get(); }
  void OpenLinkInSpace(const GURL& link,
                       const std::string& space_id,
                       ShellBrowserWindow* adapter);
  void UpdateEmptyState();
  // Refresh spine and window chrome. Posts one check that no browser keeps
  // a Temporary Box page as its active tab; a page's watchers report a
  // change of its infobars or permission prompt; the command bar centres
  // over the focused pane; per-space layouts of gone spaces are dropped
  // (whether any was).
  void ScheduleBoxGuard();
  void OnPageSignalsChanged(content::WebContents* page);
  void UpdateCommandBarInsets();
  bool PruneSpaceLayouts();
  // Which coalesced refreshes are posted, and how often each ran.
  struct RefreshRuns {
    int rows = 0;
    int now_playing = 0;
    int box_guard = 0;
    int cleanup = 0;
    int library = 0;
  };
  const RefreshRuns& refresh_runs() const { return refresh_runs_; }
  bool rows_scheduled() const { return sidebar_rows_posted_; }
  bool now_playing_scheduled() const { return now_playing_posted_; }
  bool box_guard_scheduled() const { return box_guard_posted_; }
  bool cleanup_scheduled() const { return empty_tab_cleanup_posted_; }
  bool library_refresh_scheduled() const { return library_change_posted_; }
  // The favorites section of the active library space collapsed or not
  // (stored per space and applied to every window showing it).
  void SetFavoritesCollapsed(bool collapsed);
  void ApplySpaceLayout();
  bool empty_state() const { return empty_state_; }
  bool AskAboutUnfinishedDownloads();
  void UpdateDownloadButton(const ShellDownloads& downloads);
  void SetBarHidden(bool hidden);
  void SplitWithNewTab(int tab_id);
  void UpdateBarShown();
  // Shows a box page in the card; false when the tab is gone or no box
  // page.
  bool ShowBoxPage(int tab_id);
  void BoxPageToTab(int tab_id);
  void BoxPageToSplit(int tab_id);
  void OpenInBox(const std::vector<GURL>& urls);
  void CleanUpEmptyTabs();
  void ShowSpacesTip();
  void BuildSyncNotices();
  void AskToMoveRowsToSpace(std::vector<ShellRow> rows,
                            const std::string& space_id);
  void AskToRemoveFromFavorites(std::vector<ShellRow> rows, bool forced);
  void AskToOpenEntries(std::vector<ShellRow> rows, bool foreground);
  void AskToCloseRows(std::vector<ShellRow> rows, bool forced);
  void AskToDeleteSpace(const std::string& space_id);
  void BeginPrivateReset();
  void EndPrivateReset();
  // A new tab with `url` beside the active one as a split (a plain tab in
  // front where no split can be made), loaded as `transition` says.
  void OpenOnTheRight(const GURL& url,
                      ui::PageTransition transition = ui::PAGE_TRANSITION_LINK);
  void RemoveLibraryNode(const ShellRow& entry_row);
  void ConfirmClearPrivateBrowsing();
  void MoveRowsAndShowToast(const std::vector<ShellRow>& rows,
                            const std::string& space_id);
  void ToggleOverview();
  void StepCycle(bool all_spaces, int step);
  // Brings a tab of this window forward, switching the space when needed;
  // false for a tab that is gone, elsewhere or in a retiring browser.
  bool GoToTab(int tab_id);
  void ShowCycleTip();
  void TryCloseWindow();
  // Hands the active browser's downloads to the sidebar and the page
  // overlay, with a pulse and the origins of new downloads when a group of
  // the same profile grew.
  void UpdateDownloads();
  // Where a download that just started came from on screen; the next
  // pulse takes it.
  void AddDownloadOrigin(const ShellDownloadOrigin& origin);
  bool download_button_hint_shown() const { return button_hint_shown_; }
  void set_download_button_hint_shown(bool shown) {
    button_hint_shown_ = shown;
  }
  void ResolveSharedSpaces();
  void UpdateSpaceRows();
  void ScheduleBrowserMerge();
  void OpenWaitingLinksSoon();

  // Opening rows and favorites actions (shell_window_opening.cc,
  // shell_window_favorites.cc). Favorites are made only in the space of the
  // active browser, outside private mode: FavoriteTargetSpaceId is that
  // space, empty when none may take favorites.
  std::string FavoriteTargetSpaceId();
  // Opens a favorite of `space_id` in that space, bringing the space's
  // browser here first; `tab_id` is the favorite's open tab (0: none).
  void OpenFavorite(const std::string& space_id,
                    const std::string& entry_id,
                    int tab_id);
  // Moving rows between favorites, tabs and spaces
  // (shell_window_moves.cc); they move into FavoriteTargetSpaceId.
  // Moves the tab (with its split partner) to the space's browser of this
  // window at `index` (-1: the end); the moved tab's id there (new when it
  // was reopened in another profile), 0 when nothing moved.
  int MoveTabToSpace(int tab_id,
                     const std::string& space_id,
                     int index,
                     bool activate);
  // Refiles the node (and its subtree) into the space, taking its open tabs
  // along where they can follow; true when the node is in that space.
  bool MoveEntryToSpace(const std::string& node_id,
                        const std::string& space_id);
  // The rows without those inside a folder that is among the rows.
  std::vector<ShellRow> DropNestedRows(const std::string& space_id,
                                       const std::vector<ShellRow>& rows);
  // The active strip's index of each Open Tabs row, in row order.
  std::vector<int> OpenTabStripIndexes();
  // Makes the tab a favorite under `parent_id` at `index` (negative or past
  // the end: at the end) titled `title` (empty: the page's title) and links
  // the tab to it. Returns the favorite's position among its parent's
  // children (never negative), or -1 when nothing was added.
  int AddTabAsFavorite(int tab_id,
                       const std::string& parent_id,
                       int index,
                       const std::u16string& title);
  // Removes the row's entry or folder; the active browser's tabs of every
  // entry removed stay open, unlinked.
  void RemoveFavoriteAndUnlinkTabs(const ShellRow& row);
  void ShowRemovedFromFavoritesToast(std::vector<ShellEntryToOpen> records);
  // A new first folder of the active space holding the active space's open
  // tabs that are not favorites yet; whether a folder was made.
  bool SaveOpenTabsToFolder();

  // Tab rows and splits (shell_window_tab_rows.cc). Pairs the active tab
  // with the row's page (opened when needed), the row's page on the right.
  void OpenBesideActiveTab(const ShellRow& row);
  // The row's tab id, or a new background tab for the row's entry (or
  // `url` for a row without one); 0 when none.
  int OpenRowAsTab(const ShellRow& row, const GURL& url);
  // The page of a tab of this window's browsers; null for an unknown or
  // closed tab and for a tab of another window.
  content::WebContents* FindWindowPage(int tab_id) const;
  // Closes the picture-in-picture window when it shows `page`, else asks
  // the page's media session to enter picture in picture.
  static void TogglePictureInPictureOf(content::WebContents* page);

  // Temporary Box (shell_window_box.cc). Shows `contents` in the box when
  // it is a box page of this window.
  void ShowBoxPageForContents(content::WebContents* contents);
  // A link from another application; false when the window refuses it.
  bool OpenLinkInBox(const GURL& url);
  // Clears the box mark and gives the page its browser's space.
  void TakeTabOutOfBox(content::WebContents* contents);
  void ShowTemporaryBoxTip();
  // A tip toast over the page with that tab id (0: the page the user works
  // in), with a "Learn More" button that opens the topic's help page in
  // the box.
  void ShowTip(const std::u16string& text, std::string_view topic, int tab_id);
  // The window menu's tab list with its Temporary Box section.
  std::vector<ShellMenuEntry> BuildTabsMenu();
  int box_state() const { return box_state_; }
  int box_tab() const { return box_tab_; }
  // The open card with a page, in widget coordinates; else empty.
  const gfx::Rect& box_card_in_window() const { return box_card_; }
  // The page the card's web view shows, or null.
  content::WebContents* GetBoxShownPage() const;

  // Spaces. The base name of the browser's profile directory.
  static std::string ProfileNameOf(const Browser* browser);
  // The adopted, staying browser that shows `space_id`: for a space bound
  // to a profile the browser of that profile, else the last one showing
  // it; null when none.
  ShellBrowserWindow* FindBrowserForSpace(const std::string& space_id) const;
  // Shows the space in this window, opening a browser of its profile when
  // no browser here can show it; an unknown space changes nothing.
  void SwitchToSpace(const std::string& space_id);
  void SetBrowserSpace(ShellBrowserWindow* adapter,
                       const std::string& space_id,
                       bool show_active);
  // Loads the profile (the base name of a folder in the user-data folder)
  // and opens a browser for the space in this window with `urls`, the one
  // at `index` in front; `callback` hears of the new browser's adapter.
  using ShellSpaceOpenedCallback =
      base::OnceCallback<void(ShellBrowserWindow*)>;
  void OpenSpaceInProfile(const std::string& space_id,
                          const std::string& profile_name,
                          std::vector<GURL> urls,
                          int index,
                          bool show,
                          ShellSpaceOpenedCallback callback);
  static void OpenBrowserForSpace(base::WeakPtr<ShellWindow> window,
                                  const std::string& space_id,
                                  std::vector<GURL> urls,
                                  int index,
                                  bool show,
                                  ShellSpaceOpenedCallback callback,
                                  Profile* profile);
  // The browser takes the space of its newly active page.
  void AdoptSpaceOfActiveTab(ShellBrowserWindow* adapter,
                             content::WebContents* page);
  // Brings a tab of the adapter's space to the front: the space's last tab,
  // else its most recent one, else the placeholder.
  void EnsureActiveTabInSpace(ShellBrowserWindow* adapter);
  bool keep_tab_spaces() const { return keep_tab_spaces_; }
  bool IsPrivateMode() const;
  static bool IsLibraryCollapsedInSpace(const LibrarySpace& space);
  std::vector<ShellSpaceRow> BuildSpaceRows() const;
  ShellPrivateMode BuildPrivateMode() const;

  // Keys. Runs the browser's shortcut `id`; whether it was handled.
  bool RunShortcut(std::string_view id);
  // A shortcut's key, or Esc ending tab cycling; whether it was used.
  bool HandleShortcutKey(const ui::Accelerator& accelerator);
  // Shows the library space `step` places from the active one (no
  // wrapping; from outside the list +1 is the first, -1 the last).
  void SwitchSpaceBy(int step);

  // Space forms. Whether `icon` is "symbol:" and one of the space symbols.
  static bool IsValidSpaceIconSpec(std::string_view icon);
  // "Space N" (or its Chinese form) for the first N from the number of
  // spaces plus one that no space is named.
  static std::u16string ChooseNewSpaceName(const LibraryModel& library);
  // The platform's local profiles in display order.
  static std::vector<ShellNewSpaceProfile> ListLocalProfiles();

  // One browser per profile, and closing. Moves every tab of `source`
  // (splits as pairs; a lone placeholder stays) to the end of `target`;
  // false when they share a strip, differ in profile or a move failed.
  // `moved`, when given, counts the tabs that moved.
  bool MoveAllTabs(ShellBrowserWindow* source,
                   ShellBrowserWindow* target,
                   int* moved = nullptr);
  // The close question for `lost_tabs` tabs outside Favorites, with the
  // merge button when `can_merge`.
  static ShellConfirmRequest BuildCloseWindowQuestion(int lost_tabs,
                                                      bool can_merge);
  // Whether it asked the close question (the close then waits).
  bool ConfirmCloseWindow();
  // Shows `request` on the window's one confirmation panel; `answer` hears
  // the answer. A second question while one is shown is refused at once.
  // A panel that cannot show answers `agree_when_unshown` at once.
  void ShowConfirmPanel(const ShellConfirmRequest& request,
                        base::OnceCallback<void(bool)> answer,
                        bool agree_when_unshown = true);
  // Moves this window's tabs into the most recently active other main
  // window, then closes this one.
  void MergeIntoAnotherWindow();
  ShellBrowserWindow* FindPrivateBrowser() const;
  // Private space (shell_window_private.cc). Closes the adapter's private
  // browser alone and at once, without asking its pages: the private
  // space is being cleared.
  void ClosePrivateBrowserForReset(ShellBrowserWindow* adapter);
  // The question asked before `count` unfinished downloads are cancelled:
  // by quitting, or (`private_downloads`) by clearing the private space.
  static ShellConfirmRequest BuildUnfinishedDownloadsConfirm(
      int count,
      bool private_downloads);
  // Shows the downloads list in the pinned sidebar, else the page
  // overlay's downloads panel.
  void ShowDownloadsList();
  ShellWindow* FindMergeTarget() const;
  bool close_confirmed() const { return close_confirmed_; }
  // Tests of placement and adoption keep several browsers of one profile
  // in a window; they turn the posted merge off.
  static void SetBrowserMergeEnabledForTesting(bool enabled);
  bool closing() const { return closing_; }

  // Row icons: the stored icon of a page of `profile`, answered from the
  // window's cache at once; a URL not asked for yet is looked up once in
  // the background and its arrival rebuilds the rows (arrivals within
  // 50 ms share one rebuild).
  gfx::Image FaviconForUrl(Profile* profile, const GURL& url);
  // FaviconForUrl bound to `profile`, for building rows of its browser.
  ShellFaviconLookup GetFaviconLookup(Profile* profile);
  // The rows last sent to the sidebar.
  const std::vector<ShellRow>& entry_rows() const { return entry_rows_; }
  const std::vector<ShellRow>& tab_rows() const { return tab_rows_; }

  // Sidebar menus: the window state a menu reads, and the window's host
  // of the platform's tab-modal dialogs (null when none was made).
  ShellContextMenuState BuildContextMenuState(const ShellMenuTarget& target);
  // Context-menu commands (shell_window_menu_commands.cc). The ids of the
  // active space's tabs other than the row's and its split partner's
  // (mode 0), or of the tab rows below the row (mode 1); closing them; the
  // favorites of a folder row at any depth.
  std::vector<int> SpaceTabIdsForRow(const ShellRow& row, int mode);
  void CloseTabsOfRow(const ShellRow& row, int mode);
  std::vector<ShellRow> FolderEntryRows(const std::string& entry_id);
  // A download menu's command on the download with that id; false for a
  // command that is not a download command.
  bool RunDownloadMenuCommand(uint64_t download_id,
                              const std::string& command_id);
  // The download with that id as the window's list shows it; none for an
  // id that is unknown or of a profile this window does not show.
  std::optional<ShellDownloadItem> FindShownDownload(uint64_t download_id);

  // Downloads (shell_window_downloads.cc). The platform's questions before
  // a browser closes or the application quits with downloads running (no
  // answer: the platform asks itself; true: keep running).
  void ConfirmCloseWithDownloads(int download_count,
                                 base::OnceCallback<void(bool)> callback);
  static std::optional<bool> ConfirmQuitWithDownloads(int count);
  // The window the quit question is asked in: the main window with a
  // browser that was activated last (the later one in the registry on a
  // tie), else the first main window; null when none.
  static ShellWindow* ChooseQuitWindow();
  // Joins the downloads model's observers.
  void ObserveDownloads();
  // ShellDownloadsModel::Observer:
  void OnDownloadsChanged() override;
  void OnDownloadStarted(content::WebContents* initiator,
                         base::Time started) override;
  bool downloads_button_faded() const { return downloads_button_faded_; }
  void ClearDownloadsButtonFaded() { downloads_button_faded_ = false; }
  bool downloads_button_timer_running() const {
    return downloads_button_timer_.IsRunning();
  }
  bool downloads_list_shown() const { return downloads_list_shown_; }
  // The origins collected for the next downloads update.
  const std::vector<ShellDownloadOrigin>& download_origins() const {
    return pending_download_origins_;
  }
  web_modal::WebContentsModalDialogHost* GetModalDialogHost();

  // Confirmation protocol: stores `answer` under a new id, shows the
  // question, and forgets the answer again when it could not be shown.
  // Returns the id, or 0 when nothing was shown.
  int AskConfirmation(ShellSidebarConfirmation question,
                      base::OnceClosure answer);

  // views::WidgetDelegate:
  std::u16string GetWindowTitle() const override;

  // views::WidgetDelegate (widget part):
  bool ShouldSaveWindowPlacement() const override;
  void SaveWindowPlacement(const gfx::Rect& bounds,
                           ui::WindowShowState show_state) override;
  std::unique_ptr<views::ClientView> CreateClientView(
      views::Widget* widget) override;

  // views::WidgetObserver:
  void OnWidgetActivationChanged(views::Widget* widget, bool active) override;
  void OnWidgetVisibilityChanged(views::Widget* widget, bool visible) override;
  void OnWidgetShowStateChanged(views::Widget* widget) override;
  void OnWidgetBoundsChanged(views::Widget* widget,
                             const gfx::Rect& new_bounds) override;

  // views::ViewObserver:
  void OnViewBoundsChanged(views::View* view) override;

  // PictureInPictureWindowManager::Observer:
  void OnEnterPictureInPicture() override;
  void OnExitPictureInPicture() override;

  // The widget part. The client view's hit test, in widget coordinates.
  int NonClientHitTest(const gfx::Point& point);
  void OnPictureInPictureLeft();
  // Whether `page` is (or left less than a second ago) the page this
  // window saw enter picture-in-picture.
  bool IsInPictureInPicture(content::WebContents* page) const;
  void ApplyFullscreenState();
  bool fullscreen() const { return fullscreen_; }
  // The largest welcome and import cards.
  static constexpr gfx::Size kWelcomeCardLimit{760, 460};
  static constexpr gfx::Size kImportCardLimit{560, 500};
  // A card of `limit` size at most, 16 points inside `window` on each side,
  // centred in it.
  static gfx::Rect CenteredCardBounds(const gfx::Rect& window,
                                      const gfx::Size& limit);
  // The Temporary Box page while the box is open outside full screen.
  content::WebContents* OpenBoxPage() const;
  // What the adopted browsers' tab strips report: a new active tab, a tab
  // leaving for another strip, a split's change, and the whole change
  // (insertions resolve the spaces). DevTools docking is
  // UpdateDockForContents above.
  void OnActiveTabChanged(ShellBrowserWindow* adapter,
                          content::WebContents* old_page,
                          content::WebContents* new_page);
  void OnTabDetached(ShellBrowserWindow* adapter, content::WebContents* page);
  void HandleTabStripChange(TabStripModel* tab_strip_model,
                            const TabStripModelChange& change,
                            const TabStripSelectionChange& selection);
  bool restore_page_focus() const { return restore_page_focus_; }

  // ShellSidebarDelegate:
  void OnSpaceChosen(size_t space_index) override;
  ShellSpacePeek BuildSpacePeek(size_t space_index) override;
  void OnNewSpaceRequested() override;
  void OnSpaceFormDone(const ShellSpaceFormResult& result) override;
  ShellContextMenuSource* GetMenuSource() override;
  void OnEditSpaceRequested(size_t space_index) override;
  void OnManageSpacesRequested() override;
  void OnRowClicked(const ShellRow& row) override;
  void ReturnKeysToPage() override;
  bool TakeTabKeyFocus() override;
  void OnDeleteRowsPressed(const std::vector<ShellRow>& rows) override;
  void CloseRow(const ShellRow& row) override;
  void OnNewTabClicked() override;
  void AddTabToFavorites(const ShellRow& tab_row) override;
  void RemoveFromFavorites(const ShellRow& entry_row) override;
  void ReturnToEntry(const ShellRow& row) override;
  void UpdateEntryFromTab(const ShellRow& row) override;
  void ReloadRow(const ShellRow& row) override;
  void ToggleRowMuted(const ShellRow& row) override;
  void ToggleRowPictureInPicture(const ShellRow& row) override;
  void GoToNowPlaying(int tab_id) override;
  void ToggleNowPlayingPaused(int tab_id) override;
  void ToggleNowPlayingPictureInPicture(int tab_id) override;
  void AddFolder(const std::string& parent_folder_id, int index) override;
  void MoveEntries(const std::vector<ShellRow>& rows,
                   const std::string& parent_id,
                   int index) override;
  void MoveTabs(const std::vector<int>& tab_ids, int index) override;
  void MoveRowsIntoTabs(const std::vector<ShellRow>& rows, int index) override;
  void DropForSplit(const ShellRow& dragged_row,
                    const std::u16string& dropped_url,
                    const ShellRow& target_row) override;
  void MoveRowsToSpace(const std::vector<ShellRow>& rows,
                       const std::string& space_id) override;
  void AddDroppedUrl(const std::u16string& url_text,
                     const std::u16string& title,
                     bool into_favorites,
                     const std::string& parent_id,
                     int index) override;
  void RenameRow(const ShellRow& row, const std::u16string& title) override;
  void EditEntry(const ShellRow& row,
                 const std::u16string& title,
                 const std::u16string& url_text) override;
  void OpenEntry(const ShellRow& row, int how) override;
  void CopyRowUrls(const std::vector<ShellRow>& rows) override;
  void ApplyRowAction(const ShellRow& row, int action) override;
  void AddRowsToFavorites(const std::vector<ShellRow>& rows) override;
  void RemoveRowsFromFavorites(const std::vector<ShellRow>& rows) override;
  void CloseRows(const std::vector<ShellRow>& rows) override;
  void NewFolderWithRows(const std::vector<ShellRow>& rows) override;
  void CombineIntoSplit(const ShellRow& first, const ShellRow& second) override;
  void SetSidebarPinned(bool pinned) override;
  void OnSectionClicked(int section) override;
  void ToggleDeviceLayer() override;
  void CloseDeviceLayer() override;
  void OnDeviceLayerEscape() override;
  void ToggleDeviceLayerHeight() override;
  void OnDeviceRowActivated(const std::string& row_id,
                            bool background) override;
  void OnDeviceRowChecked(const std::string& row_id) override;
  void OnDeviceRowCommand(const std::string& row_id, int command) override;
  void ToggleDeviceSelection() override;
  void OpenPickedDeviceTabs() override;
  void SavePickedDeviceTabs() override;
  void OpenDeviceSyncSettings() override;
  void EnterPrivateSpace() override;
  void LeavePrivateSpace() override;
  void OnPrivateResetClicked() override;
  bool OnSidebarEscape() override;

  // ShellContextMenuSource:
  std::vector<ShellContextMenuItem> BuildMenu(
      const ShellMenuTarget& target) override;
  void RunMenuCommand(const ShellMenuTarget& target,
                      const std::string& command_id,
                      const std::string& value) override;
  void OnConfirmationAnswered(int id, bool confirmed) override;

  // ShellToolbarDelegate:
  void OnPaneNavigate(int tab_id, int action) override;
  std::vector<ShellHistoryMenuItem> GetHistoryMenu(int tab_id,
                                                   bool forward) override;
  void OnHistoryItemChosen(size_t index, int event_flags) override;
  void OnAddressClicked(int tab_id) override;
  void OnPaneAction(int tab_id, int action) override;
  ShellExtensionsMenu GetExtensionsMenu(int tab_id) override;
  void OnExtensionsMenuAction(int tab_id,
                              int action,
                              const std::string& extension_id) override;
  void PinExtension(const std::string& extension_id) override;
  void OpenExtensionsPage(const std::string& extension_id) override;
  bool OnInstalledBubbleClosed(const std::string& extension_id,
                               bool by_user) override;
  void OnExtensionButtonClicked(int tab_id,
                                const std::string& extension_id,
                                bool from_menu,
                                const gfx::Rect& anchor) override;
  void OnExtensionButtonMenu(int tab_id,
                             const std::string& extension_id,
                             bool from_menu,
                             const gfx::Rect& anchor) override;
  void OnSidebarPinRequested() override;
  void OnSavePromptAnswered(int tab_id, int answer, int row) override;
  void OnSiteInfoAction(int tab_id,
                        const std::string& row_id,
                        int action,
                        int value,
                        int extra) override;
  void OnSiteInfoClosed(int tab_id) override;
  void OnPageRequestAnswered(int tab_id, int choice) override;
  void OnPageRequestClosed(int tab_id) override;

  // ShellCommandBarDelegate:
  void OnCommandBarTextChanged(const std::u16string& text,
                               int mode,
                               bool composing) override;
  void OnCommandBarResultChosen(const ShellCommandResult& result,
                                int mode,
                                int disposition) override;
  void OnCommandBarDismissed() override;
  void OnCommandBarBack() override;
  void OnCommandBarRowActionsRequested(
      const ShellCommandResult& result) override;

  // ShellPageOverlayDelegate:
  void OnBoxAction(int action, int tab_id) override;
  void OnBoxCardMoved(const gfx::Size& wanted_size, bool done) override;
  void OnBoxFolding(bool folding) override;
  void OnZoomNoticeAction(int tab_id, int action) override;
  void OnFindTextChanged(const std::u16string& text) override;
  void OnFindNext(bool forward) override;
  void OnFindBarClosed() override;
  void OnFindBarFolded(bool folded) override;
  void OnToastAction(int serial) override;
  void OnToastHovered(int serial, bool hovered) override;
  void OnToastShown(int serial) override;
  void OnPageDrop(int zone_kind,
                  const std::vector<ShellRow>& rows,
                  const std::u16string& url_text) override;
  void ReturnKeysFromOverlay(int reason) override;

  // ui::AcceleratorTarget:
  bool AcceleratorPressed(const ui::Accelerator& accelerator) override;
  bool CanHandleAccelerators() const override;

  // TabStripModelObserver:
  void OnSplitTabChanged(TabStripModel* tab_strip_model, int split_id) override;
  void OnTabStripModelChanged(
      TabStripModel* tab_strip_model,
      const TabStripModelChange& change,
      const TabStripSelectionChange& selection) override;
  void TabChangedAt(content::WebContents* contents,
                    int index,
                    TabChangeType change_type) override;

  // LibraryModel::Observer:
  void OnLibraryChanged() override;

  // ShellDownloadsDelegate:
  void OpenDownload(uint64_t id) override;
  void ShowDownloadInFolder(uint64_t id) override;
  void RetryDownload(uint64_t id) override;
  void CancelDownload(uint64_t id) override;
  void PauseDownload(uint64_t id) override;
  void ResumeDownload(uint64_t id) override;
  void KeepDownload(uint64_t id) override;
  void DiscardDownload(uint64_t id) override;
  void RemoveDownload(uint64_t id) override;
  void ClearFinishedDownloads() override;
  void ToggleDownloadGroup(const std::string& group_id) override;
  void ShowAllDownloads() override;
  void MarkDownloadsSeen() override;
  void SetDownloadsListShown(bool shown) override;
  void OnDownloadsConfirmAnswered(bool confirmed) override;
  void OnDownloadsConfirmMerge() override;
  void ResumeAllDownloads() override;

  // ShellNoticesDelegate:
  void PressNoticeButton(const std::string& notice_id,
                         int button_index) override;
  void OpenNoticeLink(const std::string& notice_id) override;
  void CloseNotice(const std::string& notice_id) override;
  void SetNoticesExpanded(bool expanded) override;
  void OnNoticeBellClicked() override;

  // ShellPageDialogWindow:
  std::vector<content::WebContents*> GetVisiblePageContents() override;
  bool MayPageDialogTakeKeys(content::WebContents* contents) override;
  bool IsWidgetActive() override;
  bool IsWidgetVisible() override;
  gfx::NativeWindow GetNativeWindow() override;
  ShellPageDialogHost* GetPageDialogHost() override;
  bool RevealBoxPage(content::WebContents* contents) override;
  base::ScopedClosureRunner ShowTabModalUI(
      content::WebContents* contents) override;

  // ShellAutofillBubblesWindow:
  std::optional<gfx::Rect> GetBubbleAnchor(
      content::WebContents* contents) override;
  bool HasToolbarBridge() override;
  void ShowSavePrompt(const ShellSavePrompt& prompt,
                      const gfx::Rect& anchor) override;
  void CloseSavePrompt(int tab_id) override;
  std::optional<int> GetShownSavePromptTab() override;

  // ShellExtensionsWindow:
  bool IsExtensionsAdapterActive(
      const ShellBrowserWindow* adapter) const override;
  views::Widget* GetExtensionsWidget() const override;
  views::View* GetExtensionsPageView() const override;
  void OnExtensionsChanged(ShellBrowserWindow* adapter) override;
  void CloseExtensionsMenu(ShellBrowserWindow* adapter) override;
  void ShowExtensionInstalled(ShellBrowserWindow* adapter,
                              const ShellExtensionInstalledInfo& info) override;
  bool ShowExtensionInstallConfirm(
      ShellBrowserWindow* adapter,
      const ShellExtensionConfirm& confirm) override;
  void CloseExtensionInstalled(ShellBrowserWindow* adapter) override;
  void UpdateExtensionShortcuts() override;
  // Runs an extension shortcut on the active browser's extensions; whether
  // it ran.
  bool RunExtensionShortcut(const ui::Accelerator& accelerator);

  // Panes. The active browser's active page (without an active browser,
  // the first pane's); whether the second pane is the one the user works
  // in, and its page view; the state of a page's site information button
  // (4, cookies blocked, only `with_cookies`).
  content::WebContents* ActivePage() const;
  bool IsSecondPaneFocused() const;
  views::WebView* FocusedPaneView() const;
  int PageNoticeState(content::WebContents* page, bool with_cookies);
  // Appends the bar of the pane of `dock` that shows `page`.
  void BuildPaneBar(content::WebContents* page,
                    ShellDevtoolsDock* dock,
                    bool first,
                    std::vector<ShellPaneBar>* bars);
  void BuildPopupBar();
  void BuildSplitPanes();
  // The main window a popup's page can move into, or null.
  ShellWindow* FindMoveToTabsTarget();
  void MovePageIntoBox(int tab_id);
  // The page area shows one pane or the two halves of a split.
  void ApplySplitLayout(bool split);
  void FocusPane(int tab_id) override;
  void OnMoveToTabsClicked(int tab_id) override;
  const BackForwardMenuModel* history_menu() const {
    return history_menu_.get();
  }

  // Keys. The page the keyboard works in (the Temporary Box page while it
  // holds the keys, else the focused pane's), whether that page records a
  // shortcut that the accelerator would run, and the picture-in-picture
  // shortcut.
  content::WebContents* KeyboardTargetPage() const;
  bool IsRecordingShortcutFor(const ui::Accelerator& accelerator) const;
  void TogglePictureInPicture();

  // Overlays. Runs a toast's key (plain Esc dismisses a held toast,
  // Shift+Command+Return runs its action); whether it was used.
  bool HandleToastKey(const ui::Accelerator& accelerator);
  // Whether a shown toast may take keys now.
  bool ToastMayTakeKeys();
  // Stores (or, without a value, removes) one of the window's own notices
  // under `notice_id`, in the order first stored; whether it changed.
  bool SetWindowNotice(const std::string& notice_id,
                       std::optional<ShellNotice> notice);
  // Removes one of the window's own notices and shows the rest.
  void RemoveNotice(const std::string& notice_id);
  bool notices_expanded() const { return notices_expanded_; }
  // ShellDeviceTabsLayer::Delegate:
  std::string GetActiveSpaceId() override;
  int OpenUrl(const GURL& url, bool background) override;
  bool ShowOpenedTab(int tab_id, bool background) override;
  void RevealEntry(const std::string& entry_id) override;
  void OpenSyncSettings() override;
  void SetDeviceLayer(const ShellDeviceLayer& layer) override;
  // The window's devices layer, when it is the product's.
  ShellDeviceTabsLayer* device_tabs_layer();

  // Tab cycling and the overview.
  // The window's overview, when it is the product's.
  ShellOverview* overview();
  // Ends a cycle where it is and hides the overview through its model, so
  // that the model forgets its target and thumbnails with it (straight on
  // the native overview when the window has no model).
  void EndCycleAndHideOverview();
  std::vector<ShellCycleSection> CollectCycleTargets(bool all_spaces);
  // Ends a cycle by going to its target.
  void CommitCycle();
  // Every 40 ms of a cycle: commits once Control is released.
  void CycleTick();
  // What the overview reports: a chosen card, or a dismissal.
  void OnOverviewCardChosen(int tab_id);
  void OnOverviewDismissed();
  // The platform's next- and previous-tab commands; false for others.
  bool RunTabSelectionCommand(Browser* browser, int command_id);

  // Commands and the command bar (shell_window_commands.cc,
  // shell_window_command_bar.cc).
  // The platform's command for the adapter's browser, before the platform
  // runs it: true when the window handled it. The Browser form looks the
  // adapter up.
  bool ExecuteBrowserCommand(ShellBrowserWindow* adapter, int command_id);
  bool ExecuteBrowserCommand(Browser* browser, int command_id);
  // Back, forward and reload for the Temporary Box page holding the keys,
  // and a popup window's address copy.
  bool ExecuteBoxPageCommand(ShellBrowserWindow* adapter, int command_id);
  bool IsCommandEnabled(int command_id);
  // Moves the keyboard to the next (+1) or previous (-1) focus stop.
  void CycleFocus(int direction);
  void FocusContents(content::WebContents* contents);
  void FocusOtherPane();
  views::WebView* FocusedPaneHost() const;
  content::WebContents* FocusedBoxPage() const;
  void FavoriteActiveTab();
  void OpenInternalPage(const std::string& host, const std::string& path);
  void SetCaretBrowsing(Profile* profile, bool enabled);
  void NewWindowInCurrentSpace();
  void NewPrivateWindow();
  // A new window of `profile` showing `space_id`, with its placeholder tab
  // in front; null when none opened.
  static ShellWindow* OpenNewWindow(Profile* profile,
                                    const std::string& space_id);
  // The Temporary Box pages of every adopted browser, in adoption and tab
  // order.
  std::vector<tabs::TabInterface*> BoxPages() const;
  // Runs the platform command on the adapter's browser now.
  void RunBrowserCommand(ShellBrowserWindow* adapter, int command_id);
  // Opens the bar in `mode` (0 search or open, 1 edit the target's address,
  // 2 fill the target placeholder of a split) with `text`, acting on the
  // tab `tab_id` (0: none).
  void ShowCommandBar(int mode, const std::u16string& text, int tab_id);
  void EditAddress();
  void CopyPopupAddress();
  int CommandTargetTabId();
  ShellCommandState BuildCommandState();
  GURL CommandResultUrl(const ShellCommandResult& result);
  // The strip and index of a live tab; false when it is gone.
  bool FindTabById(int tab_id, TabStripModel** tab_strip, int* index) const;
  // Runs a command-table command on the result's page.
  void RunShellCommand(const ShellCommandResult& result);
  ShellRow RowForCommandPage(const ShellCommandResult& result,
                             content::WebContents* page);
  void RunRowAction(const ShellCommandResult& action,
                    const ShellCommandResult& subject);
  void OpenInSplit(const GURL& url);
  int command_bar_mode() const { return command_bar_mode_; }
  int command_bar_target() const { return command_bar_tab_; }
  // The window's command bar model, when it is the product's.
  ShellCommandBarModel* command_bar_model();
  bool cycling() const { return cycling_; }
  bool cycle_timer_running() const { return cycle_timer_.IsRunning(); }
  bool cycle_tip_armed() const { return cycle_tip_armed_; }

  // Test seams for the parts of the window built elsewhere: adoption adds
  // adapters (never dereferenced by the registry) and full screen is the
  // widget observer's.
  void SetBrowserWindowsForTesting(std::vector<ShellBrowserWindow*> adapters);
  void SetFullscreenForTesting(bool fullscreen) { fullscreen_ = fullscreen; }
  void SetPinOverrideForTesting(bool active, bool value);
  void SetConfirmCallbackForTesting(base::OnceCallback<void(bool)> callback);
  void SetToastKeysForTesting(int serial, int tab_id, int target);
  void SetEmptyStateForTesting(bool shown) { empty_state_ = shown; }
  void SetRevealedForTesting(bool revealed) { revealed_ = revealed; }
  // The toast-key rule of TabChangedAt for a changed tab with that id whose
  // page has the last committed entry with that unique id (0: none).
  void ApplyTabChangeToToastKeys(int tab_id, int last_committed_unique_id);
  int toast_key_serial() const { return toast_key_serial_; }
  ShellZoomWatcher& zoom_watcher() { return zoom_watcher_; }
  void SetLeavingBrowserWindowsForTesting(
      std::vector<ShellBrowserWindow*> leaving) {
    leaving_browser_windows_ = std::move(leaving);
  }
  void SetClosingForTesting(bool closing) { closing_ = closing; }
  void SetCommandBarTabForTesting(int tab_id) { command_bar_tab_ = tab_id; }
  ShellNavigationWatcher& left_watcher() { return left_watcher_; }
  ShellNavigationWatcher& right_watcher() { return right_watcher_; }
  ShellNavigationWatcher& box_watcher() { return box_watcher_; }
  void SetBoxCardForTesting(const gfx::Rect& card) { box_card_ = card; }
  gfx::Rect GetToastPaneRectForTesting(int tab_id) {
    return GetToastPaneRect(tab_id);
  }
  void SetBoxStateForTesting(int state, int tab_id) {
    box_state_ = state;
    box_tab_ = tab_id;
  }
  bool box_focused() const { return box_focused_; }
  views::Widget* page_info_bubble() const { return page_info_bubble_.get(); }
  bool now_playing_timer_running() const {
    return now_playing_timer_.IsRunning();
  }

 private:
  // Temporary Box: the box pages of every adopted browser, in adoption and
  // tab order; the box page with that tab id, or null.
  std::vector<content::WebContents*> CollectBoxPages() const;
  content::WebContents* FindBoxPage(int tab_id) const;
  // The page the box shows; the automatic picture-in-picture of the pages
  // hears which one it is.
  void SetBoxShownPage(content::WebContents* page);
  // Puts `page` (null: none) into the card's web view.
  void PlaceBoxPage(content::WebContents* page);
  void RunBoxAction(int action, content::WebContents* page);
  void SaveBoxPagesToFolder();
  // A box page left a tab strip: one refresh of the box is posted.
  void OnTabsRemovedForBox(const TabStripModelChange::Remove& remove);
  void RunScheduledBoxRefresh();
  // The space's browser of a private window became ready for links.
  void OpenInBoxOnceReady(std::vector<GURL> urls, ShellBrowserWindow* adapter);

  // Makes the page-dialog host once the widget exists, and installs what
  // page dialogs need process-wide.
  void CreatePageDialogHost();
  // Places the page dialogs after the panes' pages changed.
  void UpdatePageDialogs();
  // Lets each adapter's save prompts follow the panes.
  void UpdateSavePrompts();
  int LastCommittedEntryIdOfTab(int tab_id);
  // Whether |adapter| is still adopted and not retiring.
  bool IsAdoptedAndStaying(const ShellBrowserWindow* adapter) const;
  void RememberActiveTabOfSpace(ShellBrowserWindow* adapter);
  void ParkBrowser(ShellBrowserWindow* adapter);
  // The active adapter's browser, or null.
  Browser* GetActiveBrowser() const;
  void OnPushToast(const ShellToast& toast);
  void OnZoomChanged(content::WebContents* page);
  void PlacePopup(Browser* browser);
  void OnPaneFocused(bool right);
  void UpdateZoomWatch();
  void UpdateToastAccelerators();
  gfx::Rect GetToastPaneRect(int tab_id);
  bool ShellToastHoldTest();
  void OnLayoutLoaded(ShellWindowLayout layout);
  void OnCloseRequested(views::Widget::ClosedReason reason);
  void RunScheduledSidebarRows();
  void RunEmptyTabCleanup();
  // This window's part of OnSessionRestoreDone.
  void FixUpAfterRestore();
  // One tick of the first-show wait.
  void CheckFirstShow();
  void OnFramePresented();
  void ReleaseWelcome(bool open_command_bar);
  void ReleaseImport();
  void RunUpdateAction(const std::string& notice_id, int index);
  // Deletes a self-owned window that is still empty.
  static void DeleteIfEmpty(base::WeakPtr<ShellWindow> window);
  // A new tab opened as the active tab turns into the command bar, unless
  // it navigated somewhere by now.
  void OpenNewTabInCommandBar(int tab_id);
  // An inserted page that looks like a new tab, is no placeholder, was
  // opened by no page and is the active tab of a strip of two or more.
  static bool IsFreshNewTab(TabStripModel* tabs, content::WebContents* page);
  // Forgets the page's empty cached favicons, so that they are asked again.
  void DropEmptyFaviconsOf(content::WebContents* contents);
  void RunBoxGuard();
  // The active space's id for the per-space layouts; empty in the private
  // space and windows.
  std::string LibrarySpaceIdForLayout();
  void RunScheduledNowPlaying();
  void RunScheduledFindBar();
  void RunLibraryChange();
  gfx::Rect GetActionAnchorInScreen();
  gfx::Rect GetActionAnchor(int tab_id, int action);
  void UpdateEmptyCover();
  bool IsEffectivelyPinned() const;
  void OnCommandBarResults(const std::vector<ShellCommandResult>& results,
                           const std::map<std::string, gfx::Image>& favicons,
                           const std::u16string& typed,
                           const std::u16string& completion);
  void OnCommandBarState(int state, const std::u16string& chip);
  // The command bar's target: closing it when it is a blank page, and the
  // parts of a chosen result.
  void CloseBlankCommandTarget();
  void CloseCommandTarget(bool replace_target);
  void ReplaceCommandTarget(const ShellCommandResult& result);
  void CarryOutResult(const ShellCommandResult& result,
                      int mode,
                      int disposition);
  void OpenResultInPage(const ShellCommandResult& result,
                        const GURL& url,
                        int mode,
                        int disposition);
  void ObserveCommandBarProfile(Profile* profile);
  void ForgetCommandBarProfileIfUnused(Profile* profile);
  ShellCommandBarContext GetCommandBarContext();
  std::vector<content::WebContents*> GetNoticePages();
  void OnNoticesChanged(content::WebContents* contents);
  void OnPermissionPromptChanged(content::WebContents* contents);
  // The window's notices model, when it is the product's.
  ShellNoticesModel* notices_model();
  // The page of a pane whose tab is |tab_id|, or null.
  content::WebContents* PanePageOfTab(int tab_id);
  void OnPageRequestChanged(content::WebContents* contents);
  void MergeBrowsers();
  int CountTabsOutsideFavorites() const;
  void OnUnloadAnswered(bool proceed);
  void OnMergeBrowserOpened(ShellBrowserWindow* source,
                            ShellBrowserWindow* opened);
  void FinishMergeIntoAnotherWindow();
  // A space for a browser whose space is gone or bound to another profile.
  std::string ChooseSpaceForBrowser(ShellBrowserWindow* adapter,
                                    const std::string& profile_name);
  // Moves tabs whose stored space belongs to another profile into that
  // space's browser and closes the tabs of deleted spaces.
  void RelocateTabs();
  // A folder just made: the favorites show, with the folder's name being
  // edited.
  void ShowNewFolder(const std::string& folder_id);
  // The menu commands that ask nothing first.
  void RunPlainMenuCommand(const ShellMenuTarget& target,
                           const std::string& command_id,
                           const std::string& value);
  // A profile's directory and whether it is off the record.
  using FaviconProfileKey = std::pair<base::FilePath, bool>;
  void OnFaviconLoaded(const FaviconProfileKey& key,
                       const GURL& url,
                       const favicon_base::FaviconImageResult& result);

  const int kind_;
  bool owns_itself_ = false;
  std::string window_key_;
  base::Time created_;
  std::string last_space_id_;
  std::map<std::string, int> last_tab_per_space_;
  bool private_resetting_ = false;
  bool private_mode_ = false;
  bool private_reset_armed_ = false;
  base::OneShotTimer private_reset_timer_;
  // The private space (shell_window_private.cc).
  void OnPrivateResetTimer();
  void OnPrivateDownloadsAnswer(bool clear);
  void ClearPrivateSpaceIfStillPrivate();
  // An empty window hides, and one that owns itself is deleted by one
  // posted task bound to its weak pointer.
  void CloseEmptyWindowSoon();
  bool find_bar_folded_ = false;
  bool find_bar_updating_ = false;
  bool find_bar_update_posted_ = false;
  base::TimeTicks last_activated_;
  std::unique_ptr<views::Widget> widget_;
  views::WebView* left_page_view_ = nullptr;
  ShellDevtoolsDock* left_dock_ = nullptr;
  views::WebView* right_page_view_ = nullptr;
  ShellDevtoolsDock* right_dock_ = nullptr;
  ShellPageAreaView* page_area_ = nullptr;
  std::unique_ptr<ShellWindowPart> modal_dialog_host_;
  std::unique_ptr<ShellPageDialogHost> page_dialog_host_;
  // Page dialogs holding each tab modal, by tab id.
  std::map<int, int> tab_modal_ui_;
  ShellMacViews mac_views_;
  PrefChangeRegistrar frame_prefs_;
  std::vector<ShellBrowserWindow*> browser_windows_;
  ShellBrowserWindow* active_browser_window_ = nullptr;
  bool fullscreen_ = false;
  ShellZoomWatcher zoom_watcher_;
  int zoom_notice_serial_ = 0;
  ShellToasts toasts_;
  bool toast_action_key_set_ = false;
  bool toast_escape_key_set_ = false;
  int toast_key_serial_ = 0;
  int toast_key_tab_ = 0;
  int toast_key_target_ = 0;
  ShellToast shown_toast_;
  views::View* overlay_host_ = nullptr;
  views::View* sidebar_host_ = nullptr;
  views::View* toolbar_host_ = nullptr;
  ShellPageColumnView* page_column_ = nullptr;
  gfx::Rect box_card_;
  ShellBrowserWindow* fullscreen_browser_window_ = nullptr;
  std::map<ui::Accelerator, int> browser_accelerators_;
  std::set<ui::Accelerator> extension_accelerators_;
  ShellPageAnchorView* page_anchor_ = nullptr;
  ShellActionAnchorView* action_anchor_ = nullptr;
  std::vector<ShellBrowserWindow*> leaving_browser_windows_;
  ShellRootView* root_view_ = nullptr;
  Profile* welcome_profile_ = nullptr;
  bool sidebar_pinned_ = true;
  bool sidebar_shown_pinned_ = true;
  bool pin_override_ = false;
  bool pin_override_value_ = false;
  bool library_collapsed_ = false;
  bool tabs_collapsed_ = false;
  bool sidebar_rows_posted_ = false;
  bool library_change_posted_ = false;
  bool box_guard_posted_ = false;
  RefreshRuns refresh_runs_;
  bool now_playing_posted_ = false;
  bool empty_tab_cleanup_posted_ = false;
  std::vector<ShellRow> entry_rows_;
  std::vector<ShellRow> tab_rows_;
  std::map<int, base::OnceClosure> confirmations_;
  int confirm_serial_ = 0;
  bool empty_state_ = false;
  int empty_covered_ = 0;
  bool bar_hidden_ = false;
  ShellBoxContainerView* box_container_ = nullptr;
  int box_state_ = 0;
  gfx::Size box_size_;
  int box_tab_ = 0;
  bool box_focused_ = false;
  bool box_open_with_page_ = false;
  bool box_folding_ = false;
  bool box_sending_ = false;
  bool box_refresh_posted_ = false;
  base::WeakPtr<content::WebContents> box_shown_page_;
  ShellNavigationWatcher left_watcher_;
  ShellNavigationWatcher right_watcher_;
  ShellNavigationWatcher box_watcher_;
  base::OnceCallback<void(bool)> confirm_callback_;
  bool closing_ = false;
  bool revealed_ = false;
  base::RepeatingTimer first_show_timer_;
  base::TimeTicks first_show_asked_;
  base::TimeTicks first_show_deadline_;
  bool frame_presented_ = false;
  ShellDownloadsPulse downloads_pulse_;
  bool button_hint_shown_ = false;
  std::vector<ShellDownloadOrigin> pending_download_origins_;
  bool downloads_button_faded_ = false;
  base::OneShotTimer downloads_button_timer_;
  bool downloads_list_shown_ = false;
  base::ScopedObservation<ShellDownloadsModel, ShellDownloadsModel::Observer>
      downloads_observation_{this};
  std::unique_ptr<views::WidgetDelegate> welcome_delegate_;
  std::unique_ptr<views::Widget> welcome_widget_;
  // A close of the welcome card is posted.
  bool welcome_closing_ = false;
  std::unique_ptr<views::WidgetDelegate> import_delegate_;
  std::unique_ptr<views::Widget> import_widget_;
  ShellPageCard* import_card_ = nullptr;
  base::OneShotTimer now_playing_timer_;
  std::map<int32_t, NowPlayingTabState> now_playing_tabs_;
  std::vector<ShellNowPlaying> now_playing_;
  bool cycling_ = false;
  base::TimeTicks tab_key_focus_time_;
  base::RepeatingTimer cycle_timer_;
  bool cycle_all_spaces_ = false;
  bool cycle_tip_armed_ = false;
  std::unique_ptr<ShellWindowPart> command_bar_model_;
  std::unique_ptr<ShellWindowPart> overview_;
  std::unique_ptr<ShellWindowPart> notices_model_;
  bool notices_expanded_ = false;
  std::vector<ShellNotice> window_notices_;
  std::vector<ShellNotice> notices_;
  int known_space_count_ = -1;
  // The open site information panel's model, and whether the window
  // opened the panel by itself.
  std::unique_ptr<ShellSiteInfoModel> site_info_;
  bool site_info_for_prompt_ = false;
  bool site_info_shows_notices_ = false;
  // The platform's page information bubble, shown where the panel cannot.
  std::unique_ptr<views::Widget> page_info_bubble_;
  // The page whose request card is shown, and the scrim over it.
  base::WeakPtr<content::WebContents> request_page_;
  std::unique_ptr<views::Widget> page_scrim_;
  base::CallbackListSubscription permission_prompt_subscription_;
  base::CallbackListSubscription page_request_subscription_;
  // The page context menu's actions in this window, made on first use.
  std::unique_ptr<ShellContextMenuHost> context_menu_host_;
  std::unique_ptr<ShellWindowPart> device_tabs_layer_;
  int command_bar_mode_ = 1;
  int command_bar_tab_ = 0;
  bool relocation_posted_ = false;
  bool merge_posted_ = false;
  bool close_confirmed_ = false;
  int browsers_opening_for_merge_ = 0;
  bool keep_tab_spaces_ = false;
  std::map<FaviconProfileKey, std::map<GURL, gfx::Image>> favicon_cache_;
  base::OneShotTimer favicon_refresh_timer_;
  // Pending favicon lookups; going with the window cancels them.
  base::CancelableTaskTracker favicon_tracker_;
  // The page this window saw enter picture-in-picture, and when
  // picture-in-picture was left (null while a page is in it).
  base::WeakPtr<content::WebContents> pip_page_;
  base::TimeTicks pip_left_;
  // A pane's page had the keys when its tab left for another strip.
  bool restore_page_focus_ = false;
  // The model behind the last history menu asked for.
  std::unique_ptr<BackForwardMenuModel> history_menu_;
  base::WeakPtrFactory<ShellWindow> weak_factory_{this};
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_WINDOW_SHELL_WINDOW_H_

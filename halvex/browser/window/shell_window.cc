/*
 * Builds and runs the shell's browser window. The constructor joins the view tree, the native
 * bridges, the widget and the observers, and the destructor takes them apart in a fixed order.
 * Live windows stand in one registry, which the lookups by key, kind and last activation walk.
 * Pinning, box focus, notices and toasts are kept as fields and pushed to the bridges by the
 * update methods, while events come in through callbacks bound to the window. Sidebar and
 * now-playing refreshes are posted, so a burst of changes runs once. The stored layout arrives
 * after construction, and nothing is saved before that.
 */
#include "halvex/browser/window/shell_window.h"

#include "halvex/browser/window/shell_site_info_model.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/rand_util.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/string_split.h"
#include "base/strings/utf_string_conversions.h"
#include "base/task/sequenced_task_runner.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/ui/accelerator_table.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/browser_command_controller.h"
#include "chrome/browser/ui/tabs/tab_interface.h"
#include "chrome/browser/ui/tabs/tab_strip_model.h"
#include "chrome/browser/ui/toolbar/back_forward_menu_model.h"
#include "components/prefs/pref_service.h"
#include "content/public/browser/navigation_controller.h"
#include "content/public/browser/navigation_entry.h"
#include "content/public/browser/web_contents.h"
#include "halvex/browser/core/halvex_prefs.h"
#include "halvex/browser/core/halvex_ui_util.h"
#include "halvex/browser/ui/mac/shell_command_bar_bridge.h"
#include "halvex/browser/ui/mac/shell_mac_platform.h"
#include "halvex/browser/ui/mac/shell_overview_bridge.h"
#include "halvex/browser/ui/mac/shell_page_overlay_bridge.h"
#include "halvex/browser/ui/mac/shell_sidebar_bridge.h"
#include "halvex/browser/ui/mac/shell_toolbar_bridge.h"
#include "halvex/browser/ui/mac/shell_window_frame_bridge.h"
#include "halvex/browser/window/shell_browser_window.h"
#include "halvex/browser/window/shell_command_bar_model.h"
#include "halvex/browser/window/shell_command_result.h"
#include "halvex/browser/window/shell_command_table.h"
#include "halvex/browser/window/shell_devtools_dock.h"
#include "halvex/browser/window/shell_downloads.h"
#include "halvex/browser/window/shell_overview.h"
#include "halvex/browser/window/shell_session_restore.h"
#include "halvex/browser/window/shell_shortcuts.h"
#include "halvex/browser/window/shell_tips.h"
#include "halvex/browser/window/shell_window_frame.h"
#include "halvex/browser/window/shell_window_neighbours.h"
#include "halvex/browser/window/shell_window_views.h"
#include "ui/display/screen.h"
#include "ui/views/controls/native/native_view_host.h"
#include "ui/views/controls/webview/web_view.h"
#include "ui/views/focus/focus_manager.h"

namespace halvex {

namespace {

// The colour table entry the page views are filled with until a page
// paints.
constexpr int kPageBackgroundColorId = 1;

// The live windows in order of construction. The vector is allocated once and not freed, so no
// destructor runs at exit. It does not own its entries: the constructor adds a window and the
// destructor erases it.
std::vector<ShellWindow*>& Registry() {
  static std::vector<ShellWindow*>* const registry =
      new std::vector<ShellWindow*>();
  return *registry;
}

// False at the first call of the process and true from then on; the call itself flips the flag, so
// it must be asked just once for each window.
bool AnyWindowRegisteredAccelerators() {
  static bool registered = false;
  const bool before = registered;
  registered = true;
  return before;
}

// "w_" + 12 lower-case hexadecimal digits + ":" + creation milliseconds.
bool ParseWindowKey(const std::string& key, base::Time* created) {
  // Checked are the number of parts, the prefix and the number, not the digits after the prefix:
  // "w_ab:5" passes, while "w_ab:5:6" has three parts and fails.
  const std::vector<std::string_view> parts = base::SplitStringPiece(
      key, ":", base::KEEP_WHITESPACE, base::SPLIT_WANT_ALL);
  if (parts.size() != 2 || parts[0].size() < 2 || !parts[0].starts_with("w_")) {
    return false;
  }
  int64_t ms = 0;
  // On failure *created is left as it was, so the caller has to set a time itself.
  if (!base::StringToInt64(parts[1], &ms)) {
    return false;
  }
  *created = base::Time::FromMillisecondsSinceUnixEpoch(ms);
  return true;
}

// Six random bytes give twelve digits, the high half of each byte first: 0x3f becomes "3f".
std::string NewWindowKey(base::Time created) {
  uint8_t bytes[6];
  base::RandBytes(bytes, sizeof(bytes));
  static constexpr char kHex[] = "0123456789abcdef";
  std::string key = "w_";
  for (uint8_t byte : bytes) {
    key.push_back(kHex[byte >> 4]);
    key.push_back(kHex[byte & 0xf]);
  }
  // Integer division drops the rest below a millisecond: 1700000000123456 microseconds become
  // 1700000000123. A window restored from its key can therefore be up to a millisecond older than
  // it was when the key was made.
  const int64_t ms =
      (created - base::Time::UnixEpoch()).InMicroseconds() / 1000;
  return key + ":" + base::NumberToString(ms);
}

bool HasBrowsers(const ShellWindow* window) {
  return !window->browser_windows().empty();
}

// Null for id 0, which stands for no tab, and for a handle whose tab has gone.
content::WebContents* ContentsOfTab(int tab_id) {
  const tabs::TabInterface* tab =
      tab_id ? tabs::TabHandle(tab_id).Get() : nullptr;
  return tab ? tab->GetContents() : nullptr;
}

}  // namespace

// Returns 0 for null and for contents that belong to no tab. Any other value is a tab handle,
// which ContentsOfTab turns back into contents.
int ShellWindow::TabIdOf(const content::WebContents* contents) {
  const tabs::TabInterface* tab =
      contents ? tabs::TabInterface::MaybeGetFromContents(contents) : nullptr;
  return tab ? tab->GetHandle().raw_value() : 0;
}

// The order of the steps matters. Bridges come before the host views they create, the finished
// view tree before the widget that shows it, and the widget before the accelerators, which need
// its focus manager. The callbacks bound with Unretained here belong to members and so do not
// outlive the window.
ShellWindow::ShellWindow(Browser* browser, const std::string& key, int kind)
    : kind_(kind),
      zoom_watcher_(base::BindRepeating(&ShellWindow::OnZoomChanged,
                                        base::Unretained(this))),
      toasts_(base::BindRepeating(&ShellWindow::OnPushToast,
                                  base::Unretained(this)),
              base::BindRepeating(&ShellWindow::ActiveTabId,
                                  base::Unretained(this)),
              base::BindRepeating(&ShellWindow::ShellToastHoldTest,
                                  base::Unretained(this))),
      left_watcher_(base::BindRepeating(&ShellWindow::OnPaneFocused,
                                        base::Unretained(this),
                                        false),
                    base::RepeatingClosure()),
      right_watcher_(base::BindRepeating(&ShellWindow::OnPaneFocused,
                                         base::Unretained(this),
                                         true),
                     base::RepeatingClosure()),
      box_watcher_(base::BindRepeating(&ShellWindow::SetBoxFocused,
                                       base::Unretained(this),
                                       true),
                   base::BindRepeating(&ShellWindow::UpdateTemporaryBox,
                                       base::Unretained(this))) {
  ShellWindowNeighbours* neighbours = ShellWindowNeighbours::Get();
  Profile* profile = browser->profile();

  // The key and the creation time.
  if (!ParseWindowKey(key, &created_)) {
    // An empty or malformed key is replaced by a new one whose time part comes from created_, so a
    // later restore sorts the window by the same creation time.
    created_ = base::Time::Now();
    window_key_ = NewWindowKey(created_);
  } else {
    window_key_ = key;
  }
  // A new window counts as just activated, so GetLastActive can return it before the user has
  // focused it.
  last_activated_ = base::TimeTicks::Now();

  SetCanResize(true);
  SetCanMaximize(true);
  SetCanMinimize(true);
  SetCanFullscreen(true);

  // The overview and the bridges refer to each other: the bridges are created with the overview,
  // which is then given its view.
  overview_ = neighbours->CreateOverview(this);
  mac_views_ = CreateShellMacViews(this, this, this, this, this, overview());
  if (ShellOverview* view = overview()) {
    view->SetView(mac_views_.overview.get());
  }

  // A missing popup bar is only logged; the window is built without it.
  if (is_popup() && !mac_views_.toolbar->EnsurePopupBar()) {
    LOG(ERROR) << "halvex: no popup bar on this platform";
  }

  ShellCommandBarModelCallbacks command_bar;
  command_bar.context = base::BindRepeating(&ShellWindow::GetCommandBarContext,
                                            base::Unretained(this));
  command_bar.results = base::BindRepeating(&ShellWindow::OnCommandBarResults,
                                            base::Unretained(this));
  command_bar.state = base::BindRepeating(&ShellWindow::OnCommandBarState,
                                          base::Unretained(this));
  command_bar_model_ =
      neighbours->CreateCommandBarModel(this, std::move(command_bar));

  toolbar_host_ = mac_views_.toolbar->CreateHostView();

  // The page area.
  auto page_area = std::make_unique<ShellPageAreaView>();
  auto left_view = std::make_unique<views::WebView>(profile);
  left_view->SetBackground(
      views::CreateSolidBackground(kPageBackgroundColorId));
  // The plain pointer is taken before the dock receives the view. From then on the view tree owns
  // the view, and the destructor nulls the pointer before that tree goes.
  left_page_view_ = left_view.get();
  left_dock_ = page_area->AddChildView(
      std::make_unique<ShellDevtoolsDock>(std::move(left_view), profile));
  auto right_view = std::make_unique<views::WebView>(profile);
  right_view->SetBackground(
      views::CreateSolidBackground(kPageBackgroundColorId));
  right_page_view_ = right_view.get();
  right_dock_ = page_area->AddChildView(
      std::make_unique<ShellDevtoolsDock>(std::move(right_view), profile));
  // The right pane starts hidden and without contents, which is how OnPaneFocused recognises a
  // window that is not split.
  right_dock_->SetVisible(false);
  page_area->SetDocks(left_dock_, right_dock_);

  auto box_container = std::make_unique<ShellBoxContainerView>();
  views::View* box_host =
      box_container->AddChildView(std::unique_ptr<views::View>(
          mac_views_.page_overlay->CreateBoxHostView()));
  ShellDevtoolsDock* box_dock =
      box_container->AddChildView(std::make_unique<ShellDevtoolsDock>(
          std::make_unique<views::WebView>(profile), profile));
  box_dock->SetCornerRadius(GetPlatformContentCornerRadius());
  box_container->SetChildren(box_host, box_dock);
  box_container_ = page_area->AddChildView(std::move(box_container));

  // Later children lie above earlier ones, so the order of these calls puts the overlay over the
  // docks and the box, and the command bar over the overlay.
  overlay_host_ = page_area->AddChildView(
      std::unique_ptr<views::View>(mac_views_.page_overlay->CreateHostView()));
  page_area->set_overlay_host(overlay_host_);
  page_area->AddChildView(
      std::unique_ptr<views::View>(mac_views_.command_bar->CreateHostView()));
  page_anchor_ = page_area->AddChildView(
      std::make_unique<ShellPageAnchorView>(left_page_view_));
  action_anchor_ = page_area->AddChildView(
      std::make_unique<ShellActionAnchorView>(base::BindRepeating(
          &ShellWindow::GetActionAnchorInScreen, base::Unretained(this))));

  // The page column and the root.
  auto page_column = std::make_unique<ShellPageColumnView>(
      mac_views_.toolbar->GetStripHeight());
  page_area_ = page_column->AddChildView(std::move(page_area));
  // toolbar_host_ has been a plain pointer without an owner since CreateHostView; the page column
  // takes it over here.
  page_column->AddChildView(std::unique_ptr<views::View>(toolbar_host_));
  page_column->SetChildren(page_area_, toolbar_host_);

  auto root = std::make_unique<ShellRootView>();
  page_column_ = root->AddChildView(std::move(page_column));
  sidebar_host_ = root->AddChildView(
      std::unique_ptr<views::View>(mac_views_.sidebar->CreateHostView()));
  // A popup has the sidebar host too, only hidden, so sidebar_host_ is set for both kinds of
  // window.
  if (is_popup()) {
    sidebar_host_->SetVisible(false);
  }
  views::View* overview_host = nullptr;
  // Without a native view there is no host, and the root view is given null for it.
  if (gfx::NativeView overview_view = mac_views_.overview->GetNativeView()) {
    auto host = std::make_unique<views::NativeViewHost>();
    host->Attach(overview_view);
    // Event targeting in views passes over this host, so it takes no clicks from the views under
    // it.
    host->SetCanProcessEventsWithinSubtree(false);
    overview_host = root->AddChildView(std::move(host));
  }
  root->SetChildren(page_column_, sidebar_host_, overview_host);

  // The sidebar gets the starting values at once; the stored ones follow in OnLayoutLoaded.
  mac_views_.sidebar->SetPinned(IsEffectivelyPinned());
  mac_views_.sidebar->SetLibraryCollapsed(library_collapsed_, tabs_collapsed_);

  device_tabs_layer_ = neighbours->CreateDeviceTabsLayer(this);

  left_page_view_->AddObserver(this);
  right_page_view_->AddObserver(this);
  box_container_->AddObserver(this);
  root->AddObserver(this);
  root_view_ = SetContentsView(std::move(root));

  // Only remembered here, as there is no widget yet to show a card over. A popup does not ask, so
  // opening one cannot settle the welcome's first decision.
  if (!is_popup() && neighbours->ShouldShowWelcome(profile)) {
    welcome_profile_ = profile;
  }

  // The widget.
  widget_ = std::make_unique<views::Widget>();
  // The window owns the widget through widget_, so closing the native window does not delete it;
  // the destructor does.
  views::Widget::InitParams params(
      views::Widget::InitParams::CLIENT_OWNS_WIDGET,
      views::Widget::InitParams::TYPE_WINDOW);
  params.name = is_popup() ? kPopupWidgetName : kMainWidgetName;
  neighbours->GetSavedWindowBounds(browser, &params.bounds, &params.show_state);
  params.delegate = this;
  params.native_widget = CreateShellNativeWidgetMac(this, widget_.get());
  // Init fetches the contents view from the delegate, so the view tree has to be complete by now.
  widget_->Init(std::move(params));
  // ForNativeWindow reads this property to get from a widget back to its window.
  widget_->SetNativeWindowProperty(kNativeWindowProperty, this);
  // Comes after Init because turning the page size into a window size needs the native widget.
  if (is_popup()) {
    PlacePopup(browser);
  }

  mac_views_.toolbar->SetBrowserView(widget_.get());
  mac_views_.overview->Layout(widget_->GetNativeWindow());
  if (!is_popup()) {
    mac_views_.window_frame->Attach(widget_->GetNativeWindow());
  }

  if (PrefService* local_state = neighbours->GetLocalState()) {
    frame_prefs_.Init(local_state);
    // One callback serves the three prefs, because the update reads the settings afresh each time.
    const base::RepeatingClosure update = base::BindRepeating(
        &ShellWindow::UpdateTitleAndFrame, base::Unretained(this));
    frame_prefs_.Add(prefs::kWindowFrameEnabled, update);
    frame_prefs_.Add(prefs::kWindowFrameStyle, update);
    frame_prefs_.Add(prefs::kWindowFrameWidth, update);
  }

  // The hidden bar of a restored window.
  if (!key.empty() && window_key_ == key && RestoringWindowKey() == key &&
      IsRestoringWindowBarHidden()) {
    // Reached only if the given key was kept and is the one being restored. A malformed key fails
    // the test, since window_key_ then holds a new one.
    bar_hidden_ = true;
    const int pane_bar_height = mac_views_.toolbar->GetPaneBarHeight();
    if (!page_column_->bar_hidden() ||
        page_column_->pane_bar_height() != pane_bar_height) {
      page_column_->set_bar_hidden(true);
      page_column_->set_pane_bar_height(pane_bar_height);
      page_column_->DeprecatedLayoutImmediately();
    }
    mac_views_.toolbar->SetStripShown(false);
  }

  // The handler is a once callback, so OnCloseRequested has to install it again after each
  // request.
  widget_->MakeCloseSynchronous(
      base::BindOnce(&ShellWindow::OnCloseRequested, base::Unretained(this)));

  RegisterShortcutAccelerators();
  InstallKeyboardUseMonitor();

  modal_dialog_host_ = neighbours->CreateModalDialogHost(this);
  CreatePageDialogHost();

  widget_->AddObserver(this);
  PictureInPictureWindowManager::GetInstance()->AddObserver(this);
  // Joins the registry after the widget exists, so code that walks the windows finds one in each.
  Registry().push_back(this);

  if (LibraryModel* library = neighbours->GetLibrary()) {
    library->AddObserver(this);
  }
  neighbours->AddWindowObservers(this);
  ObserveDownloads();

  permission_prompt_subscription_ =
      neighbours->AddPermissionPromptCallback(base::BindRepeating(
          &ShellWindow::OnPermissionPromptChanged, base::Unretained(this)));
  page_request_subscription_ =
      neighbours->AddPageRequestCallback(base::BindRepeating(
          &ShellWindow::OnPageRequestChanged, base::Unretained(this)));

  mac_views_.sidebar->SetNoticesDelegate(this);
  mac_views_.page_overlay->SetNoticesDelegate(this);

  notices_model_ = neighbours->CreateNoticesModel(
      this,
      base::BindRepeating(&ShellWindow::GetNoticePages, base::Unretained(this)),
      base::BindRepeating(&ShellWindow::OnNoticesChanged,
                          base::Unretained(this)));
  neighbours->ScheduleNoticesChanged(notices_model_.get());

  neighbours->ApplyUpdateStatus(this);

  if (!is_popup()) {
    // The weak pointer drops the answer when the window has gone before the layout is read. Popups
    // do not load a layout.
    LoadShellWindowLayout(base::BindOnce(&ShellWindow::OnLayoutLoaded,
                                         weak_factory_.GetWeakPtr()));
  }
}

// Helpers and observers go while the views still stand, then the bridges let go of their views,
// then the widget is freed together with the view tree. overview_ goes last, since the bridges
// were created with it.
ShellWindow::~ShellWindow() {
  ShellWindowNeighbours* neighbours = ShellWindowNeighbours::Get();

  page_dialog_host_.reset();
  page_info_bubble_.reset();
  frame_prefs_.RemoveAll();

  if (LibraryModel* library = neighbours->GetLibrary()) {
    library->RemoveObserver(this);
  }

  device_tabs_layer_.reset();
  command_bar_model_.reset();

  neighbours->RemoveWindowObservers(this);

  // From here on the static lookups no longer return this window.
  std::erase(Registry(), this);
  PictureInPictureWindowManager::GetInstance()->RemoveObserver(this);

  // Removed before widget_ is reset, so the widget's destruction does not call back into a window
  // that is half gone.
  widget_->RemoveObserver(this);
  if (views::FocusManager* focus_manager = widget_->GetFocusManager()) {
    // The focus manager holds the window as a plain pointer target, so its entries must go before
    // the window does.
    focus_manager->UnregisterAccelerators(this);
  }

  modal_dialog_host_.reset();

  left_page_view_->RemoveObserver(this);
  right_page_view_->RemoveObserver(this);
  box_container_->RemoveObserver(this);
  root_view_->RemoveObserver(this);
  // The box's page view gives up its contents while the dock can still be reached through
  // box_container_, which is nulled right after.
  box_container_->box_dock()->page_view()->SetWebContents(nullptr);
  box_container_ = nullptr;
  overlay_host_ = nullptr;
  // ActiveTabId, UpdateZoomWatch and FocusedPaneBounds test this pointer, so a call during the
  // rest of the teardown finds null rather than a freed view.
  left_page_view_ = nullptr;
  left_dock_ = nullptr;

  // The bridges let go of their views before the view tree goes, so that
  // no native view is left pointing into freed views.
  if (ShellOverview* view = overview()) {
    view->SetView(nullptr);
  }
  mac_views_.Reset();
  right_page_view_ = nullptr;
  right_dock_ = nullptr;
  page_area_ = nullptr;
  page_column_ = nullptr;
  page_anchor_ = nullptr;
  action_anchor_ = nullptr;
  sidebar_host_ = nullptr;
  toolbar_host_ = nullptr;
  root_view_ = nullptr;
  widget_.reset();

  overview_.reset();
}

// Registry.

// static
ShellWindow* ShellWindow::ForNativeWindow(views::Widget* widget) {
  // The property hangs on the native window, so a widget without one is turned away first. A
  // widget that is no shell window gives null as well.
  if (!widget || !widget->GetNativeWindow()) {
    return nullptr;
  }
  return static_cast<ShellWindow*>(
      widget->GetNativeWindowProperty(kNativeWindowProperty));
}

// static
ShellWindow* ShellWindow::GetLastActive() {
  ShellWindow* best = nullptr;
  for (ShellWindow* window : Registry()) {
    if (window->is_popup() || !HasBrowsers(window)) {
      continue;
    }
    // With equal times the later entry of the registry wins, so of two windows stamped in the same
    // tick the newer is returned. The result is null when no main window has a browser.
    if (!best || window->last_activated_ >= best->last_activated_) {
      best = window;
    }
  }
  return best;
}

// static
ShellWindow* ShellWindow::FindByKey(const std::string& key) {
  // Popups carry a key too but are skipped, so a popup's key finds nothing.
  for (ShellWindow* window : Registry()) {
    if (!window->is_popup() && window->window_key_ == key) {
      return window;
    }
  }
  return nullptr;
}

// static
std::vector<ShellWindow*> ShellWindow::GetMainWindowsWithBrowsers() {
  std::vector<ShellWindow*> windows;
  for (ShellWindow* window : Registry()) {
    if (!window->is_popup() && HasBrowsers(window)) {
      windows.push_back(window);
    }
  }
  // Oldest first, with equal times left in registry order. A restored window has its time from its
  // key and so keeps its place among the others.
  std::stable_sort(windows.begin(), windows.end(),
                   [](const ShellWindow* a, const ShellWindow* b) {
                     return a->created_ < b->created_;
                   });
  return windows;
}

// static
std::vector<ShellWindow*> ShellWindow::GetMainWindows() {
  // Includes main windows without a browser, unlike GetMainWindowsWithBrowsers, and stays in order
  // of construction. The result is a copy, so changes to the registry do not disturb a loop over
  // it.
  std::vector<ShellWindow*> windows;
  for (ShellWindow* window : Registry()) {
    if (!window->is_popup()) {
      windows.push_back(window);
    }
  }
  return windows;
}

// static
std::vector<ShellWindow*> ShellWindow::GetAllWindows() {
  return Registry();
}

// static
std::vector<ShellWindow*> ShellWindow::GetPopupWindows() {
  std::vector<ShellWindow*> windows;
  for (ShellWindow* window : Registry()) {
    if (window->is_popup()) {
      windows.push_back(window);
    }
  }
  return windows;
}

Browser* ShellWindow::GetActiveBrowser() const {
  return active_browser_window_ ? active_browser_window_->browser() : nullptr;
}

// A focused box wins over the tab strip, provided its tab still has contents and the window is not
// in fullscreen. Next comes the active browser's selected tab, and without a browser the page in
// the left pane. The result is 0 when the page found belongs to no tab.
int ShellWindow::ActiveTabId() {
  if (box_state_ == 1 && box_tab_ != 0 && !fullscreen_ && box_focused_ &&
      ContentsOfTab(box_tab_)) {
    return box_tab_;
  }
  if (Browser* browser = GetActiveBrowser()) {
    return TabIdOf(browser->tab_strip_model()->GetActiveWebContents());
  }
  return left_page_view_ ? TabIdOf(left_page_view_->GetWebContents()) : 0;
}

int ShellWindow::LastCommittedEntryIdOfTab(int tab_id) {
  content::WebContents* contents = ContentsOfTab(tab_id);
  content::NavigationEntry* entry =
      contents ? contents->GetController().GetLastCommittedEntry() : nullptr;
  // 0 covers a tab that has gone as well as one without a committed entry.
  return entry ? entry->GetUniqueID() : 0;
}

bool ShellWindow::RunAcceleratorCommand(ShellBrowserWindow* adapter,
                                        int command_id) {
  Browser* browser = adapter ? adapter->browser() : nullptr;
  // False also means that there was no browser or command controller to ask; otherwise the
  // controller's own answer is passed on.
  if (!browser || !browser->command_controller()) {
    return false;
  }
  return browser->command_controller()->ExecuteCommandWithDisposition(
      command_id, WindowOpenDisposition::CURRENT_TAB, base::TimeTicks::Now());
}

void ShellWindow::UpdateZoomWatch() {
  content::WebContents* page = nullptr;
  if (Browser* browser = GetActiveBrowser()) {
    page = browser->tab_strip_model()->GetActiveWebContents();
  } else if (left_page_view_) {
    page = left_page_view_->GetWebContents();
  }
  // In fullscreen, and for contents that are no tab, nothing is watched.
  if (fullscreen_ || !TabIdOf(page)) {
    page = nullptr;
  }
  // The empty notice replaces the last one, so the percentage of the page watched before does not
  // stay on the overlay.
  if (zoom_watcher_.Observe(page) && mac_views_.page_overlay) {
    mac_views_.page_overlay->SetZoomNotice(ShellZoomNotice());
  }
}

// Focus in a pane is first taken from the box, then the pane's page becomes the active tab. The
// second step applies to a split window only, where two pages are visible and the focused one may
// not be the active one.
void ShellWindow::OnPaneFocused(bool right) {
  if (box_state_ == 1 && box_tab_ != 0 && !fullscreen_ && box_focused_) {
    box_focused_ = false;
    UpdateTemporaryBox();
    UpdateFindBar(nullptr);
  }
  views::WebView* pane = right ? right_page_view_ : left_page_view_;
  content::WebContents* page = pane ? pane->GetWebContents() : nullptr;
  tabs::TabInterface* tab =
      page ? tabs::TabInterface::MaybeGetFromContents(page) : nullptr;
  // Nothing to switch when the page has no tab, when its tab is active already, or when the right
  // pane is empty.
  if (!tab || tab->IsActivated() || !right_page_view_ ||
      !right_page_view_->GetWebContents()) {
    return;
  }
  TabStripModel* strip = tab->GetBrowser()->tab_strip_model();
  const int index = strip->GetIndexOfWebContents(page);
  // A page that the strip does not list cannot be activated by index.
  if (index != TabStripModel::kNoTab) {
    strip->ActivateTabAt(index);
  }
}

// The stand-in platform's rule: a popup (or app popup) that asked for a
// size asked for the size of its page, not of its window; it gives no
// explicit position, so a popup at (0, 0) takes the default popup place.
void ShellWindow::PlacePopup(Browser* browser) {
  const Browser::CreateParams& params = browser->create_params();
  if (!(browser->is_type_popup() || browser->is_type_app_popup()) ||
      params.initial_bounds.IsEmpty()) {
    return;
  }
  gfx::Rect saved;
  ui::WindowShowState state = ui::SHOW_STATE_DEFAULT;
  ShellWindowNeighbours::Get()->GetSavedWindowBounds(browser, &saved, &state);
  // Added in 64 bits and clamped below, so a huge saved height cannot overflow. A page 300 high
  // under a strip of 40 gives 340, and 2147483647 plus 40 stays at 2147483647.
  const int64_t height = static_cast<int64_t>(saved.height()) +
                         mac_views_.toolbar->GetStripHeight();
  gfx::Rect rect(saved.origin(),
                 gfx::Size(saved.width(),
                           static_cast<int>(std::clamp<int64_t>(
                               height, 0, std::numeric_limits<int>::max()))));
  if (views::NativeWidget* native = widget_->native_widget()) {
    rect.set_size(native->GetWindowSizeForClientSize(rect.size()));
  }
  const display::Display& display =
      display::Screen::GetScreen()->GetDisplayMatching(rect);
  if (rect.origin() == gfx::Point()) {
    // The default place of a new popup: centred in the work area.
    const gfx::Rect& area = display.work_area();
    // In a work area at (0, 25) of 1440 by 875, a window of 400 by 340 lands at x 520 and y 25 +
    // 267 = 292; the halves are rounded down.
    rect.set_origin(gfx::Point(area.x() + (area.width() - rect.width()) / 2,
                               area.y() + (area.height() - rect.height()) / 2));
  }
  // The display is looked up again because the origin may have changed above. A window larger than
  // the work area is shrunk to it.
  rect.AdjustToFit(
      display::Screen::GetScreen()->GetDisplayMatching(rect).work_area());
  widget_->SetBounds(rect);
}

void ShellWindow::OnZoomChanged(content::WebContents* page) {
  const int tab_id = TabIdOf(page);
  zoom::ZoomController* controller =
      page ? zoom::ZoomController::FromWebContents(page) : nullptr;
  if (!tab_id || !controller || fullscreen_) {
    return;
  }
  ShellZoomNotice notice;
  // A new serial for each change keeps two notices apart even when their percentages are equal.
  notice.serial = ++zoom_notice_serial_;
  notice.tab_id = tab_id;
  notice.percent = controller->GetZoomPercent();
  notice.is_default = controller->IsAtDefaultZoom();
  mac_views_.page_overlay->SetZoomNotice(notice);
}

void ShellWindow::SetBoxFocused(bool focused) {
  // Without a box in use, in fullscreen or with the focus unchanged there is nothing to do, so
  // repeated focus events do not refresh the box and the find bar.
  if (box_state_ != 1 || box_tab_ == 0 || fullscreen_ ||
      box_focused_ == focused) {
    return;
  }
  box_focused_ = focused;
  UpdateTemporaryBox();
  UpdateFindBar(nullptr);
}

// Frame, title and shortcuts.

void ShellWindow::UpdateTitleAndFrame() {
  if (!widget_ || is_popup()) {
    return;
  }
  PrefService* local_state = ShellWindowNeighbours::Get()->GetLocalState();
  if (!local_state) {
    return;
  }
  const ShellWindowFrameSettings settings =
      ReadWindowFrameSettings(local_state);
  ShellWindowFrameStyle style;
  // The frame stays off until the window is both visible and revealed, which is why a change of
  // visibility runs this method again.
  style.enabled = settings.enabled && widget_->IsVisible() && revealed_;
  style.style = settings.style;
  style.width = settings.width;
  const std::string space_id = GetActiveSpaceId();
  // The private space gets a fixed name and is not looked up in the library. For other spaces, one
  // that the library does not know leaves the name unset.
  if (active_browser_window_ && space_id == kPrivateSpaceId) {
    style.space_name = Localized(u"Private Browsing", u"隐私模式");
  } else if (active_browser_window_) {
    LibraryModel* library = ShellWindowNeighbours::Get()->GetLibrary();
    if (const LibrarySpace* space =
            library ? library->FindSpace(space_id) : nullptr) {
      style.space_name = space->name;
    }
  }
  mac_views_.window_frame->SetFrame(style);
  widget_->UpdateWindowTitle();
}

// Registers the browser's table first and the shell's own second. Where both want the same keys
// the browser's entry stays and the shell's is skipped.
void ShellWindow::RegisterShortcutAccelerators() {
  views::FocusManager* focus_manager = widget_->GetFocusManager();
  for (const AcceleratorMapping& mapping : GetAcceleratorList()) {
    // Skipped before it is recorded, so the keys of an unsupported command remain free for the
    // shell's table.
    if (IsUnsupportedBrowserCommand(mapping.command_id)) {
      continue;
    }
    const ui::Accelerator accelerator(mapping.keycode, mapping.modifiers);
    browser_accelerators_[accelerator] = mapping.command_id;
    focus_manager->RegisterAccelerator(
        accelerator, views::FocusManager::kNormalPriority, this);
  }
  for (const ShellAcceleratorEntry& entry : ShellShortcutAccelerators()) {
    // Compared by key, key state and the masked modifiers instead of by a map lookup, so flags
    // outside the mask do not hide a clash.
    const bool taken = std::any_of(
        browser_accelerators_.begin(), browser_accelerators_.end(),
        [&](const auto& registered) {
          const ui::Accelerator& a = registered.first;
          const ui::Accelerator& b = entry.accelerator;
          return a.key_code() == b.key_code() &&
                 a.key_state() == b.key_state() &&
                 (a.modifiers() & ui::Accelerator::kModifierMask) ==
                     (b.modifiers() & ui::Accelerator::kModifierMask);
        });
    if (taken) {
      continue;
    }
    focus_manager->RegisterAccelerator(
        entry.accelerator,
        entry.high_priority ? views::FocusManager::kHighPriority
                            : views::FocusManager::kNormalPriority,
        this);
  }
  // Asking also records the registration, so the hook runs for the first window of the process and
  // not for later ones.
  if (!AnyWindowRegisteredAccelerators()) {
    OnShellAcceleratorsRegistered();
  }
}

bool ShellWindow::CanHandleAccelerators() const {
  // An inactive window, or one without an active browser window, leaves its accelerators alone.
  return active_browser_window_ && widget_ && widget_->IsActive();
}

// Coalesced refreshes.

void ShellWindow::ScheduleSidebarRows() {
  // The flag makes many calls into one task: ten changes before the task runs cost one refresh.
  // The weak pointer drops the task when the window goes first.
  if (is_popup() || sidebar_rows_posted_) {
    return;
  }
  sidebar_rows_posted_ = true;
  base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
      base::Location("ScheduleSidebarRows", __FILE__, __LINE__),
      base::BindOnce(&ShellWindow::RunScheduledSidebarRows,
                     weak_factory_.GetWeakPtr()));
}

void ShellWindow::RunScheduledSidebarRows() {
  // Cleared before the update, so a change made while it runs can post another one.
  sidebar_rows_posted_ = false;
  ++refresh_runs_.rows;
  UpdateSidebarRows();
}

void ShellWindow::ScheduleNowPlaying() {
  // Works like ScheduleSidebarRows, but also refuses new work once the window is closing.
  if (is_popup() || closing_ || now_playing_posted_) {
    return;
  }
  now_playing_posted_ = true;
  base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
      base::Location("ScheduleNowPlaying", __FILE__, __LINE__),
      base::BindOnce(&ShellWindow::RunScheduledNowPlaying,
                     weak_factory_.GetWeakPtr()));
}

void ShellWindow::RunScheduledNowPlaying() {
  // Cleared first for the same reason as in RunScheduledSidebarRows.
  now_playing_posted_ = false;
  ++refresh_runs_.now_playing;
  UpdateNowPlaying();
}

// Pinning and layout.

bool ShellWindow::IsEffectivelyPinned() const {
  // The override can hide a pinned sidebar but cannot pin an unpinned one. Pinned with an active
  // override of false gives false; without an override the user's choice counts alone.
  return sidebar_pinned_ && (pin_override_ ? pin_override_value_ : true);
}

void ShellWindow::UpdateSidebarPinned() {
  const bool pinned = IsEffectivelyPinned();
  const bool changed = pinned != sidebar_shown_pinned_;
  // The new value is stored before UpdateEmptyCover, which reads it. What depends on the sidebar's
  // width is refreshed further down, after the root has been laid out.
  if (changed) {
    sidebar_shown_pinned_ = pinned;
    mac_views_.sidebar->SetPinned(pinned);
    UpdateEmptyCover();
  }
  // Done even when nothing changed, so the root's flag and its layout match the effective value
  // after each call.
  if (root_view_) {
    root_view_->set_sidebar_pinned(pinned);
    root_view_->DeprecatedLayoutImmediately();
  }
  if (changed) {
    UpdateCommandBarInsets();
    UpdatePanes();
    UpdateDownloads();
    UpdateNotices();
  }
}

void ShellWindow::UpdateEmptyCover() {
  // Only an empty window whose sidebar is not shown pinned has a cover. The overlay is told when
  // the value changes, not at each call.
  const int covered =
      empty_state_ && !sidebar_shown_pinned_ ? kEmptyStateCover : 0;
  if (covered == empty_covered_) {
    return;
  }
  empty_covered_ = covered;
  mac_views_.page_overlay->SetEmptyState(empty_state_, empty_covered_);
}

void ShellWindow::SetSidebarPinned(bool pinned) {
  // The choice is kept apart from the override. Pinning while an override of false is active sets
  // the override to true, so the sidebar appears at once; unpinning sets it to false.
  sidebar_pinned_ = pinned;
  // Pinned while narrow: it stays pinned until the window widens.
  pin_override_value_ = pinned && pin_override_;
  UpdateSidebarPinned();
  SaveLayout();
  // Returns before TakeTip is asked, so pinning, or unpinning over the empty state, does not take
  // the tip.
  if (pinned || empty_state_) {
    return;
  }
  Browser* browser = GetActiveBrowser();
  if (browser && ShellTips::TakeTip(browser->profile(), kTipUnpin)) {
    ShowTip(Localized(u"Sidebar hidden: move the pointer to the left edge to "
                      u"show it",
                      u"侧栏收起来了：把指针移到窗口左边缘，它就会滑出来"),
            "sidebar-and-spaces", 0);
  }
}

void ShellWindow::OnSidebarPinRequested() {
  SetSidebarPinned(true);
}

void ShellWindow::SaveLayout() {
  ShellWindowLayoutState& state = GetShellWindowLayoutState();
  // Until the stored layout has been read the fields hold defaults, and saving them would
  // overwrite the user's layout.
  if (!state.loaded) {
    return;
  }
  PruneSpaceLayouts();
  ShellWindowLayout layout;
  layout.pinned = sidebar_pinned_;
  layout.tabs_collapsed = tabs_collapsed_;
  layout.box_width = box_size_.width();
  layout.box_height = box_size_.height();
  // Taken from the shared state and not from this window's library_collapsed_, which may be the
  // choice of a single space.
  layout.library_collapsed = state.library_collapsed;
  layout.spaces = state.spaces;
  SaveShellWindowLayout(layout);
}

void ShellWindow::OnLayoutLoaded(ShellWindowLayout layout) {
  ShellWindowLayoutState& state = GetShellWindowLayoutState();
  // Only the first window to load fills the shared state. A later window would otherwise undo
  // changes made since then.
  if (!state.loaded) {
    state.loaded = true;
    state.library_collapsed = layout.library_collapsed;
    state.spaces = layout.spaces;
  }
  // A choice stored for the window's space wins over the general one. If the general value is
  // false and the space has true, the library starts collapsed.
  auto it = state.spaces.find(LibrarySpaceIdForLayout());
  library_collapsed_ =
      it != state.spaces.end() ? it->second : state.library_collapsed;
  tabs_collapsed_ = layout.tabs_collapsed;
  mac_views_.sidebar->SetLibraryCollapsed(library_collapsed_, tabs_collapsed_);
  sidebar_pinned_ = layout.pinned;
  UpdateSidebarPinned();
  // A negative size from the stored layout becomes 0.
  box_size_ =
      gfx::Size(std::max(0, layout.box_width), std::max(0, layout.box_height));
  if (box_container_) {
    UpdateTemporaryBox();
  }
}

// Status and notices.

void ShellWindow::SetStatusText(ShellBrowserWindow* adapter,
                                const std::u16string& text) {
  // Text from a browser window that is not the active one is dropped, so a background page cannot
  // change the status line.
  if (adapter && adapter == active_browser_window_) {
    mac_views_.page_overlay->SetStatus(text);
  }
}

void ShellWindow::UpdateNotices() {
  // The window's own notices come before the model's, and the stable sort then moves critical ones
  // to the front. Own a and b with a critical c from the model give c, a, b.
  std::vector<ShellNotice> notices = window_notices_;
  std::vector<ShellNotice> model_notices =
      ShellWindowNeighbours::Get()->GetNotices(notices_model_.get());
  notices.insert(notices.end(), std::make_move_iterator(model_notices.begin()),
                 std::make_move_iterator(model_notices.end()));
  std::stable_sort(notices.begin(), notices.end(),
                   [](const ShellNotice& a, const ShellNotice& b) {
                     return a.critical && !b.critical;
                   });
  // With at most two notices the list falls back to collapsed, so one that shrinks from three to
  // two and grows again does not reopen by itself.
  if (notices.size() <= 2) {
    notices_expanded_ = false;
  }
  notices_ = std::move(notices);
  mac_views_.sidebar->SetNotices(notices_, notices_expanded_);
  // The notice button shows over the page while the sidebar that lists the
  // notices is not pinned open.
  const bool corner = !IsEffectivelyPinned() && !empty_state_ && !fullscreen_ &&
                      !notices_.empty();
  mac_views_.page_overlay->SetNotices(notices_, notices_expanded_, corner);
}

void ShellWindow::OnNoticesChanged(content::WebContents*) {
  // The model may report while the window is closing, when its surfaces should no longer be
  // refreshed.
  if (closing_ || !widget_) {
    return;
  }
  UpdateNotices();
  ScheduleSidebarRows();
  UpdatePanes();
  SyncSiteInfoWithNotices();
}

std::vector<content::WebContents*> ShellWindow::GetNoticePages() {
  std::vector<content::WebContents*> pages;
  if (closing_) {
    return pages;
  }
  for (views::WebView* view :
       {left_page_view_, left_page_view_, right_page_view_}) {
    if (view && view->GetWebContents()) {
      pages.push_back(view->GetWebContents());
    }
  }
  return pages;
}

// Pane bounds.

gfx::Rect ShellWindow::FocusedPaneBounds() {
  if (!left_page_view_) {
    return gfx::Rect();
  }
  return FocusedPaneView()->GetBoundsInScreen();
}

// Confirmations.

int ShellWindow::AskConfirmation(ShellSidebarConfirmation question,
                                 base::OnceClosure answer) {
  const int id = ++confirm_serial_;
  question.id = id;
  // Stored before the question is shown, so an answer that comes at once finds its callback. If
  // the sidebar cannot show it the entry is removed again and the caller gets 0.
  confirmations_.emplace(id, std::move(answer));
  if (!mac_views_.sidebar->ShowConfirmation(question)) {
    confirmations_.erase(id);
    return 0;
  }
  return id;
}

void ShellWindow::OnConfirmationAnswered(int id, bool confirmed) {
  auto it = confirmations_.find(id);
  // An unknown id is ignored, which also covers a second answer to the same question.
  if (it == confirmations_.end()) {
    return;
  }
  // Taken out of the map before it runs, because the answer may ask a new question and so change
  // the map. A refused question drops its callback without running it.
  base::OnceClosure answer = std::move(it->second);
  confirmations_.erase(it);
  if (confirmed && answer) {
    std::move(answer).Run();
  }
}

void ShellWindow::OnDownloadsConfirmAnswered(bool confirmed) {
  if (!confirm_callback_) {
    return;
  }
  // Moved out first, so the callback can set another one while it runs. Unlike the answers above,
  // it also runs for a refusal.
  base::OnceCallback<void(bool)> callback = std::move(confirm_callback_);
  confirm_callback_.Reset();
  std::move(callback).Run(confirmed);
}

// Menu sources.

ShellContextMenuSource* ShellWindow::GetMenuSource() {
  return this;
}

// Answers true at most once for each recorded time, since asking clears it. A focus 799
// milliseconds ago still counts and one 800 milliseconds ago does not.
bool ShellWindow::TakeTabKeyFocus() {
  const bool recent =
      !tab_key_focus_time_.is_null() &&
      base::TimeTicks::Now() - tab_key_focus_time_ < base::Milliseconds(800);
  tab_key_focus_time_ = base::TimeTicks();
  return recent;
}

// Toasts.

bool ShellWindow::ShellToastHoldTest() {
  return IsVoiceOverEnabled() || LastInputWasKeyboard();
}

void ShellWindow::OnPushToast(const ShellToast& pushed) {
  if (!mac_views_.page_overlay) {
    return;
  }
  // The parts that depend on this window, such as hint, pane and darkness, are filled into a copy;
  // the pushed toast stays as it is.
  ShellToast toast = pushed;
  // Only a new serial resets the recorded keys. A held toast then remembers its tab and the entry
  // that tab shows, and a later push with the same serial keeps them, so the comparison still
  // starts from the first entry.
  if (toast.serial != toast_key_serial_) {
    toast_key_serial_ = 0;
    toast_key_tab_ = 0;
    toast_key_target_ = 0;
    if (toast.serial != 0 && toasts_.held()) {
      toast_key_serial_ = toast.serial;
      toast_key_tab_ = toast.tab_id;
      toast_key_target_ = LastCommittedEntryIdOfTab(toast.tab_id);
    }
  }
  UpdateToastAccelerators();
  if (toast.serial != 0) {
    if (!toast.action_text.empty()) {
      const std::u16string shortcut = u"⇧⌘↩";
      const std::u16string& action = toast.action_text;
      // Only a held toast names Esc in its spoken hint; the others name just the shortcut of their
      // action.
      if (toasts_.held()) {
        toast.spoken_hint =
            IsUiLanguageChinese()
                ? u"按 " + shortcut + u" " + action + u"，按 Esc 关闭"
                : u"Press " + shortcut + u" to " + action + u", Esc to dismiss";
      } else {
        toast.spoken_hint = IsUiLanguageChinese()
                                ? u"按 " + shortcut + u" " + action
                                : u"Press " + shortcut + u" to " + action;
      }
    }
    toast.dark = toast.dark || fullscreen_;
    // In fullscreen the toast is not tied to a pane, so the rectangle stays empty.
    toast.pane = fullscreen_ ? gfx::Rect() : GetToastPaneRect(toast.tab_id);
    toast.edge = 1;
    toast.offset = 16;
  }
  // Compared after the window's parts are filled in, so a moved pane alone is still sent while an
  // identical toast is not.
  if (ShellToastEquals(toast, shown_toast_)) {
    return;
  }
  shown_toast_ = toast;
  mac_views_.page_overlay->SetToast(shown_toast_);
}

void ShellWindow::ApplyTabChangeToToastKeys(int tab_id,
                                            int last_committed_unique_id) {
  // A held toast goes once its tab has moved to another entry. With 12 recorded, a report of 15
  // for that tab dismisses it; 12 again, 0 or another tab does not.
  if (toast_key_serial_ != 0 && toasts_.IsCurrent(toast_key_serial_) &&
      tab_id != 0 && tab_id == toast_key_tab_ &&
      last_committed_unique_id != 0 &&
      last_committed_unique_id != toast_key_target_) {
    toasts_.DismissHeld();
  }
}

void ShellWindow::OnToastAction(int serial) {
  toasts_.RunActionFor(serial);
}

void ShellWindow::OnToastHovered(int serial, bool hovered) {
  toasts_.SetHovered(serial, hovered);
}

void ShellWindow::OnToastShown(int serial) {
  toasts_.OnShown(serial);
}

// Widget.

void ShellWindow::OnWidgetVisibilityChanged(views::Widget*, bool) {
  UpdateTitleAndFrame();
}

void ShellWindow::OnCloseRequested(views::Widget::ClosedReason) {
  EndCycleAndHideOverview();
  if (ShouldSaveWindowPlacement()) {
    // The restored bounds are saved instead of the present ones, so a maximized window keeps its
    // normal size for later. This comes before the close is tried, while the widget still has its
    // placement.
    SaveWindowPlacement(widget_->GetRestoredBounds(),
                        widget_->IsMaximized() ? ui::SHOW_STATE_MAXIMIZED
                                               : ui::SHOW_STATE_NORMAL);
  }
  // This call has used up the once callback. It is installed again before the close is tried,
  // since the window may stay open and the next request has to arrive here too.
  widget_->MakeCloseSynchronous(
      base::BindOnce(&ShellWindow::OnCloseRequested, base::Unretained(this)));
  TryCloseWindow();
}

// Command bar.

void ShellWindow::OnCommandBarResults(
    const std::vector<ShellCommandResult>& results,
    const std::map<std::string, gfx::Image>& favicons,
    const std::u16string& typed,
    const std::u16string& completion) {
  mac_views_.command_bar->SetResults(results, favicons);
  mac_views_.command_bar->SetCompletion(typed, completion);
}

ShellCommandBarContext ShellWindow::GetCommandBarContext() {
  ShellCommandBarContext context;
  Browser* browser = GetActiveBrowser();
  // Without an active browser, or while closing, the context is returned unfilled.
  if (!browser || closing_) {
    return context;
  }
  context.browser = browser;
  context.space_id = GetActiveSpaceId();
  for (ShellBrowserWindow* adapter : browser_windows_) {
    // Browser windows that are leaving are still in the list at this point, so their browsers are
    // filtered out.
    if (std::find(leaving_browser_windows_.begin(),
                  leaving_browser_windows_.end(),
                  adapter) == leaving_browser_windows_.end()) {
      context.browsers.push_back(adapter->browser());
    }
  }
  context.active_tab_id = CommandTargetTabId();
  for (const ShellCommandItem& item :
       BuildShellCommandItems(BuildCommandState())) {
    // Only items backed by a platform command are tested for being enabled. An item without a
    // spec, or with 0 as its platform command, is kept.
    const int platform_command = item.spec ? item.spec->platform_command : 0;
    if (platform_command != 0 && !IsCommandEnabled(platform_command)) {
      continue;
    }
    ShellCommandChoice choice;
    choice.result.kind = kCommandResultCommand;
    choice.result.command = item.command;
    choice.result.title = item.title;
    choice.result.hint = item.hint;
    choice.result.argument = item.space_id;
    choice.result.key = ShortcutLabelForCommand(item.command);
    choice.keywords = item.keywords;
    choice.short_title = item.short_title;
    choice.page_command = item.spec && item.spec->page_command;
    context.commands.push_back(std::move(choice));
  }
  return context;
}

void ShellWindow::OnCommandBarState(int state, const std::u16string& chip) {
  mac_views_.command_bar->SetState(state, chip);
}

// Anchors.

gfx::Rect ShellWindow::GetActionAnchorInScreen() {
  gfx::Rect rect = GetActionAnchor(ActiveTabId(), 0);
  // The rectangle is in the root view's coordinates until this conversion.
  if (root_view_) {
    views::View::ConvertRectToScreen(root_view_, &rect);
  }
  return rect;
}

// Test seams.

void ShellWindow::SetBrowserWindowsForTesting(
    std::vector<ShellBrowserWindow*> adapters) {
  // The first adapter becomes the active one, and an empty list leaves none.
  browser_windows_ = std::move(adapters);
  active_browser_window_ =
      browser_windows_.empty() ? nullptr : browser_windows_.front();
}

void ShellWindow::SetPinOverrideForTesting(bool active, bool value) {
  // Sets the fields only; the sidebar and the layout follow at the next UpdateSidebarPinned.
  pin_override_ = active;
  pin_override_value_ = value;
}

void ShellWindow::SetConfirmCallbackForTesting(
    base::OnceCallback<void(bool)> callback) {
  // Runs at the next OnDownloadsConfirmAnswered, whatever the answer is.
  confirm_callback_ = std::move(callback);
}

void ShellWindow::SetToastKeysForTesting(int serial, int tab_id, int target) {
  // Only the recorded keys change. ApplyTabChangeToToastKeys acts on them only if toasts_ also has
  // this serial as its current toast.
  toast_key_serial_ = serial;
  toast_key_tab_ = tab_id;
  toast_key_target_ = target;
}

}  // namespace halvex

// A browser: one window's tabs (its tab strip) of one profile, of a type
// (normal, popup, app, ...). Browser::Create makes the browser and its
// window (BrowserWindow::CreateBrowserWindow); the window owns the browser
// and destroys it when it closes. A browser closes its window when its
// last tab goes.
#ifndef CHROME_BROWSER_UI_BROWSER_H_
#define CHROME_BROWSER_UI_BROWSER_H_

#include <memory>
#include <string>

#include "base/memory/weak_ptr.h"
#include "chrome/browser/ui/tabs/tab_strip_model_delegate.h"
#include "chrome/browser/ui/tabs/tab_strip_model_observer.h"
#include "components/sessions/core/session_id.h"
#include "content/public/browser/web_contents_delegate.h"
#include "ui/base/ui_base_types.h"
#include "ui/base/unowned_user_data/unowned_user_data_host.h"
#include "ui/gfx/geometry/rect.h"

class BrowserLiveTabContext;
class FindBarController;
class FullscreenController;
class BrowserWindow;
class Profile;
class StatusBubble;
class TabListBridge;
class TabListInterface;
class TabStripModel;
class ToastController;

namespace chrome {
class BrowserCommandController;
class UnloadController;
}  // namespace chrome

class Browser : public TabStripModelObserver,
                public TabStripModelDelegate,
                public content::WebContentsDelegate {
 public:
  // The values are the platform's browser type values.
  enum Type {
    TYPE_NORMAL = 0,
    TYPE_POPUP = 1,
    TYPE_APP = 2,
    TYPE_DEVTOOLS = 3,
    TYPE_APP_POPUP = 4,
    TYPE_PICTURE_IN_PICTURE = 6,
  };

  // Who asked for the browser.
  enum class CreationSource {
    kUnknown = 0,
    kSessionRestore = 1,
    kStartupCreator = 2,
    kLastAndUrlsStartupPref = 3,
  };

  struct CreateParams {
    CreateParams(Profile* profile, bool user_gesture);
    CreateParams(Type type, Profile* profile, bool user_gesture);
    CreateParams(const CreateParams&);
    CreateParams& operator=(const CreateParams&);
    ~CreateParams();

    Type type;
    Profile* profile;
    bool user_gesture;
    bool in_tab_dragging = false;
    // Empty bounds let the window choose.
    gfx::Rect initial_bounds;
    ui::WindowShowState initial_show_state = ui::SHOW_STATE_DEFAULT;
    std::string initial_workspace;
    std::string app_name;
    std::string user_title;
    // The browser is left out of the session files.
    bool omit_from_session_restore = false;
    CreationSource creation_source = CreationSource::kUnknown;
  };

  // Makes a browser and its window (not shown yet) and adds it to the
  // browser list. The window owns the browser.
  static Browser* Create(const CreateParams& params);

  Browser(const Browser&) = delete;
  Browser& operator=(const Browser&) = delete;
  ~Browser() override;

  Type type() const { return type_; }
  bool is_type_normal() const { return type_ == TYPE_NORMAL; }
  bool is_type_popup() const { return type_ == TYPE_POPUP; }
  bool is_type_app() const { return type_ == TYPE_APP; }
  bool is_type_app_popup() const { return type_ == TYPE_APP_POPUP; }
  bool is_type_devtools() const { return type_ == TYPE_DEVTOOLS; }
  bool is_type_picture_in_picture() const {
    return type_ == TYPE_PICTURE_IN_PICTURE;
  }

  Profile* profile() const { return profile_; }
  BrowserWindow* window() const { return window_; }
  TabStripModel* tab_strip_model() const { return tab_strip_model_.get(); }
  SessionID session_id() const { return session_id_; }
  const std::string& app_name() const { return create_params_.app_name; }
  const std::string& user_title() const { return create_params_.user_title; }
  bool omit_from_session_restore() const {
    return create_params_.omit_from_session_restore;
  }
  const CreateParams& create_params() const { return create_params_; }
  BrowserLiveTabContext* live_tab_context() { return live_tab_context_.get(); }
  // The index-and-handle view of the tabs for other components.
  TabListInterface* GetTabListInterface();
  chrome::BrowserCommandController* command_controller() {
    return command_controller_.get();
  }
  chrome::UnloadController* unload_controller() {
    return unload_controller_.get();
  }
  // The find-bar controller, made with the window's find bar on first use
  // (working on the active tab); null while the window has no find bar.
  FindBarController* GetFindBarController();
  bool HasFindBarController() const { return !!find_bar_controller_; }
  // The browser's full-screen state.
  FullscreenController* fullscreen_controller() const {
    return fullscreen_controller_.get();
  }

  // Shows the browser's toasts (its window may take them over).
  ToastController* GetToastController() const {
    return toast_controller_.get();
  }

  // The bubble of the page view that shows |contents| (the active tab, or
  // the other half of its split), or null.
  StatusBubble* GetStatusBubbleForWebContents(content::WebContents* contents);

  // The same, by the names the browser collection's users know.
  Profile* GetProfile() const { return profile_; }
  TabStripModel* GetTabStripModel() const { return tab_strip_model_.get(); }
  Type GetType() const { return type_; }
  BrowserWindow* GetWindow() const { return window_; }
  SessionID GetSessionID() const { return session_id_; }

  // Where features of the browser register the objects others look up.
  ui::UnownedUserDataHost& GetUnownedUserDataHost() {
    return unowned_user_data_host_;
  }

  // The window started to close: the session and the recently closed list
  // record it before its tabs go.
  void OnWindowClosing();
  // The window became active or was shown; keeps the active tab shown.
  void OnWindowVisibilityChanged();

  // TabStripModelObserver:
  void OnTabStripModelChanged(
      TabStripModel* tab_strip_model,
      const TabStripModelChange& change,
      const TabStripSelectionChange& selection) override;
  void TabPinnedStateChanged(TabStripModel* tab_strip_model,
                             content::WebContents* contents,
                             int index) override;
  void TabStripEmpty() override;

  // TabStripModelDelegate:
  void CreateHistoricalTab(content::WebContents* contents) override;

  // content::WebContentsDelegate:
  void NavigationStateChanged(content::WebContents* source,
                              content::InvalidateTypes changed_flags) override;
  content::WebContents* OpenURLFromTab(
      content::WebContents* source,
      const content::OpenURLParams& params) override;
  void ActivateContents(content::WebContents* contents) override;
  void EnterPictureInPicture(content::WebContents* contents) override;
  void CloseContents(content::WebContents* source) override;
  void UpdateTargetURL(content::WebContents* source, const GURL& url) override;
  void ContentsMouseEvent(content::WebContents* source,
                          const ui::Event& event) override;
  bool CanDragEnter(content::WebContents* source) override;

 private:
  explicit Browser(const CreateParams& params);

  void OnTabInserted(content::WebContents* contents);
  void OnTabRemoved(content::WebContents* contents,
                    TabStripModelChange::RemoveReason reason);
  void OnActiveTabChanged(const TabStripSelectionChange& selection);
  // Tells the session the places of the tabs from |index| on.
  void SyncHistoryWithTabs(int index);
  bool IsWindowShowingTabs() const;
  void CloseWindow();

  const Type type_;
  Profile* const profile_;
  const SessionID session_id_;
  CreateParams create_params_;
  std::unique_ptr<TabStripModel> tab_strip_model_;
  std::unique_ptr<TabListBridge> tab_list_bridge_;
  std::unique_ptr<BrowserLiveTabContext> live_tab_context_;
  std::unique_ptr<chrome::BrowserCommandController> command_controller_;
  std::unique_ptr<chrome::UnloadController> unload_controller_;
  std::unique_ptr<FindBarController> find_bar_controller_;
  std::unique_ptr<FullscreenController> fullscreen_controller_;
  // Made before the window, which may take the browser's toasts over.
  std::unique_ptr<ToastController> toast_controller_;
  BrowserWindow* window_ = nullptr;
  bool window_closing_ = false;
  ui::UnownedUserDataHost unowned_user_data_host_;
  base::WeakPtrFactory<Browser> weak_factory_{this};
};

#endif  // CHROME_BROWSER_UI_BROWSER_H_

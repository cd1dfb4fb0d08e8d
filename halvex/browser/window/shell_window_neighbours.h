// What a shell window asks of the subsystems around it while it is built,
// runs and is destroyed: the library and local state, the models and hosts
// it owns (made by their subsystems), the observer lists it joins, the
// welcome check and the saved window placement. Tests install a recording
// implementation; the product's implementation makes the real objects.
#ifndef HALVEX_BROWSER_WINDOW_SHELL_WINDOW_NEIGHBOURS_H_
#define HALVEX_BROWSER_WINDOW_SHELL_WINDOW_NEIGHBOURS_H_

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/callback_list.h"
#include "base/functional/callback.h"
#include "ui/base/ui_base_types.h"
#include "ui/gfx/geometry/rect.h"
#include "ui/gfx/image/image.h"
#include "ui/views/view.h"

class Browser;
class PrefService;
class Profile;

namespace content {
class WebContents;
}

namespace halvex {

class LibraryModel;
class ShellWindow;
struct ShellCommandBarContext;
struct ShellCommandResult;
struct ShellDownloads;
struct ShellNotice;

// An object another subsystem made for one window (its command bar model,
// overview, notices model, devices layer, modal dialog host); the window owns
// it and destroys it in its own order.
class ShellWindowPart {
 public:
  virtual ~ShellWindowPart() = default;
};

// The callbacks the command bar model calls while the bar is used.
struct ShellCommandBarModelCallbacks {
  base::RepeatingCallback<ShellCommandBarContext()> context;
  base::RepeatingCallback<void(const std::vector<ShellCommandResult>&,
                               const std::map<std::string, gfx::Image>&,
                               const std::u16string& typed,
                               const std::u16string& completion)>
      results;
  base::RepeatingCallback<void(int state, const std::u16string& chip)> state;
};

// A card hosting an internal page over the window (the welcome and import
// cards).
class ShellPageCard : public views::View {
 public:
  // Moves keyboard focus into the hosted page.
  virtual void FocusPage() = 0;
};

using ShellPagesCallback =
    base::RepeatingCallback<std::vector<content::WebContents*>()>;
using ShellPageChangedCallback =
    base::RepeatingCallback<void(content::WebContents*)>;

class ShellWindowNeighbours {
 public:
  // The installed implementation, else the product's.
  static ShellWindowNeighbours* Get();

  virtual ~ShellWindowNeighbours() = default;

  virtual LibraryModel* GetLibrary() = 0;
  virtual PrefService* GetLocalState() = 0;

  virtual std::unique_ptr<ShellWindowPart> CreateOverview(
      ShellWindow* window) = 0;
  virtual std::unique_ptr<ShellWindowPart> CreateCommandBarModel(
      ShellWindow* window,
      ShellCommandBarModelCallbacks callbacks) = 0;
  // Makes the devices layer and refreshes it once.
  virtual std::unique_ptr<ShellWindowPart> CreateDeviceTabsLayer(
      ShellWindow* window) = 0;
  // The device tabs rebuild when their sync has settled; asked on every
  // refresh of a window's Temporary Box once the library has loaded.
  virtual void RefreshDeviceTabs() = 0;
  virtual std::unique_ptr<ShellWindowPart> CreateModalDialogHost(
      ShellWindow* window) = 0;
  virtual std::unique_ptr<ShellWindowPart> CreateNoticesModel(
      ShellWindow* window,
      ShellPagesCallback pages,
      ShellPageChangedCallback changed) = 0;
  // Posts, once until it runs, the notices model's changed notification.
  virtual void ScheduleNoticesChanged(ShellWindowPart* notices_model) = 0;
  virtual std::vector<ShellNotice> GetNotices(
      ShellWindowPart* notices_model) = 0;

  // The downloads of |profile| (may be null) for the window's views, after
  // making sure they are watched.
  virtual ShellDownloads GetDownloads(Profile* profile) = 0;

  virtual bool ShouldShowWelcome(Profile* profile) = 0;
  // The welcome card of |profile| (a card hosting the welcome page), or
  // null where there is none; |close| closes it (the page may ask more than
  // once), |import| opens the import card.
  virtual std::unique_ptr<ShellPageCard> CreateWelcomeCard(
      Profile* profile,
      base::RepeatingCallback<void(bool open_command_bar)> close,
      base::RepeatingClosure import) = 0;
  // The user has seen the welcome (stored for the next start).
  virtual void MarkWelcomeDone() = 0;
  // The import card of `profile` for `owner`, or null where there is none;
  // the card runs `close` when its page asks to close.
  virtual std::unique_ptr<ShellPageCard> CreateImportCard(
      Profile* profile,
      ShellWindow* owner,
      base::RepeatingClosure close) = 0;

  virtual void AddWindowObservers(ShellWindow* window) = 0;
  virtual void RemoveWindowObservers(ShellWindow* window) = 0;
  virtual base::CallbackListSubscription AddPermissionPromptCallback(
      ShellPageChangedCallback callback) = 0;
  virtual base::CallbackListSubscription AddPageRequestCallback(
      ShellPageChangedCallback callback) = 0;
  // The update status becomes the window's update notices.
  virtual void ApplyUpdateStatus(ShellWindow* window) = 0;

  // The platform's saved bounds and show state for a new window of
  // `browser`.
  virtual void GetSavedWindowBounds(Browser* browser,
                                    gfx::Rect* bounds,
                                    ui::WindowShowState* show_state) = 0;
};

class ScopedShellWindowNeighbours {
 public:
  explicit ScopedShellWindowNeighbours(ShellWindowNeighbours* neighbours);
  ScopedShellWindowNeighbours(const ScopedShellWindowNeighbours&) = delete;
  ScopedShellWindowNeighbours& operator=(const ScopedShellWindowNeighbours&) =
      delete;
  ~ScopedShellWindowNeighbours();

 private:
  ShellWindowNeighbours* previous_;
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_WINDOW_SHELL_WINDOW_NEIGHBOURS_H_

// The window of a browser. The platform's factory, CreateBrowserWindow,
// gives every new browser its window, which owns the browser; closing the
// window closes the browser's tabs and destroys both.
#ifndef CHROME_BROWSER_UI_BROWSER_WINDOW_H_
#define CHROME_BROWSER_UI_BROWSER_WINDOW_H_

#include <memory>
#include <string>
#include <vector>

#include "content/public/browser/keyboard_event_processing_result.h"
#include "ui/base/ui_base_types.h"
#include "ui/gfx/geometry/rect.h"
#include "ui/gfx/geometry/size.h"
#include "ui/gfx/native_widget_types.h"

class Browser;
class ExclusiveAccessContext;
class FindBar;
class LocationBar;
class StatusBubble;

namespace autofill {
class AutofillBubbleHandler;
}

namespace input {
struct NativeWebKeyboardEvent;
}

namespace ui {
class Accelerator;
class AcceleratorProvider;
}  // namespace ui

class BrowserWindow {
 public:
  // Makes the window of |browser|, which it takes.
  static BrowserWindow* CreateBrowserWindow(std::unique_ptr<Browser> browser,
                                            bool user_gesture,
                                            bool in_tab_dragging);

  virtual ~BrowserWindow() = default;

  // Shows the window and makes it active (a minimised one stays so).
  virtual void Show() = 0;
  // Shows the window without making it active.
  virtual void ShowInactive() = 0;
  // Closes the window: the browser records the close, its tabs close, and
  // the window and the browser are destroyed before this returns.
  virtual void Close() = 0;
  virtual void Activate() = 0;
  virtual void Deactivate() = 0;
  virtual bool IsActive() const = 0;
  virtual bool IsVisible() const = 0;
  virtual void Minimize() = 0;
  virtual void Maximize() = 0;
  // Back from minimised or maximised.
  virtual void Restore() = 0;
  virtual bool IsMinimized() const = 0;
  virtual bool IsMaximized() const = 0;
  virtual gfx::Rect GetBounds() const = 0;
  virtual void SetBounds(const gfx::Rect& bounds) = 0;
  // The bounds and the state the window returns to when shown again.
  virtual gfx::Rect GetRestoredBounds() const = 0;
  virtual ui::WindowShowState GetRestoredState() const = 0;
  // The desktop the window is on; empty where there are none.
  virtual std::string GetWorkspace() const = 0;
  // The status bubbles of the window's page views: the first one's view
  // shows the active tab, the second one's the other half of its split.
  // Empty for a window without them.
  virtual std::vector<StatusBubble*> GetStatusBubbles() = 0;
  // Puts the keyboard focus into the address field.
  virtual void FocusLocationBar() = 0;

  // Slots a window that draws no platform chrome of its own may leave at
  // these answers.
  // The window's native window; null while it has none.
  virtual gfx::NativeWindow GetNativeWindow() const { return nullptr; }
  virtual bool IsFullscreen() const { return false; }
  virtual bool IsOnCurrentWorkspace() const { return true; }
  virtual bool IsVisibleOnScreen() const { return IsVisible(); }
  // The title or the page state changed.
  virtual void UpdateTitleBar() {}
  virtual void UpdateToolbar() {}
  // Focus to the address field on request; |is_user_initiated| tells a
  // user's request from the page's.
  virtual void SetFocusToLocationBar(bool is_user_initiated) {}
  virtual bool IsToolbarVisible() const { return true; }
  virtual bool IsLocationBarVisible() const { return true; }
  // The size of the area showing the page.
  virtual gfx::Size GetContentsSize() const { return gfx::Size(); }
  virtual void SetContentsSize(const gfx::Size& size) {}
  // The user asked for caret browsing.
  virtual void ShowCaretBrowsingDialog() {}
  virtual ui::WindowShowState GetWindowShowState() const {
    return ui::SHOW_STATE_DEFAULT;
  }
  // A page's key event before the page sees it, and after it did not use
  // it.
  virtual content::KeyboardEventProcessingResult PreHandleKeyboardEvent(
      const input::NativeWebKeyboardEvent& event) {
    return content::KeyboardEventProcessingResult::NOT_HANDLED;
  }
  virtual bool HandleKeyboardEvent(const input::NativeWebKeyboardEvent& event) {
    return false;
  }
  // A new find bar for the browser's find-bar controller; null for a
  // window without one.
  virtual std::unique_ptr<FindBar> CreateFindBar();
  virtual LocationBar* GetLocationBar() const { return nullptr; }
  // Who shows the autofill save prompts of the browser's pages.
  virtual autofill::AutofillBubbleHandler* GetAutofillBubbleHandler() {
    return nullptr;
  }
  virtual ExclusiveAccessContext* GetExclusiveAccessContext() {
    return nullptr;
  }
  // Who answers the shortcut of a command, and the answer.
  virtual ui::AcceleratorProvider* GetAcceleratorProvider() { return nullptr; }
  virtual bool GetAccelerator(int command_id,
                              ui::Accelerator* accelerator) const {
    return false;
  }
};

#endif  // CHROME_BROWSER_UI_BROWSER_WINDOW_H_

// A browser as the recently closed list sees it.
#ifndef CHROME_BROWSER_UI_BROWSER_LIVE_TAB_CONTEXT_H_
#define CHROME_BROWSER_UI_BROWSER_LIVE_TAB_CONTEXT_H_

#include <map>
#include <string>

#include "components/sessions/core/live_tab_context.h"

class Browser;
class Profile;

namespace content {
class WebContents;
}

class BrowserLiveTabContext : public sessions::LiveTabContext {
 public:
  explicit BrowserLiveTabContext(Browser* browser);
  BrowserLiveTabContext(const BrowserLiveTabContext&) = delete;
  BrowserLiveTabContext& operator=(const BrowserLiveTabContext&) = delete;
  ~BrowserLiveTabContext() override;

  // A new browser of |profile| to reopen |window| in.
  static sessions::LiveTabContext* Create(
      Profile* profile,
      const sessions::tab_restore::Window& window);
  // The context of the browser that holds |contents|, or null.
  static sessions::LiveTabContext* FindContextForWebContents(
      const content::WebContents* contents);
  // The context of |profile|'s browser with the session id |id|, or null.
  static sessions::LiveTabContext* FindContextWithID(SessionID id,
                                                     Profile* profile);

  // sessions::LiveTabContext:
  void ShowBrowserWindow() override;
  SessionID GetSessionID() const override;
  sessions::SessionWindow::WindowType GetWindowType() const override;
  int GetTabCount() const override;
  int GetSelectedIndex() const override;
  std::string GetAppName() const override;
  std::string GetUserTitle() const override;
  sessions::LiveTab* GetLiveTabAt(int index) const override;
  std::map<std::string, std::string> GetExtraDataForTab(
      int index) const override;
  std::map<std::string, std::string> GetExtraDataForWindow() const override;
  bool IsTabPinned(int index) const override;
  gfx::Rect GetRestoredBounds() const override;
  ui::WindowShowState GetRestoredState() const override;
  std::string GetWorkspace() const override;
  sessions::LiveTab* AddRestoredTab(const sessions::tab_restore::Tab& tab,
                                    int tab_index,
                                    bool select) override;

 private:
  Browser* const browser_;
};

#endif  // CHROME_BROWSER_UI_BROWSER_LIVE_TAB_CONTEXT_H_

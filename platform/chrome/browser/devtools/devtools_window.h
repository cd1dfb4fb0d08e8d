// The developer tools of one inspected page. Only the step that brings the
// inspected page to the front is modelled.
#ifndef CHROME_BROWSER_DEVTOOLS_DEVTOOLS_WINDOW_H_
#define CHROME_BROWSER_DEVTOOLS_DEVTOOLS_WINDOW_H_

#include "content/public/browser/web_contents_observer.h"

class DevToolsWindow : public content::WebContentsObserver {
 public:
  explicit DevToolsWindow(content::WebContents* inspected_web_contents);
  DevToolsWindow(const DevToolsWindow&) = delete;
  DevToolsWindow& operator=(const DevToolsWindow&) = delete;
  ~DevToolsWindow() override;

  // Null once the inspected page is gone.
  content::WebContents* inspected_web_contents() const {
    return web_contents();
  }

  // Makes the inspected page the active tab of its browser and activates
  // the browser's window; nothing when no browser holds it.
  void ActivateInspectedTab();
};

#endif  // CHROME_BROWSER_DEVTOOLS_DEVTOOLS_WINDOW_H_

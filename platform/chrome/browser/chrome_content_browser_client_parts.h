// A part of the browser client that a feature area adds.
#ifndef CHROME_BROWSER_CHROME_CONTENT_BROWSER_CLIENT_PARTS_H_
#define CHROME_BROWSER_CHROME_CONTENT_BROWSER_CLIENT_PARTS_H_

namespace content {
class BrowserURLHandler;
}

class ChromeContentBrowserClientParts {
 public:
  virtual ~ChromeContentBrowserClientParts() = default;

  // Adds the part's URL handlers.
  virtual void BrowserURLHandlerCreated(content::BrowserURLHandler* handler) {}
};

#endif  // CHROME_BROWSER_CHROME_CONTENT_BROWSER_CLIENT_PARTS_H_

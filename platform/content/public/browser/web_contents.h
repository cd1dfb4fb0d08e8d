// The contents of one tab.
#ifndef CONTENT_PUBLIC_BROWSER_WEB_CONTENTS_H_
#define CONTENT_PUBLIC_BROWSER_WEB_CONTENTS_H_

#include <memory>

namespace content {

class BrowserContext;

class WebContents {
 public:
  struct CreateParams {
    explicit CreateParams(BrowserContext* context) : browser_context(context) {}
    BrowserContext* browser_context;
  };

  static std::unique_ptr<WebContents> Create(const CreateParams& params);

  virtual ~WebContents() = default;

  virtual BrowserContext* GetBrowserContext() const = 0;
};

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_WEB_CONTENTS_H_

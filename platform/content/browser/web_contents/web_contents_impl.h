#ifndef CONTENT_BROWSER_WEB_CONTENTS_WEB_CONTENTS_IMPL_H_
#define CONTENT_BROWSER_WEB_CONTENTS_WEB_CONTENTS_IMPL_H_

#include "content/public/browser/web_contents.h"

namespace content {

class WebContentsImpl : public WebContents {
 public:
  explicit WebContentsImpl(BrowserContext* browser_context);
  WebContentsImpl(const WebContentsImpl&) = delete;
  WebContentsImpl& operator=(const WebContentsImpl&) = delete;
  ~WebContentsImpl() override;

  BrowserContext* GetBrowserContext() const override;

 private:
  BrowserContext* const browser_context_;
};

}  // namespace content

#endif  // CONTENT_BROWSER_WEB_CONTENTS_WEB_CONTENTS_IMPL_H_

// The page shown in a tab's primary frame tree: a new one begins with every
// committed main document.
#ifndef CONTENT_PUBLIC_BROWSER_PAGE_H_
#define CONTENT_PUBLIC_BROWSER_PAGE_H_

namespace content {

class RenderFrameHost;

class Page {
 public:
  virtual ~Page() = default;
  virtual RenderFrameHost& GetMainDocument() = 0;
};

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_PAGE_H_

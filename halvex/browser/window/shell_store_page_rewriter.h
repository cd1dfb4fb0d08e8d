// Runs a page script on the platform's extensions store pages that names
// this browser on the install and uninstall buttons and hides the store's
// invitations to install or switch to another browser, and keeps doing so
// while the store's application rewrites its document.
#ifndef HALVEX_BROWSER_WINDOW_SHELL_STORE_PAGE_REWRITER_H_
#define HALVEX_BROWSER_WINDOW_SHELL_STORE_PAGE_REWRITER_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "content/public/browser/web_contents_observer.h"
#include "content/public/browser/web_contents_user_data.h"

class GURL;

namespace content {
class NavigationHandle;
class RenderFrameHost;
class WebContents;
}  // namespace content

namespace halvex {

// The isolated world the store script runs in; the page's own scripts
// never see it.
inline constexpr int32_t kStorePageScriptWorldId = 4;

// An https address on exactly the extensions store's host.
bool IsStorePageUrl(const GURL& url);

// `text` as a single-quoted JavaScript string literal that evaluates back
// to `text`, whatever it holds.
std::u16string ToJavaScriptStringLiteral(std::u16string_view text);

// The store script, its buttons relabelled to `add_label` and
// `remove_label`.
std::u16string BuildStorePageScript(std::u16string_view add_label,
                                    std::u16string_view remove_label);

class ShellStorePageRewriter
    : public content::WebContentsObserver,
      public content::WebContentsUserData<ShellStorePageRewriter> {
 public:
  ShellStorePageRewriter(const ShellStorePageRewriter&) = delete;
  ShellStorePageRewriter& operator=(const ShellStorePageRewriter&) = delete;
  ~ShellStorePageRewriter() override;

  // content::WebContentsObserver:
  void DidFinishNavigation(content::NavigationHandle* navigation) override;
  void DOMContentLoaded(content::RenderFrameHost* frame) override;

 private:
  friend class content::WebContentsUserData<ShellStorePageRewriter>;

  explicit ShellStorePageRewriter(content::WebContents* contents);

  // Runs the store script, in the UI language, in `frame`.
  void InjectScript(content::RenderFrameHost* frame);

  WEB_CONTENTS_USER_DATA_KEY_DECL();
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_WINDOW_SHELL_STORE_PAGE_REWRITER_H_

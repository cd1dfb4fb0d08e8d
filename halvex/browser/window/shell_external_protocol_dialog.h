// Asks, in a page dialog, before a link is handed to an application
// outside the browser.
#ifndef HALVEX_BROWSER_WINDOW_SHELL_EXTERNAL_PROTOCOL_DIALOG_H_
#define HALVEX_BROWSER_WINDOW_SHELL_EXTERNAL_PROTOCOL_DIALOG_H_

#include <memory>
#include <optional>
#include <string>

#include "base/memory/weak_ptr.h"
#include "content/public/browser/render_frame_host.h"
#include "content/public/browser/web_contents_observer.h"
#include "halvex/browser/window/shell_page_dialogs.h"
#include "url/gurl.h"
#include "url/origin.h"

namespace halvex {

// Counted in UTF-16 units with the ellipsis included, so at most 31 units of a longer name remain.
inline constexpr size_t kExternalProtocolAppNameMaxLength = 32;

// False when the platform's own dialog should ask.
bool ShowShellExternalProtocolDialog(
    content::WebContents* page,
    const GURL& url,
    const std::u16string& application_name,
    const std::optional<url::Origin>& initiating_origin,
    base::WeakPtr<content::RenderFrameHost> initiator_document);

// Must be created on the heap, since it ends with `delete this`. The creator lets go of it only
// after Show returns true; after false the creator still has to destroy it.
class ShellExternalProtocolDialog : public content::WebContentsObserver {
 public:
  ShellExternalProtocolDialog(
      content::WebContents* page,
      const GURL& url,
      const std::optional<url::Origin>& initiating_origin,
      base::WeakPtr<content::RenderFrameHost> initiator_document);
  ShellExternalProtocolDialog(const ShellExternalProtocolDialog&) = delete;
  ShellExternalProtocolDialog& operator=(const ShellExternalProtocolDialog&) =
      delete;
  ~ShellExternalProtocolDialog() override;

  bool Show(const std::u16string& application_name);

  // content::WebContentsObserver:
  void WebContentsDestroyed() override;
  // May delete the dialog, as may the other observer method and the answer.
  void DidFinishNavigation(content::NavigationHandle* navigation) override;

 private:
  void OnAnswer(const ShellPageDialogAnswer& answer);
  // Counts don't-launch and deletes the dialog.
  void Abandon();

  const GURL url_;
  // When unset, the card names the page's own origin and offers no checkbox.
  const std::optional<url::Origin> initiating_origin_;
  // Weak, as the document may go away while the card waits for an answer.
  base::WeakPtr<content::RenderFrameHost> initiator_document_;
  // Ties the card to this object: destroying the dialog drops the entry.
  std::unique_ptr<ShellPageDialogEntry> entry_;
  base::WeakPtrFactory<ShellExternalProtocolDialog> weak_factory_{this};
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_WINDOW_SHELL_EXTERNAL_PROTOCOL_DIALOG_H_

/*
 * Manages the lifetime of extension popups. A popup owns itself: ShowPopup creates it, the
 * constructor enters it in a process-wide list, and Close deletes it, which takes it out again.
 * The host's close handler, the unloading of its extension and the registry's shutdown all end in
 * Close.
 */
#include "chrome/browser/ui/views/extensions/extension_popup.h"

#include <algorithm>
#include <utility>

#include "base/functional/bind.h"
#include "base/no_destructor.h"
#include "extensions/browser/extension_host.h"

namespace {

// Holds plain pointers and owns nothing; the constructor and destructor keep it in step with the
// live popups.
std::vector<ExtensionPopup*>& OpenPopups() {
  static base::NoDestructor<std::vector<ExtensionPopup*>> popups;
  return *popups;
}

}  // namespace

// static
void ExtensionPopup::ShowPopup(Browser* browser,
                               std::unique_ptr<extensions::ExtensionHost> host,
                               views::View* anchor_view,
                               int arrow,
                               PopupShowAction show_action,
                               ShowPopupCallback callback) {
  // Kept for the callback, since the move below leaves host empty.
  extensions::ExtensionHost* raw_host = host.get();
  // Owned by itself until it closes.
  new ExtensionPopup(browser, std::move(host), anchor_view, arrow, show_action);
  if (callback) {
    std::move(callback).Run(raw_host);
  }
}

// static
const std::vector<ExtensionPopup*>& ExtensionPopup::GetOpenPopups() {
  return OpenPopups();
}

ExtensionPopup::ExtensionPopup(Browser* browser,
                               std::unique_ptr<extensions::ExtensionHost> host,
                               views::View* anchor_view,
                               int arrow,
                               PopupShowAction show_action)
    : browser_(browser),
      host_(std::move(host)),
      anchor_view_(anchor_view),
      arrow_(arrow),
      show_action_(show_action) {
  OpenPopups().push_back(this);
  // Unretained fits here because the popup owns the host that holds this handler.
  host_->set_close_handler(
      base::BindOnce(&ExtensionPopup::Close, base::Unretained(this)));
  registry_observation_.Observe(
      extensions::ExtensionRegistry::Get(host_->browser_context()));
}

ExtensionPopup::~ExtensionPopup() {
  std::erase(OpenPopups(), this);
}

// Nothing may touch the popup after this call, so callers make it their last step.
void ExtensionPopup::Close() {
  delete this;
}

void ExtensionPopup::OnExtensionUnloaded(
    content::BrowserContext* browser_context,
    const extensions::Extension* extension,
    extensions::UnloadedExtensionReason reason) {
  // The registry reports every extension that unloads; only the popup's own closes it.
  if (extension->id() == host_->extension_id()) {
    Close();
  }
}

void ExtensionPopup::OnShutdown(extensions::ExtensionRegistry* registry) {
  // Deleting the popup also ends its observation while the registry still exists.
  Close();
}

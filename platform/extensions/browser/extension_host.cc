/*
 * Hands a close request to the handler the owner set, and tells observers of the host's
 * destruction while its members can still be read.
 */
#include "extensions/browser/extension_host.h"

#include <utility>

namespace extensions {

ExtensionHost::ExtensionHost(const Extension* extension,
                             content::BrowserContext* context,
                             const GURL& url,
                             mojom::ViewType view_type)
    : extension_(extension),
      context_(context),
      initial_url_(url),
      view_type_(view_type) {}

ExtensionHost::~ExtensionHost() {
  for (ExtensionHostObserver& observer : observers_) {
    observer.OnExtensionHostDestroyed(this);
  }
}

void ExtensionHost::Close() {
  // The handler may destroy the host.
  base::OnceClosure handler = std::move(close_handler_);
  // Moving the handler into a local means it runs at most once per setting and no member is
  // touched after it; with none set, Close does nothing.
  if (handler) {
    std::move(handler).Run();
  }
}

void ExtensionHost::AddObserver(ExtensionHostObserver* observer) {
  observers_.AddObserver(observer);
}

void ExtensionHost::RemoveObserver(ExtensionHostObserver* observer) {
  observers_.RemoveObserver(observer);
}

}  // namespace extensions

// The binders of page interfaces that WebUI frames may ask for.
#ifndef CHROME_BROWSER_CHROME_BROWSER_INTERFACE_BINDERS_H_
#define CHROME_BROWSER_CHROME_BROWSER_INTERFACE_BINDERS_H_

#include "mojo/public/cpp/bindings/binder_map.h"

namespace content {
class RenderFrameHost;
}

namespace chrome::internal {

// Fills `map` with the binders of the platform's WebUI pages, and the
// embedder's among them.
void PopulateChromeWebUIFrameBinders(
    mojo::BinderMapWithContext<content::RenderFrameHost*>* map,
    content::RenderFrameHost* render_frame_host);

}  // namespace chrome::internal

#endif  // CHROME_BROWSER_CHROME_BROWSER_INTERFACE_BINDERS_H_

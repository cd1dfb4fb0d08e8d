// The chooser a page opens to pick a device (Bluetooth, USB, HID, serial).
#ifndef CHROME_BROWSER_UI_VIEWS_PERMISSIONS_CHOOSER_BUBBLE_UI_H_
#define CHROME_BROWSER_UI_VIEWS_PERMISSIONS_CHOOSER_BUBBLE_UI_H_

#include <memory>

#include "base/functional/callback.h"
#include "components/permissions/chooser_controller.h"

namespace content {
class RenderFrameHost;
}

namespace chrome {

// Shows the chooser of `controller` for the page of `owner`: the platform's
// dialog for an extension page, the shell window's or the platform's bubble
// for a tab of a browser window, nothing for a tab outside one. Returns the
// closure that closes it; none when nothing is shown.
base::OnceClosure ShowDeviceChooserDialog(
    content::RenderFrameHost* owner,
    std::unique_ptr<permissions::ChooserController> controller);

}  // namespace chrome

#endif  // CHROME_BROWSER_UI_VIEWS_PERMISSIONS_CHOOSER_BUBBLE_UI_H_

/*
 * Sends a device chooser request down one of several routes, depending on where the page lives and
 * what the shell window can show. The controller travels with the request: the route that shows a
 * chooser takes it over, and an early return destroys it.
 */
#include "chrome/browser/ui/views/permissions/chooser_bubble_ui.h"

#include <string>
#include <utility>

#include "base/functional/bind.h"
#include "base/functional/callback_helpers.h"
#include "base/strings/utf_string_conversions.h"
#include "chrome/browser/ui/browser_finder.h"
#include "chrome/browser/ui/platform_dialogs.h"
#include "content/public/browser/web_contents.h"
// Product hook: the shell window's device chooser.
#include "halvex/browser/window/shell_device_chooser.h"

namespace chrome {

namespace {

// The platform's own chooser keeps the controller until it is closed.
base::OnceClosure ShowPlatformChooser(
    const char* dialog,
    content::WebContents* contents,
    std::unique_ptr<permissions::ChooserController> controller) {
  // The title is read before the controller is moved into the closure below.
  RecordPlatformDialogShown(
      dialog, contents, {"title=" + base::UTF16ToUTF8(controller->GetTitle())});
  // The empty body is enough: the closure owns the controller, which dies when the closure is run
  // or dropped.
  return base::BindOnce(
      [](std::unique_ptr<permissions::ChooserController> controller) {},
      std::move(controller));
}

}  // namespace

base::OnceClosure ShowDeviceChooserDialog(
    content::RenderFrameHost* owner,
    std::unique_ptr<permissions::ChooserController> controller) {
  content::WebContents* contents =
      content::WebContents::FromRenderFrameHost(owner);
  if (!contents || !controller) {
    return base::OnceClosure();
  }
  // Tested before the browser lookup, so an extension page outside any browser window still gets a
  // chooser.
  if (contents->GetLastCommittedURL().SchemeIs("chrome-extension")) {
    return ShowPlatformChooser("ChooserDialog", contents,
                               std::move(controller));
  }
  if (!FindBrowserWithTab(contents)) {
    return base::OnceClosure();
  }
  // Product hook: the shell window shows plain single choices.
  if (halvex::CanShowShellDeviceChooser(contents, *controller)) {
    return halvex::ShowShellDeviceChooser(contents, std::move(controller),
                                          base::ScopedClosureRunner());
  }
  return ShowPlatformChooser("ChooserBubble", contents, std::move(controller));
}

}  // namespace chrome

/*
 * Routes a tab's hung-page dialog to one of two places. Showing, hiding and querying each ask the
 * shell window first, and the platform's own dialog is considered only when the shell does not
 * answer for it. The platform dialog's state is one pointer, the host it was shown for, and null
 * means that none is up.
 */
#include "chrome/browser/ui/tab_dialogs.h"

#include <sstream>

#include "chrome/browser/ui/hung_renderer/hung_renderer_dialogs.h"
#include "chrome/browser/ui/platform_dialogs.h"
// Product hook: the shell window shows the hung-page dialog.
#include "halvex/browser/window/shell_hung_renderer_dialog.h"

namespace {

// Formats the pointer's value only; the host itself is not read.
std::string HostInput(const content::RenderWidgetHost* host) {
  std::ostringstream text;
  text << "render_widget_host=" << static_cast<const void*>(host);
  return text.str();
}

}  // namespace

WEB_CONTENTS_USER_DATA_KEY_IMPL(TabDialogs);

// static
TabDialogs* TabDialogs::FromWebContents(content::WebContents* contents) {
  if (!contents) {
    return nullptr;
  }
  return GetOrCreateForWebContents(contents);
}

TabDialogs::TabDialogs(content::WebContents* contents)
    : content::WebContentsUserData<TabDialogs>(*contents) {}

TabDialogs::~TabDialogs() = default;

void TabDialogs::ShowHungRendererDialog(
    content::RenderWidgetHost* render_widget_host,
    base::RepeatingClosure hang_monitor_restarter) {
  // Product hook: offered to the shell window first.
  if (halvex::ShowShellHungRendererDialog(&GetWebContents(), render_widget_host,
                                          hang_monitor_restarter)) {
    return;
  }
  // One platform dialog per tab: while one is up, a further request is dropped, even for another
  // host, and is not queued.
  if (AreHungRendererDialogsSuppressed() || platform_dialog_host_) {
    return;
  }
  platform_dialog_host_ = render_widget_host;
  RecordPlatformDialogShown(
      "HungRendererDialog", &GetWebContents(),
      {HostInput(render_widget_host),
       std::string("restarter=") + (hang_monitor_restarter ? "set" : "none")});
}

void TabDialogs::HideHungRendererDialog(
    content::RenderWidgetHost* render_widget_host) {
  // Product hook: a shell hung-page dialog ends the request here.
  if (halvex::HideShellHungRendererDialog(&GetWebContents(),
                                          render_widget_host)) {
    return;
  }
  // A hide request for another host leaves the dialog up.
  if (platform_dialog_host_ == render_widget_host) {
    platform_dialog_host_ = nullptr;
  }
}

bool TabDialogs::IsShowingHungRendererDialog() {
  // Product hook.
  if (halvex::IsShellHungRendererDialogShowing(&GetWebContents())) {
    return true;
  }
  return platform_dialog_host_ != nullptr;
}

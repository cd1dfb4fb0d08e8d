// The counts of the developer page's version block.
#ifndef HALVEX_BROWSER_UI_WEBUI_DEVELOPER_DEVELOPER_COUNTS_H_
#define HALVEX_BROWSER_UI_WEBUI_DEVELOPER_DEVELOPER_COUNTS_H_

namespace halvex {

// The flags the user changed, as the flags storage of the local state
// reads them; 0 before the browser process is up.
int CountChangedFlags();

// The components registered with the browser's component updater; 0 when
// the browser has none.
int CountRegisteredComponents();

}  // namespace halvex

#endif  // HALVEX_BROWSER_UI_WEBUI_DEVELOPER_DEVELOPER_COUNTS_H_

#ifndef HALVEX_BROWSER_UI_MAC_CANCEL_APP_TERMINATE_H_
#define HALVEX_BROWSER_UI_MAC_CANCEL_APP_TERMINATE_H_

namespace halvex {

// Abandons a quit that waits for pages to agree.
void CancelAppTerminate();

}  // namespace halvex

#endif  // HALVEX_BROWSER_UI_MAC_CANCEL_APP_TERMINATE_H_

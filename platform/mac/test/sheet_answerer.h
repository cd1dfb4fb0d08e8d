// Stands in for the user in front of a window's sheet: finds the alert it
// shows and answers it.
#ifndef MAC_TEST_SHEET_ANSWERER_H_
#define MAC_TEST_SHEET_ANSWERER_H_

#include "mac/appkit/ns_alert.h"
#include "mac/appkit/ns_window.h"

namespace mac::test {

// The alert shown as `window`'s attached sheet; null when none is.
NSAlert* AttachedAlert(NSWindow* window);

// Ends `window`'s attached sheet with `code` as if the user answered it;
// false when no sheet is attached.
bool AnswerSheet(NSWindow* window, NSModalResponse code);

}  // namespace mac::test

#endif  // MAC_TEST_SHEET_ANSWERER_H_

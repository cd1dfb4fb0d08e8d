// Numeric ids of the browser commands that Halvex names. The values are
// the ones the product's command table and unsupported-command list use.
#ifndef CHROME_APP_CHROME_COMMAND_IDS_H_
#define CHROME_APP_CHROME_COMMAND_IDS_H_

// Navigation.
#define IDC_BACK 33000
#define IDC_FORWARD 33001
#define IDC_RELOAD 33002
#define IDC_RELOAD_BYPASSING_CACHE 33007

// Window and tab.
#define IDC_NEW_WINDOW 34000
#define IDC_NEW_INCOGNITO_WINDOW 34001
#define IDC_CLOSE_TAB 34015
#define IDC_RESTORE_TAB 34028
#define IDC_FULLSCREEN 34030
#define IDC_TOGGLE_FULLSCREEN_TOOLBAR 34061

// Page.
#define IDC_BOOKMARK_THIS_TAB 35000
#define IDC_VIEW_SOURCE 35002
#define IDC_PRINT 35003

// Find and zoom.
#define IDC_FIND 37000
#define IDC_ZOOM_PLUS 38001
#define IDC_ZOOM_NORMAL 38002
#define IDC_ZOOM_MINUS 38003

// Focus.
#define IDC_FOCUS_LOCATION 39001

// Tools and pages.
#define IDC_DEV_TOOLS_TOGGLE 40004
#define IDC_SHOW_BOOKMARK_BAR 40009
#define IDC_SHOW_HISTORY 40010
#define IDC_SHOW_BOOKMARK_MANAGER 40011
#define IDC_OPTIONS 40015

#endif  // CHROME_APP_CHROME_COMMAND_IDS_H_

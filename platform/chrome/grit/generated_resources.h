// Message ids of the browser layer's texts and their built-in English
// texts. A text of the form "a|b" has a singular and a plural form.
#ifndef CHROME_GRIT_GENERATED_RESOURCES_H_
#define CHROME_GRIT_GENERATED_RESOURCES_H_

#include "ui/base/l10n/l10n_util.h"

// Numbers the browser layer's messages and pairs the first groups with English texts, which are
// handed to l10n_util during static initialization. The number is the key that joins an id to its
// text, so two ids must not share one. Values are written out, so inserting an id does not shift
// the others. The sad-tab and toast ids have no row in the table here; their texts have to be
// registered elsewhere before they are looked up.
enum ChromeStringId {
  IDS_CLIENT_CERT_DIALOG_TITLE = 3000,
  IDS_CLIENT_CERT_DIALOG_TEXT = 3001,
  IDS_PAGE_INFO_CERT_INFO_BUTTON = 3002,
  IDS_EXTERNAL_PROTOCOL_TITLE = 3010,
  IDS_EXTERNAL_PROTOCOL_OK_BUTTON_TEXT = 3011,
  IDS_EXTERNAL_PROTOCOL_CHECKBOX_PER_APP_TEXT = 3012,
  IDS_BROWSER_HANGMONITOR_RENDERER_TITLE = 3020,
  IDS_BROWSER_HANGMONITOR_RENDERER = 3021,
  IDS_BROWSER_HANGMONITOR_RENDERER_WAIT = 3022,
  IDS_BROWSER_HANGMONITOR_RENDERER_END = 3023,
  IDS_TAB_LOADING_TITLE = 3024,
  IDS_LOGIN_DIALOG_PROXY_AUTHORITY = 3030,
  IDS_LOGIN_DIALOG_NOT_PRIVATE = 3031,
  // The sad tab; its texts come with the locale strings
  // (chrome/app/chrome_locale_strings.cc).
  IDS_SAD_TAB_TITLE = 20100,
  IDS_SAD_TAB_MESSAGE = 20101,
  IDS_SAD_TAB_OOM_MESSAGE = 20102,
  IDS_KILLED_TAB_TITLE = 20103,
  IDS_KILLED_TAB_MESSAGE = 20104,
  IDS_SAD_TAB_RELOAD_TRY = 20105,
  IDS_SAD_TAB_RELOAD_CLOSE_TABS = 20106,
  IDS_SAD_TAB_RELOAD_INCOGNITO = 20107,
  IDS_SAD_TAB_RELOAD_RESTART_BROWSER = 20108,
  IDS_SAD_TAB_RELOAD_LABEL = 20109,
  IDS_SAD_TAB_SEND_FEEDBACK_LABEL = 20110,
  IDS_SAD_TAB_ERROR_CODE = 20111,
  // Toasts.
  IDS_LINK_COPIED_TOAST_BODY = 20200,
  IDS_IMAGE_COPIED_TOAST_BODY = 20201,
  IDS_ADDED_TO_READING_LIST_TOAST_BODY = 20202,
  IDS_TOAST_BUTTON_OPEN_READING_LIST = 20203,
};

namespace chrome::internal {
// "$1" marks the place of a value supplied at run time, such as a host or an app name. With "End
// page|End pages", one page gives "End page" and two give "End pages", so a literal "|" in a text
// would be read as the divider.
inline constexpr l10n_util::DefaultString kChromeStrings[] = {
    {IDS_CLIENT_CERT_DIALOG_TITLE, u"Select a certificate"},
    {IDS_CLIENT_CERT_DIALOG_TEXT,
     u"Choose a certificate to identify yourself to $1"},
    {IDS_PAGE_INFO_CERT_INFO_BUTTON, u"Certificate information"},
    {IDS_EXTERNAL_PROTOCOL_TITLE, u"Open $1?"},
    {IDS_EXTERNAL_PROTOCOL_OK_BUTTON_TEXT, u"Open $1"},
    {IDS_EXTERNAL_PROTOCOL_CHECKBOX_PER_APP_TEXT,
     u"Always allow $1 to open links of this type in the associated app"},
    {IDS_BROWSER_HANGMONITOR_RENDERER_TITLE,
     u"Page not responding|Pages not responding"},
    {IDS_BROWSER_HANGMONITOR_RENDERER,
     u"You can wait for the page to respond, or end it.|You can wait for the "
     u"pages to respond, or end them."},
    {IDS_BROWSER_HANGMONITOR_RENDERER_WAIT, u"Wait"},
    {IDS_BROWSER_HANGMONITOR_RENDERER_END, u"End page|End pages"},
    {IDS_TAB_LOADING_TITLE, u"Loading..."},
    {IDS_LOGIN_DIALOG_PROXY_AUTHORITY,
     u"The proxy $1 asks for a user name and password."},
    {IDS_LOGIN_DIALOG_NOT_PRIVATE,
     u"Your connection to this site is not private."},
};
// The variable exists for its initializer, which registers the table without any explicit call.
// Being inline, it is one variable for the whole program, so the call runs once however many files
// include this header. Static initializers in files that do not include it have no assured order
// relative to this one.
inline const bool kChromeStringsAdded =
    l10n_util::AddDefaultStrings(kChromeStrings);
}  // namespace chrome::internal

#endif  // CHROME_GRIT_GENERATED_RESOURCES_H_

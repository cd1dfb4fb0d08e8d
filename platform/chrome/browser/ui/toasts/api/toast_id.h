// The platform's toasts, by id. The values are the platform's.
#ifndef CHROME_BROWSER_UI_TOASTS_API_TOAST_ID_H_
#define CHROME_BROWSER_UI_TOASTS_API_TOAST_ID_H_

enum class ToastId {
  kLinkCopied = 0,
  kImageCopied = 1,
  kLinkToHighlightCopied = 2,
  kAddedToReadingList = 3,
  kClearBrowsingData = 7,
  kVideoFrameCopied = 15,
  kCopiedToClipboard = 22,
  kTranslate = 27,
  kAutoSignIn = 30,
  kReportUnsafeSiteConfirmation = 37,
  kDefaultBrowserUpdateSuccess = 40,
};

#endif  // CHROME_BROWSER_UI_TOASTS_API_TOAST_ID_H_

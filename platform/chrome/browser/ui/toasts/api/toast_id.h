// The platform's toasts, one id per kind.
#ifndef CHROME_BROWSER_UI_TOASTS_API_TOAST_ID_H_
#define CHROME_BROWSER_UI_TOASTS_API_TOAST_ID_H_

enum class ToastId {
  kLinkCopied = 0,
  kImageCopied = 1,
  kLinkToHighlightCopied = 2,
  kAddedToReadingList = 3,
  kClearBrowsingData = 4,
  kNonMilestoneUpdate = 5,
  kLensOverlay = 6,
  kTabGroupSyncToast = 7,
};

#endif  // CHROME_BROWSER_UI_TOASTS_API_TOAST_ID_H_

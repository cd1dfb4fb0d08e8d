// Where a navigation opens. The values are the platform's.
#ifndef UI_BASE_WINDOW_OPEN_DISPOSITION_H_
#define UI_BASE_WINDOW_OPEN_DISPOSITION_H_

enum class WindowOpenDisposition {
  UNKNOWN = 0,
  CURRENT_TAB = 1,
  SINGLETON_TAB = 2,
  NEW_FOREGROUND_TAB = 3,
  NEW_BACKGROUND_TAB = 4,
  NEW_POPUP = 5,
  NEW_WINDOW = 6,
  SAVE_TO_DISK = 7,
  OFF_THE_RECORD = 8,
  IGNORE_ACTION = 9,
  SWITCH_TO_TAB = 10,
  NEW_PICTURE_IN_PICTURE = 11,
};

#endif  // UI_BASE_WINDOW_OPEN_DISPOSITION_H_

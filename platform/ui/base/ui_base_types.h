// Window states shared by the toolkit and the browser layer.
#ifndef UI_BASE_UI_BASE_TYPES_H_
#define UI_BASE_UI_BASE_TYPES_H_

namespace ui {

// How a window is shown. The values are stored in session files.
enum WindowShowState {
  SHOW_STATE_DEFAULT = 0,
  SHOW_STATE_NORMAL = 1,
  SHOW_STATE_MINIMIZED = 2,
  SHOW_STATE_MAXIMIZED = 3,
  SHOW_STATE_INACTIVE = 4,
  SHOW_STATE_FULLSCREEN = 5,
  SHOW_STATE_END = 6,
};

}  // namespace ui

#endif  // UI_BASE_UI_BASE_TYPES_H_

// Helpers shared by the data sources of internal pages.
#ifndef UI_BASE_WEBUI_WEB_UI_UTIL_H_
#define UI_BASE_WEBUI_WEB_UI_UTIL_H_

namespace webui {

// A load-time string of a page: its name and its message id.
struct LocalizedString {
  const char* name;
  int id;
};

}  // namespace webui

#endif  // UI_BASE_WEBUI_WEB_UI_UTIL_H_

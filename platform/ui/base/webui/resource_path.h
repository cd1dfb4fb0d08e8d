// A page file's path under its host and the id of its data resource.
#ifndef UI_BASE_WEBUI_RESOURCE_PATH_H_
#define UI_BASE_WEBUI_RESOURCE_PATH_H_

namespace webui {

struct ResourcePath {
  const char* path;
  int id;
};

}  // namespace webui

#endif  // UI_BASE_WEBUI_RESOURCE_PATH_H_

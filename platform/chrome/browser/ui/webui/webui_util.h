// The set-up every internal page's data source shares.
#ifndef CHROME_BROWSER_UI_WEBUI_WEBUI_UTIL_H_
#define CHROME_BROWSER_UI_WEBUI_WEBUI_UTIL_H_

#include <span>

#include "ui/base/webui/resource_path.h"

namespace content {
class WebUIDataSource;
}

namespace webui {

// Adds the page's files, makes `default_resource` the file of every other
// path, serves the load-time strings as "strings.js" and lets the page's
// scripts use trusted types only through the platform's policies.
void SetupWebUIDataSource(content::WebUIDataSource* source,
                          std::span<const ResourcePath> resources,
                          int default_resource);

}  // namespace webui

#endif  // CHROME_BROWSER_UI_WEBUI_WEBUI_UTIL_H_

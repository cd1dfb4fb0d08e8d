// Helpers shared by the data sources of internal pages.
#ifndef UI_BASE_WEBUI_WEB_UI_UTIL_H_
#define UI_BASE_WEBUI_WEB_UI_UTIL_H_

#include <string>
#include <string_view>

#include "base/values.h"

namespace webui {

// A load-time string of a page: its name and its message id.
struct LocalizedString {
  const char* name;
  int id;
};

// `html_template` with each "$i18n{name}" replaced by the HTML-escaped
// string `name` of `strings` and each "$i18nRaw{name}" by the string as it
// is (a name that is not a string of `strings` gives nothing), followed by
// a script that sets the page's load-time data to `strings`.
std::string GetI18nTemplateHtml(std::string_view html_template,
                                const base::Value::Dict& strings);

}  // namespace webui

#endif  // UI_BASE_WEBUI_WEB_UI_UTIL_H_

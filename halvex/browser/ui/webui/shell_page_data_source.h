// What every Halvex internal page's data source and WebUI share: the four
// load-time strings, requests of halvex:// addresses and the images of the
// space symbols.
#ifndef HALVEX_BROWSER_UI_WEBUI_SHELL_PAGE_DATA_SOURCE_H_
#define HALVEX_BROWSER_UI_WEBUI_SHELL_PAGE_DATA_SOURCE_H_

#include <string>
#include <string_view>

#include "base/values.h"
#include "content/public/browser/web_ui_data_source.h"
#include "halvex/browser/core/halvex_ui_util.h"

namespace content {
class WebUI;
}

namespace halvex {

// The system symbols a space may use as its icon, in the new-space form's
// order; a space-symbol request names one of them.
inline constexpr const auto& kSpaceSymbols = kSpaceSymbolNames;

// Adds "platform", "symbols", "language" and "accent", in that order.
void SetupPageDataSource(content::WebUIDataSource* source);

// "platform", "language" and "accent": the look given to platform pages.
void AddPageLook(base::Value::Dict* dict);

// Lets the page request halvex:// addresses.
void AllowDisplayScheme(content::WebUI* web_ui);

// Serves "space-symbol/<name>.png" under the page's own origin.
void AddSpaceSymbolRequestFilter(content::WebUIDataSource* source);

// At least 13 characters, starting with "space-symbol/" and ending with
// ".png" (case-sensitive).
bool IsSpaceSymbolRequest(const std::string& path);

// Replies once: the 64-pixel PNG of a name of kSpaceSymbols, or nothing.
void ServeSpaceSymbol(const std::string& path,
                      content::WebUIDataSource::GotDataCallback callback);

// `text` with every ill-formed UTF-8 sequence as U+FFFD: the form every
// text a page receives must have.
std::string ToValidUTF8(std::string_view text);

// Gives the accessibility page Halvex's files, its default file and the
// shared strings, whatever the feature says.
void SetupAccessibilityDataSource(content::WebUIDataSource* source);

}  // namespace halvex

#endif  // HALVEX_BROWSER_UI_WEBUI_SHELL_PAGE_DATA_SOURCE_H_

// The rules the settings page applies to space and profile edits.
#ifndef HALVEX_BROWSER_UI_WEBUI_SETTINGS_SETTINGS_PAGE_SPACES_H_
#define HALVEX_BROWSER_UI_WEBUI_SETTINGS_SETTINGS_PAGE_SPACES_H_

#include <string>
#include <string_view>

namespace halvex {

// True for the empty text (no icon) and for "symbol:" followed by a name
// of a to z, 0 to 9 and ".", not empty, not starting or ending with "."
// and without "..".
bool IsValidSpaceIconText(std::string_view icon);

// A space or profile name as the page sends it: UTF-8 made UTF-16, Unicode
// white space trimmed from both ends. Empty means refused.
std::u16string TrimEditedName(std::string_view name);

}  // namespace halvex

#endif  // HALVEX_BROWSER_UI_WEBUI_SETTINGS_SETTINGS_PAGE_SPACES_H_

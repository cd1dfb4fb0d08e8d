#include "halvex/browser/ui/webui/shell_placeholder_pages.h"

#include <utility>

#include "content/public/browser/web_ui.h"

namespace halvex {

DeveloperUI::~DeveloperUI() = default;
WEB_UI_CONTROLLER_TYPE_IMPL(DeveloperUI)

}  // namespace halvex

#include "chrome/browser/ui/tab_helpers.h"

#include "chrome/browser/sessions/session_tab_helper_factory.h"
#include "components/sessions/content/session_tab_helper.h"

// static
void TabHelpers::AttachTabHelpers(content::WebContents* contents) {
  if (!sessions::SessionTabHelper::FromWebContents(contents)) {
    CreateSessionServiceTabHelper(contents);
  }
}

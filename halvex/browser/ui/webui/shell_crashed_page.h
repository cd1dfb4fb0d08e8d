// Halvex's page for a tab whose renderer ended, in place of the platform's
// sad-tab view: the error page with the sad tab's texts.
#ifndef HALVEX_BROWSER_UI_WEBUI_SHELL_CRASHED_PAGE_H_
#define HALVEX_BROWSER_UI_WEBUI_SHELL_CRASHED_PAGE_H_

#include <string>
#include <vector>

#include "base/memory/weak_ptr.h"
#include "base/values.h"
#include "url/gurl.h"

namespace content {
class WebContents;
}

namespace halvex {

// The sad tab's texts, in the UI language.
struct CrashedPageTexts {
  CrashedPageTexts();
  ~CrashedPageTexts();
  CrashedPageTexts(CrashedPageTexts&&);
  CrashedPageTexts& operator=(CrashedPageTexts&&);

  std::u16string title;
  std::u16string message;
  std::vector<std::u16string> sub_messages;
  std::u16string error_code;
  std::u16string button;
};

// With the feature on, posts BuildCrashedPage for `contents`; nothing is
// drawn inside the call.
void ShowCrashedPage(content::WebContents* contents, CrashedPageTexts texts);

// The crashed page's data for a tab whose last committed address is
// `last_committed_url`.
base::Value::Dict MakeCrashedPageData(const GURL& last_committed_url,
                                      const CrashedPageTexts& texts);

// Shows the crashed page in the tab when it still exists and still reports
// itself crashed (a tab reloaded in between gets none).
void BuildCrashedPage(base::WeakPtr<content::WebContents> contents,
                      CrashedPageTexts texts);

}  // namespace halvex

#endif  // HALVEX_BROWSER_UI_WEBUI_SHELL_CRASHED_PAGE_H_

// Halvex's page for a tab whose renderer ended, in place of the platform's
// sad-tab view.
#ifndef HALVEX_BROWSER_UI_WEBUI_SHELL_CRASHED_PAGE_H_
#define HALVEX_BROWSER_UI_WEBUI_SHELL_CRASHED_PAGE_H_

#include <string>
#include <vector>

#include "content/public/browser/web_contents_user_data.h"

namespace content {
class WebContents;
}

namespace halvex {

// The texts of the crashed page, in the UI language.
struct ShellCrashedPageTexts {
  ShellCrashedPageTexts();
  ~ShellCrashedPageTexts();
  ShellCrashedPageTexts(ShellCrashedPageTexts&&);
  ShellCrashedPageTexts& operator=(ShellCrashedPageTexts&&);

  std::u16string title;
  std::u16string message;
  std::vector<std::u16string> sub_messages;
  std::u16string error_code;
  std::u16string button_title;
};

// With the feature on, posts a task to the UI sequence that shows the
// crashed page in `contents` when the contents still exists then.
void ShowCrashedPage(content::WebContents* contents,
                     ShellCrashedPageTexts texts);

// The crashed page a contents shows.
class ShellCrashedPage : public content::WebContentsUserData<ShellCrashedPage> {
 public:
  ~ShellCrashedPage() override;

  const ShellCrashedPageTexts& texts() const { return texts_; }
  // The page's document: the crashed-page front end with its texts.
  const std::string& html() const { return html_; }

 private:
  friend class content::WebContentsUserData<ShellCrashedPage>;
  ShellCrashedPage(content::WebContents* contents, ShellCrashedPageTexts texts);

  ShellCrashedPageTexts texts_;
  std::string html_;

  WEB_CONTENTS_USER_DATA_KEY_DECL();
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_UI_WEBUI_SHELL_CRASHED_PAGE_H_

// The platform's view of a sad tab, drawn over the tab's page area.
#ifndef CHROME_BROWSER_UI_VIEWS_SAD_TAB_VIEW_H_
#define CHROME_BROWSER_UI_VIEWS_SAD_TAB_VIEW_H_

#include <string>
#include <vector>

#include "chrome/browser/ui/sad_tab.h"

class SadTabView : public SadTab {
 public:
  SadTabView(content::WebContents* web_contents,
             SadTabKind kind,
             int error_code,
             int crash_count);
  ~SadTabView() override;

  // The texts the view shows.
  const std::u16string& title() const { return title_; }
  const std::u16string& message() const { return message_; }
  const std::vector<std::u16string>& sub_messages() const {
    return sub_messages_;
  }
  const std::u16string& error_code_text() const { return error_code_text_; }
  const std::u16string& button_title() const { return button_title_; }

 private:
  std::u16string title_;
  std::u16string message_;
  std::vector<std::u16string> sub_messages_;
  std::u16string error_code_text_;
  std::u16string button_title_;
};

#endif  // CHROME_BROWSER_UI_VIEWS_SAD_TAB_VIEW_H_

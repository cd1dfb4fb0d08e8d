// What a tab shows when its renderer ended: the texts of the sad tab for
// the way it ended.
#ifndef CHROME_BROWSER_UI_SAD_TAB_H_
#define CHROME_BROWSER_UI_SAD_TAB_H_

#include <string>
#include <vector>

namespace content {
class WebContents;
}

enum SadTabKind {
  SAD_TAB_KIND_CRASHED,  // The renderer crashed.
  SAD_TAB_KIND_OOM,      // It ran out of memory.
  SAD_TAB_KIND_KILLED,   // It was ended on purpose.
};

class SadTab {
 public:
  // `crash_count` is how often the page crashed in a row; from the second
  // crash on the texts offer more help.
  SadTab(content::WebContents* web_contents,
         SadTabKind kind,
         int error_code,
         int crash_count);
  virtual ~SadTab();

  content::WebContents* web_contents() const { return web_contents_; }
  SadTabKind kind() const { return kind_; }
  int error_code() const { return error_code_; }

  // Message ids of the texts.
  int GetTitle() const;
  int GetInfoMessage() const;
  int GetButtonTitle() const;
  // "Error code: $1".
  int GetErrorCodeFormatString() const;
  // The help points, possibly none.
  std::vector<int> GetSubMessages() const;

 private:
  content::WebContents* const web_contents_;
  const SadTabKind kind_;
  const int error_code_;
  const int crash_count_;
};

#endif  // CHROME_BROWSER_UI_SAD_TAB_H_

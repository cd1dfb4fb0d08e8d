// What the permission prompt and the page request card share: the
// per-tab registry of live prompts, the posted change notice, and the
// questions both ask of a tab and of its requests.
#ifndef HALVEX_BROWSER_WINDOW_SHELL_PROMPT_SUPPORT_H_
#define HALVEX_BROWSER_WINDOW_SHELL_PROMPT_SUPPORT_H_

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/callback_list.h"
#include "base/functional/callback_helpers.h"

class Browser;
class GURL;

namespace content {
class WebContents;
}

namespace permissions {
class PermissionRequest;
}

namespace halvex {

class ShellBrowserWindow;

// The live prompts of each tab. Lookups answer the newest one; a prompt
// that goes takes only its own entry away, so an older prompt that is
// still alive answers again once a newer one is gone.
template <typename Prompt>
class ShellPromptRegistry {
 public:
  void Register(content::WebContents* contents, Prompt* prompt) {
    entries_[contents].push_back(prompt);
  }
  void Unregister(content::WebContents* contents, Prompt* prompt) {
    auto it = entries_.find(contents);
    if (it == entries_.end()) {
      return;
    }
    std::erase(it->second, prompt);
    if (it->second.empty()) {
      entries_.erase(it);
    }
  }
  Prompt* Find(content::WebContents* contents) const {
    auto it = entries_.find(contents);
    return it == entries_.end() ? nullptr : it->second.back();
  }

 private:
  std::map<content::WebContents*, std::vector<Prompt*>> entries_;
};

using ShellPromptChangedList =
    base::RepeatingCallbackList<void(content::WebContents*)>;

// Posts a task that runs |list| with |contents| when the contents still
// exists by then; nothing for a contents being destroyed.
void PostPromptChangeNotice(ShellPromptChangedList* list,
                            content::WebContents* contents);

// The shell window adapter that shows |contents|' tab, or null.
ShellBrowserWindow* ShellWindowOfTab(content::WebContents* contents);
// The browser whose tab strip holds |contents|, or null.
Browser* BrowserOfTab(content::WebContents* contents);

// The browser's own pages, which have no site information: internal
// pages, extension and developer-tools pages, view-source, and about:
// pages other than about:blank.
bool IsBrowserOwnPage(const GURL& url);

// The name of the requesting |origin| as prompts show it.
std::u16string PromptOriginName(content::WebContents* contents,
                                const GURL& origin);

// Whether every one of |requests| can be granted for this visit only.
bool RequestsAllowOneTime(
    const std::vector<permissions::PermissionRequest*>& requests);

// Keeps the page out of fullscreen while the runner lives.
std::optional<base::ScopedClosureRunner> BlockFullscreenForPrompt(
    content::WebContents* contents);

}  // namespace halvex

#endif  // HALVEX_BROWSER_WINDOW_SHELL_PROMPT_SUPPORT_H_

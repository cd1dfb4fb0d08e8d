/*
 * Helpers that prompts use to announce a change and to ask about a tab, an address or a set of
 * requests. A change notice is posted, not run at once, and a token stored on the contents tells
 * the task whether the contents still exists. The other functions keep no state; those that look
 * up a tab or a profile accept null contents.
 */
#include "halvex/browser/window/shell_prompt_support.h"

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/memory/weak_ptr.h"
#include "base/task/sequenced_task_runner.h"
#include "chrome/browser/profiles/profile.h"
#include "chrome/browser/ui/tabs/tab_interface.h"
#include "chrome/browser/ui/url_identity.h"
#include "components/permissions/permission_request.h"
#include "components/permissions/permission_util.h"
#include "content/public/browser/web_contents.h"
#include "halvex/browser/core/internal_url.h"
#include "halvex/browser/window/shell_browser_window.h"
#include "url/gurl.h"

namespace halvex {
namespace {

// Lives as long as its contents and hands out weak pointers that tell
// posted notices whether the contents is still there.
class ContentsAliveToken : public base::SupportsUserData::Data {
 public:
  // Makes the token on first use and hands its ownership to the contents. When the contents is
  // destroyed the token goes with it, and every weak pointer taken here turns null.
  static base::WeakPtr<ContentsAliveToken> For(content::WebContents* contents) {
    auto* token =
        static_cast<ContentsAliveToken*>(contents->GetUserData(&kKey));
    if (!token) {
      auto owned = std::make_unique<ContentsAliveToken>();
      token = owned.get();
      contents->SetUserData(&kKey, std::move(owned));
    }
    return token->weak_factory_.GetWeakPtr();
  }

 private:
  // Only the address of this constant serves as the user data key; its value plays no part.
  static const int kKey;
  base::WeakPtrFactory<ContentsAliveToken> weak_factory_{this};
};

const int ContentsAliveToken::kKey = 0;

}  // namespace

void PostPromptChangeNotice(ShellPromptChangedList* list,
                            content::WebContents* contents) {
  // A tab on its way out would be gone before the notice runs.
  if (contents->IsBeingDestroyed()) {
    return;
  }
  // The token vouches for the contents alone. `list` is bound as a plain pointer, so it must
  // outlive the posted task.
  base::SequencedTaskRunner::GetCurrentDefault()->PostTask(
      FROM_HERE,
      base::BindOnce(
          [](ShellPromptChangedList* list, content::WebContents* contents,
             base::WeakPtr<ContentsAliveToken> alive) {
            if (alive) {
              list->Notify(contents);
            }
          },
          list, contents, ContentsAliveToken::For(contents)));
}

Browser* BrowserOfTab(content::WebContents* contents) {
  tabs::TabInterface* tab =
      contents ? tabs::TabInterface::MaybeGetFromContents(contents) : nullptr;
  return tab ? tab->GetBrowser() : nullptr;
}

ShellBrowserWindow* ShellWindowOfTab(content::WebContents* contents) {
  return ShellBrowserWindow::FromBrowser(BrowserOfTab(contents));
}

bool IsBrowserOwnPage(const GURL& url) {
  if (IsInternalUrl(url)) {
    return true;
  }
  for (const char* scheme :
       {"chrome-untrusted", "devtools", "view-source", "chrome-extension"}) {
    if (url.SchemeIs(scheme)) {
      return true;
    }
  }
  // The whole address is compared, so "about:blank" gives false while "about:blank#x" counts as
  // the browser's own page.
  return url.SchemeIs("about") && url.spec() != "about:blank";
}

std::u16string PromptOriginName(content::WebContents* contents,
                                const GURL& origin) {
  Profile* profile =
      contents ? Profile::FromBrowserContext(contents->GetBrowserContext())
               : nullptr;
  return UrlIdentity::CreateFromUrl(
             profile, origin,
             {UrlIdentity::Type::kDefault, UrlIdentity::Type::kChromeExtension,
              UrlIdentity::Type::kIsolatedWebApp, UrlIdentity::Type::kFile},
             {.omit_cryptographic_scheme = true})
      .name;
}

bool RequestsAllowOneTime(
    const std::vector<permissions::PermissionRequest*>& requests) {
  // Without this check an empty list would pass the loop below and answer true.
  if (requests.empty()) {
    return false;
  }
  for (permissions::PermissionRequest* request : requests) {
    // A single request without a settings type, or with one that has no temporary grants, decides
    // for the whole group, since one answer covers them all.
    std::optional<ContentSettingsType> type = request->GetContentSettingsType();
    if (!type ||
        !permissions::PermissionUtil::DoesSupportTemporaryGrants(*type)) {
      return false;
    }
  }
  return true;
}

std::optional<base::ScopedClosureRunner> BlockFullscreenForPrompt(
    content::WebContents* contents) {
  base::ScopedClosureRunner block = contents->ForSecurityDropFullscreen(-1);
  // A runner without a closure holds no block, so callers get nullopt instead. Otherwise the block
  // ends when the returned runner is destroyed.
  if (!block) {
    return std::nullopt;
  }
  return block;
}

}  // namespace halvex

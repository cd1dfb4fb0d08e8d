/*
 * Shows a page's JavaScript dialogs one at a time and brings each outcome back to the page.
 * RunJavaScriptDialog parks the page's callback in page_callback_ and gives the view two callbacks
 * that both lead to OnDialogClosed. That method and CancelDialogs each move the parked callback
 * out, so whichever comes first answers the page.
 */
#include "components/javascript_dialogs/tab_modal_dialog_manager.h"

#include <utility>

#include "base/functional/bind.h"
#include "base/no_destructor.h"
#include "components/strings/grit/components_strings.h"
#include "components/url_formatter/elide_url.h"
#include "content/public/browser/navigation_handle.h"
#include "ui/base/l10n/l10n_util.h"

namespace javascript_dialogs {

namespace {

// Shared by the managers of all pages, and null until SetViewFactory runs.
TabModalDialogManager::ViewFactory& Factory() {
  static base::NoDestructor<TabModalDialogManager::ViewFactory> factory;
  return *factory;
}

}  // namespace

WEB_CONTENTS_USER_DATA_KEY_IMPL(TabModalDialogManager);

// static
void TabModalDialogManager::SetViewFactory(ViewFactory factory) {
  Factory() = std::move(factory);
}

TabModalDialogManager::TabModalDialogManager(content::WebContents* contents)
    : content::WebContentsUserData<TabModalDialogManager>(*contents),
      content::WebContentsObserver(contents) {}

TabModalDialogManager::~TabModalDialogManager() = default;

void TabModalDialogManager::RunJavaScriptDialog(
    const GURL& origin_url,
    content::JavaScriptDialogType type,
    const std::u16string& message,
    const std::u16string& default_prompt,
    DialogClosedCallback callback) {
  // The refused request is answered through its own callback, so the open dialog and its parked
  // callback stay untouched.
  if (view_ || !Factory()) {
    std::move(callback).Run(false, std::u16string());
    return;
  }
  const std::u16string title = l10n_util::GetStringFUTF16(
      IDS_JAVASCRIPT_MESSAGEBOX_TITLE,
      url_formatter::FormatUrlForSecurityDisplay(
          origin_url, url_formatter::SchemeDisplay::OMIT_CRYPTOGRAPHIC));
  page_callback_ = std::move(callback);
  // The view owns itself and may outlive this manager; calls bound to a dead weak pointer do
  // nothing.
  base::WeakPtr<TabModalDialogManager> weak = weak_factory_.GetWeakPtr();
  // The last callback has (false, empty) bound in, so a forced close reaches the page as a cancel.
  view_ = Factory().Run(
      &GetWebContents(), title, type, message, default_prompt,
      base::BindOnce(&TabModalDialogManager::OnDialogClosed, weak),
      base::BindOnce(&TabModalDialogManager::OnDialogClosed, weak, false,
                     std::u16string()));
}

void TabModalDialogManager::CancelDialogs() {
  if (base::WeakPtr<TabModalDialogView> view = std::move(view_)) {
    view->CloseDialogWithoutCallback();
  }
  view_.reset();
  if (page_callback_) {
    std::move(page_callback_).Run(false, std::u16string());
  }
}

std::u16string TabModalDialogManager::GetUserInput() const {
  return view_ ? view_->GetUserInput() : std::u16string();
}

void TabModalDialogManager::DidFinishNavigation(
    content::NavigationHandle* navigation) {
  // Subframe, uncommitted and same-document navigations leave the asking document in place, so its
  // dialog stays.
  if (navigation->IsInPrimaryMainFrame() && navigation->HasCommitted() &&
      !navigation->IsSameDocument()) {
    CancelDialogs();
  }
}

void TabModalDialogManager::OnDialogClosed(bool success,
                                           const std::u16string& input) {
  // Cleared before the page is answered, so the page can open its next dialog from inside the
  // callback.
  view_.reset();
  if (page_callback_) {
    std::move(page_callback_).Run(success, input);
  }
}

}  // namespace javascript_dialogs

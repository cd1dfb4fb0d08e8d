/*
 * Puts up an account chooser for a federated sign-in and carries the user's answer back to the
 * caller. ShowAccountsDialog creates the view on first use, stores two callbacks and then shows
 * the accounts; later the view calls the controller as its delegate, and the matching callback
 * runs. The view comes from the shell window, which is given a platform view that only records
 * what it is asked to show. The page is held weakly, so the controller may outlive it.
 */
#include "chrome/browser/ui/webid/identity_dialog_controller.h"

#include <utility>
#include <vector>

#include "base/strings/string_number_conversions.h"
#include "base/strings/utf_string_conversions.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/browser_finder.h"
#include "chrome/browser/ui/platform_dialogs.h"
// Product hook: the shell window's account chooser.
#include "halvex/browser/window/shell_account_selection_view.h"

namespace {

// The platform's own account chooser: it draws nothing here, and each
// state it shows is recorded with what it shows.
class PlatformAccountSelectionView : public AccountSelectionView {
 public:
  // `web_contents` must not be null, as it is dereferenced here; TrySetAccountView has found a
  // browser for it before it builds this view.
  explicit PlatformAccountSelectionView(content::WebContents* web_contents)
      : web_contents_(web_contents->GetWeakPtr()) {}

  bool Show(const content::RelyingPartyData& rp_data,
            const Providers& providers,
            const Accounts& accounts,
            blink::mojom::RpMode rp_mode,
            const Accounts& new_accounts) override {
    // Only the number of accounts is recorded, not who they are.
    return Record("accounts", rp_data,
                  {"accounts=" + base::NumberToString(accounts.size())});
  }
  bool ShowFailureDialog(
      const content::RelyingPartyData& rp_data,
      const std::string& idp_for_display,
      int rp_context,
      blink::mojom::RpMode rp_mode,
      const content::IdentityProviderMetadata& idp_metadata) override {
    return Record("failure", rp_data, {"idp=" + idp_for_display});
  }
  bool ShowErrorDialog(
      const content::RelyingPartyData& rp_data,
      const std::string& idp_for_display,
      int rp_context,
      blink::mojom::RpMode rp_mode,
      const content::IdentityProviderMetadata& idp_metadata,
      const std::optional<content::IdentityCredentialTokenError>& error)
      override {
    // Records the same input as a failure does, so the two differ only in their state; the details
    // in `error` are not kept.
    return Record("error", rp_data, {"idp=" + idp_for_display});
  }
  bool ShowLoadingDialog(const content::RelyingPartyData& rp_data,
                         const std::string& idp_for_display,
                         int rp_context,
                         blink::mojom::RpMode rp_mode) override {
    return Record("loading", rp_data, {"idp=" + idp_for_display});
  }
  bool ShowVerifyingDialog(
      const content::RelyingPartyData& rp_data,
      const scoped_refptr<content::IdentityProviderData>& idp_data,
      const scoped_refptr<Account>& account,
      SignInMode sign_in_mode,
      blink::mojom::RpMode rp_mode) override {
    return Record("verifying", rp_data, {});
  }
  // Empty until the first state has been recorded.
  std::string GetTitle() const override { return title_; }
  std::optional<std::string> GetSubtitle() const override {
    return std::nullopt;
  }
  void ShowUrl(LinkType type, const GURL& url) override {}

 private:
  // The one path for all the states shown here. Two accounts for a page named a.test are recorded
  // as "state=accounts", "rp=a.test", "accounts=2", in that order. The result is true each time,
  // so a caller takes the state as shown.
  bool Record(const std::string& state,
              const content::RelyingPartyData& rp_data,
              std::vector<std::string> inputs) {
    // Set again by each state, so GetTitle returns the title for the latest one.
    title_ = "Sign in to " + base::UTF16ToUTF8(rp_data.rp_for_display);
    inputs.insert(inputs.begin(), "state=" + state);
    // The position begin() + 1 is valid even when `inputs` came in empty, as it does from the
    // verifying state, because the line above has just added an element.
    inputs.insert(inputs.begin() + 1,
                  "rp=" + base::UTF16ToUTF8(rp_data.rp_for_display));
    RecordPlatformDialogShown("AccountSelectionView", web_contents_.get(),
                              std::move(inputs));
    return true;
  }

  // Weak, because the view does not own the page; it yields null once the page is gone.
  base::WeakPtr<content::WebContents> web_contents_;
  std::string title_;
};

}  // namespace

// A null page is accepted and leaves the weak pointer empty; TrySetAccountView then returns false
// when it has to create a view.
IdentityDialogController::IdentityDialogController(
    content::WebContents* rp_web_contents)
    : rp_web_contents_(rp_web_contents ? rp_web_contents->GetWeakPtr()
                                       : nullptr) {}

IdentityDialogController::~IdentityDialogController() = default;

bool IdentityDialogController::ShowAccountsDialog(
    const content::RelyingPartyData& rp_data,
    const AccountSelectionView::Providers& providers,
    const AccountSelectionView::Accounts& accounts,
    blink::mojom::RpMode rp_mode,
    const AccountSelectionView::Accounts& new_accounts,
    AccountSelectedCallback on_selected,
    DismissCallback dismiss_callback) {
  // Comes before the callbacks are stored: on failure the new ones are dropped without being run,
  // and those of an earlier request stay in place.
  if (!TrySetAccountView()) {
    return false;
  }
  // Both are stored before Show, so an answer that arrives while Show is still running finds them.
  // A second request replaces both, and an unused dismiss callback from the first is dropped
  // without being run.
  on_selected_ = std::move(on_selected);
  dismiss_callback_ = std::move(dismiss_callback);
  return account_view_->Show(rp_data, providers, accounts, rp_mode,
                             new_accounts);
}

bool IdentityDialogController::TrySetAccountView() {
  // One view serves all later requests of this controller, so the window's type is checked only
  // until a view exists.
  if (account_view_) {
    return true;
  }
  content::WebContents* contents = rp_web_contents_.get();
  // The page may have gone since construction; it then counts as having no browser.
  Browser* browser = contents ? chrome::FindBrowserWithTab(contents) : nullptr;
  // Windows of these kinds show no account chooser.
  if (!browser || browser->type() == Browser::TYPE_DEVTOOLS ||
      browser->type() == Browser::TYPE_PICTURE_IN_PICTURE) {
    return false;
  }
  // Product hook: the shell window's view, which keeps the platform's.
  account_view_ = halvex::ShellAccountSelectionView::Create(
      std::make_unique<PlatformAccountSelectionView>(contents), this, contents);
  return true;
}

void IdentityDialogController::OnAccountSelected(
    const GURL& config_url,
    const std::string& account_id,
    AccountSelectionView::Account::LoginState login_state) {
  // Run without being moved out, so the callback stays and a further selection reaches it again.
  // The login state is not passed on.
  if (on_selected_) {
    on_selected_.Run(config_url, account_id);
  }
}

void IdentityDialogController::OnDismiss(int dismiss_reason) {
  if (dismiss_callback_) {
    // Moving the callback out empties the field, so a second dismissal finds nothing to run and
    // the caller hears of only one.
    std::move(dismiss_callback_).Run(dismiss_reason);
  }
}

void IdentityDialogController::LoginToIdP(const GURL& config_url,
                                          const GURL& login_url) {}

void IdentityDialogController::OnMoreDetails() {}

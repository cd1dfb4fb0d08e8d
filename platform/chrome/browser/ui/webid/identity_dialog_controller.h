// Drives the account chooser of a federated sign-in request for one tab and
// hears the user's answers.
#ifndef CHROME_BROWSER_UI_WEBID_IDENTITY_DIALOG_CONTROLLER_H_
#define CHROME_BROWSER_UI_WEBID_IDENTITY_DIALOG_CONTROLLER_H_

#include <memory>
#include <string>

#include "base/functional/callback.h"
#include "base/memory/weak_ptr.h"
#include "chrome/browser/ui/webid/account_selection_view.h"

class IdentityDialogController : public AccountSelectionView::Delegate {
 public:
  using AccountSelectedCallback =
      base::RepeatingCallback<void(const GURL& config_url,
                                   const std::string& account_id)>;
  using DismissCallback = base::OnceCallback<void(int dismiss_reason)>;

  explicit IdentityDialogController(content::WebContents* rp_web_contents);
  IdentityDialogController(const IdentityDialogController&) = delete;
  IdentityDialogController& operator=(const IdentityDialogController&) = delete;
  ~IdentityDialogController() override;

  // Shows the accounts in the account view, made on first use; false when
  // the tab cannot show an account chooser.
  bool ShowAccountsDialog(const content::RelyingPartyData& rp_data,
                          const AccountSelectionView::Providers& providers,
                          const AccountSelectionView::Accounts& accounts,
                          blink::mojom::RpMode rp_mode,
                          const AccountSelectionView::Accounts& new_accounts,
                          AccountSelectedCallback on_selected,
                          DismissCallback dismiss_callback);

  AccountSelectionView* account_view() const { return account_view_.get(); }

  // AccountSelectionView::Delegate:
  void OnAccountSelected(
      const GURL& config_url,
      const std::string& account_id,
      AccountSelectionView::Account::LoginState login_state) override;
  void OnDismiss(int dismiss_reason) override;
  void LoginToIdP(const GURL& config_url, const GURL& login_url) override;
  void OnMoreDetails() override;

 private:
  // Makes the account view when there is none; false when the tab has no
  // tab model or its window shows no account chooser.
  bool TrySetAccountView();

  base::WeakPtr<content::WebContents> rp_web_contents_;
  std::unique_ptr<AccountSelectionView> account_view_;
  AccountSelectedCallback on_selected_;
  DismissCallback dismiss_callback_;
};

#endif  // CHROME_BROWSER_UI_WEBID_IDENTITY_DIALOG_CONTROLLER_H_

// The view of a federated sign-in request: the account chooser and its
// loading, verifying, sign-in-needed and error states. The identity dialog
// controller drives it and hears the user's answers as its delegate.
#ifndef CHROME_BROWSER_UI_WEBID_ACCOUNT_SELECTION_VIEW_H_
#define CHROME_BROWSER_UI_WEBID_ACCOUNT_SELECTION_VIEW_H_

#include <optional>
#include <string>
#include <vector>

#include "base/memory/scoped_refptr.h"
#include "content/public/browser/identity_request_account.h"
#include "content/public/browser/web_contents.h"
#include "third_party/blink/public/mojom/webid/federated_auth_request.mojom-shared.h"
#include "url/gurl.h"

// Splits a federated sign-in into one call per state going in and a nested Delegate for the
// answers coming out. The main states, the text getters and ShowUrl must be implemented. The other
// calls default to doing nothing or to returning false or null, so an implementation overrides
// just what it supports.
class AccountSelectionView {
 public:
  using Account = content::IdentityRequestAccount;
  using Accounts = std::vector<scoped_refptr<Account>>;
  using Providers = std::vector<scoped_refptr<content::IdentityProviderData>>;

  // The values are written out, so reordering the names does not change them.
  enum class SignInMode { kExplicit = 0, kAuto = 1 };
  enum class LinkType { kPrivacyPolicy = 0, kTermsOfService = 1 };

  class Delegate {
   public:
    virtual ~Delegate() = default;
    // The provider's config URL comes with the account id because one request can list several
    // providers, and the id alone does not say which one it belongs to.
    virtual void OnAccountSelected(const GURL& config_url,
                                   const std::string& account_id,
                                   Account::LoginState login_state) = 0;
    // 1 closed or cancelled, 4 "Got it", 5 after "More details".
    virtual void OnDismiss(int dismiss_reason) = 0;
    virtual void LoginToIdP(const GURL& config_url, const GURL& login_url) = 0;
    virtual void OnMoreDetails() = 0;
  };

  // Virtual, so that deleting a view through this type also runs the implementation's destructor.
  virtual ~AccountSelectionView() = default;

  virtual void ShowAmbientPrompt() {}
  // The identity dialog controller hands this result to its own caller unchanged.
  virtual bool Show(const content::RelyingPartyData& rp_data,
                    const Providers& providers,
                    const Accounts& accounts,
                    blink::mojom::RpMode rp_mode,
                    const Accounts& new_accounts) = 0;
  virtual bool ShowFailureDialog(
      const content::RelyingPartyData& rp_data,
      const std::string& idp_for_display,
      int rp_context,
      blink::mojom::RpMode rp_mode,
      const content::IdentityProviderMetadata& idp_metadata) = 0;
  // `error` may be empty, so an implementation has to check it before reading details from it.
  virtual bool ShowErrorDialog(
      const content::RelyingPartyData& rp_data,
      const std::string& idp_for_display,
      int rp_context,
      blink::mojom::RpMode rp_mode,
      const content::IdentityProviderMetadata& idp_metadata,
      const std::optional<content::IdentityCredentialTokenError>& error) = 0;
  virtual bool ShowLoadingDialog(const content::RelyingPartyData& rp_data,
                                 const std::string& idp_for_display,
                                 int rp_context,
                                 blink::mojom::RpMode rp_mode) = 0;
  // Takes a single account where Show takes lists, as one account is being verified by then.
  virtual bool ShowVerifyingDialog(
      const content::RelyingPartyData& rp_data,
      const scoped_refptr<content::IdentityProviderData>& idp_data,
      const scoped_refptr<Account>& account,
      SignInMode sign_in_mode,
      blink::mojom::RpMode rp_mode) = 0;
  // The default declines, so a caller must be ready to show the account in another way.
  virtual bool ShowSingleReturningAccountDialog(const Accounts& accounts) {
    return false;
  }
  virtual void SetVisible(bool visible) {}
  virtual std::string GetTitle() const = 0;
  // No value means there is no subtitle, which is distinct from an empty one.
  virtual std::optional<std::string> GetSubtitle() const = 0;
  virtual void ShowUrl(LinkType type, const GURL& url) = 0;
  // Null by default, so the result needs a check before use.
  virtual content::WebContents* ShowModalDialog(const GURL& url,
                                                blink::mojom::RpMode rp_mode) {
    return nullptr;
  }
  virtual void CloseModalDialog() {}
  // May be null as well.
  virtual content::WebContents* GetRpWebContents() { return nullptr; }
};

#endif  // CHROME_BROWSER_UI_WEBID_ACCOUNT_SELECTION_VIEW_H_

// The accounts and identity providers of a federated sign-in request.
#ifndef CONTENT_PUBLIC_BROWSER_IDENTITY_REQUEST_ACCOUNT_H_
#define CONTENT_PUBLIC_BROWSER_IDENTITY_REQUEST_ACCOUNT_H_

#include <optional>
#include <string>
#include <vector>

#include "base/memory/ref_counted.h"
#include "base/memory/scoped_refptr.h"
#include "ui/gfx/image/image.h"
#include "url/gurl.h"

namespace content {

struct IdentityProviderMetadata {
  GURL config_url;
  GURL idp_login_url;
  // The provider lets the user add another account.
  bool supports_add_account = false;
};

struct ClientMetadata {
  GURL privacy_policy_url;
  GURL terms_of_service_url;
};

class IdentityProviderData
    : public base::RefCountedThreadSafe<IdentityProviderData> {
 public:
  IdentityProviderData() = default;

  std::string idp_for_display;
  IdentityProviderMetadata idp_metadata;
  ClientMetadata client_metadata;
  // The browser thinks the user is signed out of the provider.
  bool has_login_status_mismatch = false;

 private:
  friend class base::RefCountedThreadSafe<IdentityProviderData>;
  ~IdentityProviderData() = default;
};

// What the provider asks to share with the site.
enum class IdentityRequestDialogDisclosureField {
  kName = 0,
  kEmail = 1,
  kUsername = 2,
  kPhoneNumber = 3,
  kPicture = 4,
};

class IdentityRequestAccount
    : public base::RefCountedThreadSafe<IdentityRequestAccount> {
 public:
  enum class LoginState { kSignIn = 0, kSignUp = 1 };

  IdentityRequestAccount() = default;

  std::string id;
  std::string display_identifier;
  std::string display_name;
  std::string email;
  std::string name;
  gfx::Image decoded_picture;
  scoped_refptr<IdentityProviderData> identity_provider;
  // Field values as the provider sent them (unknown values included).
  std::vector<int> fields;
  LoginState browser_trusted_login_state = LoginState::kSignUp;
  std::optional<LoginState> idp_claimed_login_state;
  bool is_filtered_out = false;

 private:
  friend class base::RefCountedThreadSafe<IdentityRequestAccount>;
  ~IdentityRequestAccount() = default;
};

struct RelyingPartyData {
  std::u16string rp_for_display;
};

struct IdentityCredentialTokenError {
  std::string code;
  GURL url;
};

}  // namespace content

#endif  // CONTENT_PUBLIC_BROWSER_IDENTITY_REQUEST_ACCOUNT_H_

// The federated sign-in chooser of tabs in shell windows: a page dialog in
// active mode, the anchored save prompt in passive mode.
#ifndef HALVEX_BROWSER_WINDOW_SHELL_ACCOUNT_SELECTION_VIEW_H_
#define HALVEX_BROWSER_WINDOW_SHELL_ACCOUNT_SELECTION_VIEW_H_

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/memory/weak_ptr.h"
#include "base/timer/timer.h"
#include "chrome/browser/ui/webid/account_selection_view.h"
#include "content/public/browser/web_contents_observer.h"
#include "halvex/browser/window/shell_autofill_bubbles.h"
#include "halvex/browser/window/shell_page_dialogs.h"

namespace halvex {

// One account as a row; `with_note` adds "Used before" to returning ones.
ShellPageDialogItem MakeAccountItem(
    const content::IdentityRequestAccount& account,
    bool with_note);

// One step is current at a time. The Show calls pick it, and the user's answer comes back through
// an On method, where it can end in a delegate call, a further step or just the removal of what is
// shown.
class ShellAccountSelectionView : public AccountSelectionView,
                                  public content::WebContentsObserver {
 public:
  // kNothing is both the starting value and the state after a dialog is gone: cancelling
  // kVerifying returns to it without telling the delegate.
  enum Step {
    kNothing = 0,
    kAccountList = 1,
    kContinueAs = 2,
    kDisclosure = 3,
    kVerifying = 4,
    kAutoSignIn = 5,
    kSignInNeeded = 6,
    kError = 7,
    kLoading = 8,
  };

  // `platform_view` itself unless the page is in a shell window whose
  // prompts and page dialogs can show it.
  static std::unique_ptr<AccountSelectionView> Create(
      std::unique_ptr<AccountSelectionView> platform_view,
      Delegate* delegate,
      content::WebContents* page);

  // Takes ownership of `platform_view` but not of `delegate`, which has to outlive this object.
  ShellAccountSelectionView(std::unique_ptr<AccountSelectionView> platform_view,
                            Delegate* delegate,
                            content::WebContents* page);
  ~ShellAccountSelectionView() override;

  // AccountSelectionView:
  void ShowAmbientPrompt() override;
  // A single account goes straight to the continue step, and several give a list without the
  // filtered-out ones. A returning account in `new_accounts` is selected before this returns,
  // unless the loading step is on screen.
  bool Show(const content::RelyingPartyData& rp_data,
            const Providers& providers,
            const Accounts& accounts,
            blink::mojom::RpMode rp_mode,
            const Accounts& new_accounts) override;
  bool ShowFailureDialog(
      const content::RelyingPartyData& rp_data,
      const std::string& idp_for_display,
      int rp_context,
      blink::mojom::RpMode rp_mode,
      const content::IdentityProviderMetadata& idp_metadata) override;
  bool ShowErrorDialog(
      const content::RelyingPartyData& rp_data,
      const std::string& idp_for_display,
      int rp_context,
      blink::mojom::RpMode rp_mode,
      const content::IdentityProviderMetadata& idp_metadata,
      const std::optional<content::IdentityCredentialTokenError>& error)
      override;
  bool ShowLoadingDialog(const content::RelyingPartyData& rp_data,
                         const std::string& idp_for_display,
                         int rp_context,
                         blink::mojom::RpMode rp_mode) override;
  // With SignInMode::kAuto this is a notice that closes itself and sends the delegate nothing.
  bool ShowVerifyingDialog(
      const content::RelyingPartyData& rp_data,
      const scoped_refptr<content::IdentityProviderData>& idp_data,
      const scoped_refptr<Account>& account,
      SignInMode sign_in_mode,
      blink::mojom::RpMode rp_mode) override;
  bool ShowSingleReturningAccountDialog(const Accounts& accounts) override;
  // Hiding takes the dialog down but keeps the step and its data, so showing again brings back the
  // same content.
  void SetVisible(bool visible) override;
  std::string GetTitle() const override;
  std::optional<std::string> GetSubtitle() const override;
  void ShowUrl(LinkType type, const GURL& url) override;
  content::WebContents* ShowModalDialog(const GURL& url,
                                        blink::mojom::RpMode rp_mode) override;
  void CloseModalDialog() override;
  content::WebContents* GetRpWebContents() override;

  // content::WebContentsObserver: the page going away withdraws what is
  // shown.
  void WebContentsDestroyed() override;

  // The texts of the current step.
  std::u16string TitleText() const;
  std::u16string ContinueAsText(const Account& account) const;
  // Empty when no entry of the account's `fields` has a name to show; {0, 1} gives name and email
  // address, while {9} gives no text.
  std::u16string DisclosureText(const Account& account) const;
  std::pair<std::u16string, std::u16string> ErrorTexts() const;

  Step step() const { return step_; }

 private:
  // `account` can be left out for steps that are not about one particular account.
  void SetStep(Step step, scoped_refptr<Account> account = nullptr);
  std::u16string IdpName() const;
  content::IdentityProviderMetadata IdpMetadata() const;
  bool CanAddAccount() const;
  std::u16string SignInNeededText() const;
  bool SelectAccount(scoped_refptr<Account> account);
  void ChooseListedAccount(scoped_refptr<Account> account);
  void Update();
  void UpdatePrompt();
  void OnAnswer(const ShellPageDialogAnswer& answer);
  void OnLink(int selected);
  // `row` counts the prompt's rows from 0. With two accounts, rows 0 and 1 are the accounts and
  // row 2 is the one for adding another.
  void OnPromptAnswer(int answer, int row);
  void MoreDetails();
  void Close();

  // Not owned, and the pointer is fixed for the life of the view.
  Delegate* const delegate_;
  std::unique_ptr<AccountSelectionView> platform_view_;
  // Weak because the page can be destroyed first; it then reads as null instead of dangling.
  base::WeakPtr<content::WebContents> page_;
  bool shown_ = true;
  bool active_ = false;
  content::RelyingPartyData rp_data_;
  Providers providers_;
  scoped_refptr<content::IdentityProviderData> provider_;
  std::u16string provider_name_;
  content::IdentityProviderMetadata provider_metadata_;
  std::optional<content::IdentityCredentialTokenError> token_error_;
  Accounts accounts_;
  Step step_ = kNothing;
  scoped_refptr<Account> account_;
  bool back_allowed_ = false;
  // The scoped_refptr keeps an account alive for as long as its pair stays in the vector.
  std::vector<std::pair<int, scoped_refptr<Account>>> actions_;
  int accept_action_ = 0;
  int link_action_ = 0;
  bool prompt_shown_ = false;
  std::unique_ptr<ShellPageDialogEntry> entry_;
  // Closes the auto sign-in notice. Destroying the timer cancels a pending run, so it cannot fire
  // into a deleted view.
  base::OneShotTimer timer_;
  // Has to stay the last member: it is then destroyed first, which cuts off bound callbacks before
  // the fields they would use are gone.
  base::WeakPtrFactory<ShellAccountSelectionView> weak_factory_{this};
};

}  // namespace halvex

#endif  // HALVEX_BROWSER_WINDOW_SHELL_ACCOUNT_SELECTION_VIEW_H_

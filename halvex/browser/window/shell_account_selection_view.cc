/*
 * Draws a website's sign-in-with-provider flow inside the browser's own window, as a page dialog
 * when active_ is set and as a prompt bubble when it is not. Most Show calls record their data,
 * pick a step with SetStep and call Update, which draws whatever the current step needs. Answers
 * return through OnAnswer and OnLink for the dialog and OnPromptAnswer for the bubble; these move
 * to another step or report to the delegate. A wrapped platform view still handles the ambient
 * prompt, URLs and modal login windows. Delegate calls may destroy this object, so code that
 * continues after one checks a weak pointer first.
 */
#include "halvex/browser/window/shell_account_selection_view.h"

#include <utility>

#include "base/functional/bind.h"
#include "base/hash/hash.h"
#include "base/location.h"
#include "base/strings/utf_string_conversions.h"
#include "halvex/browser/core/halvex_features.h"
#include "halvex/browser/core/halvex_ui_util.h"

namespace halvex {

namespace {

using Account = content::IdentityRequestAccount;
using LoginState = Account::LoginState;

constexpr uint32_t kAccountColors[] = {0xffc7683a, 0xff2e8b6a, 0xff6a5acd,
                                       0xff3f7f6f, 0xffb04a6a, 0xff3a6ea5};
constexpr uint32_t kAddAccountColor = 0xff8e8e93;
constexpr char16_t kMiddleDot[] = u"\u00b7";
constexpr base::TimeDelta kAutoSignInNotice = base::Seconds(3);

// These values are handed to the delegate's OnDismiss as they are, so renumbering them changes
// what it receives.
enum DismissReason { kDismissClosed = 1, kDismissGotIt = 4, kDismissMore = 5 };
enum AcceptAction { kAcceptNothing = 0, kAcceptSelect = 1, kAcceptGotIt = 2 };
enum LinkAction {
  kLinkNothing = 0,
  kLinkOtherAccount = 1,
  kLinkBack = 2,
  kLinkMoreDetails = 3,
};
// First half of each actions_ pair: whether a row stands for a listed account or for signing in
// with another one.
enum ActionKind { kThisAccount = 0, kOtherAccount = 1 };

std::u16string U16(const std::string& text) {
  return base::UTF8ToUTF16(text);
}

// {name} in the continue-as text.
std::u16string ContinueName(const Account& account) {
  // Falls back from display name to full name to email, so an account with only an email still
  // gets a usable button text.
  if (!account.display_name.empty()) {
    return U16(account.display_name);
  }
  if (!account.name.empty()) {
    return U16(account.name);
  }
  return U16(account.email);
}

// One valid URL of the two is enough. An account without a provider counts as having no link.
bool HasPolicyLink(const Account& account) {
  const content::IdentityProviderData* idp = account.identity_provider.get();
  return idp && (idp->client_metadata.privacy_policy_url.is_valid() ||
                 idp->client_metadata.terms_of_service_url.is_valid());
}

// An unknown field number gives an empty label, which DisclosureText leaves out of its sentence.
std::u16string FieldLabel(int field) {
  switch (field) {
    case 0:
      return Localized(u"name", u"姓名");
    case 1:
      return Localized(u"email address", u"邮箱地址");
    case 2:
      return Localized(u"username", u"用户名");
    case 3:
      return Localized(u"phone number", u"电话号码");
    case 4:
      return Localized(u"profile picture", u"头像");
    default:
      return std::u16string();
  }
}

// The provider's own claim wins over what the browser knows: a claimed kSignUp beats a
// browser-trusted kSignIn. This is the state reported to the delegate; the notes and disclosure
// shown to the user read browser_trusted_login_state directly.
LoginState LoginStateOf(const Account& account) {
  return account.idp_claimed_login_state.value_or(
      account.browser_trusted_login_state);
}

}  // namespace

ShellPageDialogItem MakeAccountItem(const Account& account, bool with_note) {
  ShellPageDialogItem item;
  item.title =
      U16(account.display_name.empty() ? account.name : account.display_name);
  item.detail =
      U16(account.display_identifier.empty() ? account.email
                                             : account.display_identifier);
  // With no name at all, the identifier moves up to be the title so the row isn't blank. The
  // explicit clear is needed because a moved-from string has no guaranteed content.
  if (item.title.empty()) {
    item.title = std::move(item.detail);
    item.detail.clear();
  }
  item.icon = account.decoded_picture;
  // Taken after the title is settled, so an account without a name gets the first letter of its
  // identifier.
  item.icon_letter = PageDialogFirstLetter(item.title, kMiddleDot);
  // The colour depends only on the account id, so an account keeps it across redraws and whatever
  // its place in the list. The remainder keeps the index within the array, 0 to 5 for six colours.
  item.icon_color = kAccountColors[base::PersistentHash(account.id) %
                                   std::size(kAccountColors)];
  if (with_note && account.browser_trusted_login_state == LoginState::kSignIn) {
    item.note = Localized(u"Used before", u"上次使用");
  }
  return item;
}

// static
std::unique_ptr<AccountSelectionView> ShellAccountSelectionView::Create(
    std::unique_ptr<AccountSelectionView> platform_view,
    Delegate* delegate,
    content::WebContents* page) {
  // Hands the platform view back unwrapped when there is no page, the feature is off, or the page
  // can't host both the bubble and the dialog. The null check must stay first because the later
  // checks use the page.
  if (!page || !IsOneWindowEnabled() ||
      !ShellAutofillBubbles::ForWebContents(page) || !CanShowPageDialog(page)) {
    return platform_view;
  }
  return std::make_unique<ShellAccountSelectionView>(std::move(platform_view),
                                                     delegate, page);
}

ShellAccountSelectionView::ShellAccountSelectionView(
    std::unique_ptr<AccountSelectionView> platform_view,
    Delegate* delegate,
    content::WebContents* page)
    : content::WebContentsObserver(page),
      delegate_(delegate),
      platform_view_(std::move(platform_view)),
      page_(page->GetWeakPtr()) {}

// Takes down what is on screen without telling the delegate, then cuts off callbacks still bound
// to this object.
ShellAccountSelectionView::~ShellAccountSelectionView() {
  Close();
  weak_factory_.InvalidateWeakPtrs();
}

void ShellAccountSelectionView::WebContentsDestroyed() {
  Close();
  Observe(nullptr);
}

// Texts ----------------------------------------------------------------------

std::u16string ShellAccountSelectionView::IdpName() const {
  // A provider set by Show or ShowVerifyingDialog takes precedence; the separately stored name
  // serves the failure, error and loading steps, which receive only a string.
  return provider_ ? U16(provider_->idp_for_display) : provider_name_;
}

content::IdentityProviderMetadata ShellAccountSelectionView::IdpMetadata()
    const {
  return provider_ ? provider_->idp_metadata : provider_metadata_;
}

// Both conditions matter, since choosing another account passes idp_login_url to LoginToIdP.
bool ShellAccountSelectionView::CanAddAccount() const {
  const content::IdentityProviderMetadata metadata = IdpMetadata();
  return metadata.supports_add_account && metadata.idp_login_url.is_valid();
}

std::u16string ShellAccountSelectionView::TitleText() const {
  if (step_ == kError) {
    return Localized(u"Can't sign in", u"无法登录");
  }
  const std::u16string rp = rp_data_.rp_for_display;
  const std::u16string idp = IdpName();
  return Localized(u"Sign in to " + rp + u" with " + idp,
                   u"使用 " + idp + u" 账号登录 " + rp);
}

std::u16string ShellAccountSelectionView::ContinueAsText(
    const Account& account) const {
  const std::u16string name = ContinueName(account);
  return Localized(u"Continue as " + name, u"以 " + name + u" 的身份继续");
}

// Builds the sentence on what the provider will share. An empty result means there is nothing to
// disclose, and UpdatePrompt then shows no policy link either.
std::u16string ShellAccountSelectionView::DisclosureText(
    const Account& account) const {
  std::vector<std::u16string> labels;
  for (int field : account.fields) {
    std::u16string label = FieldLabel(field);
    if (!label.empty()) {
      labels.push_back(std::move(label));
    }
  }
  if (labels.empty()) {
    return std::u16string();
  }
  const std::u16string comma = Localized(u", ", u"、");
  const std::u16string and_text = Localized(u" and ", u"和");
  std::u16string joined;
  for (size_t i = 0; i < labels.size(); ++i) {
    if (i > 0) {
      // The last label is joined with "and", earlier ones with a comma. For three labels, i = 1
      // gives a comma (2 is not 3) and i = 2 gives "and": "name, email address and profile
      // picture". Two labels get only "and".
      joined += i + 1 == labels.size() ? and_text : comma;
    }
    joined += labels[i];
  }
  const std::u16string idp = IdpName();
  std::u16string text = Localized(
      u"If you continue, " + idp + u" will share your " + joined +
          u" with this site.",
      u"继续后，" + idp + u" 会把你的" + joined + u"提供给这个网站。");
  if (HasPolicyLink(account)) {
    text += Localized(u" See this site's privacy policy and terms of service.",
                      u"请看这个网站的隐私政策和服务条款。");
  }
  return text;
}

std::pair<std::u16string, std::u16string>
ShellAccountSelectionView::ErrorTexts() const {
  const std::u16string rp = rp_data_.rp_for_display;
  const std::u16string idp = IdpName();
  // Without a token error the code is empty and falls through to the general "isn't available"
  // text, as does any code not matched below.
  const std::string code = token_error_ ? token_error_->code : std::string();
  std::u16string body;
  if (code == "invalid_request") {
    body = Localized(rp + u" can't use " + idp + u" to sign in.",
                     rp + u" 不能使用 " + idp + u" 账号登录。");
  } else if (code == "unauthorized_client") {
    body = Localized(idp + u" doesn't let this site sign in with it.",
                     idp + u" 不允许这个网站用它的账号登录。");
  } else if (code == "access_denied") {
    body = Localized(
        u"You didn't let " + idp + u" share your account with " + rp + u".",
        u"你没有同意 " + idp + u" 把账号用在 " + rp + u" 上。");
  } else {
    body = Localized(idp + u" isn't available right now. Try again later.",
                     idp + u" 现在不可用，请稍后再试。如果一直这样，可以看看 " +
                         idp + u" 给的说明。");
  }
  return {Localized(u"Can't sign in", u"无法登录"), body};
}

std::u16string ShellAccountSelectionView::SignInNeededText() const {
  const std::u16string idp = IdpName();
  return Localized(u"You can use your " + idp +
                       u" account on this site. To continue, sign in to " +
                       idp + u" in a small window first.",
                   u"你可以在这个网站使用 " + idp +
                       u" 账号。要继续，请先登录 " + idp + u"。会打开 " + idp +
                       u" 的一个小窗口；登录完回到这里选账号。");
}

// The platform's operations
// ----------------------------------------------------

void ShellAccountSelectionView::ShowAmbientPrompt() {
  platform_view_->ShowAmbientPrompt();
}

// Chooses the first step from the accounts on offer. Freshly added accounts take priority over the
// full list, and a known returning one can skip the interface and go straight to SelectAccount.
bool ShellAccountSelectionView::Show(const content::RelyingPartyData& rp_data,
                                     const Providers& providers,
                                     const Accounts& accounts,
                                     blink::mojom::RpMode rp_mode,
                                     const Accounts& new_accounts) {
  rp_data_ = rp_data;
  providers_ = providers;
  accounts_ = accounts;
  active_ = rp_mode == blink::mojom::RpMode::kActive;
  if (!providers_.empty()) {
    provider_ = providers_.front();
  }
  // Counts accounts plus providers whose login status doesn't match, as each of those is also
  // something to choose. One account and one such provider make 2, so the single-account shortcut
  // below isn't taken.
  size_t choices = accounts_.size();
  for (const auto& provider : providers_) {
    if (provider && provider->has_login_status_mismatch) {
      ++choices;
    }
  }
  if (!new_accounts.empty()) {
    const scoped_refptr<Account>& account = new_accounts.front();
    // A returning account is selected at once, except while the loading dialog is up. In that case
    // the user gets a step to confirm first.
    if (account->browser_trusted_login_state == LoginState::kSignIn &&
        step_ != kLoading) {
      return SelectAccount(account);
    }
    if (active_) {
      if (!account->fields.empty()) {
        SetStep(kDisclosure, account);
      } else {
        SetStep(kAccountList);
      }
    } else if (new_accounts.size() == 1) {
      SetStep(kContinueAs, account);
      // Must come after SetStep, which clears the flag. Back is offered only if the list holds
      // something besides this account.
      back_allowed_ = choices > 1;
    } else {
      SetStep(kAccountList);
    }
  } else if (!accounts_.empty() && choices == 1 && providers_.size() == 1) {
    SetStep(kContinueAs, accounts_.front());
  } else {
    SetStep(kAccountList);
  }
  Update();
  return true;
}

bool ShellAccountSelectionView::ShowFailureDialog(
    const content::RelyingPartyData& rp_data,
    const std::string& idp_for_display,
    int rp_context,
    blink::mojom::RpMode rp_mode,
    const content::IdentityProviderMetadata& idp_metadata) {
  rp_data_ = rp_data;
  provider_name_ = U16(idp_for_display);
  provider_metadata_ = idp_metadata;
  // The sign-in-needed step is drawn only by UpdatePrompt, so this uses the bubble whatever
  // rp_mode says. With active_ true, Update would reach its default case and show nothing.
  active_ = false;
  SetStep(kSignInNeeded);
  Update();
  return true;
}

bool ShellAccountSelectionView::ShowErrorDialog(
    const content::RelyingPartyData& rp_data,
    const std::string& idp_for_display,
    int rp_context,
    blink::mojom::RpMode rp_mode,
    const content::IdentityProviderMetadata& idp_metadata,
    const std::optional<content::IdentityCredentialTokenError>& error) {
  rp_data_ = rp_data;
  provider_name_ = U16(idp_for_display);
  provider_metadata_ = idp_metadata;
  token_error_ = error;
  active_ = rp_mode == blink::mojom::RpMode::kActive;
  SetStep(kError);
  Update();
  return true;
}

bool ShellAccountSelectionView::ShowLoadingDialog(
    const content::RelyingPartyData& rp_data,
    const std::string& idp_for_display,
    int rp_context,
    blink::mojom::RpMode rp_mode) {
  rp_data_ = rp_data;
  provider_name_ = U16(idp_for_display);
  // The reverse of ShowFailureDialog: the loading step exists only in the dialog half of Update,
  // so active mode is forced.
  active_ = true;
  SetStep(kLoading);
  Update();
  return true;
}

bool ShellAccountSelectionView::ShowVerifyingDialog(
    const content::RelyingPartyData& rp_data,
    const scoped_refptr<content::IdentityProviderData>& idp_data,
    const scoped_refptr<Account>& account,
    SignInMode sign_in_mode,
    blink::mojom::RpMode rp_mode) {
  rp_data_ = rp_data;
  provider_ = idp_data;
  active_ = rp_mode == blink::mojom::RpMode::kActive;
  // Active mode declines here, leaving the step and anything on screen as they were, although the
  // new site and provider data are already stored.
  if (active_) {
    return false;
  }
  if (sign_in_mode == SignInMode::kAuto) {
    SetStep(kAutoSignIn, account);
    Update();
    // Started after SetStep, which stops the timer. When the 3 seconds are up, Close removes the
    // notice; the weak pointer turns this into a no-op if the view is gone by then.
    timer_.Start(FROM_HERE, kAutoSignInNotice,
                 base::BindOnce(&ShellAccountSelectionView::Close,
                                weak_factory_.GetWeakPtr()));
  } else {
    SetStep(kVerifying, account);
    Update();
  }
  return true;
}

bool ShellAccountSelectionView::ShowSingleReturningAccountDialog(
    const Accounts& accounts) {
  return platform_view_->ShowSingleReturningAccountDialog(accounts);
}

void ShellAccountSelectionView::SetVisible(bool visible) {
  platform_view_->SetVisible(visible);
  // The platform view has been told either way; a repeated value changes nothing here, which
  // avoids a needless redraw.
  if (visible == shown_) {
    return;
  }
  // Set before Update, which returns early while shown_ is false. Hiding keeps the step and
  // account, so showing again draws the same step.
  shown_ = visible;
  if (visible) {
    Update();
  } else {
    Close();
  }
}

std::string ShellAccountSelectionView::GetTitle() const {
  return base::UTF16ToUTF8(TitleText());
}

std::optional<std::string> ShellAccountSelectionView::GetSubtitle() const {
  return std::nullopt;
}

void ShellAccountSelectionView::ShowUrl(LinkType type, const GURL& url) {
  platform_view_->ShowUrl(type, url);
}

content::WebContents* ShellAccountSelectionView::ShowModalDialog(
    const GURL& url,
    blink::mojom::RpMode rp_mode) {
  return platform_view_->ShowModalDialog(url, rp_mode);
}

void ShellAccountSelectionView::CloseModalDialog() {
  platform_view_->CloseModalDialog();
}

content::WebContents* ShellAccountSelectionView::GetRpWebContents() {
  return platform_view_->GetRpWebContents();
}

// Steps and answers
// ------------------------------------------------------------

void ShellAccountSelectionView::SetStep(Step step,
                                        scoped_refptr<Account> account) {
  // Changes state only; callers follow with Update to draw it. Stopping the timer keeps an earlier
  // auto sign-in notice from closing the step that replaces it.
  timer_.Stop();
  step_ = step;
  account_ = std::move(account);
  // Cleared on each step change, so a step that wants a Back button has to set this afterwards.
  back_allowed_ = false;
}

// Reports the choice to the delegate and shows the verifying step. Returns false only if the
// account or its provider is missing, before any state changes.
bool ShellAccountSelectionView::SelectAccount(scoped_refptr<Account> account) {
  if (!account || !account->identity_provider) {
    return false;
  }
  base::WeakPtr<ShellAccountSelectionView> weak = weak_factory_.GetWeakPtr();
  // Copied into locals so the arguments stay valid even if the delegate destroys this view during
  // the call.
  const GURL config_url = account->identity_provider->idp_metadata.config_url;
  const std::string id = account->id;
  const LoginState state = LoginStateOf(*account);
  // Set before the delegate is called. If the delegate moves this view to another step during the
  // call, that step stands, and the Update below draws it.
  SetStep(kVerifying, account);
  delegate_->OnAccountSelected(config_url, id, state);
  // The view was destroyed during the call, so no member may be touched any more. The account was
  // still accepted, hence true.
  if (!weak) {
    return true;
  }
  Update();
  return true;
}

// Handles a picked row. An account with nothing to disclose is selected at once; otherwise the
// dialog goes to disclosure and the bubble to continue-as with Back. The account must not be null.
// It is taken by value, so it outlives the actions_ entry it came from when Update clears that
// list.
void ShellAccountSelectionView::ChooseListedAccount(
    scoped_refptr<Account> account) {
  if (account->fields.empty()) {
    SelectAccount(std::move(account));
    return;
  }
  if (active_) {
    SetStep(kDisclosure, std::move(account));
  } else {
    SetStep(kContinueAs, std::move(account));
    back_allowed_ = true;
  }
  Update();
}

void ShellAccountSelectionView::Update() {
  content::WebContents* page = page_.get();
  // A Show call made while hidden only records its state; SetVisible(true) draws it later.
  if (!shown_ || !page || step_ == kNothing) {
    return;
  }
  // Rebuilt on each draw together with the rows, because answers come back as a row number used as
  // an index here.
  actions_.clear();
  if (!active_) {
    entry_.reset();
    UpdatePrompt();
    return;
  }
  // Moving from bubble to dialog closes the bubble first, just as the branch above drops the
  // dialog, so the two aren't up together.
  if (prompt_shown_) {
    prompt_shown_ = false;
    if (ShellAutofillBubbles* bubbles =
            ShellAutofillBubbles::ForWebContents(page)) {
      bubbles->ClosePrompt(page);
    }
  }
  ShellPageDialog dialog;
  dialog.layout = 1;
  dialog.title = TitleText();
  dialog.cancel = Localized(u"Cancel", u"取消");
  // Steps that set no action leave these at nothing, and an accept or link answer then just
  // redraws.
  accept_action_ = kAcceptNothing;
  link_action_ = kLinkNothing;
  const std::u16string other_account =
      Localized(u"Use a different account", u"使用其他账号");
  switch (step_) {
    case kAccountList:
      dialog.body = Localized(u"Choose an account", u"选一个账号继续");
      for (const scoped_refptr<Account>& account : accounts_) {
        // Filtered accounts are skipped for the row and the action alike, which keeps the indexes
        // equal. With A, B filtered and C, the rows are A and C, and actions_[1] is C.
        if (account->is_filtered_out) {
          continue;
        }
        dialog.items.push_back(MakeAccountItem(*account, true));
        actions_.emplace_back(kThisAccount, account);
      }
      dialog.items_selectable = !dialog.items.empty();
      dialog.items_activate = true;
      // -1 stands for no selection; OnAnswer rejects negative values and redraws.
      dialog.selected = dialog.items.empty() ? -1 : 0;
      if (CanAddAccount()) {
        dialog.link = other_account;
        link_action_ = kLinkOtherAccount;
      }
      break;
    case kContinueAs:
      dialog.body = Localized(u"Continue with this account", u"用这个账号继续");
      // This step, disclosure and verifying all dereference account_, so SetStep must be given an
      // account for them.
      dialog.items.push_back(MakeAccountItem(*account_, true));
      dialog.accept = ContinueAsText(*account_);
      accept_action_ = kAcceptSelect;
      if (CanAddAccount()) {
        dialog.link = other_account;
        link_action_ = kLinkOtherAccount;
      }
      break;
    case kDisclosure:
      dialog.items.push_back(MakeAccountItem(*account_, false));
      dialog.body = DisclosureText(*account_);
      dialog.accept = ContinueAsText(*account_);
      accept_action_ = kAcceptSelect;
      dialog.link = Localized(u"Back", u"返回");
      link_action_ = kLinkBack;
      break;
    case kVerifying: {
      const ShellPageDialogItem item = MakeAccountItem(*account_, false);
      dialog.body = Localized(u"Signing in as " + item.title + u"…",
                              u"正在以 " + item.title + u" 的身份登录…");
      dialog.items.push_back(item);
      dialog.items_busy = true;
      // Worded as Close rather than Cancel because OnAnswer only drops the dialog at this step;
      // the sign-in isn't called off.
      dialog.cancel = Localized(u"Close", u"关闭");
      break;
    }
    case kError: {
      auto [title, body] = ErrorTexts();
      dialog.title = std::move(title);
      dialog.body = std::move(body);
      dialog.accept = Localized(u"Got it", u"知道了");
      dialog.cancel.clear();
      accept_action_ = kAcceptGotIt;
      if (token_error_ && token_error_->url.is_valid()) {
        dialog.link = Localized(u"More details", u"了解详情");
        link_action_ = kLinkMoreDetails;
      }
      break;
    }
    case kLoading:
      dialog.body = Localized(u"Getting your " + IdpName() + u" accounts…",
                              u"正在获取你在 " + IdpName() + u" 的账号…");
      dialog.items_status = Localized(u"Loading…", u"正在加载…");
      dialog.items_busy = true;
      break;
    // Steps the dialog can't draw, such as auto sign-in, return before entry_ is replaced.
    default:
      return;
  }
  // The old dialog goes before the new one is posted. Both callbacks hold weak pointers, so a late
  // answer to a destroyed view does nothing.
  entry_.reset();
  base::WeakPtr<ShellAccountSelectionView> weak = weak_factory_.GetWeakPtr();
  entry_ = PostPageDialog(
      page, dialog, base::BindOnce(&ShellAccountSelectionView::OnAnswer, weak));
  // Posting can yield no entry, in which case there is nothing to attach the link callback to.
  if (entry_) {
    entry_->link_callback =
        base::BindRepeating(&ShellAccountSelectionView::OnLink, weak);
  }
}

// Bubble counterpart of the dialog code in Update, which must have emptied actions_ first, since
// rows are appended here.
void ShellAccountSelectionView::UpdatePrompt() {
  content::WebContents* page = page_.get();
  ShellAutofillBubbles* bubbles = ShellAutofillBubbles::ForWebContents(page);
  if (!bubbles) {
    return;
  }
  ShellSavePrompt prompt;
  prompt.kind = 2;
  prompt.title = TitleText();
  prompt.close = Localized(u"Close", u"关闭");
  prompt.persistent = true;
  switch (step_) {
    case kAccountList:
      for (const scoped_refptr<Account>& account : accounts_) {
        if (account->is_filtered_out) {
          continue;
        }
        prompt.items.push_back(MakeAccountItem(*account, true));
        actions_.emplace_back(kThisAccount, account);
      }
      if (CanAddAccount()) {
        // Goes last in both lists and carries no account. With two visible accounts it is row 2,
        // and OnPromptAnswer recognises it by kind before using the account.
        actions_.emplace_back(kOtherAccount, nullptr);
        ShellPageDialogItem item;
        item.title = Localized(u"Use a different account", u"使用其他账号");
        item.detail = Localized(u"Sign in in a small " + IdpName() + u" window",
                                u"在 " + IdpName() + u" 的小窗口里登录");
        item.icon_letter = u"+";
        item.icon_color = kAddAccountColor;
        prompt.items.push_back(std::move(item));
      }
      break;
    case kContinueAs:
    case kDisclosure:
      if (back_allowed_) {
        prompt.back = Localized(u"Back", u"返回");
      }
      actions_.emplace_back(kThisAccount, account_);
      prompt.items.push_back(MakeAccountItem(*account_, true));
      prompt.accept = ContinueAsText(*account_);
      // Only an account new to this site gets the disclosure; a returning one sees just the row
      // and the button.
      if (account_->browser_trusted_login_state == LoginState::kSignUp) {
        prompt.body = DisclosureText(*account_);
        const content::IdentityProviderData* idp =
            account_->identity_provider.get();
        if (!prompt.body.empty() && idp) {
          // There is room for one link, so the privacy policy comes before the terms. The kLink
          // case of OnPromptAnswer has to use the same order, or the label and the page opened
          // would differ.
          if (idp->client_metadata.privacy_policy_url.is_valid()) {
            prompt.link = Localized(u"Privacy policy", u"隐私政策");
          } else if (idp->client_metadata.terms_of_service_url.is_valid()) {
            prompt.link = Localized(u"Terms of service", u"服务条款");
          }
        }
      }
      break;
    case kVerifying:
      prompt.items.push_back(MakeAccountItem(*account_, false));
      // Placeholder that keeps rows and actions aligned. Its null account isn't used, because row
      // answers are ignored while verifying.
      actions_.emplace_back(kThisAccount, nullptr);
      prompt.accept = Localized(u"Signing in…", u"正在登录…");
      prompt.busy = true;
      prompt.body = Localized(u"Closing this won't stop signing in.",
                              u"关掉这个弹层也会继续登录。");
      break;
    case kAutoSignIn: {
      const std::u16string name = MakeAccountItem(*account_, false).title;
      prompt.title = Localized(u"Signing in as " + name + u"…",
                               u"正在以 " + name + u" 的身份登录…");
      prompt.body =
          Localized(rp_data_.rp_for_display + u" · with " + IdpName(),
                    rp_data_.rp_for_display + u" · 通过 " + IdpName());
      prompt.close.clear();
      break;
    }
    case kSignInNeeded:
      prompt.body = SignInNeededText();
      prompt.accept =
          Localized(u"Sign in to " + IdpName(), u"登录 " + IdpName());
      break;
    case kError: {
      auto [title, body] = ErrorTexts();
      prompt.title = std::move(title);
      prompt.body = std::move(body);
      prompt.accept = Localized(u"Got it", u"知道了");
      if (token_error_ && token_error_->url.is_valid()) {
        prompt.decline = Localized(u"More details", u"了解详情");
      }
      break;
    }
    default:
      return;
  }
  // Set before showing, so that an answer arriving during the call could clear it without being
  // overwritten.
  prompt_shown_ = true;
  bubbles->ShowPrompt(page, prompt,
                      base::BindOnce(&ShellAccountSelectionView::OnPromptAnswer,
                                     weak_factory_.GetWeakPtr()));
}

void ShellAccountSelectionView::OnAnswer(const ShellPageDialogAnswer& answer) {
  entry_.reset();
  if (answer.accept) {
    if (step_ == kAccountList) {
      // Accepting with no valid row selected brings the list back instead of reading past
      // actions_.
      if (answer.selected < 0 ||
          static_cast<size_t>(answer.selected) >= actions_.size()) {
        Update();
        return;
      }
      ChooseListedAccount(actions_[answer.selected].second);
      return;
    }
    if (accept_action_ == kAcceptSelect) {
      SelectAccount(account_);
      return;
    }
    if (accept_action_ == kAcceptGotIt) {
      delegate_->OnDismiss(kDismissGotIt);
      return;
    }
    Update();
    return;
  }
  // Closing while verifying only hides the progress: kNothing keeps later Update calls from
  // drawing, and the delegate isn't told of a dismissal.
  if (step_ == kVerifying) {
    SetStep(kNothing);
    return;
  }
  delegate_->OnDismiss(kDismissClosed);
}

void ShellAccountSelectionView::OnLink(int selected) {
  entry_.reset();
  switch (link_action_) {
    case kLinkMoreDetails:
      MoreDetails();
      return;
    case kLinkBack:
      // With a single account, Back leads to its continue-as step, since a list of one offers no
      // choice.
      if (accounts_.size() == 1) {
        SetStep(kContinueAs, accounts_.front());
      } else {
        SetStep(kAccountList);
      }
      Update();
      return;
    case kLinkOtherAccount: {
      const content::IdentityProviderMetadata metadata = IdpMetadata();
      delegate_->LoginToIdP(metadata.config_url, metadata.idp_login_url);
      return;
    }
    default:
      Update();
      return;
  }
}

void ShellAccountSelectionView::OnPromptAnswer(int answer_value, int row) {
  // Any answer is treated as having taken the bubble down, so Close and Update won't try to close
  // it again. Branches that neither change the view nor report to the delegate set render to bring
  // it back.
  prompt_shown_ = false;
  base::WeakPtr<ShellAccountSelectionView> weak = weak_factory_.GetWeakPtr();
  bool render = false;
  switch (static_cast<ShellSavePromptAnswer>(answer_value)) {
    case ShellSavePromptAnswer::kAccept:
      if (step_ == kContinueAs || step_ == kDisclosure) {
        SelectAccount(account_);
      } else if (step_ == kSignInNeeded) {
        const content::IdentityProviderMetadata metadata = IdpMetadata();
        delegate_->LoginToIdP(metadata.config_url, metadata.idp_login_url);
      } else if (step_ == kError) {
        delegate_->OnDismiss(kDismissGotIt);
      } else {
        render = true;
      }
      break;
    case ShellSavePromptAnswer::kDecline:
      if (step_ == kError) {
        MoreDetails();
      } else {
        render = true;
      }
      break;
    case ShellSavePromptAnswer::kClose:
      // The sign-in carries on without the bubble in these two steps; in the others, closing
      // counts as a dismissal.
      if (step_ == kVerifying || step_ == kAutoSignIn) {
        SetStep(kNothing);
      } else {
        delegate_->OnDismiss(kDismissClosed);
      }
      break;
    case ShellSavePromptAnswer::kRow:
      // Rows are inert while verifying, and the range check covers row numbers without an action.
      if (step_ != kVerifying && row >= 0 &&
          static_cast<size_t>(row) < actions_.size()) {
        if (actions_[row].first == kOtherAccount) {
          const content::IdentityProviderMetadata metadata = IdpMetadata();
          delegate_->LoginToIdP(metadata.config_url, metadata.idp_login_url);
        } else {
          ChooseListedAccount(actions_[row].second);
        }
      } else {
        render = true;
      }
      break;
    case ShellSavePromptAnswer::kBack:
      SetStep(kAccountList);
      render = true;
      break;
    case ShellSavePromptAnswer::kLink: {
      // Prefers the provider of the account on screen, as that is whose link UpdatePrompt
      // labelled.
      const content::IdentityProviderData* idp =
          account_ ? account_->identity_provider.get() : provider_.get();
      if (idp && idp->client_metadata.privacy_policy_url.is_valid()) {
        ShowUrl(LinkType::kPrivacyPolicy,
                idp->client_metadata.privacy_policy_url);
      } else {
        ShowUrl(LinkType::kTermsOfService,
                idp ? idp->client_metadata.terms_of_service_url : GURL());
      }
      // Reading the policy isn't an answer, so the bubble returns for the user to decide.
      render = true;
      break;
    }
    case ShellSavePromptAnswer::kEdit:
    case ShellSavePromptAnswer::kDismiss:
      render = true;
      break;
  }
  // The delegate may have destroyed this view in the switch above, so the weak pointer decides
  // whether Update can run.
  if (render && weak) {
    Update();
  }
}

void ShellAccountSelectionView::MoreDetails() {
  // Two delegate calls in a row: the first may destroy this view, and then the dismissal must be
  // skipped because delegate_ is gone with it.
  base::WeakPtr<ShellAccountSelectionView> weak = weak_factory_.GetWeakPtr();
  delegate_->OnMoreDetails();
  if (weak) {
    delegate_->OnDismiss(kDismissMore);
  }
}

// Removes the dialog or bubble and stops the timer, but keeps step_ and account_ and doesn't
// notify the delegate. Calling it twice does no more than once.
void ShellAccountSelectionView::Close() {
  timer_.Stop();
  entry_.reset();
  if (prompt_shown_) {
    prompt_shown_ = false;
    // The page can go away before this view does, so it is looked up through the weak pointer.
    if (content::WebContents* page = page_.get()) {
      if (ShellAutofillBubbles* bubbles =
              ShellAutofillBubbles::ForWebContents(page)) {
        bubbles->ClosePrompt(page);
      }
    }
  }
}

}  // namespace halvex

// The form-filling prompts of a shell browser window: saving or updating an
// address and saving a card appear as a small prompt under the page's
// toolbar; every other bubble request is declined at once. Other families
// post their own prompts through ShowPrompt.
#ifndef HALVEX_BROWSER_WINDOW_SHELL_AUTOFILL_BUBBLES_H_
#define HALVEX_BROWSER_WINDOW_SHELL_AUTOFILL_BUBBLES_H_

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/functional/callback.h"
#include "base/memory/weak_ptr.h"
#include "chrome/browser/ui/autofill/autofill_bubble_handler.h"
#include "halvex/browser/window/shell_page_dialogs.h"
#include "ui/base/unowned_user_data/unowned_user_data_host.h"
#include "ui/gfx/geometry/rect.h"

class Browser;

namespace halvex {

struct ShellSavePromptLine {
  std::u16string text;
  // The name line, drawn semibold.
  bool strong = false;
};

// The save prompt's record.
struct ShellSavePrompt {
  ShellSavePrompt();
  ShellSavePrompt(const ShellSavePrompt&);
  ShellSavePrompt& operator=(const ShellSavePrompt&);
  ~ShellSavePrompt();

  int32_t tab_id = 0;
  // 0 address, 1 card, 2 list of rows.
  int32_t kind = 0;
  std::u16string title;
  std::vector<ShellSavePromptLine> lines;
  gfx::Image image;
  std::u16string card_label;
  std::u16string card_detail;
  std::u16string body;
  std::u16string accept;
  std::u16string decline;
  std::u16string edit;
  std::vector<ShellPageDialogItem> items;
  std::u16string back;
  std::u16string close;
  std::u16string link;
  bool busy = false;
  bool persistent = false;
};

// Reported as int32 with the prompt's tab id and row.
enum class ShellSavePromptAnswer : int32_t {
  kAccept = 0,
  kDecline = 1,
  kEdit = 2,
  kClose = 3,
  kDismiss = 4,
  kRow = 5,
  kBack = 6,
  kLink = 7,
};

// What the prompts need of their shell window: the anchor under which a
// page's prompt hangs, and the toolbar bridge that shows it.
class ShellAutofillBubblesWindow {
 public:
  // In the window's host-view coordinates; empty when the page is not the
  // page of one of the window's visible panes.
  virtual std::optional<gfx::Rect> GetBubbleAnchor(
      content::WebContents* contents) = 0;
  virtual bool HasToolbarBridge() = 0;
  // The toolbar bridge's ShowSavePrompt and CloseSavePrompt.
  virtual void ShowSavePrompt(const ShellSavePrompt& prompt,
                              const gfx::Rect& anchor) = 0;
  virtual void CloseSavePrompt(int tab_id) = 0;
  // The tab whose prompt the window's save prompt shows, if any (the panel
  // is shared by every adapter of the window).
  virtual std::optional<int> GetShownSavePromptTab() = 0;

 protected:
  virtual ~ShellAutofillBubblesWindow() = default;
};

class ShellAutofillBubbles;

// One bubble request.
class ShellAutofillBubble : public autofill::AutofillBubbleBase {
 public:
  using ResponseCallback = base::OnceCallback<void(int answer, int row)>;

  ShellAutofillBubble(ShellAutofillBubbles* handler,
                      content::WebContents* page);
  ~ShellAutofillBubble() override;

  // autofill::AutofillBubbleBase:
  void Hide() override;
  bool IsMouseHovered() const override;

  const ShellSavePrompt& prompt() const { return prompt_; }
  bool shown() const { return shown_; }
  bool finished() const { return finished_; }

 private:
  friend class ShellAutofillBubbles;

  void Post(const ShellSavePrompt& prompt);

  std::unique_ptr<autofill::SaveAddressBubbleController> save_address_;
  std::unique_ptr<autofill::UpdateAddressBubbleController> update_address_;
  autofill::SaveCardBubbleController* save_card_ = nullptr;
  autofill::PaymentsUiClosedReason close_reason_ =
      autofill::PaymentsUiClosedReason::kNotInteracted;
  base::OnceClosure decline_callback_;
  ResponseCallback response_callback_;
  bool has_response_ = false;
  ShellAutofillBubbles* const handler_;
  base::WeakPtr<content::WebContents> page_;
  int32_t tab_id_ = 0;
  ShellSavePrompt prompt_;
  bool wants_show_ = false;
  bool shown_ = false;
  bool finished_ = false;
  bool answered_ = false;
  base::WeakPtrFactory<ShellAutofillBubble> weak_factory_{this};
};

class ShellAutofillBubbles : public autofill::AutofillBubbleHandler {
 public:
  ShellAutofillBubbles(Browser* browser, ShellAutofillBubblesWindow* window);
  ShellAutofillBubbles(const ShellAutofillBubbles&) = delete;
  ShellAutofillBubbles& operator=(const ShellAutofillBubbles&) = delete;
  ~ShellAutofillBubbles() override;

  // The handler of the shell window that shows the page's tab, or null.
  static ShellAutofillBubbles* ForWebContents(content::WebContents* contents);
  // The handler of a browser shown in a shell window, or null.
  static ShellAutofillBubbles* FromBrowser(Browser* browser);

  void ShowPrompt(content::WebContents* page,
                  const ShellSavePrompt& prompt,
                  ShellAutofillBubble::ResponseCallback response);
  void ClosePrompt(content::WebContents* page);
  void Update();
  void OnAnswered(int tab_id, int answer, int row);

  const std::vector<std::unique_ptr<ShellAutofillBubble>>& bubbles() const {
    return bubbles_;
  }

  // autofill::AutofillBubbleHandler:
  autofill::AutofillBubbleBase* ShowSaveCreditCardBubble(
      content::WebContents* web_contents,
      autofill::SaveCardBubbleController* controller,
      bool is_user_gesture) override;
  autofill::AutofillBubbleBase* ShowIbanBubble(
      content::WebContents* web_contents,
      autofill::AutofillBubbleControllerBase* controller,
      bool is_user_gesture) override;
  autofill::AutofillBubbleBase* ShowOfferNotificationBubble(
      content::WebContents* web_contents,
      autofill::AutofillBubbleControllerBase* controller,
      bool is_user_gesture) override;
  autofill::AutofillBubbleBase* ShowSaveCardConfirmationBubble(
      content::WebContents* web_contents,
      autofill::AutofillBubbleControllerBase* controller) override;
  autofill::AutofillBubbleBase* ShowFilledCardInformationBubble(
      content::WebContents* web_contents,
      autofill::AutofillBubbleControllerBase* controller,
      bool is_user_gesture) override;
  autofill::AutofillBubbleBase* ShowSaveAddressProfileBubble(
      content::WebContents* web_contents,
      std::unique_ptr<autofill::SaveAddressBubbleController> controller,
      bool is_user_gesture) override;
  autofill::AutofillBubbleBase* ShowAddressSignInPromo(
      content::WebContents* web_contents) override;
  autofill::AutofillBubbleBase* ShowUpdateAddressProfileBubble(
      content::WebContents* web_contents,
      std::unique_ptr<autofill::UpdateAddressBubbleController> controller,
      bool is_user_gesture) override;
  autofill::AutofillBubbleBase* ShowVirtualCardEnrollBubble(
      content::WebContents* web_contents,
      autofill::AutofillBubbleControllerBase* controller,
      bool is_user_gesture) override;
  autofill::AutofillBubbleBase* ShowVirtualCardEnrollConfirmationBubble(
      content::WebContents* web_contents,
      autofill::AutofillBubbleControllerBase* controller) override;
  autofill::AutofillBubbleBase* ShowMandatoryReauthBubble(
      content::WebContents* web_contents,
      autofill::AutofillBubbleControllerBase* controller,
      bool is_user_gesture) override;
  autofill::AutofillBubbleBase* ShowSaveIbanConfirmationBubble(
      content::WebContents* web_contents,
      autofill::AutofillBubbleControllerBase* controller) override;
  autofill::AutofillBubbleBase* ShowSaveLoyaltyCardBubble(
      content::WebContents* web_contents,
      autofill::AutofillBubbleControllerBase* controller,
      bool is_user_gesture) override;
  autofill::AutofillBubbleBase* ShowAutofillAiSaveBubble(
      content::WebContents* web_contents,
      autofill::AutofillBubbleControllerBase* controller) override;
  autofill::AutofillBubbleBase* ShowAutofillAiImportBubble(
      content::WebContents* web_contents,
      autofill::AutofillBubbleControllerBase* controller) override;
  autofill::AutofillBubbleBase* ShowBnplTosBubble(
      content::WebContents* web_contents,
      autofill::AutofillBubbleControllerBase* controller) override;
  autofill::AutofillBubbleBase* ShowWalletPassBubble(
      content::WebContents* web_contents,
      autofill::AutofillBubbleControllerBase* controller) override;
  autofill::AutofillBubbleBase* ShowCreateEntityBubble(
      content::WebContents* web_contents,
      autofill::AutofillPlainBubbleController* controller) override;

 private:
  friend class ShellAutofillBubble;

  ShellAutofillBubble* Add(std::unique_ptr<ShellAutofillBubble> bubble);
  // A bubble that ends at once with `decline`.
  autofill::AutofillBubbleBase* Decline(content::WebContents* page,
                                        base::OnceClosure decline);
  autofill::AutofillBubbleBase* DeclineWithReason(
      content::WebContents* page,
      autofill::AutofillBubbleControllerBase* controller);
  void TryShow(ShellAutofillBubble* bubble);
  void UpdateSoon();
  void Finish(ShellAutofillBubble* bubble);
  // Tells the platform that the bubble ended.
  void EndRequest(ShellAutofillBubble* bubble);
  void Remove(ShellAutofillBubble* bubble);
  void HandleAnswer(base::WeakPtr<ShellAutofillBubble> bubble,
                    int answer,
                    int row);

  ShellAutofillBubblesWindow* const window_;
  std::vector<std::unique_ptr<ShellAutofillBubble>> bubbles_;
  bool update_posted_ = false;
  ui::ScopedUnownedUserData<autofill::AutofillBubbleHandler> registration_;
  base::WeakPtrFactory<ShellAutofillBubbles> weak_factory_{this};
};

// The lines of an address: the name (strong), the envelope-style address
// without recipient and country, the phone and the e-mail address.
std::vector<ShellSavePromptLine> AddressPromptLines(
    const autofill::AutofillProfile& profile,
    const std::string& app_locale);

}  // namespace halvex

#endif  // HALVEX_BROWSER_WINDOW_SHELL_AUTOFILL_BUBBLES_H_

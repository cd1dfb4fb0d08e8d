// The controllers behind the form-filling bubbles: what a bubble shows and
// what the user's choice tells the form-filling flow.
#ifndef CHROME_BROWSER_UI_AUTOFILL_AUTOFILL_BUBBLE_CONTROLLERS_H_
#define CHROME_BROWSER_UI_AUTOFILL_AUTOFILL_BUBBLE_CONTROLLERS_H_

#include <optional>
#include <string>

#include "components/autofill/core/browser/data_model/autofill_profile.h"
#include "content/public/browser/web_contents_user_data.h"
#include "ui/gfx/image/image.h"

namespace autofill {

// Why a payments bubble closed, as the platform counts it.
enum class PaymentsUiClosedReason {
  kUnknown = 0,
  kAccepted = 1,
  kCancelled = 2,
  kClosed = 3,
  kNotInteracted = 4,
  kLostFocus = 5,
};

// The user's answer to an address prompt.
enum class AddressPromptUserDecision {
  kUndefined = 0,
  kAccepted = 2,
  kDeclined = 3,
  kEditAccepted = 4,
  kNever = 5,
};

// The controllers of the bubbles the shell never shows.
class AutofillBubbleControllerBase {
 public:
  virtual void OnBubbleClosed(PaymentsUiClosedReason reason) = 0;

 protected:
  virtual ~AutofillBubbleControllerBase() = default;
};

// One bubble controller whose closing carries no reason.
class AutofillPlainBubbleController {
 public:
  virtual void OnBubbleClosed() = 0;

 protected:
  virtual ~AutofillPlainBubbleController() = default;
};

class SaveCardBubbleController : public AutofillBubbleControllerBase {
 public:
  // 0 save the card locally, 1 save its security code, others (upload,
  // manage, failure, ...) as the platform numbers them.
  virtual int GetBubbleType() const = 0;
  virtual const CreditCard& GetCard() const = 0;
  // The card's art; empty when none.
  virtual gfx::Image GetCardImage() const = 0;
  struct UserProvidedCardDetails {
    std::u16string cardholder_name;
    std::u16string expiration_date_month;
    std::u16string expiration_date_year;
  };
  virtual void OnSaveButton(const UserProvidedCardDetails& details) = 0;
};

class AddressBubbleControllerBase {
 public:
  virtual const AutofillProfile& GetProfileToSave() const = 0;
  virtual void OnUserDecision(AddressPromptUserDecision decision,
                              std::optional<AutofillProfile> edited) = 0;
  virtual void OnEditButtonClicked() = 0;
  virtual void OnBubbleClosed() = 0;
  virtual ~AddressBubbleControllerBase() = default;
};

class SaveAddressBubbleController : public AddressBubbleControllerBase {
 public:
  // The decision a "No thanks" stands for (declined, or never for a
  // migration prompt).
  virtual AddressPromptUserDecision GetCancelCallbackValue() const = 0;
};

class UpdateAddressBubbleController : public AddressBubbleControllerBase {};

// Per page: the address prompts' own controller.
class AddressBubblesController
    : public content::WebContentsUserData<AddressBubblesController> {
 public:
  ~AddressBubblesController() override = default;
  // The page's pending address prompt ended without a panel.
  void OnBubbleClosed() { ++closed_count_; }
  int closed_count() const { return closed_count_; }

 private:
  friend class content::WebContentsUserData<AddressBubblesController>;
  explicit AddressBubblesController(content::WebContents* contents)
      : content::WebContentsUserData<AddressBubblesController>(*contents) {}
  int closed_count_ = 0;
  WEB_CONTENTS_USER_DATA_KEY_DECL();
};

}  // namespace autofill

#endif  // CHROME_BROWSER_UI_AUTOFILL_AUTOFILL_BUBBLE_CONTROLLERS_H_

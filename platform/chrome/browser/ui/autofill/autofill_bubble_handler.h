// Shows the form-filling bubbles of one browser window. The window's
// handler is found in the browser's unowned user data under kDataKeyImpl;
// every show entry returns the bubble it made.
#ifndef CHROME_BROWSER_UI_AUTOFILL_AUTOFILL_BUBBLE_HANDLER_H_
#define CHROME_BROWSER_UI_AUTOFILL_AUTOFILL_BUBBLE_HANDLER_H_

#include <memory>

#include "chrome/browser/ui/autofill/autofill_bubble_controllers.h"
#include "content/public/browser/web_contents.h"

namespace autofill {

// What the form-filling flow holds of a shown bubble.
class AutofillBubbleBase {
 public:
  // Public and virtual, so a bubble can be deleted through this base.
  virtual ~AutofillBubbleBase() = default;
  // Ends the bubble early.
  virtual void Hide() = 0;
  virtual bool IsMouseHovered() const = 0;
};

// An interface with one entry for each kind of bubble. Ownership of the controller differs between
// entries: the save and update address entries take a unique_ptr, so the controller passes to the
// handler, while the others that have a controller take a plain pointer, which transfers nothing.
// The sign-in promo takes no controller at all. The returned bubble is a plain pointer too.
class AutofillBubbleHandler {
 public:
  // The key of the browser's handler in its unowned user data.
  static const int kDataKeyImpl;
  // A reference, not a copy: kDataKey and kDataKeyImpl are one object with one address. Binding it
  // is a constant expression although the value is set in the .cc file, since the object has
  // static storage.
  static constexpr const int& kDataKey = kDataKeyImpl;

  virtual ~AutofillBubbleHandler() = default;

  // 1.
  virtual AutofillBubbleBase* ShowSaveCreditCardBubble(
      content::WebContents* web_contents,
      SaveCardBubbleController* controller,
      bool is_user_gesture) = 0;
  // 2 to 5.
  virtual AutofillBubbleBase* ShowIbanBubble(
      content::WebContents* web_contents,
      AutofillBubbleControllerBase* controller,
      bool is_user_gesture) = 0;
  // The controller base has a protected destructor, so an implementation cannot delete the
  // controller through this pointer.
  virtual AutofillBubbleBase* ShowOfferNotificationBubble(
      content::WebContents* web_contents,
      AutofillBubbleControllerBase* controller,
      bool is_user_gesture) = 0;
  // Confirmations have no is_user_gesture parameter; the same holds for the virtual card and IBAN
  // ones below.
  virtual AutofillBubbleBase* ShowSaveCardConfirmationBubble(
      content::WebContents* web_contents,
      AutofillBubbleControllerBase* controller) = 0;
  virtual AutofillBubbleBase* ShowFilledCardInformationBubble(
      content::WebContents* web_contents,
      AutofillBubbleControllerBase* controller,
      bool is_user_gesture) = 0;
  // 6.
  virtual AutofillBubbleBase* ShowSaveAddressProfileBubble(
      content::WebContents* web_contents,
      std::unique_ptr<SaveAddressBubbleController> controller,
      bool is_user_gesture) = 0;
  // 7.
  virtual AutofillBubbleBase* ShowAddressSignInPromo(
      content::WebContents* web_contents) = 0;
  // 8.
  virtual AutofillBubbleBase* ShowUpdateAddressProfileBubble(
      content::WebContents* web_contents,
      std::unique_ptr<UpdateAddressBubbleController> controller,
      bool is_user_gesture) = 0;
  // 9 to 17.
  virtual AutofillBubbleBase* ShowVirtualCardEnrollBubble(
      content::WebContents* web_contents,
      AutofillBubbleControllerBase* controller,
      bool is_user_gesture) = 0;
  // Entry 10: the numbers count the entries in the order they are declared, so 9 to 17 runs from
  // the enroll bubble to the wallet pass bubble.
  virtual AutofillBubbleBase* ShowVirtualCardEnrollConfirmationBubble(
      content::WebContents* web_contents,
      AutofillBubbleControllerBase* controller) = 0;
  virtual AutofillBubbleBase* ShowMandatoryReauthBubble(
      content::WebContents* web_contents,
      AutofillBubbleControllerBase* controller,
      bool is_user_gesture) = 0;
  virtual AutofillBubbleBase* ShowSaveIbanConfirmationBubble(
      content::WebContents* web_contents,
      AutofillBubbleControllerBase* controller) = 0;
  virtual AutofillBubbleBase* ShowSaveLoyaltyCardBubble(
      content::WebContents* web_contents,
      AutofillBubbleControllerBase* controller,
      bool is_user_gesture) = 0;
  // From here to the end the entries carry no gesture flag, so an implementation cannot tell from
  // the call whether the user asked for the bubble.
  virtual AutofillBubbleBase* ShowAutofillAiSaveBubble(
      content::WebContents* web_contents,
      AutofillBubbleControllerBase* controller) = 0;
  virtual AutofillBubbleBase* ShowAutofillAiImportBubble(
      content::WebContents* web_contents,
      AutofillBubbleControllerBase* controller) = 0;
  virtual AutofillBubbleBase* ShowBnplTosBubble(
      content::WebContents* web_contents,
      AutofillBubbleControllerBase* controller) = 0;
  virtual AutofillBubbleBase* ShowWalletPassBubble(
      content::WebContents* web_contents,
      AutofillBubbleControllerBase* controller) = 0;
  // 18.
  virtual AutofillBubbleBase* ShowCreateEntityBubble(
      content::WebContents* web_contents,
      AutofillPlainBubbleController* controller) = 0;
};

}  // namespace autofill

#endif  // CHROME_BROWSER_UI_AUTOFILL_AUTOFILL_BUBBLE_HANDLER_H_

/*
 * Answers the browser's autofill bubble requests with prompts in the shell window's save panel.
 * Each request becomes a ShellAutofillBubble owned by the handler; address and card offers and
 * ShowPrompt calls carry a prompt, while the other requests are ended from a posted task without
 * being shown. TryShow puts at most one of the handler's prompts in the panel, and Update
 * withdraws those that lost their place and offers the panel to waiting ones. An answer goes from
 * OnAnswered through a posted HandleAnswer to the controller or callback. Finish then closes the
 * prompt, tells the controller through EndRequest and leaves deletion to a later task.
 */
#include "halvex/browser/window/shell_autofill_bubbles.h"

#include <algorithm>
#include <utility>

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/strings/string_util.h"
#include "base/task/sequenced_task_runner.h"
#include "chrome/browser/browser_process.h"
#include "chrome/browser/ui/browser.h"
#include "chrome/browser/ui/tabs/tab_interface.h"
#include "components/autofill/core/browser/ui/addresses/autofill_address_util.h"
#include "halvex/browser/core/halvex_ui_util.h"
#include "halvex/browser/window/shell_browser_window.h"

namespace halvex {

namespace {

using autofill::PaymentsUiClosedReason;
using Answer = ShellSavePromptAnswer;

// Runs `task` after the current call stack has unwound. The deferrals below rely on this to keep
// bubbles alive for their callers. The calling thread must have a current default task runner.
void PostTask(const base::Location& from_here, base::OnceClosure task) {
  base::SequencedTaskRunner::GetCurrentDefault()->PostTask(from_here,
                                                           std::move(task));
}

// Strips the no-break space and the full-width ideographic space as well as the ASCII blanks;
// blanks inside the text stay.
std::u16string TrimWhitespace16(const std::u16string& text) {
  size_t start = 0;
  size_t end = text.size();
  auto space = [](char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' ||
           c == u'\u00a0' || c == u'\u3000';
  };
  while (start < end && space(text[start])) {
    ++start;
  }
  // Stops at `start`, so text made of blanks alone gives an empty string.
  while (end > start && space(text[end - 1])) {
    --end;
  }
  return text.substr(start, end - start);
}

// Falls back to a fixed locale when there is no browser process to ask.
std::string AppLocale() {
  return g_browser_process ? g_browser_process->GetApplicationLocale()
                           : std::string("en-US");
}

// Common to the save and update offers, which differ in title, body and accept label. It sets the
// edit label, which the card prompt leaves at its default.
ShellSavePrompt AddressPrompt(std::u16string title,
                              const autofill::AutofillProfile& profile,
                              std::u16string body,
                              std::u16string accept) {
  ShellSavePrompt prompt;
  // Addresses are kind 0; the card prompt uses 1.
  prompt.kind = 0;
  prompt.title = std::move(title);
  prompt.lines = AddressPromptLines(profile, AppLocale());
  prompt.body = std::move(body);
  prompt.accept = std::move(accept);
  prompt.decline = Localized(u"No thanks", u"不用了");
  prompt.edit = Localized(u"Edit", u"编辑");
  return prompt;
}

}  // namespace

// Builds the name line, the postal address split at its newlines, then phone and e-mail. Empty
// values add no line, so an empty profile can give an empty list. Only the name line has its flag
// set.
std::vector<ShellSavePromptLine> AddressPromptLines(
    const autofill::AutofillProfile& profile,
    const std::string& app_locale) {
  std::vector<ShellSavePromptLine> lines;
  const std::u16string name = profile.GetRawInfo(autofill::NAME_FULL);
  if (!name.empty()) {
    lines.push_back({name, true});
  }
  // The recipient is left out because the name already has its own line above.
  const std::u16string address = autofill::GetEnvelopeStyleAddress(
      profile, app_locale, /*include_recipient=*/false,
      /*include_country=*/false);
  size_t start = 0;
  // `<=` lets the last piece through, which has no newline after it. For "A\nB", of size 3, the
  // pieces start at 0 and 2, then `start` becomes 4 and the loop ends. A start equal to the size
  // is still valid for substr and gives an empty piece.
  while (start <= address.size()) {
    size_t end = address.find(u'\n', start);
    if (end == std::u16string::npos) {
      end = address.size();
    }
    std::u16string piece = TrimWhitespace16(address.substr(start, end - start));
    // Lines that are blank after trimming are dropped.
    if (!piece.empty()) {
      lines.push_back({std::move(piece), false});
    }
    start = end + 1;
  }
  for (autofill::FieldType type :
       {autofill::PHONE_HOME_WHOLE_NUMBER, autofill::EMAIL_ADDRESS}) {
    const std::u16string value = profile.GetRawInfo(type);
    if (!value.empty()) {
      lines.push_back({value, false});
    }
  }
  return lines;
}

ShellSavePrompt::ShellSavePrompt() = default;
ShellSavePrompt::ShellSavePrompt(const ShellSavePrompt&) = default;
ShellSavePrompt& ShellSavePrompt::operator=(const ShellSavePrompt&) = default;
ShellSavePrompt::~ShellSavePrompt() = default;

// ShellAutofillBubble -------------------------------------------------------

ShellAutofillBubble::ShellAutofillBubble(ShellAutofillBubbles* handler,
                                         content::WebContents* page)
    : handler_(handler), page_(page ? page->GetWeakPtr() : nullptr) {
  // The tab id is copied now because the panel is addressed by it even after the page is gone.
  // Without a page or a tab it keeps its initial value.
  if (const tabs::TabInterface* tab =
          page ? tabs::TabInterface::MaybeGetFromContents(page) : nullptr) {
    tab_id_ = tab->GetHandle().raw_value();
  }
}

ShellAutofillBubble::~ShellAutofillBubble() = default;

// Goes through Finish, so the controller hears of the closing. Deletion is posted, so the caller's
// pointer lasts through this call.
void ShellAutofillBubble::Hide() {
  handler_->Finish(this);
}

// A fixed answer, as the bubble does not track the pointer over the panel.
bool ShellAutofillBubble::IsMouseHovered() const {
  return false;
}

// Only stores the prompt; TryShow does the showing. The bubble's own tab id replaces whatever the
// caller put in the prompt, and wants_show_ tells Add that this is not a request to decline.
void ShellAutofillBubble::Post(const ShellSavePrompt& prompt) {
  prompt_ = prompt;
  prompt_.tab_id = tab_id_;
  wants_show_ = true;
}

// ShellAutofillBubbles ------------------------------------------------------

ShellAutofillBubbles::ShellAutofillBubbles(Browser* browser,
                                           ShellAutofillBubblesWindow* window)
    : window_(window),
      registration_(browser->GetUnownedUserDataHost(), *this) {}

// Ends each open request here instead of calling Finish, which would post tasks to a handler that
// is going away. Controllers are still told of the closing, but ShowPrompt callbacks are dropped
// unrun.
ShellAutofillBubbles::~ShellAutofillBubbles() {
  // Comes first, so tasks posted earlier find no handler.
  weak_factory_.InvalidateWeakPtrs();
  for (const std::unique_ptr<ShellAutofillBubble>& bubble : bubbles_) {
    if (bubble->finished_) {
      continue;
    }
    // Set before the controller is told, so a Hide call made from there returns at once in Finish.
    bubble->finished_ = true;
    bubble->response_callback_.Reset();
    if (bubble->shown_) {
      bubble->shown_ = false;
      if (window_->HasToolbarBridge()) {
        window_->CloseSavePrompt(bubble->tab_id_);
      }
    }
    EndRequest(bubble.get());
  }
  bubbles_.clear();
}

// static
ShellAutofillBubbles* ShellAutofillBubbles::ForWebContents(
    content::WebContents* contents) {
  if (!contents) {
    return nullptr;
  }
  // A page in no tab gives a null browser, which FromBrowser turns into null.
  tabs::TabInterface* tab = tabs::TabInterface::MaybeGetFromContents(contents);
  return FromBrowser(tab ? tab->GetBrowser() : nullptr);
}

// static
ShellAutofillBubbles* ShellAutofillBubbles::FromBrowser(Browser* browser) {
  if (!browser || !ShellBrowserWindow::FromBrowser(browser)) {
    return nullptr;
  }
  // The cast relies on the check above: a browser with a shell window is taken to have this class
  // registered as its bubble handler.
  return static_cast<ShellAutofillBubbles*>(
      ui::ScopedUnownedUserData<autofill::AutofillBubbleHandler>::Get(
          browser->GetUnownedUserDataHost()));
}

// Takes ownership and returns a pointer that stays valid until the bubble is removed. A bubble
// with a prompt may be shown at once or left waiting for Update. One without is finished from a
// task, so that the requester receives its bubble before the controller is told it closed.
ShellAutofillBubble* ShellAutofillBubbles::Add(
    std::unique_ptr<ShellAutofillBubble> bubble) {
  ShellAutofillBubble* raw = bubble.get();
  bubbles_.push_back(std::move(bubble));
  if (raw->wants_show_) {
    TryShow(raw);
  } else {
    PostTask(
        FROM_HERE,
        base::BindOnce(
            [](base::WeakPtr<ShellAutofillBubbles> handler,
               base::WeakPtr<ShellAutofillBubble> bubble) {
              // Checked again when the task runs, since Hide may have finished the bubble or the
              // handler may be gone by then.
              if (handler && bubble && !bubble->finished_ && bubble->page_) {
                handler->Finish(bubble.get());
              }
            },
            weak_factory_.GetWeakPtr(), raw->weak_factory_.GetWeakPtr()));
  }
  return raw;
}

void ShellAutofillBubbles::ShowPrompt(
    content::WebContents* page,
    const ShellSavePrompt& prompt,
    ShellAutofillBubble::ResponseCallback response) {
  // An open ShowPrompt bubble of the same page is reused, so a second call replaces the prompt
  // instead of queueing another. has_response_ tells these bubbles from the autofill requests of
  // that page.
  for (const std::unique_ptr<ShellAutofillBubble>& bubble : bubbles_) {
    if (bubble->finished_ || !bubble->has_response_ ||
        bubble->page_.get() != page) {
      continue;
    }
    bubble->Post(prompt);
    // The earlier callback is dropped without being run.
    bubble->response_callback_ = std::move(response);
    // TryShow turns away answered bubbles, so the flag must be cleared for the new prompt.
    bubble->answered_ = false;
    // A prompt already in the panel is redrawn in place, because TryShow returns early for a shown
    // bubble.
    if (bubble->shown_) {
      std::optional<gfx::Rect> anchor = window_->GetBubbleAnchor(page);
      if (anchor && window_->HasToolbarBridge()) {
        window_->ShowSavePrompt(bubble->prompt_, *anchor);
        return;
      }
      // Without an anchor or a bridge the bubble goes back to waiting, and later updates can show
      // it.
      bubble->shown_ = false;
    }
    TryShow(bubble.get());
    return;
  }
  auto bubble = std::make_unique<ShellAutofillBubble>(this, page);
  bubble->Post(prompt);
  bubble->response_callback_ = std::move(response);
  // Kept apart from the callback itself, which is emptied before the bubble ends, while the bubble
  // must still count as a ShowPrompt one. It is set before Add, which may show the prompt right
  // away.
  bubble->has_response_ = true;
  Add(std::move(bubble));
}

// Withdraws the page's prompt without an answer: the callback is cleared before Finish. ShowPrompt
// reuses an open bubble, so the first match is enough.
void ShellAutofillBubbles::ClosePrompt(content::WebContents* page) {
  for (const std::unique_ptr<ShellAutofillBubble>& bubble : bubbles_) {
    if (!bubble->finished_ && bubble->has_response_ &&
        bubble->page_.get() == page) {
      bubble->response_callback_.Reset();
      Finish(bubble.get());
      return;
    }
  }
}

// Shows the bubble if nothing stands in the way; otherwise it returns silently and the bubble
// waits for another Update. Callers can therefore offer any bubble without checking it first.
void ShellAutofillBubbles::TryShow(ShellAutofillBubble* bubble) {
  if (bubble->finished_ || bubble->shown_ || bubble->answered_ ||
      !bubble->wants_show_ || !window_->HasToolbarBridge()) {
    return;
  }
  // One prompt at a time for the whole handler, whichever tab it belongs to.
  for (const std::unique_ptr<ShellAutofillBubble>& other : bubbles_) {
    if (other->shown_) {
      return;
    }
  }
  // Another adapter's prompt holds the window's panel: wait for it, so that
  // two persistent prompts never take the panel from each other in turn.
  if (std::optional<int> holder = window_->GetShownSavePromptTab();
      holder && *holder != bubble->tab_id_) {
    return;
  }
  content::WebContents* page = bubble->page_.get();
  std::optional<gfx::Rect> anchor =
      page ? window_->GetBubbleAnchor(page) : std::nullopt;
  // A page that is gone or has no anchor now leaves the bubble waiting, not finished.
  if (!anchor) {
    return;
  }
  // Raised before the window call, since OnAnswered ignores bubbles that are not marked as shown.
  bubble->shown_ = true;
  window_->ShowSavePrompt(bubble->prompt_, *anchor);
}

// Works in two passes, and the order matters: the first frees the panel from a prompt that lost
// its place, and TryShow in the second refuses while any prompt is still marked as shown.
void ShellAutofillBubbles::Update() {
  // Cleared first, so a change made during this run can post another one.
  update_posted_ = false;
  if (!window_->HasToolbarBridge()) {
    return;
  }
  for (const std::unique_ptr<ShellAutofillBubble>& bubble : bubbles_) {
    if (!bubble->shown_ || bubble->finished_) {
      continue;
    }
    content::WebContents* page = bubble->page_.get();
    if (!page || !window_->GetBubbleAnchor(page)) {
      // The bubble is withdrawn but not finished. If its anchor comes back, a later update shows
      // the same prompt again.
      bubble->shown_ = false;
      window_->CloseSavePrompt(bubble->tab_id_);
    }
  }
  // Showing may not add bubbles, but walk by index to be safe.
  for (size_t i = 0; i < bubbles_.size(); ++i) {
    // Bubbles are offered the panel in order of arrival; once one is shown, the rest turn back in
    // TryShow.
    TryShow(bubbles_[i].get());
  }
}

// Gathers requests: three bubbles finishing in one turn lead to a single Update. The weak pointer
// drops the task if the handler is destroyed first.
void ShellAutofillBubbles::UpdateSoon() {
  if (update_posted_) {
    return;
  }
  update_posted_ = true;
  PostTask(FROM_HERE, base::BindOnce(&ShellAutofillBubbles::Update,
                                     weak_factory_.GetWeakPtr()));
}

// The common end of a bubble, whether answered, hidden, withdrawn or declined. Repeated calls do
// nothing, so the controller is told once.
void ShellAutofillBubbles::Finish(ShellAutofillBubble* bubble) {
  if (bubble->finished_) {
    return;
  }
  // Set before any outside call, so a controller that calls Hide while being told of the closing
  // does not start over.
  bubble->finished_ = true;
  if (bubble->shown_) {
    bubble->shown_ = false;
    if (window_->HasToolbarBridge()) {
      window_->CloseSavePrompt(bubble->tab_id_);
    }
  }
  // Deletion waits for a task because callers such as HandleAnswer and ClosePrompt still hold the
  // bubble or are walking the list. The raw pointer serves Remove just for comparing addresses.
  PostTask(FROM_HERE, base::BindOnce(&ShellAutofillBubbles::Remove,
                                     weak_factory_.GetWeakPtr(), bubble));
  EndRequest(bubble);
  // The panel may be free now, so waiting prompts get another chance.
  UpdateSoon();
}

// Tells whoever made the request that its bubble closed. A ShowPrompt bubble matches no branch, as
// its callback is run by HandleAnswer.
void ShellAutofillBubbles::EndRequest(ShellAutofillBubble* bubble) {
  if (bubble->save_address_) {
    bubble->save_address_->OnBubbleClosed();
  } else if (bubble->update_address_) {
    bubble->update_address_->OnBubbleClosed();
  } else if (bubble->save_card_) {
    // Passes on the reason HandleAnswer recorded, or the initial one if the bubble closed without
    // an answer.
    bubble->save_card_->OnBubbleClosed(bubble->close_reason_);
  } else if (bubble->decline_callback_) {
    std::move(bubble->decline_callback_).Run();
  }
}

void ShellAutofillBubbles::Remove(ShellAutofillBubble* bubble) {
  auto it = std::find_if(bubbles_.begin(), bubbles_.end(),
                         [bubble](const auto& b) { return b.get() == bubble; });
  if (it != bubbles_.end()) {
    // Taken out of the list before it is destroyed. The bubble owns its address controller, and
    // whatever that does while being destroyed finds the list already consistent.
    std::unique_ptr<ShellAutofillBubble> doomed = std::move(*it);
    bubbles_.erase(it);
  }
}

// Matches the answer to the shown bubble of that tab; an answer that matches none is ignored.
// Handling is posted, so controllers and callbacks do not run inside the window's call.
void ShellAutofillBubbles::OnAnswered(int tab_id, int answer, int row) {
  for (const std::unique_ptr<ShellAutofillBubble>& bubble : bubbles_) {
    if (!bubble->shown_ || bubble->finished_ || bubble->tab_id_ != tab_id) {
      continue;
    }
    bubble->shown_ = false;
    // Keeps TryShow from putting the prompt back while its answer is still waiting to be handled.
    bubble->answered_ = true;
    PostTask(FROM_HERE,
             base::BindOnce(&ShellAutofillBubbles::HandleAnswer,
                            weak_factory_.GetWeakPtr(),
                            bubble->weak_factory_.GetWeakPtr(), answer, row));
    return;
  }
}

// Passes the answer to the ShowPrompt callback, the address controller or the card controller,
// whichever the bubble holds. The weak pointer and the flag cover a bubble that ended between the
// answer and this task.
void ShellAutofillBubbles::HandleAnswer(
    base::WeakPtr<ShellAutofillBubble> weak_bubble,
    int answer_value,
    int row) {
  ShellAutofillBubble* bubble = weak_bubble.get();
  if (!bubble || bubble->finished_) {
    return;
  }
  const Answer answer = static_cast<Answer>(answer_value);
  if (bubble->has_response_) {
    // Dismissing a persistent prompt does not count as an answer: the callback is kept, and the
    // posted update can show the prompt again.
    if (answer == Answer::kDismiss && bubble->prompt_.persistent) {
      bubble->answered_ = false;
      UpdateSoon();
      return;
    }
    // Moved out so that it can run after Finish. The callback may then call ShowPrompt for the
    // same page: the finished bubble is skipped there and a new one is made.
    ShellAutofillBubble::ResponseCallback response =
        std::move(bubble->response_callback_);
    Finish(bubble);
    if (response) {
      std::move(response).Run(answer_value, row);
    }
    return;
  }
  // Save and update share this base class, so one switch serves both. The cast gives the two
  // branches of the conditional a common type.
  autofill::AddressBubbleControllerBase* address =
      bubble->save_address_
          ? static_cast<autofill::AddressBubbleControllerBase*>(
                bubble->save_address_.get())
          : bubble->update_address_.get();
  if (address) {
    switch (answer) {
      case Answer::kAccept:
        address->OnUserDecision(autofill::AddressPromptUserDecision::kAccepted,
                                address->GetProfileToSave());
        break;
      case Answer::kDecline:
        // A save offer supplies its own value for cancelling, while an update offer reports a
        // plain decline. No profile goes along with either.
        address->OnUserDecision(
            bubble->save_address_
                ? bubble->save_address_->GetCancelCallbackValue()
                : autofill::AddressPromptUserDecision::kDeclined,
            std::nullopt);
        break;
      case Answer::kEdit:
        address->OnEditButtonClicked();
        break;
      // The other answers carry no decision, so the controller hears just OnBubbleClosed, through
      // Finish.
      default:
        break;
    }
    Finish(bubble);
    return;
  }
  // Each case records the close reason before Finish, which hands it to the controller through
  // EndRequest.
  if (bubble->save_card_) {
    switch (answer) {
      case Answer::kAccept:
        // Saves with empty user details, as the prompt returns only an answer and a row.
        bubble->save_card_->OnSaveButton({});
        bubble->close_reason_ = PaymentsUiClosedReason::kAccepted;
        break;
      case Answer::kDecline:
        bubble->close_reason_ = PaymentsUiClosedReason::kCancelled;
        break;
      // The card prompt sets no edit label, so an edit answer counts as closing it.
      case Answer::kEdit:
      case Answer::kClose:
        bubble->close_reason_ = PaymentsUiClosedReason::kClosed;
        break;
      case Answer::kDismiss:
      case Answer::kRow:
      case Answer::kBack:
      case Answer::kLink:
        bubble->close_reason_ = PaymentsUiClosedReason::kLostFocus;
        break;
    }
    Finish(bubble);
  }
}

// The platform's show entries ------------------------------------------------

autofill::AutofillBubbleBase* ShellAutofillBubbles::Decline(
    content::WebContents* page,
    base::OnceClosure decline) {
  // No prompt is posted, so wants_show_ stays unset and Add schedules Finish, which runs
  // `decline`. The caller still gets a real bubble back, not null.
  auto bubble = std::make_unique<ShellAutofillBubble>(this, page);
  bubble->decline_callback_ = std::move(decline);
  return Add(std::move(bubble));
}

// Declines for the controllers that take a close reason, reporting that the user did not interact.
// The controller is bound as a raw pointer and must outlive the posted task.
autofill::AutofillBubbleBase* ShellAutofillBubbles::DeclineWithReason(
    content::WebContents* page,
    autofill::AutofillBubbleControllerBase* controller) {
  return Decline(
      page, base::BindOnce(
                [](autofill::AutofillBubbleControllerBase* c) {
                  c->OnBubbleClosed(PaymentsUiClosedReason::kNotInteracted);
                },
                controller));
}

autofill::AutofillBubbleBase* ShellAutofillBubbles::ShowSaveCreditCardBubble(
    content::WebContents* web_contents,
    autofill::SaveCardBubbleController* controller,
    bool is_user_gesture) {
  const int type = controller->GetBubbleType();
  // Types 0 and 1 are offers to save the card or its security code. The others are declined: type
  // 6 as not interacted with, the rest as closed.
  if (type != 0 && type != 1) {
    const PaymentsUiClosedReason reason =
        type == 6 ? PaymentsUiClosedReason::kNotInteracted
                  : PaymentsUiClosedReason::kClosed;
    return Decline(web_contents, base::BindOnce(
                                     [](autofill::SaveCardBubbleController* c,
                                        PaymentsUiClosedReason reason) {
                                       c->OnBubbleClosed(reason);
                                     },
                                     controller, reason));
  }
  const autofill::CreditCard& card = controller->GetCard();
  ShellSavePrompt prompt;
  prompt.kind = 1;
  prompt.title = type == 0 ? Localized(u"Save card?", u"保存卡片？")
                           : Localized(u"Save this card's security code?",
                                       u"保存这张卡的安全码？");
  // Gives a label such as "Visa •••• 1234".
  prompt.card_label =
      card.NetworkForDisplay() + u" •••• " + card.LastFourDigits();
  std::vector<std::u16string> detail;
  const std::u16string holder =
      card.GetRawInfo(autofill::CREDIT_CARD_NAME_FULL);
  if (!holder.empty()) {
    detail.push_back(holder);
  }
  const std::u16string expiry = card.AbbreviatedExpirationDateForDisplay();
  if (!expiry.empty()) {
    detail.push_back(Localized(u"Expires ", u"有效期 ") + expiry);
  }
  // The separator goes before each part but the first: a holder and an expiry are joined by a dot,
  // one part stands alone, and no parts leave the detail empty.
  for (size_t i = 0; i < detail.size(); ++i) {
    if (i > 0) {
      prompt.card_detail += u" · ";
    }
    prompt.card_detail += detail[i];
  }
  prompt.image = controller->GetCardImage();
  prompt.body =
      type == 0
          ? Localized(
                u"Kept on this device only; the security code is not "
                u"saved.",
                u"只存在这台设备上；安全码不会保存。")
          : Localized(u"Kept on this device only.", u"只存在这台设备上。");
  prompt.accept = Localized(u"Save", u"保存");
  prompt.decline = Localized(u"No thanks", u"不用了");
  auto bubble = std::make_unique<ShellAutofillBubble>(this, web_contents);
  // The bubble does not take over this controller, unlike the address ones, which it owns.
  bubble->save_card_ = controller;
  // Must come before Add, which would otherwise take the bubble for one to decline.
  bubble->Post(prompt);
  return Add(std::move(bubble));
}

// IBANs are not offered in the panel. Like the other requests passed to DeclineWithReason, this
// one returns a bubble that closes itself from a task.
autofill::AutofillBubbleBase* ShellAutofillBubbles::ShowIbanBubble(
    content::WebContents* web_contents,
    autofill::AutofillBubbleControllerBase* controller,
    bool is_user_gesture) {
  return DeclineWithReason(web_contents, controller);
}

autofill::AutofillBubbleBase* ShellAutofillBubbles::ShowOfferNotificationBubble(
    content::WebContents* web_contents,
    autofill::AutofillBubbleControllerBase* controller,
    bool is_user_gesture) {
  return DeclineWithReason(web_contents, controller);
}

autofill::AutofillBubbleBase*
ShellAutofillBubbles::ShowSaveCardConfirmationBubble(
    content::WebContents* web_contents,
    autofill::AutofillBubbleControllerBase* controller) {
  return DeclineWithReason(web_contents, controller);
}

autofill::AutofillBubbleBase*
ShellAutofillBubbles::ShowFilledCardInformationBubble(
    content::WebContents* web_contents,
    autofill::AutofillBubbleControllerBase* controller,
    bool is_user_gesture) {
  return DeclineWithReason(web_contents, controller);
}

autofill::AutofillBubbleBase*
ShellAutofillBubbles::ShowSaveAddressProfileBubble(
    content::WebContents* web_contents,
    std::unique_ptr<autofill::SaveAddressBubbleController> controller,
    bool is_user_gesture) {
  // The profile is read from the controller here, before the controller is moved into the bubble.
  ShellSavePrompt prompt =
      AddressPrompt(Localized(u"Save address?", u"保存地址？"),
                    controller->GetProfileToSave(),
                    Localized(u"Kept on this device, ready for the next form.",
                              u"存在这台设备上，下次填表时可以直接选。"),
                    Localized(u"Save", u"保存"));
  auto bubble = std::make_unique<ShellAutofillBubble>(this, web_contents);
  // The bubble now owns the controller, which thus lives until the bubble is removed, after the
  // decision and the closing have been reported.
  bubble->save_address_ = std::move(controller);
  bubble->Post(prompt);
  return Add(std::move(bubble));
}

autofill::AutofillBubbleBase* ShellAutofillBubbles::ShowAddressSignInPromo(
    content::WebContents* web_contents) {
  // This request brings no controller, so the page is held weakly and its controller is looked up
  // when the bubble closes.
  base::WeakPtr<content::WebContents> page =
      web_contents ? web_contents->GetWeakPtr() : nullptr;
  return Decline(
      web_contents,
      base::BindOnce(
          [](base::WeakPtr<content::WebContents> page) {
            // The page may have gone by the time the bubble ends, for instance when the handler's
            // destructor ends it.
            if (!page) {
              return;
            }
            if (auto* controller =
                    autofill::AddressBubblesController::FromWebContents(
                        page.get())) {
              controller->OnBubbleClosed();
            }
          },
          page));
}

autofill::AutofillBubbleBase*
ShellAutofillBubbles::ShowUpdateAddressProfileBubble(
    content::WebContents* web_contents,
    std::unique_ptr<autofill::UpdateAddressBubbleController> controller,
    bool is_user_gesture) {
  ShellSavePrompt prompt =
      AddressPrompt(Localized(u"Update address?", u"更新地址？"),
                    controller->GetProfileToSave(),
                    Localized(u"Replaces the one kept on this device.",
                              u"替换这台设备上存着的那一个。"),
                    Localized(u"Update", u"更新"));
  auto bubble = std::make_unique<ShellAutofillBubble>(this, web_contents);
  // Held apart from a save controller, because HandleAnswer reports a decline differently for the
  // two.
  bubble->update_address_ = std::move(controller);
  bubble->Post(prompt);
  return Add(std::move(bubble));
}

autofill::AutofillBubbleBase* ShellAutofillBubbles::ShowVirtualCardEnrollBubble(
    content::WebContents* web_contents,
    autofill::AutofillBubbleControllerBase* controller,
    bool is_user_gesture) {
  return DeclineWithReason(web_contents, controller);
}

autofill::AutofillBubbleBase*
ShellAutofillBubbles::ShowVirtualCardEnrollConfirmationBubble(
    content::WebContents* web_contents,
    autofill::AutofillBubbleControllerBase* controller) {
  return DeclineWithReason(web_contents, controller);
}

autofill::AutofillBubbleBase* ShellAutofillBubbles::ShowMandatoryReauthBubble(
    content::WebContents* web_contents,
    autofill::AutofillBubbleControllerBase* controller,
    bool is_user_gesture) {
  return DeclineWithReason(web_contents, controller);
}

autofill::AutofillBubbleBase*
ShellAutofillBubbles::ShowSaveIbanConfirmationBubble(
    content::WebContents* web_contents,
    autofill::AutofillBubbleControllerBase* controller) {
  return DeclineWithReason(web_contents, controller);
}

autofill::AutofillBubbleBase* ShellAutofillBubbles::ShowSaveLoyaltyCardBubble(
    content::WebContents* web_contents,
    autofill::AutofillBubbleControllerBase* controller,
    bool is_user_gesture) {
  return DeclineWithReason(web_contents, controller);
}

autofill::AutofillBubbleBase* ShellAutofillBubbles::ShowAutofillAiSaveBubble(
    content::WebContents* web_contents,
    autofill::AutofillBubbleControllerBase* controller) {
  return DeclineWithReason(web_contents, controller);
}

autofill::AutofillBubbleBase* ShellAutofillBubbles::ShowAutofillAiImportBubble(
    content::WebContents* web_contents,
    autofill::AutofillBubbleControllerBase* controller) {
  return DeclineWithReason(web_contents, controller);
}

autofill::AutofillBubbleBase* ShellAutofillBubbles::ShowBnplTosBubble(
    content::WebContents* web_contents,
    autofill::AutofillBubbleControllerBase* controller) {
  return DeclineWithReason(web_contents, controller);
}

autofill::AutofillBubbleBase* ShellAutofillBubbles::ShowWalletPassBubble(
    content::WebContents* web_contents,
    autofill::AutofillBubbleControllerBase* controller) {
  return DeclineWithReason(web_contents, controller);
}

// This controller's OnBubbleClosed takes no reason, so the request cannot go through
// DeclineWithReason and binds its own closure.
autofill::AutofillBubbleBase* ShellAutofillBubbles::ShowCreateEntityBubble(
    content::WebContents* web_contents,
    autofill::AutofillPlainBubbleController* controller) {
  return Decline(web_contents,
                 base::BindOnce(
                     [](autofill::AutofillPlainBubbleController* c) {
                       c->OnBubbleClosed();
                     },
                     controller));
}

}  // namespace halvex
